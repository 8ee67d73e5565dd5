"""List, table and tree widgets and their items from Python: items handed between Python and the
widgets by constructors, inserts and takes, Python item subclasses whose data, setData and clone
Qt calls (never their comparisons), items a widget deleted raising instead of crashing, the
widgets' drag and drop hooks, selection ranges, and the calls Qt would misuse."""
import gc
import unittest
import weakref

from reports import reported
from Tarnwick.QtCore import QPersistentModelIndex, QPoint, QPointF, Qt
from Tarnwick.QtGui import (QApplication, QDragEnterEvent, QDropEvent, QListWidget, QListWidgetItem, QTableWidget,
                            QTableWidgetItem, QTableWidgetSelectionRange, QTreeWidget, QTreeWidgetItem)

DESTROYED = "destroyed"   # the error of a wrapper whose C++ object Qt deleted


def collect():
    gc.collect()
    gc.collect()


class Shouting(QListWidgetItem):
    """Shows its stored text in capitals; keeps what setData gives only for the display role."""

    def data(self, role):
        value = QListWidgetItem.data(self, role)           # the class attribute: Qt's own
        return value.upper() if role == Qt.DisplayRole and isinstance(value, str) else value

    def setData(self, role, value):
        if role == Qt.DisplayRole:
            self.py_q_setData(role, value)

    def __lt__(self, other):                               # never asked by Qt's sorting
        return self.text() > other.text()


class Cell(QTableWidgetItem):
    def __init__(self, text=""):
        super().__init__(text)
        self.note = "python cell"


class Node(QTreeWidgetItem):
    """Records the role setters that reach it."""

    def setData(self, column, role, value):
        self.seen = getattr(self, "seen", []) + [(column, role)]
        QTreeWidgetItem.setData(self, column, role, value)


def drop(widget, mime, point):
    """Drags mime data over the widget's viewport and drops it at point (constructed events)."""
    target = widget.viewport()
    enter = QDragEnterEvent(point, Qt.CopyAction, mime, Qt.LeftButton, Qt.NoModifier)
    QApplication.sendEvent(target, enter)
    event = QDropEvent(QPointF(point), Qt.CopyAction, mime, Qt.LeftButton, Qt.NoModifier)
    QApplication.sendEvent(target, event)
    return event


