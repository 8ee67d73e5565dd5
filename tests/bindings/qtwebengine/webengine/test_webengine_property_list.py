"""docs/bound.md's list of the Qt properties, held to the web engine's classes by the checks of
tests/bindings/qtgui/test_property_list.py, which this runner, the engine's host, registers."""
import importlib.util
import os
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location(
    "property_list_checks", os.path.join(HERE, "..", "..", "qtgui", "test_property_list.py"))
checks = importlib.util.module_from_spec(spec)
spec.loader.exec_module(checks)


class WebEnginePropertyList(checks.PropertyChecks, unittest.TestCase):
    def test_each_class_lists_the_properties_it_adds(self):
        self.assertIn(checks.WEB_ENGINE, checks.documented())
        self.check_packages([checks.WEB_ENGINE])


if __name__ == "__main__":
    unittest.main()
