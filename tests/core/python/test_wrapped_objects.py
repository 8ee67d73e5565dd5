"""Wrapped objects as Python objects: construction through constructor slots, ownership
and deletion, text forms, hash, truth value, comparison and the methods every wrapper has."""
import gc
import sys
import unittest
import weakref

import Tarnwick
from Tarnwick.TestFixtures import (TestFixtureCallee, TestFixtureCircle, TestFixtureCounted,
                                   TestFixtureObject, TestFixturePoint, TestFixtureVector,
                                   TestFixtureVirtualObject)


class Construction(unittest.TestCase):
    def test_class_without_constructors(self):
        with self.assertRaises(ValueError) as raised:
            TestFixtureObject()
        self.assertEqual(str(raised.exception), "No constructors available for TestFixtureObject")

    def test_constructor_overloads(self):
        self.assertEqual((TestFixturePoint().x, TestFixturePoint().y), (0, 0))
        point = TestFixturePoint(3, 4)
        self.assertEqual((point.x, point.y), (3, 4))
        copy = TestFixturePoint(point)
        self.assertEqual((copy.x, copy.y), (3, 4))
        self.assertNotEqual(hash(copy), hash(point))

    def test_constructor_with_wrong_arguments(self):
        with self.assertRaises(ValueError) as raised:
            TestFixturePoint("a", "b", "c")
        self.assertTrue(str(raised.exception).startswith("Could not find matching overload for given arguments:\n"))

    def test_base_type_cannot_be_instantiated_or_subclassed(self):
        base = TestFixturePoint.__bases__[0]
        with self.assertRaises(TypeError):
            base()
        with self.assertRaises(TypeError) as raised:
            class Direct(base):
                pass
        self.assertEqual(str(raised.exception), "type Direct is not derived from TarnwickClassWrapper")


class Ownership(unittest.TestCase):
    def test_parentless_object_made_by_python_is_deleted_with_its_wrapper(self):
        callee = TestFixtureCallee()
        self.assertTrue(Tarnwick.Debug.isOwnedByPython(callee))
        child = TestFixtureCallee(callee)
        self.assertFalse(Tarnwick.Debug.isOwnedByPython(child))
        kept = callee.children2()
        self.assertEqual(len(kept), 1)
        del child, kept
        gc.collect()
        self.assertEqual(len(callee.children2()), 1, "a child with a parent stays alive")

    def test_delete_destroys_and_leaves_an_empty_wrapper(self):
        parent = TestFixtureCallee()
        child = TestFixtureCallee(parent)
        child.delete()
        self.assertEqual(parent.children2(), ())
        self.assertFalse(child)
        self.assertNotEqual(hash(child), 0, "the hash it had while the object lived")
        self.assertFalse(child == None)  # noqa: E711 - an empty wrapper equals itself alone
        self.assertTrue(child == child)
        with self.assertRaises(ValueError) as raised:
            child.text()
        self.assertEqual(str(raised.exception), "Trying to call 'text' on a destroyed TestFixtureCallee object")
        with self.assertRaises(ValueError) as raised:
            child.count
        self.assertEqual(str(raised.exception), "Trying to read property 'count' from a destroyed TestFixtureCallee object")
        with self.assertRaises(AttributeError) as raised:
            child.count = 1
        self.assertEqual(str(raised.exception), "Trying to set property 'count' on a destroyed TestFixtureCallee object")
        self.assertTrue(repr(child).startswith("TestFixtureCallee (TestFixtureCallee at: "))

    def test_reference_counted_object_is_released_not_deleted(self):
        counted = TestFixtureCounted()
        self.assertEqual(counted.references(), 1)
        counted.delete()
        self.assertFalse(counted)

    def test_ownership_markers_and_debug(self):
        owner = TestFixtureCallee()
        adopted = TestFixtureCallee()
        self.assertTrue(Tarnwick.Debug.isOwnedByPython(adopted))
        owner.adopt(adopted, 1)
        self.assertFalse(Tarnwick.Debug.isOwnedByPython(adopted))
        owner.release(adopted)
        self.assertTrue(Tarnwick.Debug.isOwnedByPython(adopted))
        self.assertTrue(Tarnwick.Debug.passOwnershipToCPP(adopted))
        self.assertFalse(Tarnwick.Debug.isOwnedByPython(adopted))
        self.assertTrue(Tarnwick.Debug.passOwnershipToPython(adopted))
        self.assertTrue(Tarnwick.Debug.isOwnedByPython(adopted))

    def test_markers_need_a_call_that_ran(self):
        owner = TestFixtureCallee()
        adopted = TestFixtureCallee()
        # The first overload throws: the wrapper stays Python's.
        with self.assertRaises(RuntimeError):
            owner.adopt(adopted, -1)
        self.assertTrue(Tarnwick.Debug.isOwnedByPython(adopted))
        # Tried in the strict pass and rejected for its second argument, the first overload
        # moves nothing; the lenient pass then calls it with 2.
        owner.adopt(adopted, 2.5)
        self.assertFalse(Tarnwick.Debug.isOwnedByPython(adopted))

    def test_new_owner_of_this(self):
        callee = TestFixtureCallee()
        parent = TestFixtureCallee()
        callee.setOwner(parent)
        self.assertFalse(Tarnwick.Debug.isOwnedByPython(callee))
        callee.setOwner(None)
        self.assertTrue(Tarnwick.Debug.isOwnedByPython(callee))

    def test_results_with_ownership(self):
        callee = TestFixtureCallee()
        self.assertTrue(Tarnwick.Debug.isOwnedByPython(callee.makeOwned()))
        unowned = callee.makeUnowned()
        self.assertFalse(Tarnwick.Debug.isOwnedByPython(unowned))
        unowned.delete()

    def test_debug_on_other_objects(self):
        debug = Tarnwick.Debug
        self.assertTrue(debug.isOwnedByPython(5))
        self.assertFalse(debug.passOwnershipToCPP(5))
        self.assertFalse(debug.passOwnershipToPython("x"))
        self.assertFalse(debug.isDerivedShellInstance(TestFixturePoint()))
        self.assertFalse(debug.hasExtraShellRefCount(TestFixturePoint()))
        self.assertTrue(debug.isTarnwickClassWrapper(TestFixturePoint))
        self.assertFalse(debug.isTarnwickClassWrapper(TestFixturePoint()))
        self.assertTrue(debug.isTarnwickInstanceWrapper(TestFixturePoint()))
        self.assertFalse(debug.isTarnwickInstanceWrapper(TestFixturePoint))


