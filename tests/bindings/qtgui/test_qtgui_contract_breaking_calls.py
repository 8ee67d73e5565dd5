"""Calls and overrides from Python that break what Qt takes for granted, refused or stopped with
a Python error instead of crashing or hanging the host: an item made the parent of its own
ancestor, an itemChange that makes Qt call it again without end, one layout item given to two
layouts, a Python layout without an item below its count."""
import unittest

from reports import reported
from Tarnwick.QtCore import QSize
from Tarnwick.QtGui import (QGraphicsItemGroup, QGraphicsRectItem, QGraphicsScene, QGridLayout, QHBoxLayout,
                            QLabel, QLayout, QSpacerItem, QVBoxLayout, QWidget)


class ParentCycles(unittest.TestCase):
    def test_an_item_never_becomes_its_own_ancestor(self):
        top = QGraphicsRectItem()
        middle = QGraphicsRectItem(top)
        bottom = QGraphicsRectItem(middle)
        group = QGraphicsItemGroup(bottom)
        refused = [
            lambda: top.setParentItem(bottom),
            lambda: top.setParentItem(top),
            lambda: middle.setParentItem(group),
            lambda: top.setGroup(group),
            lambda: group.addToGroup(top),
            lambda: group.addToGroup(group),
        ]
        for call in refused:
            with self.assertRaises(ValueError):
                call()
        self.assertEqual((top.parentItem(), middle.parentItem(), bottom.parentItem()), (None, top, middle))
        middle.setParentItem(None)   # allowed: out of the tree, then under its old child's sibling
        top.setParentItem(bottom)
        self.assertIs(top.parentItem(), bottom)


class RecursiveItemChange(unittest.TestCase):
    def test_item_change_that_calls_itself_again_is_stopped_with_a_report(self):
        calls = []

        class Leaving(QGraphicsRectItem):
            def itemChange(self, change, value):
                calls.append(change)
                if self.scene() is not None:
                    self.scene().removeItem(self)   # Qt tells the item first: it is still there
                return super().itemChange(change, value)

        scene = QGraphicsScene()
        item = Leaving(0, 0, 1, 1)
        _, report = reported(lambda: scene.addItem(item))
        self.assertIn("RecursionError", report)
        self.assertIn("itemChange", report)
        self.assertIn("removeItem", report)   # the Python line that recursed is in the traceback
        self.assertGreater(len(calls), 10)
        self.assertIsNone(item.scene())
        self.assertEqual(scene.items(), [])


class SharedLayoutItems(unittest.TestCase):
    def test_an_item_a_layout_holds_is_refused_by_another(self):
        adds = [
            ("addItem", lambda layout, item: layout.addItem(item)),
            ("addSpacerItem", lambda layout, item: layout.addSpacerItem(item)),
            ("insertItem", lambda layout, item: layout.insertItem(0, item)),
            ("insertSpacerItem", lambda layout, item: layout.insertSpacerItem(0, item)),
        ]
        for name, add in adds:
            with self.subTest(name):
                spacer = QSpacerItem(10, 10)
                first, second = QVBoxLayout(), QHBoxLayout()
                add(first, spacer)
                for layout in (second, first):
                    with self.assertRaisesRegex(ValueError, "no layout holds"):
                        add(layout, spacer)
                with self.assertRaisesRegex(ValueError, "no layout holds"):
                    QGridLayout().addItem(spacer, 0, 0)
                self.assertEqual((first.count(), second.count()), (1, 0))
                first.delete()   # deletes the spacer once
                second.delete()


class PythonLayoutItems(unittest.TestCase):
    def test_a_missing_item_below_the_count_is_reported_and_stood_in_for(self):
        class Holey(QLayout):
            """Counts one item more than it has."""

            def __init__(self):
                super().__init__()
                self.items = []

            def addItem(self, item):
                self.items.append(item)

            def count(self):
                return len(self.items) + 1

            def itemAt(self, index):
                return self.items[index] if index < len(self.items) else None

            def takeAt(self, index):
                return self.items.pop(index) if index < len(self.items) else None

            def sizeHint(self):
                return QSize(10, 10)

        window, layout = QWidget(), Holey()
        layout.addWidget(QLabel("x"))
        _, report = reported(lambda: window.setLayout(layout))   # Qt reads each item below the count
        self.assertIn("itemAt(1) returned None below count()", report)
        self.assertIsNone(layout.itemAt(1))   # Python's own answer
        self.assertIs(layout.itemAt(0).widget().parent(), window)


if __name__ == "__main__":
    unittest.main()
