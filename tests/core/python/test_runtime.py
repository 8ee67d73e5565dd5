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


if __name__ == "__main__":
    unittest.main()