class TextForms(unittest.TestCase):
    def test_forms(self):
        callee = TestFixtureCallee()
        callee.count = 3
        # py_toString gives the text; repr adds the type and address unless it starts with it.
        self.assertEqual(str(callee), "Callee 3")
        self.assertRegex(repr(callee), r"^TestFixtureCallee \(Callee 3, at: 0x[0-9a-f]+\)$")
        self.assertEqual(repr(TestFixtureVector(1, 2)), "TestFixtureVector(1, 2)")
        self.assertRegex(repr(TestFixturePoint()), r"^TestFixturePoint \(C\+\+ object at: 0x[0-9a-f]+\)$")
        self.assertRegex(str(TestFixturePoint()), r"^TestFixturePoint \(C\+\+ Object 0x[0-9a-f]+\)$")

    def test_wrapped_byte_array(self):
        raw = TestFixtureCallee().bytes()
        self.assertEqual(str(raw), "b'raw'")
        self.assertEqual(raw.className(), "QByteArray")


class Comparison(unittest.TestCase):
    def test_identity(self):
        parent = TestFixtureCallee()
        child = TestFixtureCallee(parent)
        first, = parent.children2()
        self.assertIs(first, child, "one wrapper per object")
        self.assertTrue(first == child)
        self.assertFalse(parent == child)
        self.assertTrue(parent != child)
        self.assertFalse(parent == None)  # noqa: E711
        self.assertFalse(parent == 5)

    def test_comparison_slots(self):
        self.assertTrue(TestFixtureVector(1, 2) == TestFixtureVector(1, 2))
        self.assertFalse(TestFixtureVector(1, 2) != TestFixtureVector(1, 2))
        # No "__eq__" overload takes a str: unequal, without an exception.
        self.assertFalse(TestFixtureVector(1, 2) == "x")
        self.assertTrue(TestFixtureVector(1, 2) != "x")
        # Only "__lt__" exists on points: the other operators are not implemented.
        self.assertTrue(TestFixturePoint(1, 0) < TestFixturePoint(2, 0))
        with self.assertRaises(TypeError):
            TestFixturePoint(1, 0) <= TestFixturePoint(2, 0)


class Methods(unittest.TestCase):
    def test_class_name_and_inherits(self):
        circle = TestFixtureCircle()
        self.assertEqual(circle.className(), "TestFixtureCircle")
        self.assertTrue(circle.inherits("TestFixtureNamed"))
        self.assertTrue(circle.inherits("TestFixtureCircle"))
        self.assertFalse(circle.inherits("QObject"))
        with self.assertRaises(TypeError):
            circle.inherits(5)

    def test_help(self):
        text = TestFixturePoint().help()
        self.assertTrue(text.startswith("--- TestFixturePoint ---\n"))
        self.assertIn("Constructors:\n", text)
        self.assertIn("Slots:\nQString help()\nQString className()\n", text)

    def test_help_on_classes(self):
        point_help = TestFixturePoint().help()
        # A class shows its help without an instance, also a class that has no constructors.
        self.assertEqual(TestFixturePoint.help(), point_help)
        self.assertTrue(TestFixtureObject.help().startswith("--- TestFixtureObject ---\n"))
        self.assertEqual(type(TestFixturePoint).help(TestFixturePoint), point_help)
        self.assertEqual(TestFixturePoint.__dict__["help"](), point_help)
        # Called like the unbound instance method, it describes the object given.
        self.assertEqual(TestFixturePoint.help(TestFixturePoint()), point_help)
        with self.assertRaises(TypeError):
            TestFixturePoint.help(5)

        class Sub(TestFixturePoint):
            pass

        self.assertEqual(Sub.help(), point_help)
        self.assertEqual(Sub().help(), point_help)

        class OwnHelp(TestFixturePoint):
            def help(self):
                return "own"

        self.assertEqual(OwnHelp().help(), "own")
        self.assertEqual(OwnHelp.help(OwnHelp()), "own")


