"""The host's application is not Python's to delete: deleteLater() of it is refused, from a
slot inside the event loop as anywhere else, and the application lives on."""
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


if __name__ == "__main__":
    unittest.main()
