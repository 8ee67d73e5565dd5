"""What real programs do with widgets: pass a text where a list of texts is an overload too, None
and enum values for a text, connect a signal to a C++ method that takes fewer arguments, call the
application's static slots on the class, assign to a method, and read event types in an
application-wide event filter before anything else made the event classes."""
import os
import subprocess
import tempfile
import textwrap
import unittest

from Tarnwick.QtCore import QCoreApplication, QObject, QThread, Qt
from Tarnwick.QtGui import QFont, QLabel, QPlainTextEdit, QPushButton, QStringListModel, QWidget
from Tarnwick.TestFixtures import TestFixtureReports


def run_script(body):
    """Runs body in a fresh runtime process (the application's loop ends there); its result."""
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "script.py")
        with open(script, "w") as f:
            f.write(textwrap.dedent(body))
        return subprocess.run([QCoreApplication.applicationFilePath(), script], capture_output=True, text=True,
                              timeout=60)


class Texts(unittest.TestCase):
    def test_a_text_is_never_a_list_of_texts(self):
        font = QFont("Serif", 7, QFont.Weight.Light)
        self.assertEqual((font.family(), font.pointSize(), font.weight()), ("Serif", 7, QFont.Weight.Light))
        self.assertEqual(QFont("Serif").families(), ("Serif",))
        for text in ("Serif", ""):
            with self.subTest(text=text), self.assertRaisesRegex(ValueError, "with wrong arguments"):
                QFont().setFamilies(text)
        with self.assertRaisesRegex(ValueError, "Could not find matching overload"):
            QStringListModel("abc")
        self.assertEqual(QStringListModel(["abc"]).rowCount(), 1)

    def test_none_is_the_empty_text_and_an_enum_no_text(self):
        label, edit, widget = QLabel("old"), QPlainTextEdit("old"), QWidget()
        widget.setWindowTitle("old")
        for set_text, text in ((label.setText, lambda: label.text), (edit.setPlainText, edit.toPlainText),
                               (widget.setWindowTitle, lambda: widget.windowTitle)):
            with self.subTest(set_text.__name__):
                set_text(None)
                self.assertEqual(text(), "")
        with self.assertRaisesRegex(ValueError, "with wrong arguments"):
            label.setText(Qt.AlignmentFlag.AlignLeft)
        self.assertEqual(label.text, "")


class SignalsToWrappedMethods(unittest.TestCase):
    def test_the_method_gets_the_arguments_it_takes(self):
        button, widget = QPushButton(), QWidget()
        widget.show()
        button.clicked.connect(widget.hide)          # clicked(bool) to hide()
        button.clicked.connect(widget.update)        # update() rather than update(QRect)
        button.toggled.connect(widget.setEnabled)    # toggled(bool) to setEnabled(bool)
        button.setCheckable(True)
        button.click()
        self.assertFalse(widget.isVisible())
        self.assertTrue(widget.isEnabled())
        button.click()
        self.assertFalse(widget.isEnabled())
        self.assertFalse(TestFixtureReports.take(), "no delivery failed")

    def test_connect_refuses_what_cannot_be_called(self):
        button = QPushButton()
        for target in ("not callable", None, 5):
            with self.subTest(target=target), self.assertRaisesRegex(TypeError, "callable"):
                button.clicked.connect(target)


class StaticSlots(unittest.TestCase):
    def test_static_slots_need_no_object(self):
        done = run_script("""
            from Tarnwick.QtCore import QCoreApplication, QTimer
            from Tarnwick.QtGui import QAction, QApplication, QWidget
            app = QCoreApplication.instance()
            window = QWidget()
            window.show()
            QApplication.closeAllWindows()
            print("closed", not window.isVisible())
            action = QAction()
            action.triggered.connect(QApplication.quit)
            QTimer.singleShot(0, action.trigger)
            print("quit", app.exec())
            QTimer.singleShot(0, lambda: QCoreApplication.exit(3))
            print("exit", app.exec())
            QTimer.singleShot(0, QApplication.quit)
            print("class attribute", app.exec())
            QTimer.singleShot(0, lambda: app.exit(5))
            print("on the application", app.exec())
            """)
        self.assertEqual(done.stdout.split("\n"), ["closed True", "quit 0", "exit 3", "class attribute 0",
                                                    "on the application 5", ""], done.stderr)
        self.assertNotIn("instance as first argument", done.stderr)


class ClassesMadeOnFirstUse(unittest.TestCase):
    def test_an_application_filter_reads_event_types_first(self):
        done = run_script("""
            from Tarnwick.QtCore import QCoreApplication, QObject
            from Tarnwick.QtGui import QWidget

            class Filter(QObject):
                def eventFilter(self, watched, event):
                    types.append(event.type())
                    return False

            types = []
            app = QCoreApplication.instance()
            watcher = Filter()
            app.installEventFilter(watcher)
            window = QWidget()
            window.show()
            QCoreApplication.processEvents()
            app.removeEventFilter(watcher)
            from Tarnwick.QtCore import QEvent
            print(len(types) > 0, all(type(t) is QEvent.Type for t in types), int(QEvent.User))
            """)
        self.assertEqual(done.stdout, "True True 1000\n", done.stderr)
        self.assertNotIn("Type", done.stderr)


class Assignments(unittest.TestCase):
    def test_a_method_cannot_be_replaced_by_a_python_object(self):
        class Worker(QThread):
            pass

        widget = QWidget()
        for value in (QThread(), Worker(), QObject()):
            with self.subTest(type(value).__name__), self.assertRaisesRegex(AttributeError,
                                                                           "can not be overwritten"):
                widget.thread = value


if __name__ == "__main__":
    unittest.main()
