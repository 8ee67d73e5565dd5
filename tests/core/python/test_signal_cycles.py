"""An object Python owns whose signal handlers refer back to it (a lambda using it, a bound
method of it, a handler of one of its children using it) is collected, wrapper and C++ object,
once nothing else holds it; the handlers of objects C++ owns stay connected."""
import gc
import unittest
import weakref

from Tarnwick.TestFixtures import TestFixtureVirtualObject


class Counter(TestFixtureVirtualObject):
    """Counts the objects whose end it is told of (a handler it owns, not theirs)."""

    def __init__(self):
        super().__init__()
        self.ends = 0

    def gone(self, *args):
        self.ends += 1


class SelfListener(TestFixtureVirtualObject):
    """Handles its own signal with one of its methods."""

    def __init__(self):
        super().__init__()
        self.seen = []
        self.valueChanged.connect(self.record)

    def record(self, value):
        self.seen.append(value)


def connect_closure(o):
    """A handler that reaches the object through a cell of its own."""
    o.textChanged.connect(lambda text: o.objectName())


class HandlerCycles(unittest.TestCase):
    def setUp(self):
        gc.collect()
        self.counter = Counter()

    def watch(self, o):
        o.destroyed.connect(self.counter.gone)
        return weakref.ref(o)

    def test_lambdas_referring_to_their_object(self):
        refs = []
        for i in range(1000):
            o = TestFixtureVirtualObject()
            if i % 2:
                o.valueChanged.connect(lambda v, o=o: None)        # through a default
            else:
                connect_closure(o)
            refs.append(self.watch(o))
        del o
        gc.collect()
        self.assertEqual(sum(r() is not None for r in refs), 0)
        self.assertEqual(self.counter.ends, 1000)                  # every C++ object deleted

    def test_bound_method_of_the_object_itself(self):
        o = SelfListener()
        o.valueChanged.emit(3)
        self.assertEqual(o.seen, [3])
        ref = self.watch(o)
        del o
        gc.collect()
        self.assertIsNone(ref())
        self.assertEqual(self.counter.ends, 1)

    def test_handler_of_a_child_referring_to_its_parent(self):
        parent = TestFixtureVirtualObject()
        child = TestFixtureVirtualObject(parent)
        child.valueChanged.connect(lambda v, parent=parent: parent.objectName())
        refs = [self.watch(parent), self.watch(child)]
        del parent, child
        gc.collect()
        self.assertEqual([r() for r in refs], [None, None])
        self.assertEqual(self.counter.ends, 2)

    def test_live_objects_keep_their_handlers(self):
        seen = []
        # Python still holds the object: collecting changes nothing.
        o = TestFixtureVirtualObject()
        o.valueChanged.connect(lambda v, o=o: seen.append(("held", v)))
        # C++ owns the child (its parent does), which Python no longer holds.
        owner = TestFixtureVirtualObject()
        child = TestFixtureVirtualObject(owner)
        child.valueChanged.connect(lambda v, child=child: seen.append(("child", v)))
        child_ref = weakref.ref(child)
        del child
        gc.collect()
        o.valueChanged.emit(1)
        child_ref().valueChanged.emit(2)
        self.assertEqual(seen, [("held", 1), ("child", 2)])
        self.assertEqual(self.counter.ends, 0)


if __name__ == "__main__":
    unittest.main()
