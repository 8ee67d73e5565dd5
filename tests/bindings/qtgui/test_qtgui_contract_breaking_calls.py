"""Calls and overrides from Python that break what Qt takes for granted, refused or stopped with
a Python error instead of crashing or hanging the host: an item made the parent of its own
ancestor, an itemChange that removes its item again or makes Qt call it again without end, one layout item given to two
layouts, a Python layout without an item below its count, a property of one class that Qt would read or write on an
object of another as a value of another type."""
import unittest

from reports import reported
from Tarnwick.QtCore import QBitArray, QCborStreamReader, QObject, QSize, Qt
from Tarnwick.QtGui import (QGraphicsItem, QGraphicsItemGroup, QGraphicsRectItem, QGraphicsScene, QGridLayout, QHBoxLayout,
                            QHeaderView, QIcon, QLabel, QLayout, QMargins, QPainter, QPlainTextEdit, QSpacerItem,
                            QStandardItem, QStandardItemModel, QStyleOptionHeader, QTextDocument, QTextEdit,
                            QVBoxLayout, QWidget)


class RefusalTexts(unittest.TestCase):
    def test_a_refusal_says_what_is_wrong_in_a_plain_sentence(self):
        # The bindings' own refusals (generated checks, hand-written slots, the core's decorators)
        # raise their Python class with their text alone, not behind the name of a C++ exception.
        parent = QObject()
        child = QObject(parent)
        cases = [
            (lambda: QBitArray(2).setBit(5), IndexError, "setBit(qsizetype): index out of range"),
            (lambda: QCborStreamReader().toTag(), RuntimeError, "toTag(): not allowed while isTag() is false"),
            (lambda: QMargins(-2**31, 0, 0, 0) / -1, OverflowError, "operator/(int): integer overflow"),
            (lambda: parent.setParent(child), ValueError,
             "setParent(QObject*): the parent is the object or lies below it"),
        ]
        for call, error, text in cases:
            with self.assertRaises(error) as refused:
                call()
            self.assertEqual(str(refused.exception), text)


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
            with self.assertRaisesRegex(ValueError, "is not the (item|group) itself or one of its"):
                call()
        self.assertEqual((top.parentItem(), middle.parentItem(), bottom.parentItem()), (None, top, middle))
        middle.setParentItem(None)   # allowed: out of the tree, then under its old child's sibling
        top.setParentItem(bottom)
        self.assertIs(top.parentItem(), bottom)


class RecursiveItemChange(unittest.TestCase):
    def test_item_change_removing_its_item_again_is_refused_with_a_report(self):
        class Leaving(QGraphicsRectItem):
            def itemChange(self, change, value):
                if self.scene() is not None:
                    self.scene().removeItem(self)   # Qt tells the item first: it is still there
                return super().itemChange(change, value)

        scene = QGraphicsScene()
        item = Leaving(0, 0, 1, 1)
        _, report = reported(lambda: scene.addItem(item))
        self.assertIn("RuntimeError: removeItem: the item's removal from the scene is already under way",
                      report)
        self.assertIn("self.scene().removeItem(self)", report)   # the traceback reaches the Python line
        self.assertIsNone(item.scene())
        self.assertEqual(len(scene.items()), 0)
        scene.addItem(QGraphicsRectItem())   # the scene's lists are sound
        self.assertEqual(len(scene.items()), 1)

    def test_override_nesting_without_end_is_stopped_with_a_recursion_error(self):
        class Restless(QGraphicsRectItem):
            def itemChange(self, change, value):
                if change == QGraphicsItem.ItemPositionChange:
                    self.setPos(value.x() + 1, 0)   # moves again from within the move
                return super().itemChange(change, value)

        item = Restless()
        item.setFlag(QGraphicsItem.ItemSendsGeometryChanges)
        _, report = reported(lambda: item.setPos(1, 0))
        self.assertIn("RecursionError", report)
        self.assertIn("self.setPos(value.x() + 1, 0)", report)
        self.assertEqual(item.pos().x(), 1)   # the outermost move is the last to finish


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

    def test_items_qt_made_for_a_layout_are_refused_by_another(self):
        window = QWidget()
        outer, inner = QVBoxLayout(window), QHBoxLayout()
        outer.addWidget(QLabel("x"))   # Qt makes the widget's item
        outer.addLayout(inner)
        outer.addStretch()   # and a spacer item of its own
        for index in range(outer.count()):
            with self.subTest(index), self.assertRaisesRegex(ValueError, "no layout holds"):
                QGridLayout().addItem(outer.itemAt(index), 0, 0)
        self.assertEqual(outer.count(), 3)

    def test_items_no_layout_holds_are_taken(self):
        layout, other = QVBoxLayout(), QVBoxLayout()
        layout.addItem(QSpacerItem(1, 1))
        taken = layout.takeAt(0)
        other.addItem(taken)   # given back by the first layout: no layout holds it
        self.assertEqual((layout.count(), other.count()), (0, 1))
        with self.assertRaisesRegex(ValueError, "no layout holds"):
            layout.addItem(taken)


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


