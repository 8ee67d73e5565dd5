"""The form loader from Python: a form loads from a device into a widget tree; a Python
subclass's createWidget, createLayout, createAction and createActionGroup are consulted for
every element, what they make passes to C++ (the form keeps it), and the py_q_ calls give
the loader's own objects without consulting Python."""
import gc
import os
import subprocess
import tempfile
import textwrap
import unittest

from reports import reported
from Tarnwick.QtCore import QCoreApplication, QDir, QFile, QIODevice
from Tarnwick.QtGui import QAction, QActionGroup, QLabel, QPushButton, QVBoxLayout, QWidget
from Tarnwick.QtUiTools import QUiLoader

FORM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "form.ui")


def load(loader, parent=None):
    device = QFile(FORM)
    assert device.open(QIODevice.ReadOnly)
    return loader.load(device, parent) if parent else loader.load(device)


def tree(widget):
    return sorted((type(child).__name__, child.objectName) for child in widget.findChildren(QWidget))


class Loading(unittest.TestCase):
    def test_plain_loader(self):
        loader = QUiLoader()
        form = load(loader)
        self.assertEqual((form.objectName, form.windowTitle), ("Form", "A form"))
        self.assertEqual(tree(form), [("QLabel", "caption"), ("QPushButton", "go")])
        self.assertEqual(form.findChild(QLabel, "caption").text, "Name")
        self.assertEqual(form.findChild(QAction, "quit").text, "Quit")
        self.assertIn("QLabel", loader.availableWidgets())
        self.assertIn("QVBoxLayout", loader.availableLayouts())
        loader.setWorkingDirectory(QDir("/tmp"))
        self.assertEqual(loader.workingDirectory().path(), "/tmp")
        parent = QWidget()
        self.assertIs(load(loader, parent).parentWidget(), parent)

    def test_failed_load_is_a_null_widget_and_a_message(self):
        loader = QUiLoader()
        device = QFile("/nonexistent.ui")
        self.assertIsNone(loader.load(device))
        self.assertTrue(loader.errorString())


class QuietLoad(unittest.TestCase):
    """The loader loads every widget plugin, the web engine's among them, which warns on standard
    error when the application does not share OpenGL contexts: both runners share them, so a
    script or a test that loads a form writes nothing there."""

    def run_loading(self, program, name, body):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, name)
            with open(path, "w") as f:
                f.write(textwrap.dedent(body))
            # Qt's note on a missing runtime folder would be the one line written otherwise.
            runtime = os.path.join(folder, "runtime")
            os.mkdir(runtime, 0o700)
            runner = os.path.join(os.path.dirname(QCoreApplication.applicationFilePath()), program)
            environment = dict(os.environ, FORM=FORM, XDG_RUNTIME_DIR=runtime)
            return subprocess.run([runner, path], capture_output=True, text=True, timeout=120, env=environment)

    def test_a_form_loads_quietly_under_either_runner(self):
        load = """
            import os
            from Tarnwick.QtCore import QFile
            from Tarnwick.QtUiTools import QUiLoader
            form = QUiLoader().load(QFile(os.environ["FORM"]))
            """
        script = self.run_loading("tarnwick-run", "script.py", load + 'print(form.objectName)\n')
        self.assertEqual((script.returncode, script.stdout, script.stderr), (0, "Form\n", ""))
        test = self.run_loading("tarnwick-pytest", "test_form.py", load + """
            import unittest
            class Loaded(unittest.TestCase):
                def test_loaded(self):
                    self.assertEqual(form.objectName, "Form")
            """)
        self.assertEqual(test.returncode, 0, test.stderr)
        self.assertTrue(test.stderr.startswith("test_loaded"), test.stderr)


class Overrides(unittest.TestCase):
    def test_python_create_methods_are_consulted(self):
        class Loader(QUiLoader):
            asked = []

            def createWidget(self, className, parent=None, name=""):
                self.asked.append((className, name))
                if className == "QPushButton":
                    made = QLabel()                  # made in Python without a parent: C++ takes it
                    made.setObjectName(name)
                    return made
                return self.py_q_createWidget(className, parent, name)

            def createLayout(self, className, parent=None, name=""):
                self.asked.append((className, name))
                return self.py_q_createLayout(className, parent, name)

            def createAction(self, parent=None, name=""):
                self.asked.append(("QAction", name))
                return QAction(parent)

        loader = Loader()
        form = load(loader)
        gc.collect()
        self.assertEqual(tree(form), [("QLabel", "caption"), ("QLabel", "go")])
        self.assertEqual(form.findChild(QLabel, "go").text, "Go")
        self.assertIn(("QVBoxLayout", "column"), Loader.asked)
        self.assertIn(("QAction", "quit"), Loader.asked)
        self.assertEqual([a.text for a in form.findChildren(QAction) if a.text], ["Quit"])
        self.assertIsInstance(form.layout(), QVBoxLayout)

    def test_virtual_call_reaches_python_and_py_q_does_not(self):
        class Loader(QUiLoader):
            def createWidget(self, className, parent=None, name=""):
                return QPushButton("made in Python")

        loader = Loader()
        made = loader.createWidget("QLabel")
        self.assertIsInstance(made, QPushButton)
        own = loader.py_q_createWidget("QLabel")
        self.assertIsInstance(own, QLabel)
        self.assertEqual((own.objectName, own.parentWidget()), ("", None))
        group = loader.createActionGroup()
        self.assertIsInstance(group, QActionGroup)

    def test_super_create_widget_gives_the_loader_own_widgets(self):
        class Loader(QUiLoader):
            def createWidget(self, className, parent=None, name=""):
                made = super().createWidget(className, parent, name)
                made.setProperty("seen", True)
                return made

        class Deeper(Loader):
            asked = []

            def createWidget(self, className, parent=None, name=""):
                self.asked.append(className)
                return super().createWidget(className, parent, name)

        loader = Deeper()
        form = load(loader)
        self.assertEqual(tree(form), [("QLabel", "caption"), ("QPushButton", "go")])
        self.assertIn("QPushButton", Deeper.asked)
        self.assertTrue(form.findChild(QPushButton, "go").property("seen"))

    def test_results_that_do_not_convert_give_null(self):
        class Broken(QUiLoader):
            def createWidget(self, className, parent=None, name=""):
                if className == "QLabel":
                    return None                       # no widget for this element
                if className == "QPushButton":
                    return "not a widget"
                return self.py_q_createWidget(className, parent, name)

        form, report = reported(lambda: load(Broken()))
        self.assertIn("createWidget", report)
        self.assertEqual(tree(form), [])


if __name__ == "__main__":
    unittest.main()
