"""Layouts and layout items from Python: the items' default answers and truth values, a
layout's item part reached through its further base, widgets, items and layouts taken over
by the layouts they are put into (temporary ones survive) and given back by takeAt, the
concrete layouts' own addItem and takeAt, the form layout's rows and taken pairs, the stacked
layout's widgets, the box direction's second names, and layouts written in Python that Qt's
layout engine drives."""
import gc
import unittest

from reports import reported
from Tarnwick.QtCore import QRect, QSize, Qt
from Tarnwick.QtGui import (QBoxLayout, QFormLayout, QGridLayout, QHBoxLayout, QLabel, QLayout, QLayoutItem,
                            QLineEdit, QSizePolicy, QSpacerItem, QStackedLayout, QVBoxLayout, QWidget, QWidgetItem)


def shown(layout):
    """A widget shown with the layout, so that its items count as not empty."""
    window = QWidget()
    window.setLayout(layout)
    window.resize(300, 200)
    window.show()
    return window


class Items(unittest.TestCase):
    def test_defaults_of_an_item_without_python_methods(self):
        item = QLayoutItem()
        self.assertEqual((item.sizeHint(), item.minimumSize(), item.maximumSize()), (QSize(-1, -1),) * 3)
        self.assertEqual((item.geometry(), item.isEmpty(), int(item.expandingDirections())), (QRect(), False, 0))
        item.setGeometry(QRect(1, 2, 3, 4))      # does nothing
        self.assertEqual((item.geometry(), bool(item)), (QRect(), True))
        self.assertEqual(item.alignment(), Qt.Alignment(0))
        item.setAlignment(Qt.AlignRight)
        self.assertEqual(item.alignment(), Qt.AlignRight)

    def test_spacer_policies_and_truth(self):
        spacer = QSpacerItem(20, 10)
        policy = spacer.sizePolicy()
        self.assertEqual((policy.horizontalPolicy(), policy.verticalPolicy()), (QSizePolicy.Minimum,) * 2)
        self.assertEqual(QSpacerItem(20, 10, QSizePolicy.Expanding).sizePolicy().verticalPolicy(), QSizePolicy.Minimum)
        spacer.changeSize(5, 6, QSizePolicy.Fixed)
        self.assertEqual((spacer.sizeHint(), spacer.sizePolicy().verticalPolicy()), (QSize(5, 6), QSizePolicy.Minimum))
        self.assertFalse(spacer)                  # a spacer is empty

        class Solid(QSpacerItem):
            def isEmpty(self):
                return False

            def sizeHint(self):
                return QSize(7, 8)
        solid = Solid(1, 1)
        self.assertTrue(solid)
        self.assertEqual((solid.sizeHint(), solid.py_q_sizeHint()), (QSize(7, 8), QSize(1, 1)))

    def test_pure_functions_from_their_own_override(self):
        class Loop(QLayoutItem):
            def sizeHint(self):
                return QLayoutItem.sizeHint(self)    # no implementation of QLayoutItem's own

            def isEmpty(self):
                return QSize()
        item = Loop()
        size, report = reported(lambda: QLayoutItem.sizeHint(item))
        self.assertEqual(size, QSize(-1, -1))
        self.assertIn("RuntimeError: QLayoutItem::sizeHint is pure virtual", report)
        truth, report = reported(lambda: bool(item))
        self.assertTrue(truth)                    # no answer: false, so not empty
        self.assertIn("virtual method isEmpty", report)

    def test_widget_item(self):
        label = QLabel("x")
        item = QWidgetItem(label)
        self.assertIs(item.widget(), label)
        del item
        gc.collect()
        self.assertEqual(label.text, "x")           # an item does not own its widget