class PropertiesOfAnotherClass(unittest.TestCase):
    def test_a_property_qt_would_take_for_another_type_is_refused(self):
        # Qt reads and writes a property by its index through the object's own class: QTextEdit's
        # tabChangesFocus is a text edit's bool, and a plain text edit's documentTitle, a text.
        edit, plain = QTextEdit(), QPlainTextEdit()
        meta = edit.metaObject()

        def named(name):
            return meta.property(meta.indexOfProperty(name))
        tab = named("tabChangesFocus")
        for call in (lambda: tab.write(plain, True), lambda: tab.read(plain)):
            with self.assertRaisesRegex(ValueError, "tabChangesFocus is a property of QTextEdit, and the object is a "
                                                    "QPlainTextEdit: take the property from its own metaObject"):
                call()
        self.assertEqual(plain.documentTitle, "")
        # Where the object's class has a property of the same type at that index, Qt writes that
        # one; beyond its properties, none: Qt's answers stand.
        self.assertTrue(named("readOnly").write(plain, True))
        self.assertEqual((plain.overwriteMode, plain.readOnly, named("readOnly").read(plain)), (True, False, True))
        document = plain.document()
        self.assertTrue(named("document").write(plain, QTextDocument()))
        self.assertIs(plain.document(), document)
        self.assertIsNone(named("document").read(plain))


class NumbersQtDoesNotTest(unittest.TestCase):
    def test_rows_within_reason_are_still_added(self):
        model = QStandardItemModel()
        model.setItem(5, 2, QStandardItem("x"))
        self.assertEqual((model.rowCount(), model.columnCount()), (6, 3))

    def test_out_of_range_numbers_are_refused(self):
        # A header without sections looks up the one given; an icon paints in a QRect made of
        # the numbers, whose far edge overflows int.
        cases = [
            (lambda: QHeaderView(Qt.Orientation.Vertical).initStyleOptionForIndex(QStyleOptionHeader(), 1), IndexError,
             "initStyleOptionForIndex(QStyleOptionHeader*, int): index out of range"),
            (lambda: QIcon().paint(QPainter(), 2**31 - 1, 0, 1, 1), OverflowError,
             "paint(QPainter*, int, int, int, int, Qt::Alignment, QIcon::Mode, QIcon::State): integer overflow"),
            # A row or column past the last adds those up to it, counted in int.
            (lambda: QStandardItem().setChild(2**31 - 1, QStandardItem()), ValueError,
             "setChild(int, QStandardItem*): argument out of range"),
            (lambda: QStandardItemModel().setItem(2**31 - 1, 1, QStandardItem()), ValueError,
             "setItem(int, int, QStandardItem*): argument out of range"),
            (lambda: QStandardItemModel().setHorizontalHeaderItem(2**31 - 1, QStandardItem()), ValueError,
             "setHorizontalHeaderItem(int, QStandardItem*): argument out of range"),
        ]
        for call, error, text in cases:
            with self.subTest(text):
                with self.assertRaises(error) as refused:
                    call()
                self.assertEqual(str(refused.exception), text)


if __name__ == "__main__":
    unittest.main()