class ListWidgets(unittest.TestCase):
    def test_text_sequences_end_where_their_items_end(self):
        class Claiming:
            """Claims a billion items; has two, then IndexError as for iteration."""
            def __len__(self):
                return 10**9

            def __getitem__(self, i):
                if i >= 2:
                    raise IndexError(i)
                return "item %d" % i
        widget = QListWidget()
        widget.addItems(Claiming())
        self.assertEqual([widget.item(i).text() for i in range(widget.count)], ["item 0", "item 1"])

    def test_items_change_hands(self):
        widget = QListWidget()
        item = QListWidgetItem("added")
        widget.addItem(item)
        widget.insertItem(0, QListWidgetItem("inserted"))
        QListWidgetItem("made inside", widget)
        del item
        collect()
        self.assertEqual([widget.item(i).text() for i in range(widget.count)], ["inserted", "added", "made inside"])
        taken = widget.takeItem(0)
        self.assertEqual((taken.text(), taken.listWidget(), widget.count, widget.takeItem(9)), ("inserted", None, 2, None))
        free = QListWidgetItem("free", None, QListWidgetItem.UserType)
        self.assertEqual((free.type(), QListWidgetItem().type(), QListWidgetItem.Type), (1000, 0, 0))
        self.assertIs(widget.itemAt(3, 3), widget.itemAt(QPoint(3, 3)))

    def test_items_the_widget_deleted_raise(self):
        widget = QListWidget()
        widget.addItems(["a", "b"])
        mine = QListWidgetItem("mine", widget)
        sub = Shouting("sub")
        widget.addItem(sub)
        widget.clear()
        for item in (mine, sub):
            with self.assertRaisesRegex(ValueError, DESTROYED):
                item.text()
        kept = QListWidgetItem("kept", widget)
        del widget
        collect()
        with self.assertRaisesRegex(ValueError, DESTROYED):
            kept.text()

    def test_items_made_of_texts_raise_once_the_widget_deleted_them(self):
        widget = QListWidget()
        widget.addItem("a")
        widget.addItems(["b", "c"])
        widget.insertItem(0, "first")
        widget.insertItems(1, ["x", "y"])
        items = [widget.item(i) for i in range(widget.count)]
        self.assertEqual([item.text() for item in items], ["first", "x", "y", "a", "b", "c"])
        self.assertIsNone(widget.takeItem(1).listWidget())     # taken: Python's, and alive
        widget.clear()
        for item in items[:1] + items[2:]:
            with self.subTest(item=id(item)), self.assertRaisesRegex(ValueError, DESTROYED):
                item.text()
        self.assertEqual(items[1].text(), "x")
        sorting = QListWidget()
        sorting.setSortingEnabled(True)
        sorting.addItems(["b", "c", "a"])
        sorting.insertItem(0, "d")
        self.assertEqual([sorting.item(i).text() for i in range(sorting.count)], ["a", "b", "c", "d"])

    def test_texts_go_in_in_one_insertion(self):
        # One rows-inserted notice for the list, as Qt's insertItems gives, and what the widget
        # tracks (its current item, a persistent index) moves past the new rows.
        widget = QListWidget()
        widget.addItems(["a", "b"])
        widget.setCurrentRow(1)
        held = QPersistentModelIndex(widget.model().index(0, 0))
        notices = []
        widget.model().rowsInserted.connect(lambda parent, first, last: notices.append((first, last)))
        widget.insertItems(1, ["x", "y", "z"])
        widget.addItems(["end"])
        widget.insertItems(-5, ["start"])
        widget.addItems([])
        self.assertEqual(notices, [(1, 3), (5, 5), (0, 0)])
        self.assertEqual([widget.item(i).text() for i in range(widget.count)],
                         ["start", "a", "x", "y", "z", "b", "end"])
        self.assertEqual((widget.currentRow, held.row()), (5, 1))
        self.assertEqual([widget.row(widget.item(i)) for i in range(widget.count)], list(range(7)))
        self.assertTrue(all(widget.item(i).listWidget() is widget for i in range(widget.count)))

    def test_python_items_answer_qt_but_never_sort_it(self):
        widget = QListWidget()
        for text in ("b", "c", "a"):
            widget.addItem(Shouting(text))
        collect()                                          # the widget keeps their Python part
        self.assertEqual([widget.item(i).text() for i in range(3)], ["B", "C", "A"])
        self.assertEqual(widget.item(0).py_q_data(Qt.DisplayRole), "b")
        widget.item(0).setToolTip("tip")                   # not the display role: dropped
        self.assertEqual(widget.item(0).toolTip(), "")
        widget.sortItems()
        self.assertEqual([widget.item(i).py_q_data(Qt.DisplayRole) for i in range(3)], ["a", "b", "c"])
        first, second = widget.item(0), widget.item(1)
        self.assertEqual((first == widget.item(0), first == second, first != second), (True, False, True))
        with self.assertRaises(TypeError):
            QListWidgetItem("x") < QListWidgetItem("y")
        widget.resize(100, 100)
        widget.grab()

    def test_drag_hooks_in_python(self):
        class Dropping(QListWidget):
            dropped = []
            types = None

            def mimeTypes(self):
                return self.types or self.py_q_mimeTypes()

            def dropMimeData(self, index, data, action):
                Dropping.dropped.append((index, action))
                return QListWidget.dropMimeData(self, index, data, action)   # QListWidget's own, once
        widget = Dropping()
        widget.addItems(["a", "b"])
        widget.types = ["text/plain"]
        self.assertEqual(widget.model().mimeTypes(), ("text/plain",))   # Qt asks the Python method
        self.assertEqual(widget.py_q_mimeTypes(), ("application/x-qabstractitemmodeldatalist",))
        widget.types = 5
        types, text = reported(lambda: widget.model().mimeTypes())
        self.assertEqual(types, ())
        self.assertIn("virtual method mimeTypes", text)
        widget.types = None
        data = widget.mimeData([widget.item(1)])              # new mime data, Python's
        self.assertEqual(data.formats(), ("application/x-qabstractitemmodeldatalist",))
        widget.setDragDropMode(QListWidget.DropOnly)
        widget.resize(100, 100)
        drop(widget, data, QPoint(5, 2))
        self.assertEqual(Dropping.dropped, [(0, Qt.CopyAction)])
        self.assertEqual([widget.item(i).text() for i in range(widget.count)], ["b", "a", "b"])