class LayoutBase(unittest.TestCase):
    def test_a_plain_layout_answers_its_pure_functions(self):
        layout = QLayout()
        self.assertEqual((layout.count(), layout.itemAt(0), layout.takeAt(0), layout.sizeHint()),
                         (0, None, None, QSize(-1, -1)))
        self.assertFalse(layout)
        spacer = QSpacerItem(1, 1)
        layout.addItem(spacer)                    # stores nothing, yet C++ now owns the spacer
        self.assertEqual(layout.count(), 0)

    def test_item_part_through_the_further_base(self):
        """QLayoutItem's slots reach a layout at its item part, behind its QObject part."""
        layout = QVBoxLayout()
        window = shown(layout)
        layout.setAlignment(Qt.AlignTop)
        self.assertEqual(layout.alignment(), Qt.AlignTop)
        layout.setGeometry(QRect(5, 6, 70, 80))
        self.assertEqual(layout.geometry(), QRect(5, 6, 70, 80))
        self.assertIsNone(layout.widget())
        self.assertIs(layout.layout(), layout)
        self.assertIsNone(layout.spacerItem())
        window.hide()

    def test_taken_over_and_given_back(self):
        layout = QVBoxLayout()
        layout.addWidget(QLabel("first"))
        layout.addLayout(QHBoxLayout())
        layout.addItem(QSpacerItem(3, 4))
        layout.insertWidget(0, QLabel("zero"), 2)
        gc.collect()
        window = shown(layout)
        self.assertEqual(layout.count(), 4)
        self.assertEqual((layout.itemAt(0).widget().text, layout.itemAt(1).widget().text), ("zero", "first"))
        self.assertEqual((layout.stretch(0), layout.itemAt(3).spacerItem().sizeHint()), (2, QSize(3, 4)))
        self.assertTrue(layout)
        # The concrete layout's own takeAt gives the item without an owner; QLayout's makes
        # Python its owner.
        unowned = QBoxLayout.takeAt(layout, 3)
        owned = layout.takeAt(2)
        self.assertEqual((layout.count(), owned.layout().count()), (2, 0))
        self.assertIsNone(layout.takeAt(9))
        layout.addItem(unowned)
        window.hide()

    def test_replace_and_remove_widget(self):
        layout = QVBoxLayout()
        window = shown(layout)
        old = QLabel("old")
        layout.addWidget(old)
        new = QLabel("new")
        item = layout.replaceWidget(old, new)
        self.assertIs(item.widget(), old)
        self.assertIs(layout.itemAt(0).widget(), new)
        layout.removeWidget(new)
        self.assertEqual(layout.count(), 0)
        window.hide()


class PythonLayouts(unittest.TestCase):
    def test_a_python_layout_lays_out_three_widgets(self):
        class Row(QLayout):
            def __init__(self, parent=None):
                QLayout.__init__(self, parent)
                self.items = []

            def addItem(self, item):
                self.items.append(item)

            def count(self):
                return len(self.items)

            def itemAt(self, index):
                return self.items[index] if 0 <= index < len(self.items) else None

            def takeAt(self, index):
                return self.items.pop(index) if 0 <= index < len(self.items) else None

            def sizeHint(self):
                return QSize(40 * len(self.items), 30)

            def setGeometry(self, rect):
                QLayout.setGeometry(self, rect)
                for n, item in enumerate(self.items):
                    item.setGeometry(QRect(rect.x() + 40 * n, rect.y(), 40, 30))
        window = QWidget()
        window.setLayout(Row())                   # the widget takes the Python layout over
        gc.collect()
        labels = [QLabel(str(n)) for n in range(3)]
        for label in labels:
            window.layout().addWidget(label)
        window.resize(200, 100)
        window.show()
        window.layout().activate()
        self.assertEqual([label.geometry for label in labels], [QRect(40 * n, 0, 40, 30) for n in range(3)])
        self.assertEqual([window.layout().itemAt(n).widget() for n in range(3)], labels)
        self.assertEqual(window.layout().sizeHint(), QSize(120, 30))
        window.hide()

    def test_python_add_item_reaches_the_class_implementation_once(self):
        class Counting(QHBoxLayout):
            added = 0

            def addItem(self, item):
                Counting.added += 1
                QBoxLayout.addItem(self, item)    # QBoxLayout's own, not this method again
        layout = Counting()
        QLayout.addWidget(layout, QLabel("a"))    # through addItem
        layout.addItem(QSpacerItem(2, 2))
        layout.addWidget(QLabel("b"))             # QBoxLayout's: straight into its list
        gc.collect()
        self.assertEqual((Counting.added, layout.count()), (2, 3))
        self.assertEqual((layout.itemAt(0).widget().text, layout.itemAt(2).widget().text), ("a", "b"))

    def test_a_count_that_is_no_whole_number_counts_nothing(self):
        # 1.5 items cut to 1 would send Qt asking for an item the layout does not have.
        class Halves(QLayout):
            def count(self):
                return 1.5

            def itemAt(self, index):
                return None

            def takeAt(self, index):
                return None
        window = QWidget()
        _, report = reported(lambda: (window.setLayout(Halves()), window.show(), window.layout().activate()))
        self.assertIn("Return value '1.5' can not be converted to expected C++ type 'int' as return value of "
                      "virtual method count", report)
        window.hide()

    def test_pure_layout_functions_from_their_own_override(self):
        class Loop(QLayout):
            def count(self):
                return QLayout.count(self)         # no implementation of QLayout's own
        count, report = reported(Loop().count)
        self.assertEqual(count, 0)
        self.assertIn("RuntimeError: QLayout::count is pure virtual", report)