def own_dictionary(wrapper):
    """The interpreter's dictionary of the object: a wrapper's "__dict__" is a copy that adds the
    members of its class, and a registry class's object takes no attributes."""
    return object.__getattribute__(wrapper, "__dict__")


# What the finalizers of the released objects recorded.
releases = []


class PointWithDel(TestFixturePoint):
    def __del__(self):
        releases.append("del")


class VirtualObjectWithDel(TestFixtureVirtualObject):
    def __del__(self):
        releases.append("del")


class PlainPoint(TestFixturePoint):
    pass


class Release(unittest.TestCase):
    """A dropped wrapper is finalized, its weak references and attributes go, and its memory and
    its reference to its class are given back exactly once: for the registry's classes and for
    Python subclasses of them."""

    class Attribute:
        pass

    def test_dropped_wrapper_is_finalized_and_cleared(self):
        cases = [
            ("value class", TestFixturePoint, False),
            ("QObject class", TestFixtureCallee, False),
            ("value class given __del__ later", TestFixtureVector, True),
            ("Python subclass with __del__", PointWithDel, True),
            ("Python subclass of a QObject class", VirtualObjectWithDel, True),
            ("Python subclass without __del__", PlainPoint, False),
        ]
        TestFixtureVector.__del__ = lambda self: releases.append("del")
        try:
            for name, cls, finalized in cases:
                with self.subTest(name):
                    del releases[:]
                    wrapper = cls()
                    value = self.Attribute()
                    attribute = weakref.ref(value)
                    own_dictionary(wrapper)["attribute"] = value
                    del value
                    reference = weakref.ref(wrapper, lambda gone: releases.append("weakref"))
                    del wrapper
                    self.assertEqual(releases, ["del", "weakref"] if finalized else ["weakref"])
                    self.assertIsNone(reference())
                    self.assertIsNone(attribute())
                    # The class loses the reference each of its objects held, no more, no less.
                    references = sys.getrefcount(cls)
                    for _ in range(1000):
                        own_dictionary(cls())["attribute"] = 1
                    self.assertEqual(sys.getrefcount(cls), references)
        finally:
            del TestFixtureVector.__del__
        # Without __del__ again, objects of the class are no longer finalized.
        del releases[:]
        TestFixtureVector()
        self.assertEqual(releases, [])

    def test_finalizer_that_resurrects_keeps_the_object_until_it_goes_again(self):
        kept, calls = [], []

        def resurrect(self):
            calls.append(self.x)
            kept.append(self)

        TestFixtureVector.__del__ = resurrect
        try:
            vector = TestFixtureVector(3, 4)
            reference = weakref.ref(vector)
            del vector
            self.assertEqual(calls, [3])
            self.assertIs(reference(), kept[0])
            self.assertEqual((kept[0].x, kept[0].y), (3, 4), "the C++ object lives on")
            del kept[:]
            # A finalizer runs once in an object's life.
            self.assertEqual(calls, [3])
            self.assertIsNone(reference())
        finally:
            del TestFixtureVector.__del__

    def test_deep_chain_of_wrappers_is_freed_without_overflowing_the_stack(self):
        for cls in (TestFixturePoint, PlainPoint):
            with self.subTest(cls.__name__):
                head = cls()
                last = weakref.ref(head)
                for _ in range(200000):
                    link = cls()
                    own_dictionary(link)["next"] = head
                    head = link
                del link, head
                self.assertIsNone(last())

    def test_many_wrappers_leave_the_allocated_memory_flat(self):
        def churn():
            for _ in range(100000):
                TestFixturePoint()
                own_dictionary(TestFixturePoint())["attribute"] = 1
                weakref.ref(TestFixtureCallee())
                PlainPoint().attribute = 1

        churn()
        gc.collect()
        blocks = sys.getallocatedblocks()
        churn()
        gc.collect()
        self.assertLess(sys.getallocatedblocks() - blocks, 1000)

if __name__ == "__main__":
    unittest.main()
