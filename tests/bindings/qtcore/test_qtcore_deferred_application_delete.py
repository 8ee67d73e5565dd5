"""The host's application is not Python's to delete: deleteLater() of it is refused, from a
slot inside the event loop as anywhere else, and so is a DeferredDelete event posted or sent to
it; the application lives on."""
import os
import subprocess
import tempfile
import textwrap
import unittest

from Tarnwick.QtCore import QCoreApplication, QEvent, QEventLoop, QTimer

REFUSED = "host's application"


class DeferredDeleteOfTheApplication(unittest.TestCase):
    def test_delete_later_is_refused_in_and_out_of_the_event_loop(self):
        app = QCoreApplication.instance()
        with self.assertRaisesRegex(RuntimeError, REFUSED):
            app.deleteLater()
        errors = []

        def slot():
            try:
                app.deleteLater()
            except RuntimeError as error:
                errors.append(str(error))
            loop.quit()

        loop = QEventLoop()
        QTimer.singleShot(0, slot)
        loop.exec()
        QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete)
        self.assertEqual(len(errors), 1)
        self.assertIn(REFUSED, errors[0])
        self.assertIs(QCoreApplication.instance(), app)
        self.assertIsInstance(app.applicationName, str)   # the application lives on

    def test_a_deferred_delete_event_posted_or_sent_to_it_is_refused(self):
        # Refused as it comes due, and reported: a run of its own, which a report does not fail.
        script = textwrap.dedent("""
            from Tarnwick.QtCore import QCoreApplication, QEvent
            app = QCoreApplication.instance()
            for deliver in (QCoreApplication.postEvent, QCoreApplication.sendEvent):
                deliver(app, QEvent(QEvent.Type.DeferredDelete))
                QCoreApplication.sendPostedEvents(None, QEvent.Type.DeferredDelete)
            print("alive:", QCoreApplication.instance() is app, isinstance(app.applicationName, str))
            """)
        runner = os.path.join(os.path.dirname(QCoreApplication.applicationFilePath()), "tarnwick-run")
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "case.py")
            with open(path, "w") as f:
                f.write(script)
            done = subprocess.run([runner, path], capture_output=True, text=True, timeout=120)
        self.assertEqual((done.returncode, done.stdout), (0, "alive: True True\n"), done.stderr)
        self.assertEqual(done.stderr.count("RuntimeError: deleteLater(): the QApplication is the " + REFUSED), 2,
                         done.stderr)

if __name__ == "__main__":
    unittest.main()