class TableWidgets(unittest.TestCase):
    def test_cells_and_headers_change_hands(self):
        table = QTableWidget(3, 2)
        self.assertEqual((table.rowCount, table.columnCount), (3, 2))   # Qt properties
        table.rowCount = 4
        self.assertEqual(table.rowCount, 4)
        table.setItem(0, 0, QTableWidgetItem("cell"))
        table.setHorizontalHeaderItem(1, QTableWidgetItem("header"))
        collect()
        self.assertEqual((table.item(0, 0).text(), table.horizontalHeaderItem(1).text()), ("cell", "header"))
        taken = table.takeItem(0, 0)
        self.assertEqual((taken.text(), taken.tableWidget(), taken.row(), table.takeItem(0, 0)),
                         ("cell", None, -1, None))
        self.assertEqual(QTableWidget().rowCount, 0)

    def test_a_python_cell_lives_in_its_table_and_dies_with_clear(self):
        table = QTableWidget(2, 2)
        table.setItem(1, 1, Cell("x"))
        collect()
        kept = table.item(1, 1)
        self.assertEqual((type(kept), kept.note, kept.column()), (Cell, "python cell", 1))
        table.clear()
        with self.assertRaisesRegex(ValueError, DESTROYED):
            kept.text()
        table.setItem(0, 0, QTableWidgetItem("y"))
        kept = table.item(0, 0)
        del table
        collect()
        with self.assertRaisesRegex(ValueError, DESTROYED):
            kept.text()

    def test_header_items_made_of_texts_raise_once_the_table_deleted_them(self):
        table = QTableWidget(2, 3)
        table.setHorizontalHeaderItem(0, QTableWidgetItem("kept"))
        table.setHorizontalHeaderLabels(["a", "b", "c", "beyond the columns"])
        table.setVerticalHeaderLabels(["r"])
        made = [table.horizontalHeaderItem(i) for i in range(3)] + [table.verticalHeaderItem(0)]
        self.assertEqual([item.text() for item in made], ["a", "b", "c", "r"])   # the given item relabelled
        self.assertIsNone(table.verticalHeaderItem(1))
        table.clear()
        for item in made:
            with self.subTest(item=id(item)), self.assertRaisesRegex(ValueError, DESTROYED):
                item.text()

    def test_the_prototype_clones_in_python(self):
        class Prototype(QTableWidgetItem):
            def clone(self):
                copy = Prototype("cloned")
                copy.tag = "made by clone"
                return copy
        table = QTableWidget(2, 2)
        table.setItemPrototype(Prototype())
        collect()
        table.model().setData(table.model().index(1, 0), "edited")   # Qt makes the item from the prototype
        item = table.item(1, 0)
        self.assertEqual((type(item), item.tag, item.text()), (Prototype, "made by clone", "edited"))

    def test_selected_ranges(self):
        table = QTableWidget(4, 4)
        table.setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 3), True)
        [selected] = table.selectedRanges()
        self.assertEqual((selected.topRow(), selected.leftColumn(), selected.rowCount(), selected.columnCount()),
                         (1, 1, 2, 3))
        copy = QTableWidgetSelectionRange(selected)
        self.assertEqual((selected == QTableWidgetSelectionRange(1, 1, 2, 3), selected != copy), (True, False))
        empty = QTableWidgetSelectionRange()
        self.assertEqual((empty.topRow(), empty.bottomRow(), empty.rowCount(), empty.columnCount()), (-1, -2, 0, 0))
        self.assertEqual((empty == "text", empty != "text"), (False, True))
        with self.assertRaises(TypeError):
            empty < selected
        wide = QTableWidgetSelectionRange(-2**31, -2**31, 2**31 - 1, 0)   # kept as given
        backwards = QTableWidgetSelectionRange(1, 1, -2**31, 1)
        self.assertEqual((wide.topRow(), wide.bottomRow()), (-2**31, 2**31 - 1))
        for count in (wide.rowCount, wide.columnCount, backwards.rowCount):   # Qt would count them in int
            with self.assertRaises(OverflowError):
                count()
        self.assertEqual(backwards.columnCount(), 1)
        del selected
        self.assertEqual(len(table.selectionModel().selectedIndexes), 6)   # the ranges were copies

    def test_sizes_qt_cannot_hold_are_refused(self):
        """A table allocates a pointer per cell and a tree item a value per column: sizes beyond
        those the bindings allow raise, through the slots and the Qt properties alike."""
        table, tree, item = QTableWidget(2, 2), QTreeWidget(), QTreeWidgetItem()
        huge = 2**31 - 1
        for call in (lambda: QTableWidget(-1, 1), lambda: QTableWidget(1 << 13, 1 << 12),
                     lambda: table.setRowCount(huge), lambda: setattr(table, "rowCount", huge),
                     lambda: setattr(table, "columnCount", 1 << 24), lambda: table.removeRow(huge),
                     lambda: table.removeColumn(huge), lambda: setattr(tree, "columnCount", huge),
                     lambda: tree.setColumnCount(1 << 17), lambda: item.setText(1 << 16, "x"),
                     lambda: item.setData(huge, Qt.DisplayRole, 1), lambda: item.setCheckState(huge, Qt.Checked)):
            with self.assertRaises(ValueError):
                call()
        table.rowCount = 1 << 10                               # within the limit, through the property
        table.removeRow(5000)                                  # beyond the table: Qt ignores it
        item.setText(3, "fourth")
        self.assertEqual((table.rowCount, table.columnCount, item.columnCount(), item.text(3)),
                         (1 << 10, 2, 4, "fourth"))

    def test_items_of_two_owners_are_refused(self):
        table = QTableWidget(2, 2)
        table.setItem(0, 0, QTableWidgetItem("cell"))
        table.setItemPrototype(QTableWidgetItem("prototype"))
        collect()
        prototype = table.itemPrototype()
        for call in (lambda: table.setHorizontalHeaderItem(0, table.item(0, 0)),
                     lambda: table.setItem(1, 1, prototype),
                     lambda: table.setVerticalHeaderItem(0, prototype),
                     lambda: table.setItemPrototype(table.item(0, 0))):
            with self.assertRaises(ValueError):
                call()
        header = QTableWidgetItem("header")
        table.setVerticalHeaderItem(0, header)
        table.setVerticalHeaderItem(0, header)                # the same item again: Qt keeps it
        self.assertEqual(table.verticalHeaderItem(0).text(), "header")


