"""The declaration types of Python class bodies: Property, Slot and Signal objects."""
import unittest

from Tarnwick.QtCore import Property, Signal, Slot
from Tarnwick.TestFixtures import TestFixtureVirtualObject


class PropertyDeclarations(unittest.TestCase):
    def test_decorator_forms_build_one_object(self):
        class Holder:
            @Property(int)
            def value(self):
                return 1

            setter_result = value.setter(lambda self, v: None)

        self.assertIs(Holder.setter_result, Holder.value)
        self.assertIs(Holder.value.write(lambda self, v: None), Holder.value)
        self.assertIs(Holder.value.read(lambda self: 2), Holder.value)
        self.assertIs(Holder.value.getter(lambda self: 3), Holder.value)

    def test_functions_must_be_python_functions(self):
        prop = Property(int)
        for method, message in ((prop.setter, "Property needs a callable as fset."),
                                (prop.write, "Property needs a callable as fset."),
                                (prop.getter, "Property needs a callable as fget."),
                                (prop.read, "Property needs a callable as fget.")):
            with self.subTest(method=method.__name__):
                with self.assertRaises(TypeError) as raised:
                    method(len)
                self.assertEqual(str(raised.exception), message)
        with self.assertRaises(TypeError) as raised:
            prop()
        self.assertEqual(str(raised.exception), "Property expects a single callable.")
        with self.assertRaises(TypeError) as raised:
            prop(print)
        self.assertEqual(str(raised.exception), "Property needs a callable as fget.")

    def test_unknown_type(self):
        with self.assertRaises(TypeError) as raised:
            Property(5)
        self.assertEqual(str(raised.exception), "Unknown Property type: int")

    def test_notify_must_be_a_signal(self):
        for notify in (None, 1, print):
            with self.subTest(notify=notify):
                with self.assertRaises(TypeError):
                    Property(int, notify=notify)
        Property(int, notify=Signal(int))

    def test_doc(self):
        self.assertEqual(Property(int, doc="The value").__doc__, "The value")
        self.assertIsNone(Property(int).__doc__)
        self.assertTrue(Property.__doc__.startswith("Property(type, fget=None"))


class SlotDeclarations(unittest.TestCase):
    def test_recorded_signatures(self):
        class Holder:
            @Slot()
            def plain(self):
                pass

            @Slot(int, str)
            def compute(self, a, b):
                pass

            @Slot(result=float)
            def ratio(self):
                pass

            @Slot(TestFixtureVirtualObject, result="const QString&")
            def name(self, o):
                pass

            @Slot(str)
            @Slot(int)
            def stacked(self, a):
                pass

        self.assertEqual(Holder.plain._qtSlots, ["void plain()"])
        self.assertEqual(Holder.compute._qtSlots, ["void compute(qint64,QString)"])
        self.assertEqual(Holder.ratio._qtSlots, ["double ratio()"])
        self.assertEqual(Holder.name._qtSlots, ["QString name(TestFixtureVirtualObject*)"])
        self.assertEqual(Holder.stacked._qtSlots, ["void stacked(qint64)", "void stacked(QString)"])

    def test_other_objects_pass_through(self):
        self.assertIs(Slot(int)(len), len)
        self.assertFalse(hasattr(len, "_qtSlots"))

    def test_errors(self):
        with self.assertRaises(TypeError) as raised:
            Slot(5)
        self.assertEqual(str(raised.exception), "Unknown Slot argument type: int")
        with self.assertRaises(TypeError) as raised:
            Slot(result=5)
        self.assertEqual(str(raised.exception), "Unknown Slot return type: int")
        with self.assertRaises(TypeError):
            Slot(unknown=int)
        with self.assertRaises(TypeError):
            Slot(int)()

    def test_a_decorator_applies_once(self):
        decorator = Slot(int)

        def first(a):
            pass

        def second(a):
            pass

        self.assertIs(decorator(first), first)
        with self.assertRaises(TypeError):
            decorator(second)
        self.assertEqual(first._qtSlots, ["void first(qint64)"])
        self.assertFalse(hasattr(second, "_qtSlots"))


class SignalDeclarations(unittest.TestCase):
    def test_unknown_type(self):
        with self.assertRaises(TypeError) as raised:
            Signal(5)
        self.assertEqual(str(raised.exception), "Unknown Signal argument type: int")
        with self.assertRaises(TypeError) as raised:
            Signal([int, 5.0])
        self.assertEqual(str(raised.exception), "Unknown Signal argument type: float")

    def test_declaration_text_forms(self):
        declaration = Signal(int)
        self.assertEqual(repr(declaration), "Signal")
        self.assertEqual(declaration.__name__, "Signal")
        self.assertIsNone(declaration.__self__)
        self.assertIsNone(declaration.__doc__)
        self.assertEqual(declaration.parameterTypes(), ())
        self.assertEqual(declaration.typeName(), ())

    # A declaration has no object to act on: every operation fails and changes nothing.
    def test_declaration_operations_raise(self):
        declaration = Signal(int)
        for operation in (lambda: declaration.emit(1), lambda: declaration(1),
                          lambda: declaration.connect(print), lambda: declaration.disconnect()):
            with self.assertRaises(TypeError):
                operation()

    def test_not_subclassable(self):
        with self.assertRaises(TypeError):
            type("MySignal", (Signal,), {})


if __name__ == "__main__":
    unittest.main()