class ConcreteLayouts(unittest.TestCase):
    def test_box_directions_and_defaults(self):
        self.assertEqual((int(QBoxLayout.Down), int(QBoxLayout.Up)),
                         (int(QBoxLayout.TopToBottom), int(QBoxLayout.BottomToTop)))
        layout = QBoxLayout(QBoxLayout.Down)
        self.assertEqual((layout.direction(), layout.parentWidget()), (QBoxLayout.TopToBottom, None))
        self.assertFalse(QVBoxLayout())
        parent = QWidget()
        self.assertIs(QHBoxLayout(parent).parentWidget(), parent)

    def test_grid_cells_and_spans(self):
        grid = QGridLayout()
        window = shown(grid)
        grid.addWidget(QLabel("a"), 0, 0)
        grid.addItem(QSpacerItem(5, 5), 1, 0, 2)
        grid.addLayout(QVBoxLayout(), 0, 1, 1, 2)
        gc.collect()
        self.assertEqual((grid.rowCount(), grid.columnCount(), grid.count()), (3, 3, 3))
        self.assertEqual(grid.itemAtPosition(0, 0).widget().text, "a")
        self.assertIs(grid.itemAtPosition(2, 0), grid.itemAtPosition(1, 0))   # two rows
        self.assertFalse(hasattr(grid, "getItemPosition"))
        self.assertFalse(QGridLayout())
        window.hide()

    def test_form_rows_and_taken_pairs(self):
        form = QFormLayout()
        window = shown(form)
        form.addRow("name", QLineEdit())
        field = QLineEdit()
        form.addRow(QLabel("other"), field)
        gc.collect()
        self.assertEqual(form.rowCount(), 2)
        self.assertEqual(form.itemAt(0, QFormLayout.LabelRole).widget().text, "name")
        self.assertEqual(form.labelForField(field).text, "other")
        self.assertIsNone(form.getWidgetPosition(field, None, None))   # no position reaches Python
        with self.assertRaises(ValueError):
            form.getWidgetPosition(field, 1, 2)
        pair = form.takeRow(0)
        self.assertIsInstance(pair, QFormLayout.TakeRowResult)
        self.assertEqual((pair.labelItem.widget().text, form.rowCount()), ("name", 1))
        field_item = pair.fieldItem
        copy = QFormLayout.TakeRowResult(pair)
        self.assertIs(copy.fieldItem, field_item)
        del pair, copy
        gc.collect()
        form.setItem(1, QFormLayout.FieldRole, field_item)      # the items outlive the pairs
        self.assertEqual(form.rowCount(), 2)
        empty = QFormLayout.TakeRowResult()
        self.assertEqual((empty.labelItem, empty.fieldItem, bool(empty)), (None, None, True))
        self.assertEqual((form.takeRow(7).labelItem, form.takeRow(7).fieldItem), (None, None))
        window.hide()

    def test_form_rows_past_the_last_are_added_within_reason(self):
        form = QFormLayout()
        form.setWidget(3, QFormLayout.LabelRole, QLabel("fourth"))
        form.setWidget(4, QFormLayout.FieldRole, None)          # a row without a widget
        self.assertEqual(form.rowCount(), 5)
        # Qt counts the rows to add in int: a row near its end would overflow it.
        for setter, make in (("setWidget", QLabel), ("setLayout", QHBoxLayout), ("setItem", lambda: QSpacerItem(1, 1))):
            with self.subTest(setter):
                with self.assertRaisesRegex(ValueError, "too large"):
                    getattr(form, setter)(2**31 - 1, QFormLayout.FieldRole, make())
        self.assertEqual(form.rowCount(), 5)

    def test_stacked_pages(self):
        stack = QStackedLayout()
        stack.addWidget(QLabel("first"))          # taken over like an inserted one
        stack.insertWidget(0, QLabel("zero"))
        gc.collect()
        self.assertEqual((stack.widget(0).text, stack.widget(1).text, stack.count()), ("zero", "first", 2))
        self.assertIsNone(stack.widget())         # the layout item's own widget()
        stack.setCurrentIndex(1)
        self.assertEqual(stack.currentWidget().text, "first")
        self.assertIsNone(QStackedLayout(None).parentWidget())
        inner = QVBoxLayout()
        self.assertIs(QStackedLayout(inner).parent(), inner)

        class Counted(QStackedLayout):
            def count(self):
                return 5
        counted = Counted()
        self.assertEqual((counted.count(), counted.py_q_count(), QStackedLayout.count(counted)), (5, 0, 0))


if __name__ == "__main__":
    unittest.main()
