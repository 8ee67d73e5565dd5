"""Python subclasses of a wrapped QObject class: the dynamic meta object built from the
class body's Signal, Property and Slot declarations, Qt's access to them, and Python
overrides of C++ virtual functions through the class's shell."""
import gc
import unittest
import weakref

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



def times(self, a, b):
    return a * b


def returning(value):
    return lambda self, a, b: value


class Callable:
    def __call__(self, a, b):
        return a ** b


class Installing(type(TestFixtureVirtualObject)):
    def install(cls, name, value):
        setattr(cls, name, value)


class OwnOrder(type(TestFixtureVirtualObject)):
    def mro(cls):
        return super().mro()


def subclass(name, base=TestFixtureVirtualObject, meta=type(TestFixtureVirtualObject), **attributes):
    return meta(name, (base,), attributes)


class ChangedClasses(unittest.TestCase):
    """What a class holds under an override's name is looked up once per class: every change
    to the class or its bases after a first call from C++ shows in the next one."""

    def test_changes_after_a_first_call_reach_the_next_call(self):
        def plain(meta=type(TestFixtureVirtualObject)):
            return subclass("Plain", meta=meta)

        def overriding(meta=type(TestFixtureVirtualObject)):
            return subclass("Overriding", subclass("First", compute=returning(100)), meta)

        def deeper():
            return subclass("Deeper", subclass("Middle", subclass("First", compute=returning(100))))

        def set_on_instance(cls, obj):
            obj.compute = lambda a, b: a - b

        def deleted(cls, obj):
            del cls.compute

        cases = [
            # name, class, change, result before, result after (7 is C++'s a + b)
            ("added to the class", plain, lambda cls, obj: setattr(cls, "compute", times), 7, 12),
            ("deleted from the class", lambda: subclass("Own", compute=times), deleted, 12, 7),
            ("replaced in the base", overriding,
             lambda cls, obj: setattr(cls.__bases__[0], "compute", returning(-1)), 100, -1),
            ("deleted two bases up", deeper, lambda cls, obj: delattr(cls.__mro__[2], "compute"), 100, 7),
            ("bases assigned", overriding,
             lambda cls, obj: setattr(cls, "__bases__", (subclass("Second", compute=returning(200)),)), 100, 200),
            ("bases assigned under a metaclass's own order", lambda: overriding(OwnOrder),
             lambda cls, obj: setattr(cls, "__bases__", (subclass("Second", compute=returning(200)),)), 100, 200),
            ("set through a metaclass", lambda: plain(Installing),
             lambda cls, obj: Installing.install(cls, "compute", times), 7, 12),
            ("a callable object", plain, lambda cls, obj: setattr(cls, "compute", Callable()), 7, 81),
            ("a static method", overriding,
             lambda cls, obj: setattr(cls, "compute", staticmethod(lambda a, b: a * 10 + b)), 100, 34),
            ("set on the instance", overriding, set_on_instance, 100, -1),
        ]
        for name, make, change, before, after in cases:
            with self.subTest(name):
                cls = make()
                obj = cls()
                self.assertEqual(obj.callCompute(3, 4), before)
                change(cls, obj)
                self.assertEqual(obj.callCompute(3, 4), after)
                if name == "set on the instance":
                    self.assertEqual(cls().callCompute(3, 4), before)
                    del obj.compute
                    self.assertEqual(obj.callCompute(3, 4), before)

    def test_subclass_defined_after_a_call_has_its_own_override(self):
        class Base(TestFixtureVirtualObject):
            def compute(self, a, b):
                return 1

        self.assertEqual(Base().callCompute(3, 4), 1)

        class Later(Base):
            def compute(self, a, b):
                return super().compute(a, b) + 1

        self.assertEqual((Later().callCompute(3, 4), Base().callCompute(3, 4)), (2, 1))

    def test_class_changed_more_often_than_it_is_given_versions(self):
        # The interpreter stops giving a class new versions after so many changes: its lookups
        # are then made anew on each call.
        cls = subclass("Changing")
        obj = cls()
        for i in range(1200):
            cls.compute = lambda self, a, b, i=i: i
            self.assertEqual(obj.callCompute(3, 4), i)
        del cls.compute
        self.assertEqual(obj.callCompute(3, 4), 7)

    def test_class_goes_with_its_last_reference(self):
        # Its override names __class__ (as super() does), so the function found holds the class
        # in turn.
        def make():
            class Passing(TestFixtureVirtualObject):
                factor = 2

                def compute(self, a, b):
                    return a * b * __class__.factor

            obj = Passing()
            self.assertEqual(obj.callCompute(3, 4), 24)
            obj.delete()
            return weakref.ref(Passing)

        gone = make()
        gc.collect()
        self.assertIsNone(gone())


if __name__ == "__main__":
    unittest.main()
