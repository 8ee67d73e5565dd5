"""Item views from Python: the abstract view's value-initialised answers, Python subclasses
whose overrides Qt calls and that reach the class implementations, protected enums as ints,
protected Qt slots as py_q_ slots, widgets put into cells, the models, selection models and
delegates the view keeps while they are set, rows and branches, header sections and column views
painted or made in Python, and undo views."""
import gc
import unittest
import weakref

from reports import reported
from Tarnwick.QtCore import QModelIndex, QPoint, QRect, QSize, Qt
from Tarnwick.QtGui import (QAbstractItemView, QColumnView, QHeaderView, QItemSelection, QItemSelectionModel,
                            QListView, QSortFilterProxyModel, QStandardItem, QStandardItemModel, QStringListModel,
                            QStyledItemDelegate, QTableView, QTreeView, QUndoCommand, QUndoGroup, QUndoStack,
                            QUndoView, QWidget)


def collect():
    gc.collect()
    gc.collect()


# The models of most tests are children of their views, which Qt deletes with them.
def string_model(parent, *rows):
    return QStringListModel(list(rows), parent)


def tree_model(parent):
    """Two top-level rows, the first with two children, two columns."""
    model = QStandardItemModel(parent)
    model.setHorizontalHeaderLabels(["name", "value"])
    top = QStandardItem("top")
    top.appendRow([QStandardItem("child a"), QStandardItem("1")])
    top.appendRow([QStandardItem("child b"), QStandardItem("2")])
    model.appendRow([top, QStandardItem("0")])
    model.appendRow([QStandardItem("second"), QStandardItem("3")])
    return model


