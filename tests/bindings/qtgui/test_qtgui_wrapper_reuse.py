"""Wrappers of the bound classes are reused once Python lets go of them: a new wrapper, of the
same class or another, starts without the weak references and object of the one it replaces, and items handed out again get a wrapper that reads the item itself. The direct
call path of a method of one overload keeps the errors of the general one."""
import gc
import unittest
import weakref

from Tarnwick.QtCore import QObject, QPoint, QRect, QSize
from Tarnwick.QtGui import QTreeWidget, QTreeWidgetItem


class ReusedWrappers(unittest.TestCase):
    def test_new_wrappers_start_clean(self):
        # What a freed wrapper held: weak references to it and its value; the next wrappers
        # are of the same and other classes.
        for make in (lambda: QPoint(7, 8), lambda: QRect(1, 2, 3, 4), lambda: QSize(5, 6)):
            for _ in range(3):
                old = QPoint(1, 2)
                refs = [weakref.ref(old), weakref.ref(old, lambda ref: None)]
                del old
                self.assertEqual([ref() for ref in refs], [None, None])
                made = [make() for _ in range(4)]
                for value in made:
                    self.assertEqual(weakref.getweakrefcount(value), 0)
                self.assertEqual(made[0], make())

    def test_results_of_arithmetic_are_their_own_values(self):
        p1, p2 = QPoint(1, 2), QPoint(3, 4)
        sums = [p1 + p2 for _ in range(5)]
        sums[0].setX(100)
        self.assertEqual([(s.x(), s.y()) for s in sums], [(100, 6)] + [(4, 6)] * 4)
        self.assertEqual((p1 + QPoint(-1, -2)).isNull(), True)

    def test_items_handed_out_again_read_the_item(self):
        tree = QTreeWidget()
        root = tree.invisibleRootItem()
        for i in range(50):
            QTreeWidgetItem(root, ["item %d" % i])
        for _ in range(3):
            texts = []
            for i in range(root.childCount()):
                child = root.child(i)
                texts.append(child.text(0))
            self.assertEqual(texts, ["item %d" % i for i in range(50)])
        # An item Python holds keeps its wrapper.
        held = root.child(3)
        held_ref = weakref.ref(held)
        gc.collect()
        self.assertIs(root.child(3), held)
        del held
        self.assertIsNone(held_ref())
        self.assertEqual(root.child(3).text(0), "item 3")


class DirectCalls(unittest.TestCase):
    def test_errors_of_one_overload_methods(self):
        o = QObject()
        # Wrong number of arguments, wrong argument, keyword arguments.
        with self.assertRaises(ValueError):
            o.blockSignals()
        with self.assertRaises(ValueError):
            o.setObjectName(QPoint())
        with self.assertRaises(ValueError):
            o.setObjectName(name="x")
        # A bound method kept past its object's deletion.
        set_name = o.setObjectName
        o.delete()
        with self.assertRaisesRegex(ValueError, "destroyed QObject"):
            set_name("x")

    def test_calls_reach_the_object(self):
        o = QObject()
        set_name = o.setObjectName
        for name in ("a", "b", ""):
            set_name(name)
            self.assertEqual(o.objectName, name)


if __name__ == "__main__":
    unittest.main()
