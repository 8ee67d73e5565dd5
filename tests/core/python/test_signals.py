"""Signals as Python sees them on wrapped objects and classes: the signal objects of C++
signals, and class-body Signal and Property declarations read on instances."""
import unittest

from Tarnwick.QtCore import Property, Signal
from Tarnwick.TestFixtures import TestFixtureVirtualObject


class Declared(TestFixtureVirtualObject):
    changed = Signal(int)
    renamed = Signal((int,), (str,))

    def __init__(self):
        super().__init__()
        self._value = 0

    def getValue(self):
        return self._value

    def setValue(self, value):
        self._value = value
        self.changed.emit(value)

    carried = Signal("QVariant")
    value = Property(int, getValue, setValue, notify=changed)
    readOnly = Property(int, lambda self: 7)
    writeOnly = Property(int, fset=lambda self, v: None)


class CppSignals(unittest.TestCase):
    def test_signal_objects(self):
        obj = TestFixtureVirtualObject()
        self.assertEqual(type(obj.valueChanged).__name__, "Signal")
        self.assertEqual(obj.valueChanged.__name__, "valueChanged(int)")
        self.assertEqual(repr(TestFixtureVirtualObject.valueChanged),
                         "<unbound qt signal valueChanged of TestFixtureVirtualObject type>")
        self.assertEqual(obj.valueChanged, obj.valueChanged)
        self.assertEqual(hash(obj.valueChanged), hash(obj.valueChanged))

    def test_connect_emit_disconnect(self):
        obj = TestFixtureVirtualObject()
        calls = []
        handler = calls.append
        self.assertTrue(obj.valueChanged.connect(handler))
        obj.valueChanged.emit(1)
        obj.valueChanged(2)
        self.assertTrue(obj.valueChanged.disconnect(handler))
        self.assertFalse(obj.valueChanged.disconnect(handler))
        obj.valueChanged.emit(3)
        self.assertEqual(calls, [1, 2])

    def test_unbound_signal_cannot_connect(self):
        with self.assertRaises(TypeError):
            TestFixtureVirtualObject.valueChanged.connect(print)

    def test_destroyed_hands_over_an_object_that_is_gone(self):
        # A child made in Python, which its parent deletes: its shell lets go of its wrapper
        # first, and the object that destroyed() hands over is in its QObject destructor.
        parent = TestFixtureVirtualObject()
        child = TestFixtureVirtualObject(parent)
        received = []
        child.destroyed.connect(received.append)
        del child
        parent.delete()
        [gone] = received
        self.assertFalse(gone)
        with self.assertRaisesRegex(ValueError, "destroyed"):
            gone.deleteLater()


class DeclaredSignals(unittest.TestCase):
    def test_instance_reads_a_bound_signal(self):
        obj = Declared()
        self.assertEqual(type(obj.changed).__name__, "Signal")
        # Qt spells qint64 as qlonglong in the meta object.
        self.assertEqual(obj.changed.__name__, "changed(qlonglong)")
        self.assertIs(obj.changed.__self__, obj)
        self.assertEqual(repr(Declared.changed), "Signal")

    def test_declared_signal_connect_and_emit(self):
        obj = Declared()
        numbers, texts = [], []
        self.assertTrue(obj.renamed.connect(numbers.append))
        self.assertTrue(obj.connect("renamed(QString)", texts.append))
        obj.renamed.emit(4)
        obj.renamed.emit("four")
        self.assertEqual(numbers, [4])
        self.assertEqual(texts, ["four"])

    def test_argument_without_a_variant_emits_nothing(self):
        obj = Declared()
        received = []
        obj.carried.connect(received.append)
        loop = []
        loop.append(loop)
        with self.assertRaises(RecursionError):
            obj.carried.emit(loop)
        obj.carried.emit(2 ** 63)
        obj.carried.emit(2 ** 64)   # beyond a QVariant's numbers: the object itself
        self.assertEqual(received, [2 ** 63, 2 ** 64])

    def test_properties_through_attributes(self):
        obj = Declared()
        received = []
        obj.changed.connect(received.append)
        obj.value = 5
        self.assertEqual(obj.value, 5)
        self.assertEqual(obj.property("value"), 5)
        self.assertEqual(received, [5])
        self.assertEqual(obj.readOnly, 7)
        with self.assertRaises(TypeError) as raised:
            obj.readOnly = 1
        self.assertEqual(str(raised.exception), "Property is read only.")
        with self.assertRaises(TypeError) as raised:
            obj.writeOnly
        self.assertEqual(str(raised.exception), "Property is write only.")


if __name__ == "__main__":
    unittest.main()