class GridView(QAbstractItemView):
    """A minimal Python view: every row of column 0 is a 10-pixel strip."""

    def visualRect(self, index):
        return QRect(0, 10 * index.row(), 50, 10) if index.isValid() else QRect()

    def indexAt(self, point):
        return self.model().index(point.y() // 10, 0) if self.model() else QModelIndex()

    def horizontalOffset(self):
        return 7

    def isIndexHidden(self, index):
        return index.row() == 1

    def moveCursor(self, action, modifiers):
        return self.model().index(self.currentIndex().row() + 1, 0)


class AbstractView(unittest.TestCase):
    def test_a_plain_view_answers_the_pure_virtuals_with_empty_values(self):
        view = QAbstractItemView()
        view.setModel(string_model(view, "a", "b"))
        index = view.model().index(0, 0)
        self.assertFalse(view.indexAt(QPoint(1, 1)).isValid())
        self.assertEqual(view.visualRect(index), QRect())
        self.assertTrue(view.visualRegionForSelection(QItemSelection(index, index)).isEmpty())
        self.assertEqual((view.horizontalOffset(), view.verticalOffset(), view.isIndexHidden(index)), (0, 0, False))
        self.assertFalse(view.moveCursor(QAbstractItemView.MoveDown, Qt.NoModifier).isValid())
        view.scrollTo(index)                                  # does nothing
        view.setSelection(QRect(0, 0, 10, 10), QItemSelectionModel.Select)
        self.assertEqual(view.py_q_visualRect(index), QRect())   # a pure virtual: through the table
        view.grab()

    def test_python_views_answer_qt(self):
        view = GridView()
        view.setModel(string_model(view, "a", "b", "c"))
        index = view.model().index(2, 0)
        self.assertEqual(view.indexAt(QPoint(3, 25)).row(), 2)
        self.assertEqual(view.visualRect(index), QRect(0, 20, 50, 10))
        self.assertEqual(QAbstractItemView.visualRect(view, index), QRect(0, 20, 50, 10))  # pure: virtual
        self.assertEqual((view.horizontalOffset(), view.py_q_horizontalOffset()), (7, 7))
        # Qt's own code asks the Python methods: the row of a point, hidden rows, the cursor.
        view.setCurrentIndex(view.model().index(0, 0))
        self.assertEqual(view.moveCursor(QAbstractItemView.MoveDown, Qt.NoModifier).row(), 1)
        self.assertEqual(view.visualRect(view.currentIndex()), QRect(0, 0, 50, 10))
        view.resize(60, 40)
        view.grab()

    def test_item_delegate_for_index_answers_both_forms(self):
        """The deprecated itemDelegate(index) asks the virtual itemDelegateForIndex; the class's
        own implementation is reached through the class."""
        special = QStyledItemDelegate()

        class Delegating(QListView):
            answer = special

            def itemDelegateForIndex(self, index):
                return self.answer
        view = Delegating()
        view.setModel(string_model(view, "a"))
        index = view.model().index(0, 0)
        self.assertIs(view.itemDelegateForIndex(index), special)
        self.assertIs(view.itemDelegate(index), special)
        self.assertIs(QAbstractItemView.itemDelegateForIndex(view, index), view.itemDelegate())
        view.answer = None                                    # a null delegate, nothing reported
        self.assertIsNone(view.itemDelegate(index))
        view.answer = "text"                                  # the slot asks the virtual, as Qt does
        result, text = reported(lambda: view.itemDelegate(index))
        self.assertIsNone(result)
        self.assertIn("Return value 'text' can not be converted to expected C++ type 'QAbstractItemDelegate' as "
                      "return value of virtual method itemDelegateForIndex", text)

    def test_failing_overrides_give_empty_values(self):
        class Failing(GridView):
            def sizeHint(self):
                raise KeyError("no size")

            def visualRect(self, index):
                return "not a rectangle"
        view = Failing()
        view.setModel(string_model(view, "a"))
        size, text = reported(lambda: view.property("sizeHint"))
        self.assertEqual((size, "KeyError" in text), (QSize(), True))
        # Qt asks visualRect for the area to repaint.
        text = reported(lambda: view.update(view.model().index(0, 0)))[1]
        self.assertIn("Return value 'not a rectangle' can not be converted to expected C++ type 'QRect' as return "
                      "value of virtual method visualRect", text)

    def test_protected_enums_are_ints(self):
        view = QListView()
        self.assertEqual((view.state(), view.dropIndicatorPosition()), (0, QAbstractItemView.OnItem))
        view.setState(QAbstractItemView.EditingState)
        self.assertEqual(view.state(), 3)
        for bad in (7, -1):
            with self.assertRaises(ValueError):
                view.setState(bad)
        view.setModel(string_model(view, "a", "b", "c"))
        view.setCurrentIndex(view.model().index(0, 0))
        for action in (1, QAbstractItemView.MoveDown):
            self.assertEqual(view.py_q_moveCursor(action, Qt.NoModifier).row(), 1)
        with self.assertRaises(ValueError):
            view.py_q_moveCursor(10, Qt.NoModifier)
        self.assertEqual((QAbstractItemView.EditTrigger.AllEditTriggers, QAbstractItemView.EditTriggers.AllEditTriggers),
                         (31, 31))
        view.setEditTriggers(QAbstractItemView.DoubleClicked | QAbstractItemView.EditKeyPressed)
        self.assertEqual(int(view.editTriggers), 10)         # a Qt property

    def test_protected_qt_slots_are_only_py_q_slots(self):
        view = QListView()
        view.setModel(string_model(view, "a", "b"))
        a, b = view.model().index(0, 0), view.model().index(1, 0)
        self.assertFalse(hasattr(view, "dataChanged"))
        view.py_q_dataChanged(a, b)
        view.py_q_dataChanged(a, b, [Qt.DisplayRole])
        view.py_q_scrollTo(a)
        self.assertEqual(len(view.py_q_selectedIndexes()), 0)
        view.setSelectionMode(QAbstractItemView.ExtendedSelection)
        view.selectAll()
        self.assertEqual([i.row() for i in view.py_q_selectedIndexes()], [0, 1])

    def test_override_reaching_the_class_implementation_is_not_reentered(self):
        class Searching(QTreeView):
            calls = 0

            def keyboardSearch(self, text):
                Searching.calls += 1
                QAbstractItemView.keyboardSearch(self, text)   # the abstract view's own search
        view = Searching()
        view.setModel(tree_model(view))
        view.keyboardSearch("sec")
        self.assertEqual((Searching.calls, view.currentIndex().row()), (1, 1))

    def test_index_widget_passes_to_cpp(self):
        view = QTableView()
        view.setModel(tree_model(view))
        index = view.model().index(1, 1)
        widget = QWidget()
        widget.setObjectName("cell")
        view.setIndexWidget(index, widget)
        del widget
        collect()
        self.assertEqual(view.indexWidget(index).objectName, "cell")
        view.setIndexWidget(index, None)                      # null takes the widget out
        collect()
        self.assertIsNone(view.indexWidget(index))

    def test_view_keeps_the_delegates_it_is_given(self):
        class Counting(QStyledItemDelegate):
            painted = 0

            def paint(self, painter, option, index):
                Counting.painted += 1
                QStyledItemDelegate.paint(self, painter, option, index)
        view = QListView()
        view.setModel(string_model(view, "a", "b"))
        view.setItemDelegate(Counting())
        view.setItemDelegateForRow(1, Counting())
        collect()
        view.resize(80, 80)
        view.grab()
        self.assertGreaterEqual(Counting.painted, 2)
        view.setItemDelegateForRow(1, None)                   # null: the view's own delegate again
        self.assertIs(type(view.itemDelegateForRow(1)), type(None))

    def test_views_keep_their_model_and_selection_model_while_set(self):
        class Table(QStandardItemModel):
            def __init__(self):
                super().__init__(2, 3)

        for view_class in (QTableView, QTreeView, QListView, QColumnView):
            with self.subTest(view_class.__name__):
                view = view_class()
                view.setModel(Table())
                view.setSelectionModel(QItemSelectionModel(view.model()))
                collect()
                self.assertEqual(view.model().rowCount(), 2)
                self.assertIs(view.selectionModel().model, view.model())   # Qt properties of the selection
                view.selectionModel().select(view.model().index(1, 0), QItemSelectionModel.Select)
                self.assertEqual(len(view.selectionModel().selectedIndexes), 1)
                # Another selection model takes its place: the first one is let go.
                selection = weakref.ref(view.selectionModel())
                view.setSelectionModel(QItemSelectionModel(view.model()))
                collect()
                self.assertIsNone(selection())
        # Another model takes its place: the first one is let go, and None lets go of the second.
        view = QTableView()
        view.setModel(Table())
        first = weakref.ref(view.model())
        view.setModel(QStringListModel(["x"]))
        collect()
        self.assertEqual((first(), view.model().rowCount()), (None, 1))
        second = weakref.ref(view.model())
        view.setModel(None)
        collect()
        self.assertIsNone(second())

    def test_models_written_as_properties_are_kept_as_their_setters_keep_them(self):
        # A property write is its setter's call: the model given and nothing else keeps lives on.
        proxy = QSortFilterProxyModel()
        proxy.sourceModel = QStringListModel(["b", "a", "c"])
        selection = QItemSelectionModel()
        selection.model = QStringListModel(["x", "y"])
        collect()
        self.assertEqual(proxy.rowCount(), 3)
        self.assertEqual(proxy.sourceModel.rowCount(), 3)
        self.assertIsInstance(selection.model, QStringListModel)
        self.assertEqual(selection.model.rowCount(), 2)
        # Another one lets the first go, as the setter does.
        first = weakref.ref(proxy.sourceModel)
        proxy.sourceModel = QStringListModel(["z"])
        collect()
        self.assertEqual((first(), proxy.rowCount()), (None, 1))

    def test_models_given_with_setProperty_are_kept_as_their_setters_keep_them(self):
        # setProperty() of a property that holds a QObject is the setter's call too; a value the
        # setter takes in no form is left to Qt, which refuses it with False, and None to Qt's write.
        proxy = QSortFilterProxyModel()
        self.assertTrue(proxy.setProperty("sourceModel", QStringListModel(["b", "a", "c"])))
        collect()
        self.assertEqual(proxy.rowCount(), 3)
        self.assertIsInstance(proxy.property("sourceModel"), QStringListModel)
        self.assertFalse(proxy.setProperty("sourceModel", QWidget()))
        self.assertEqual(proxy.rowCount(), 3)
        self.assertTrue(proxy.setProperty("sourceModel", None))
        self.assertEqual((proxy.rowCount(), proxy.property("sourceModel")), (0, None))

    def test_a_subclass_setting_its_model_through_the_base_keeps_it(self):
        class Setting(QTableView):
            def setModel(self, model):
                QTableView.setModel(self, model)

        view = Setting()
        view.setModel(QStringListModel(["a", "b"]))
        collect()
        self.assertEqual(view.model().rowCount(), 2)

    def test_column_delegates_are_kept_per_column(self):
        view = QTableView()
        view.setModel(string_model(view, "a"))
        view.setItemDelegateForColumn(0, QStyledItemDelegate())
        view.setItemDelegateForColumn(1, QStyledItemDelegate())
        first = weakref.ref(view.itemDelegateForColumn(0))
        collect()
        self.assertIsNotNone(first())                         # another column's delegate replaces nothing
        view.setItemDelegateForColumn(0, QStyledItemDelegate())
        collect()
        self.assertIsNone(first())
        self.assertIsNotNone(view.itemDelegateForColumn(1))


class Views(unittest.TestCase):
    def test_list_view_painting_reaches_qlistview_once(self):
        class Painted(QListView):
            painted = 0

            def paintEvent(self, event):
                Painted.painted += 1
                QListView.paintEvent(self, event)
        view = Painted()
        view.setModel(string_model(view, "a", "b", "c"))
        view.setRowHidden(1, True)
        self.assertTrue(view.isRowHidden(1))
        view.resize(80, 80)
        view.grab()
        self.assertEqual(Painted.painted, 1)
        # The protected members work on any list view.
        self.assertTrue(view.rectForIndex(view.model().index(0, 0)).isValid())
        view.setPositionForIndex(QPoint(5, 5), view.model().index(0, 0))
        view.resizeContents(30, 40)
        self.assertEqual(view.contentsSize(), QSize(30, 40))

    def test_python_subclass_without_pure_virtuals_is_a_plain_view(self):
        class Quiet(QListView):
            pass
        view = Quiet()
        view.setModel(string_model(view, "a", "b"))
        view.resize(80, 80)
        self.assertEqual(view.indexAt(view.visualRect(view.model().index(1, 0)).center()).row(), 1)

    def test_tree_view_rows_and_branches_are_painted_in_python(self):
        class Tree(QTreeView):
            rows, branches = [], 0

            def drawRow(self, painter, option, index):
                Tree.rows.append(index.data())
                QTreeView.drawRow(self, painter, option, index)

            def drawBranches(self, painter, rect, index):
                Tree.branches += 1
                self.py_q_drawBranches(painter, rect, index)
        view = Tree()
        view.setModel(tree_model(view))
        view.expandAll()
        view.resize(200, 200)
        view.grab()
        self.assertEqual(Tree.rows, ["top", "child a", "child b", "second"])
        self.assertEqual(Tree.branches, 4)
        self.assertEqual((view.header().count(), view.indexBelow(view.model().index(0, 0)).data()), (2, "child a"))

    def test_header_sections_are_painted_and_sized_in_python(self):
        class Header(QHeaderView):
            sections, options = [], []

            def paintSection(self, painter, rect, section):
                Header.sections.append(section)
                QHeaderView.paintSection(self, painter, rect, section)

            def sectionSizeFromContents(self, section):
                return QSize(80 + 20 * section, 20) if section < 2 else "wide"

            def initStyleOption(self, option):
                Header.options.append(type(option))
                self.py_q_initStyleOption(option)
        table = QTableView()
        table.setModel(tree_model(table))
        header = Header(Qt.Horizontal)
        self.assertEqual(header.orientation(), Qt.Horizontal)
        table.setHorizontalHeader(header)                     # the table keeps the C++ header only
        table.resize(300, 200)
        table.grab()
        self.assertIs(table.horizontalHeader(), header)
        self.assertEqual(sorted(set(Header.sections)), [0, 1])
        header.resizeSections(QHeaderView.ResizeToContents)
        self.assertEqual((header.sectionSize(0), header.sectionSize(1)), (80, 100))
        # The header form, Qt's header option or its later version; never the frame's.
        self.assertEqual({o.__name__ for o in Header.options}, {"QStyleOptionHeaderV2"})
        model = QStandardItemModel(1, 3)
        table.setModel(model)
        for call in (lambda: header.setSectionResizeMode(3, QHeaderView.Stretch),   # Qt reads the section
                     lambda: QHeaderView(Qt.Vertical).setSectionResizeMode(0, QHeaderView.Fixed)):
            with self.assertRaises(IndexError):
                call()
        for start, end in ((-1, 0), (1, 0), (0, 3)):            # the model has three columns
            with self.assertRaises(ValueError):
                header.initializeSections(start, end)
        header.initializeSections(0, 2)
        # Qt gets QSize(): the smallest section.
        hint, text = reported(lambda: header.sectionSizeHint(2))
        self.assertEqual(hint, header.minimumSectionSize)      # a Qt property
        self.assertIn("'wide' can not be converted to expected C++ type 'QSize' as return value of virtual method "
                      "sectionSizeFromContents", text)

    def test_selection_model_override_is_driven_by_a_table_view(self):
        """One Python select receives the view's index and selection forms; the stock one is
        reached through py_q_select, and one that does not call it selects nothing."""
        class Selection(QItemSelectionModel):
            forms, applies = [], True

            def select(self, what, command):
                Selection.forms.append(type(what).__name__)
                if self.applies:
                    self.py_q_select(what, command)
        model = tree_model(None)
        view = QTableView()
        view.setModel(model)
        selection = Selection(model)
        view.setSelectionModel(selection)
        view.selectRow(1)
        view.setCurrentIndex(model.index(0, 1))
        self.assertIn("QItemSelection", Selection.forms)
        self.assertIn("QModelIndex", Selection.forms)
        self.assertTrue(selection.isSelected(model.index(0, 1)))
        selection.clearSelection()
        selection.applies = False
        view.selectAll()
        self.assertEqual(selection.selectedIndexes, ())     # a Qt property

    def test_column_view_columns_made_in_python(self):
        class Columns(QColumnView):
            made = []

            def createColumn(self, index):
                column = QListView()                            # parentless: it passes to C++
                column.setObjectName("python column")
                Columns.made.append(index.data())
                return column
        view = Columns()
        view.setModel(tree_model(view))
        view.setCurrentIndex(view.model().index(0, 0))
        collect()
        view.resize(300, 100)
        view.grab()
        self.assertEqual(Columns.made[:2], [None, "top"])
        names = {c.objectName for c in view.findChildren(QListView)}
        self.assertEqual(names, {"python column"})
        plain = QColumnView()
        with self.assertRaises(RuntimeError):             # a column takes the view's selection model
            plain.py_q_createColumn(QModelIndex())
        plain.setModel(view.model())
        self.assertIs(type(plain.py_q_createColumn(QModelIndex())), QListView)

    def test_column_view_uses_its_own_column_when_python_gives_none(self):
        class Columns(QColumnView):
            answer = None

            def createColumn(self, index):
                if self.answer == "raise":
                    raise KeyError("no column")
                return self.answer
        view = Columns()
        view.setModel(tree_model(view))
        view.resize(300, 100)
        for answer, report in ((None, None), ("raise", "KeyError"), (QWidget(), "QAbstractItemView"),
                               ("text", "Return value 'text'")):
            view.answer = answer
            make = lambda: view.setRootIndex(view.model().index(0, 0))   # noqa: E731 (the first column anew)
            if report is None:
                make()
            else:
                self.assertIn(report, reported(make)[1])
            self.assertEqual(view.findChildren(QListView)[-1].rootIndex().data(), "top")
            view.grab()
        self.assertTrue(view.findChildren(QListView))

    def test_undo_views(self):
        stack, group = QUndoStack(), QUndoGroup()
        self.assertIs(QUndoView(stack).stack(), stack)
        self.assertIs(QUndoView(group).group(), group)
        parent = QWidget()
        for view in (QUndoView(), QUndoView(None), QUndoView(parent)):
            self.assertIsNone(view.stack())
        self.assertIs(QUndoView(stack, parent).parentWidget(), parent)

        class Painted(QUndoView):
            painted = 0

            def paintEvent(self, event):
                Painted.painted += 1
                QUndoView.paintEvent(self, event)      # the list view's painting
        stack.push(QUndoCommand("first"))
        view = Painted(stack)
        view.setEmptyLabel("nothing")
        self.assertEqual((view.emptyLabel, view.model().rowCount()), ("nothing", 2))   # a Qt property
        view.resize(100, 100)
        view.grab()
        self.assertEqual(Painted.painted, 1)


if __name__ == "__main__":
    unittest.main()
