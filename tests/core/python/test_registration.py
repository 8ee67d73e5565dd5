"""Registered classes as Python sees them: package modules, the "Qt" union package,
class objects made by the class wrapper type, and Python subclasses of them."""
import sys
import unittest

import Tarnwick


class PackageModules(unittest.TestCase):
    def test_packages_are_submodules_of_the_runtime_module(self):
        import Tarnwick.TestFixtures as fixtures
        self.assertIs(fixtures, sys.modules["Tarnwick.TestFixtures"])
        self.assertIs(Tarnwick.TestFixtures, fixtures)
        self.assertEqual(fixtures.__name__, "Tarnwick.TestFixtures")
        from Tarnwick.TestFixtures import TestFixturePoint
        self.assertIs(TestFixturePoint, fixtures.TestFixturePoint)

    def test_qt_class_is_in_qtcore_and_the_qt_union(self):
        self.assertIs(Tarnwick.QtCore.Qt, Tarnwick.Qt.Qt)
        self.assertEqual(Tarnwick.QtCore.Qt.__module__, "Tarnwick.QtCore")

    def test_only_qt_packages_feed_the_union(self):
        self.assertFalse(hasattr(Tarnwick.Qt, "TestFixtureObject"))

    def test_classes_of_a_registered_hierarchy(self):
        fixtures = Tarnwick.TestFixtures
        for name in ("TestFixtureObject", "TestFixtureDerivedObject", "TestFixtureImplicitBase",
                     "TestFixtureImplicitDerived", "TestFixturePoint", "TestFixtureShape",
                     "TestFixtureNamed", "TestFixtureCircle"):
            with self.subTest(name=name):
                cls = getattr(fixtures, name)
                self.assertEqual(cls.__name__, name)
                self.assertEqual(cls.__module__, "Tarnwick.TestFixtures")
                self.assertEqual(type(cls).__name__, "TarnwickClassWrapper")
                # C++ inheritance lives in the registry, not in Python bases.
                self.assertEqual(len(cls.__bases__), 1)
                self.assertEqual(cls.__bases__[0].__name__, "TarnwickInstanceWrapper")


class PythonSubclasses(unittest.TestCase):
    def test_subclass_of_a_wrapped_class_uses_the_class_wrapper_type(self):
        Point = Tarnwick.TestFixtures.TestFixturePoint

        class MyPoint(Point):
            pass

        class MyOtherPoint(MyPoint):
            extra = 1

        self.assertIs(type(MyPoint), type(Point))
        self.assertIs(type(MyOtherPoint), type(Point))
        self.assertTrue(issubclass(MyOtherPoint, Point))

    def test_class_wrapper_type_needs_a_wrapped_base(self):
        ClassWrapper = type(Tarnwick.TestFixtures.TestFixturePoint)
        with self.assertRaises(TypeError) as raised:
            ClassWrapper("Loose", (object,), {})
        self.assertEqual(str(raised.exception), "type Loose is not derived from TarnwickClassWrapper")


if __name__ == "__main__":
    unittest.main()
