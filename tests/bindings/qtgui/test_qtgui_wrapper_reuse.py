"""Wrappers of the bound classes are reused once Python lets go of them: a new wrapper, of the
same class or another, starts without the weak references and object of the one it replaces, and items handed out again get a wrapper that reads the item itself. The direct
call path of a method of one overload, and the shorter one of numbers in and out, keep the
results and errors of the general one."""
import gc
import unittest
import weakref

from Tarnwick.QtCore import QObject, QPoint, QRect, QSize, Qt
from Tarnwick.QtGui import QGraphicsTextItem, QTreeWidget, QTreeWidgetItem, QWidget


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

    def test_number_calls_answer_as_the_general_path(self):
        # A method taking and giving numbers, enum values, pointers or text is called without
        # the general path; called through its class (which takes that path) it must give the
        # same result or the same error, of arguments that fit and of arguments that do not.
        class Index:
            def __index__(self):
                return 1

        tree = QTreeWidget()
        root = tree.invisibleRootItem()
        for i in range(3):
            QTreeWidgetItem(root, ["item %d" % i])
        item = root.child(0)

        class OwnItem(QTreeWidgetItem):
            pass

        class OwnRect(QRect):
            pass

        gone_tree = QTreeWidget()
        gone = QTreeWidgetItem(gone_tree.invisibleRootItem())
        gone_tree.clear()
        text_item = QGraphicsTextItem("text")   # its item methods are reached past its QObject part
        cases = [
            (root, "child", (1,)), (root, "child", (-1,)), (root, "child", (7,)), (root, "child", (True,)),
            (root, "child", (Index(),)), (root, "child", (1.5,)), (root, "child", ("1",)), (root, "child", (None,)),
            (root, "child", (2**70,)), (root, "child", ()), (root, "child", (1, 2)), (root, "childCount", ()),
            (item, "text", (0,)), (item, "text", (5,)), (item, "setHidden", (True,)), (item, "isHidden", ()),
            (item, "setCheckState", (0, Qt.CheckState.Checked)), (item, "checkState", (0,)),
            (item, "setCheckState", (0, 2)), (item, "flags", ()),
            (text_item, "setZValue", (2.5,)), (text_item, "zValue", ()), (text_item, "setZValue", ("x",)),
            # Objects by pointer and by reference: of the class, of a subclass, None, of another class,
            # of an object gone.
            (root, "indexOfChild", (item,)), (root, "indexOfChild", (QTreeWidgetItem(),)),
            (root, "indexOfChild", (OwnItem(),)), (root, "indexOfChild", (None,)),
            (root, "indexOfChild", (text_item,)), (root, "indexOfChild", (gone,)),
            (QRect(0, 0, 4, 4), "intersects", (QRect(2, 2, 4, 4),)), (QRect(0, 0, 4, 4), "intersects", (QPoint(),)),
            (QRect(0, 0, 4, 4), "intersects", (OwnRect(5, 5, 1, 1),)), (QRect(0, 0, 4, 4), "intersects", (None,)),
            (QRect(0, 0, 4, 4), "intersects", ((1, 1, 2, 2),)),
        ]
        # A static method called on an object: the class's call takes no object.
        statics = [(QWidget(), "keyboardGrabber", ())]
        for target, name, args in cases + statics:
            with self.subTest(name=name, args=args):
                general = getattr(type(target), name)
                try:
                    expected = ("result", general(*args) if name == "keyboardGrabber" else general(target, *args))
                except Exception as error:
                    expected = ("error", type(error), str(error))
                try:
                    got = ("result", getattr(target, name)(*args))
                except Exception as error:
                    got = ("error", type(error), str(error))
                self.assertEqual(got, expected)

    def test_an_argument_that_does_not_convert_is_converted_once(self):
        # Its conversion runs Python code: a refused call runs it once, bound or through the class.
        calls = []

        class BadIndex:
            def __index__(self):
                calls.append(1)
                raise KeyError("no index")

        root = QTreeWidget().invisibleRootItem()
        for call in (lambda: root.child(BadIndex()), lambda: QTreeWidgetItem.child(root, BadIndex())):
            del calls[:]
            with self.assertRaisesRegex(ValueError, "with wrong arguments"):
                call()
            self.assertEqual(len(calls), 1)

    def test_overloads_of_numbers_and_objects_choose_as_before(self):
        class OwnPoint(QPoint):
            pass

        rect = QRect(0, 0, 4, 4)
        cases = [((QPoint(1, 1),), True), ((QPoint(9, 9),), False), ((1, 1), True), ((QPoint(4, 4), True), False),
                 ((QPoint(2, 2), True), True), ((OwnPoint(1, 1),), True), ((QRect(1, 1, 2, 2),), True),
                 ((QRect(1, 1, 9, 9), True), False), ((1.5, 1), True), ((9, 9), False)]
        for args, expected in cases:
            with self.subTest(args=args):
                self.assertIs(rect.contains(*args), expected)
        for args in (("x",), (None,), (QPoint(1, 1), True, 3)):
            with self.subTest(args=args), self.assertRaisesRegex(ValueError, "Could not find matching overload"):
                rect.contains(*args)

    def test_number_calls_refuse_an_item_qt_deleted(self):
        tree = QTreeWidget()
        QTreeWidgetItem(tree.invisibleRootItem(), ["item"])
        item = tree.invisibleRootItem().child(0)
        text, child_count = item.text, item.childCount
        tree.clear()
        for call in (lambda: text(0), child_count, lambda: item.childCount()):
            with self.assertRaisesRegex(ValueError, "destroyed QTreeWidgetItem"):
                call()

    def test_calls_reach_the_object(self):
        o = QObject()
        set_name = o.setObjectName
        for name in ("a", "b", ""):
            set_name(name)
            self.assertEqual(o.objectName, name)


if __name__ == "__main__":
    unittest.main()
