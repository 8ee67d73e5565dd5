"""Attribute reads and writes on wrapped objects and classes: properties, methods, enums,
fields through py_get_/py_set_, dynamic properties, children by name, __dict__, and the
error texts."""
import traceback
import unittest

from Tarnwick.TestFixtures import (TestFixtureCallee, TestFixtureCircle, TestFixtureObject,
                                   TestFixturePoint, TestFixtureVector)


class InstanceReads(unittest.TestCase):
    def test_kinds_of_members(self):
        callee = TestFixtureCallee()
        self.assertEqual(type(callee.text).__name__, "builtin_qt_slot")
        self.assertEqual(callee.High, 1)
        self.assertIs(callee.Level, TestFixtureCallee.Level)
        self.assertEqual(callee.label, "callee")
        self.assertEqual(callee.objectName, "")

    def test_fields_through_getters_and_setters(self):
        point = TestFixturePoint(1, 2)
        point.x = 7
        self.assertEqual((point.x, point.y), (7, 2))

    def test_raising_setter_fails_the_assignment(self):
        vector = TestFixtureVector(1, 2)
        with self.assertRaises(IndexError) as raised:
            vector.y = -1
        self.assertEqual(str(raised.exception), "std::out_of_range: y must not be negative")
        self.assertEqual(vector.y, 2)

    def test_children_by_object_name(self):
        parent = TestFixtureCallee()
        child = TestFixtureCallee(parent)
        child.objectName = "kid"
        self.assertIs(parent.kid, child)

    def test_missing_attribute(self):
        with self.assertRaises(AttributeError) as raised:
            TestFixtureCallee().nothingHere
        self.assertEqual(str(raised.exception), "TestFixtureCallee has no attribute named 'nothingHere'")
        with self.assertRaises(AttributeError) as raised:
            TestFixturePoint().nothingHere
        self.assertEqual(str(raised.exception), "TestFixturePoint has no attribute named 'nothingHere'")

    def test_missing_attribute_of_a_python_subclass(self):
        # Named by the object's own class, with the name and object that Python's display reads
        # to suggest the closest name.
        class Model(TestFixtureCallee):
            def __init__(self):
                super().__init__()
                self.rows = []

            def rowCount(self):
                return len(self.rowz)

        model = Model()
        with self.assertRaises(AttributeError) as raised:
            model.rowCount()
        error = raised.exception
        self.assertEqual(str(error), "'Model' object has no attribute 'rowz'")
        self.assertEqual((error.name, error.obj), ("rowz", model))
        self.assertIn("Did you mean: 'rows'?", "".join(traceback.format_exception_only(error)))

    def test_instance_dict(self):
        callee = TestFixtureCallee()
        callee.count = 4
        d = callee.__dict__
        self.assertEqual(d["count"], 4)
        self.assertEqual(d["label"], "callee")
        self.assertIn("objectName", d)
        # Fields are listed only for QObject wrappers.
        self.assertEqual(TestFixturePoint(5, 6).__dict__, {})


class InstanceWrites(unittest.TestCase):
    def test_overwriting_members_fails(self):
        callee = TestFixtureCallee()
        cases = [
            ("text", "Slot 'text' can not be overwritten on TestFixtureCallee object"),
            ("High", "EnumValue 'High' can not be overwritten on TestFixtureCallee object"),
            ("Level", "Enum 'Level' can not be overwritten on TestFixtureCallee object"),
            ("destroyed", "Signal 'destroyed' can not be overwritten on TestFixtureCallee object"),
        ]
        for name, message in cases:
            with self.subTest(name=name):
                with self.assertRaises(AttributeError) as raised:
                    setattr(callee, name, 1)
                self.assertEqual(str(raised.exception), message)

    def test_property_writes(self):
        callee = TestFixtureCallee()
        callee.count = 12
        self.assertEqual(callee.count, 12)
        with self.assertRaises(AttributeError) as raised:
            callee.label = "x"
        self.assertEqual(str(raised.exception), "Property 'label' of TestFixtureCallee object is not writable")
        with self.assertRaises(AttributeError) as raised:
            callee.count = "twelve"
        self.assertEqual(str(raised.exception),
                         "Property 'count' of type 'int' does not accept an object of type str ('twelve')")
        with self.assertRaises(AttributeError):
            del callee.count
        self.assertEqual(callee.count, 12)

    def test_value_without_a_variant_stops_the_write(self):
        callee = TestFixtureCallee()
        callee.setProperty("extra", 1)
        loop = []
        loop.append(loop)
        with self.assertRaises(RecursionError):
            callee.extra = loop
        self.assertEqual(callee.extra, 1)
        for value, back in ((2 ** 64, 2 ** 64), ([2 ** 64], (2 ** 64,))):   # no number of a QVariant: the object
            with self.subTest(value=value):
                callee.extra = value
                self.assertEqual(callee.extra, back)

    def test_new_attributes(self):
        with self.assertRaises(AttributeError) as raised:
            TestFixtureCallee().undefined = 1
        self.assertEqual(str(raised.exception), "'undefined' does not exist on TestFixtureCallee and creating new "
                                                "attributes on C++ objects is not allowed")

        class Sub(TestFixtureCallee):
            pass

        sub = Sub()
        sub.undefined = 1
        self.assertEqual(sub.undefined, 1)
        self.assertEqual(sub.text(), "text")