class TreeWidgets(unittest.TestCase):
    def test_constructors_decide_the_owner(self):
        tree = QTreeWidget()
        parent = Node(tree, ["parent"])
        child = Node(parent, ["child"])
        python_owned = Node(["free"])
        kept, gone = weakref.ref(child), weakref.ref(python_owned)
        del parent, child, python_owned
        collect()
        self.assertEqual((kept() is not None, gone()), (True, None))
        self.assertEqual(tree.topLevelItem(0).child(0).text(0), "child")
        self.assertEqual((QTreeWidgetItem(1000).type(), QTreeWidgetItem(["a", "b"]).columnCount()), (1000, 2))
        self.assertIsNone(QTreeWidgetItem(None, ["none"]).treeWidget())

    def test_children_change_hands(self):
        parent = QTreeWidgetItem(["parent"])
        child = Node(["child"])
        parent.addChild(child)
        ref = weakref.ref(child)
        del child
        collect()
        self.assertIsNotNone(ref())                            # C++ keeps it, and its Python part
        taken = parent.takeChild(0)
        self.assertIs(taken, ref())
        del taken
        collect()
        self.assertIsNone(ref())                               # Python's again: gone with its object
        parent.insertChildren(0, [Node(["a"]), Node(["b"]), Node(["c"])])
        collect()
        children = parent.takeChildren()                       # a tuple C++ still owns
        refs = [weakref.ref(c) for c in children]
        self.assertEqual((len(children), parent.childCount()), (3, 0))
        del children
        collect()
        other = QTreeWidgetItem()
        other.addChildren([r() for r in refs])
        self.assertEqual([other.child(i).text(0) for i in range(3)], ["a", "b", "c"])
        self.assertEqual((other.child(7), other.indexOfChild(parent)), (None, -1))

    def test_remove_child_moves_only_a_child(self):
        """removeChild gives Python an item only when it was a child: any other stays with its
        owner, whose child it remains."""
        owner = QTreeWidgetItem(["owner"])
        child = Node(owner, ["child"])
        ref = weakref.ref(child)
        QTreeWidgetItem(["stranger"]).removeChild(child)       # not its child: Qt ignores it
        del child
        collect()
        self.assertIs(owner.child(0), ref())
        owner.removeChild(owner.child(0))
        collect()
        self.assertIsNone(ref())
        self.assertEqual(owner.childCount(), 0)

    def test_an_item_cannot_become_its_own_ancestor(self):
        top = QTreeWidgetItem(["top"])
        middle = QTreeWidgetItem(top, ["middle"])
        bottom = QTreeWidgetItem(middle, ["bottom"])
        for call in (lambda: top.addChild(top), lambda: bottom.addChild(top), lambda: bottom.insertChild(0, middle),
                     lambda: bottom.addChildren([QTreeWidgetItem(), top]), lambda: middle.insertChildren(0, [top])):
            with self.assertRaises(ValueError):
                call()
        self.assertEqual((top.childCount(), bottom.childCount()), (1, 0))

    def test_tree_widgets(self):
        tree = QTreeWidget()
        tree.columnCount = 2                                   # a Qt property
        top = Node(["top", "1"])
        tree.addTopLevelItem(top)
        top.setText(1, "one")
        top.setToolTip(0, "tip")
        self.assertEqual(top.seen[-2:], [(1, Qt.DisplayRole), (0, Qt.ToolTipRole)])
        tree.insertTopLevelItems(0, [QTreeWidgetItem(["first"])])
        self.assertEqual((tree.topLevelItemCount, tree.columnCount), (2, 2))
        self.assertEqual([i.text(0) for i in tree.findItems("t", Qt.MatchStartsWith)], ["top"])
        self.assertEqual(tree.indexFromItem(top).row(), 1)
        tree.editItem(top)
        self.assertIs(tree.takeTopLevelItem(1), top)
        header = QTreeWidgetItem(["name", "value"])
        tree.setHeaderItem(header)
        for item in (header, tree.topLevelItem(0), QTreeWidgetItem(tree.topLevelItem(0))):
            with self.assertRaises(ValueError):                # only a free item becomes the header
                tree.setHeaderItem(item)
        kept = tree.topLevelItem(0)
        data = tree.mimeData([kept])
        self.assertIn("application/x-qabstractitemmodeldatalist", data.formats())
        root = tree.invisibleRootItem()
        self.assertIs(root.child(0), kept)
        del tree, root   # the root item keeps its tree
        collect()
        with self.assertRaisesRegex(ValueError, DESTROYED):
            kept.text(0)

    def test_tree_widget_overrides(self):
        class Tree(QTreeWidget):
            events = 0

            def event(self, event):
                Tree.events += 1
                return QTreeWidget.event(self, event)          # QTreeWidget's own

            def supportedDropActions(self):
                raise KeyError("none")
        tree = Tree()
        tree.addTopLevelItem(QTreeWidgetItem(["a"]))
        tree.resize(100, 100)
        tree.grab()
        self.assertGreater(Tree.events, 0)
        actions, text = reported(lambda: tree.model().supportedDropActions())
        self.assertEqual((int(actions), "KeyError" in text), (0, True))


if __name__ == "__main__":
    unittest.main()
