"""Python subclasses of a wrapped QObject class: the dynamic meta object built from the
class body's Signal, Property and Slot declarations, Qt's access to them, and Python
overrides of C++ virtual functions through the class's shell."""
import unittest

import Tarnwick
from Tarnwick.QtCore import Property, Signal, Slot
from Tarnwick.TestFixtures import TestFixtureObject, TestFixtureVirtualObject


class Declared(TestFixtureVirtualObject):
    sig1 = Signal(int)
    sig2 = Signal((int,), (str,))
    bare = Signal()
    mixed = Signal(float, [int, str])

    def __init__(self, parent=None):
        super().__init__(parent)
        self._value = 0
        self.calls = []

    def getValue(self):
        return self._value

    def setValue(self, value):
        self.calls.append(("set", value))
        self._value = value

    def resetValue(self):
        self._value = -1

    value = Property(int, getValue, setValue, freset=resetValue, notify=sig1)
    readOnly = Property(str, lambda self: "fixed")

    @Slot(int, result=int)
    def twice(self, a):
        return 2 * a

    @Slot(str)
    @Slot(int)
    def take(self, a):
        self.calls.append(("take", a))

    @Slot(int, int)
    def firstOnly(self, a):
        self.calls.append(("firstOnly", a))


class Derived(Declared):
    sig3 = Signal(str)

    @Slot()
    def more(self):
        self.calls.append("more")


class Plain(TestFixtureVirtualObject):
    def helper(self):
        return 1


class NotifyFromBase(Declared):
    other = Property(int, lambda self: 1, notify=Declared.sig1)


class Overrides(TestFixtureVirtualObject):
    def compute(self, a, b):
        return a * b

    def describe(self):
        return "Python"


class Partial(TestFixtureVirtualObject):
    def compute(self, a):
        return a * 100


class EventHandler(TestFixtureVirtualObject):
    def __init__(self):
        super().__init__()
        self.events = 0

    def event(self, e):
        self.events += 1
        return True


class Factory(TestFixtureVirtualObject):
    def makeObject(self):
        return TestFixtureVirtualObject()


class DynamicMetaObjects(unittest.TestCase):
    def test_class_without_declarations_keeps_the_cpp_meta_object(self):
        meta = Plain().metaObject()
        self.assertEqual(meta.getClassName(), "TestFixtureVirtualObject")

    def test_signals_come_first_in_declaration_order(self):
        meta = Declared().metaObject()
        self.assertEqual(meta.getClassName(), "Declared")
        self.assertEqual(meta.superClass().getClassName(), "TestFixtureVirtualObject")
        offset = meta.methodOffset()
        signals = ["sig1(qint64)", "sig2(qint64)", "sig2(QString)", "bare()",
                   "mixed(qint64,QString)", "mixed(double)"]
        self.assertEqual([meta.indexOfSignal(s) for s in signals], list(range(offset, offset + 6)))
        self.assertGreater(meta.indexOfSlot("twice(qint64)"), offset + 5)

    def test_declaration_gets_the_attribute_name(self):
        Declared().metaObject()
        self.assertEqual(Declared.sig2.__name__, "Signal")
        self.assertEqual(repr(Declared.bare), "Signal")

    def test_slots_and_stacked_slots(self):
        meta = Declared().metaObject()
        for signature in ("twice(qint64)", "take(qint64)", "take(QString)", "firstOnly(qint64,qint64)"):
            with self.subTest(signature=signature):
                self.assertGreaterEqual(meta.indexOfSlot(signature), meta.methodOffset())

    def test_properties(self):
        meta = Declared().metaObject()
        self.assertEqual(meta.propertyCount() - meta.propertyOffset(), 2)
        self.assertGreaterEqual(meta.indexOfProperty("value"), meta.propertyOffset())
        self.assertGreaterEqual(meta.indexOfProperty("readOnly"), meta.propertyOffset())

    def test_subclass_of_python_subclass_chains_meta_objects(self):
        base = Declared().metaObject()
        meta = Derived().metaObject()
        self.assertEqual(meta.getClassName(), "Derived")
        self.assertEqual(meta.superClass().getClassName(), "Declared")
        self.assertEqual(meta.methodOffset(), base.methodCount())
        self.assertEqual(meta.indexOfSignal("sig3(QString)"), meta.methodOffset())
        self.assertEqual(meta.indexOfSignal("sig1(qint64)"), base.indexOfSignal("sig1(qint64)"))

    def test_meta_object_is_built_once(self):
        # Wrapped meta objects compare by the C++ object they hold; both instances stay alive, so
        # one freed meta object cannot hand its address to the next.
        first, second = Declared(), Declared()
        self.assertEqual(first.metaObject(), second.metaObject())
        self.assertNotEqual(first.metaObject(), Derived().metaObject())


class QtReachesPython(unittest.TestCase):
    def test_property_read_write_reset(self):
        obj = Declared()
        obj._value = 4
        self.assertEqual(obj.property("value"), 4)
        self.assertTrue(obj.setProperty("value", 9))
        self.assertEqual(obj._value, 9)
        self.assertEqual(obj.calls, [("set", 9)])
        self.assertEqual(obj.property("readOnly"), "fixed")

    def test_read_only_property_is_not_writable(self):
        obj = Declared()
        self.assertFalse(obj.setProperty("readOnly", "x"))
        self.assertEqual(obj.property("readOnly"), "fixed")

    def test_string_connect_to_python_slot(self):
        sender = Declared()
        receiver = Declared()
        # Qt checks the types: the Python slot takes qint64, the C++ signal gives int.
        self.assertFalse(sender.connect("valueChanged(int)", receiver, "take(qint64)"))
        self.assertTrue(sender.connect("sig1(qint64)", receiver, "take(qint64)"))
        self.assertTrue(sender.disconnect("sig1(qint64)", receiver, "take(qint64)"))


class Overriding(unittest.TestCase):
    def test_override_reaches_python(self):
        obj = Overrides()
        self.assertEqual(obj.callCompute(3, 4), 12)
        self.assertEqual(obj.callDescribe(), "Python")

    def test_without_override_cpp_runs(self):
        obj = Plain()
        self.assertEqual(obj.callCompute(3, 4), 7)
        self.assertEqual(obj.callDescribe(), "C++")

    def test_plain_instance_of_wrapped_class_behaves_like_cpp(self):
        obj = TestFixtureVirtualObject()
        self.assertEqual(obj.callCompute(3, 4), 7)

    def test_override_with_fewer_parameters_gets_the_first_arguments(self):
        self.assertEqual(Partial().callCompute(3, 4), 300)

    def test_instance_attribute_overrides(self):
        obj = Plain()
        obj.compute = lambda a, b: a - b
        self.assertEqual(obj.callCompute(10, 4), 6)

    def test_event_override_replaces_cpp_event(self):
        obj = EventHandler()
        self.assertTrue(obj.sendEvent(1000))
        self.assertEqual(obj.events, 1)

    def test_override_result_passes_to_cpp(self):
        obj = Factory()
        made = obj.callMakeObject()
        self.assertEqual(made.callCompute(1, 1), 2)
        made.delete()


if __name__ == "__main__":
    unittest.main()