class ClassAttributes(unittest.TestCase):
    def test_class_members(self):
        self.assertEqual(TestFixtureCallee.High, 1)
        self.assertEqual(TestFixtureCallee.Level.__name__, "Level")
        self.assertEqual(repr(TestFixtureCallee.text), "<unbound qt slot text of TestFixtureCallee type>")
        self.assertEqual(TestFixtureCallee.text(TestFixtureCallee()), "text")
        self.assertEqual(TestFixtureCallee.twice(4), 8)

    def test_property_placeholders(self):
        # The property's class is not wrapped: None; a py_get_ field of an unwrapped type too.
        self.assertIsNone(TestFixtureCallee.count)
        self.assertIsNone(TestFixturePoint.x)

    def test_py_names_and_missing_names(self):
        with self.assertRaises(AttributeError) as raised:
            TestFixturePoint.py_get_x
        self.assertEqual(str(raised.exception), "TestFixturePoint has no attribute named 'py_get_x'")
        with self.assertRaises(AttributeError) as raised:
            TestFixturePoint.nothing
        self.assertEqual(str(raised.exception), "TestFixturePoint has no attribute named 'nothing'")

    def test_python_names_come_before_cpp_members(self):
        # What the metatype and the class dictionaries hold wins over a C++ member of the name.
        class Sub(TestFixtureCallee):
            twice = "python"

            def text(self):
                return "python text"

        for read, expected in [(lambda: Sub.twice, "python"),
                               (lambda: Sub.text(Sub()), "python text"),
                               (lambda: Sub.High, 1),
                               (lambda: Sub.mro()[1], TestFixtureCallee),
                               (lambda: TestFixtureCallee.__name__, "TestFixtureCallee"),
                               (lambda: TestFixtureCallee.twice(4), 8)]:
            self.assertEqual(read(), expected)

    def test_unbound_calls(self):
        with self.assertRaises(ValueError) as raised:
            TestFixtureCallee.text()
        self.assertEqual(str(raised.exception),
                         "slot text() -> QString requires TestFixtureCallee instance as first argument.")
        with self.assertRaises(ValueError) as raised:
            TestFixtureCallee.text(TestFixturePoint())
        self.assertEqual(str(raised.exception), "slot text() -> QString requires TestFixtureCallee instance as "
                                                "first argument, got TestFixturePoint")
        # A method of a base class reached through a derived object.
        self.assertEqual(TestFixtureCircle.describe(TestFixtureCircle()), "shape")

    def test_class_dict_and_methods(self):
        d = TestFixturePoint.__dict__
        self.assertIn("manhattanLength", d)
        self.assertIn("origin", d)
        self.assertIn("__init__", d)
        self.assertFalse([name for name in d if name.startswith("py_")])
        self.assertEqual(d["className"](), "Class_TestFixturePoint")
        self.assertTrue(d["inherits"](TestFixtureCircle(), "TestFixtureShape"))
        self.assertNotIn("__init__", TestFixtureObject.__dict__)

    def test_class_level_delete(self):
        delete = TestFixturePoint.__dict__["delete"]
        point = TestFixturePoint()
        self.assertIsNone(delete(point))
        self.assertFalse(point)
        with self.assertRaises(TypeError):
            delete(5)

    def test_class_attributes_can_be_set(self):
        class Sub(TestFixturePoint):
            pass

        Sub.extra = 3
        self.assertEqual(Sub().extra, 3)
        del Sub.extra
        self.assertFalse(hasattr(Sub, "extra"))


if __name__ == "__main__":
    unittest.main()
