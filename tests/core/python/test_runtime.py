"""The runtime as Python code sees it."""
import sys
import unittest

import Tarnwick


class RuntimeModuleTest(unittest.TestCase):
    def test_runtime_module_is_a_builtin_module(self):
        self.assertIs(sys.modules["Tarnwick"], Tarnwick)
        self.assertIn("Tarnwick", sys.builtin_module_names)
        self.assertTrue(hasattr(Tarnwick, "BoolResult"))

    def test_stream_attributes(self):
        for name in ("tarnwick_stdout", "tarnwick_stderr", "tarnwick_original_stdout", "tarnwick_original_stderr"):
            self.assertTrue(hasattr(sys, name), name)
        self.assertIs(sys.stdout, sys.tarnwick_stdout)
        self.assertIs(sys.stderr, sys.tarnwick_stderr)
        self.assertFalse(sys.stdout.isatty())

    def test_redirect_type_is_subclassable(self):
        class Quiet(type(sys.stdout)):
            pass

        quiet = Quiet()
        quiet.write("dropped: no callback")
        self.assertEqual(quiet.softspace, 0)


class PackagesThatAreNotHere(unittest.TestCase):
    """Imports a script written for other Qt bindings makes: each error says what to write."""

    def test_modules_of_other_bindings_name_the_package_that_holds_their_classes(self):
        cases = [("QtWidgets", "QtGui"), ("QtPrintSupport", "QtGui"), ("QtOpenGLWidgets", "QtGui"),
                 ("QtSvgWidgets", "QtSvg"), ("QtMultimediaWidgets", "QtMultimedia"), ("QtQuickWidgets", "QtQuick"),
                 ("QtWebEngineCore", "QtWebEngineWidgets")]
        for module, holder in cases:
            told = "the classes of %s are in Tarnwick.%s: write 'from Tarnwick.%s import ...'" % (module, holder, holder)
            forms = {"import": "import Tarnwick.%s" % module,
                     "from import": "from Tarnwick.%s import QLabel" % module,
                     "from package": "from Tarnwick import %s" % module}
            for form, statement in forms.items():
                with self.subTest(module=module, form=form), self.assertRaises(ImportError) as raised:
                    exec(statement, {})
                self.assertEqual(str(raised.exception), "No module named 'Tarnwick.%s': %s" % (module, told))
            with self.subTest(module=module, form="attribute"), self.assertRaises(AttributeError) as raised:
                getattr(Tarnwick, module)
            self.assertIn(told, str(raised.exception))

    def test_other_names_stay_ordinary_errors(self):
        with self.assertRaises(ModuleNotFoundError):
            __import__("Tarnwick.nothing_here")
        self.assertFalse(hasattr(Tarnwick, "nothing_here"))
        self.assertEqual(__import__("Tarnwick.QtCore", fromlist=["QTime"]).QTime.__name__, "QTime")


if __name__ == "__main__":
    unittest.main()
