"""Standard items and the standard item model from Python: role defaults, Python subclasses
whose data, setData, type and clone replace the C++ ones, items handed between Python and
C++ by inserts and takes, identity comparison, and model subclasses whose overrides fail."""
import gc
import unittest
import weakref

from reports import reported
from Tarnwick.QtCore import QIdentityProxyModel, QMimeData, QModelIndex, QObject, QSize, Qt
from Tarnwick.QtGui import QStandardItem, QStandardItemModel

DESTROYED = "destroyed"   # the error of a wrapper whose C++ object Qt deleted


def collect():
    gc.collect()
    gc.collect()


class Shouting(QStandardItem):
    """Shows its stored text in capitals; keeps what setData is given only for role 0."""

    def data(self, role=257):
        value = QStandardItem.data(self, role)   # the class attribute: QStandardItem's own
        return value.upper() if role == Qt.DisplayRole and isinstance(value, str) else value

    def setData(self, value, role=257):
        if role == Qt.DisplayRole:
            self.py_q_setData(value, role)


class Prototype(QStandardItem):
    """Clones itself as a new Python object that nothing else references."""

    made = 0

    def clone(self):
        Prototype.made += 1
        copy = Prototype()
        copy.tag = "cloned"
        return copy


class Items(unittest.TestCase):
    def test_constructors_and_role_defaults(self):
        cases = [
            (QStandardItem(), "", 0, 0),
            (QStandardItem("text"), "text", 0, 0),
            (QStandardItem(3), "", 3, 1),        # rows alone: one column
            (QStandardItem(2, 4), "", 2, 4),
        ]
        for item, text, rows, columns in cases:
            self.assertEqual((item.text(), item.rowCount(), item.columnCount(), item.type()),
                             (text, rows, columns, QStandardItem.Type))
        self.assertEqual((QStandardItem.Type, QStandardItem.UserType), (0, 1000))
        item = QStandardItem("shown")
        item.setData("user")                    # role 257, not the display role
        self.assertEqual((item.data(), item.data(Qt.UserRole + 1), item.text()), ("user", "user", "shown"))
        self.assertEqual(item.py_q_data(), "user")
        item.setSizeHint(QSize(3, 4))
        item.setCheckState(Qt.Checked)
        self.assertEqual((item.sizeHint(), item.checkState(), item.data(Qt.CheckStateRole)),
                         (QSize(3, 4), Qt.Checked, 2))

    def test_copy_constructor_copies_data_but_not_children(self):
        item = QStandardItem("original")
        item.setData(7)
        item.appendRow(QStandardItem("child"))
        copy = QStandardItem(item)   # Qt's protected copy constructor, through the shell
        self.assertEqual((copy.text(), copy.data(), copy.rowCount()), ("original", 7, 0))
        copy.setText("changed")
        self.assertEqual(item.text(), "original")

    def test_python_data_and_set_data_replace_the_stored_values(self):
        item = Shouting("quiet")
        self.assertEqual((item.text(), item.py_q_data(0)), ("QUIET", "quiet"))
        item.setToolTip("tip")            # setData ignores every role but 0
        item.setCheckState(Qt.Checked)
        self.assertEqual((item.toolTip(), item.py_q_data(Qt.ToolTipRole)), ("", None))
        item.setText("loud")
        model = QStandardItemModel()
        model.appendRow(item)
        # C++ reads the item through the model, and the model's data reaches the Python data.
        self.assertEqual((model.index(0, 0).data(), model.py_q_data(model.index(0, 0))), ("LOUD", "LOUD"))

    def test_comparison_is_identity(self):
        a, b = QStandardItem("a"), QStandardItem("a")
        self.assertTrue(a == a)
        self.assertFalse(a != a)
        self.assertFalse(a == b)
        self.assertTrue(a != b)
        for compare in (lambda: a < b, lambda: a <= b, lambda: a > b, lambda: a >= b):
            with self.assertRaises(TypeError):
                compare()

    def test_sorting_stays_with_qt(self):
        class Backwards(QStandardItem):
            def __lt__(self, other):
                return self.text() > other.text()

        parent = QStandardItem()
        for text in "cab":
            parent.appendRow(Backwards(text))
        parent.sortChildren(0)
        self.assertEqual([parent.child(i).text() for i in range(3)], ["a", "b", "c"])

    def test_clone_override(self):
        made = Prototype().clone()
        self.assertEqual((type(made), made.tag), (Prototype, "cloned"))

        class Broken(QStandardItem):
            def clone(self):
                return "not an item"

        model = QStandardItemModel(1, 1)
        model.setItemPrototype(Broken())
        # The model asks the prototype for a new item: it gets none and stores nothing.
        stored, report = reported(lambda: model.setData(model.index(0, 0), "x"))
        self.assertEqual((stored, model.item(0, 0)), (False, None))
        self.assertIn("virtual method clone", report)
        plain = QStandardItem("plain").clone()   # Qt's own: a plain item
        self.assertEqual((type(plain), plain.text()), (QStandardItem, "plain"))


class ItemOwnership(unittest.TestCase):
    def test_inserted_items_belong_to_the_parent(self):
        parent = QStandardItem()
        inserts = [
            lambda: parent.appendRow(QStandardItem("appendRow")),
            lambda: parent.appendRow([QStandardItem("appendRow list")]),
            lambda: parent.appendRows([QStandardItem("appendRows")]),
            lambda: parent.insertRow(0, QStandardItem("insertRow")),
            lambda: parent.insertRow(0, [QStandardItem("insertRow list")]),
            lambda: parent.insertRows(0, [QStandardItem("insertRows")]),
        ]
        for insert in inserts:
            insert()
        collect()   # the temporaries survive their Python objects
        self.assertEqual(sorted(parent.child(i).text() for i in range(parent.rowCount())),
                         sorted(["appendRow", "appendRow list", "appendRows", "insertRow", "insertRow list",
                                 "insertRows"]))
        parent.setChild(6, 2, QStandardItem("setChild"))
        parent.appendColumn([QStandardItem("appendColumn")])
        collect()
        self.assertEqual((parent.child(6, 2).text(), parent.child(0, 3).text()), ("setChild", "appendColumn"))
        kept = parent.child(0)
        del parent   # Python's: deletes its children once
        collect()
        with self.assertRaisesRegex(ValueError, DESTROYED):
            kept.text()

    def test_python_subclass_items_live_on_in_their_parent(self):
        parent = QStandardItem()
        child = Shouting("sub")
        child.note = "kept"
        gone = weakref.ref(child)
        parent.insertRow(0, child)
        del child
        collect()
        self.assertEqual((parent.child(0).text(), parent.child(0).note), ("SUB", "kept"))
        parent.removeRow(0)   # C++ deletes it: the Python part goes too
        collect()
        self.assertIsNone(gone())

    def test_take_child_gives_the_item_to_python(self):
        parent = QStandardItem()
        parent.appendRow(QStandardItem("taken"))
        parent.child(0).appendRow(QStandardItem("grandchild"))
        grandchild = parent.child(0).child(0)
        taken = parent.takeChild(0)
        self.assertEqual((taken.text(), parent.child(0), parent.takeChild(5)), ("taken", None, None))
        del taken   # deleted with its Python object, and its children with it
        collect()
        with self.assertRaisesRegex(ValueError, DESTROYED):
            grandchild.text()

    def test_take_row_and_column_give_items_of_no_owner(self):
        parent = QStandardItem(2, 2)
        for row in range(2):
            for column in range(2):
                parent.setChild(row, column, QStandardItem("%d%d" % (row, column)))
        row = parent.takeRow(0)
        column = parent.takeColumn(1)
        self.assertEqual(([i.text() for i in row], [i.text() for i in column]), (["00", "01"], ["11"]))
        self.assertEqual((parent.rowCount(), parent.columnCount()), (1, 1))
        kept = row[0]
        del parent, row, column
        collect()
        self.assertEqual(kept.text(), "00")   # neither the parent nor Python deleted it


    def test_items_that_would_get_two_owners_are_refused(self):
        parent, child = QStandardItem("parent"), QStandardItem("child")
        parent.appendRow(child)
        model = QStandardItemModel()
        root = model.invisibleRootItem()
        refused = [
            lambda: parent.appendRow(parent),
            lambda: child.appendRow(parent),            # its own ancestor
            lambda: child.insertRow(0, [parent]),
            lambda: child.setChild(0, 1, parent),
            lambda: parent.appendColumn([root]),        # a model's root
            lambda: model.appendRow(root),
            lambda: model.setItem(0, [root][0]),
            lambda: model.insertColumn(0, [root]),
            lambda: model.setHorizontalHeaderItem(0, root),
        ]
        for insert in refused:
            with self.assertRaises(ValueError):
                insert()
        self.assertEqual((parent.rowCount(), child.rowCount(), model.rowCount()), (1, 0, 0))
        other = QStandardItemModel()
        other.setItemPrototype(QStandardItem())
        for prototype in (other.itemPrototype(), child):   # another model's, or a child
            with self.assertRaises(ValueError):
                model.setItemPrototype(prototype)


    def test_sizes_qt_cannot_hold_are_refused(self):
        item, model = QStandardItem(), QStandardItemModel()
        refused = [
            lambda: QStandardItem(2 ** 31 - 1),
            lambda: QStandardItem(-1, 2),
            lambda: QStandardItemModel(-1, 1),
            lambda: QStandardItemModel(1 << 13, 1 << 12),
            lambda: item.setRowCount(2 ** 31 - 1),
            lambda: item.insertColumns(0, 1 << 25),
            lambda: model.setColumnCount(2 ** 31 - 1),
            lambda: model.insertRows(0, 2 ** 31 - 1),     # QAbstractItemModel's, for every model
        ]
        for call in refused:
            with self.assertRaises(ValueError):
                call()
        for call in (lambda: model.removeRows(2 ** 31 - 1, 1),     # position and count add up in int
                     lambda: model.removeColumn(2 ** 31 - 1)):
            with self.assertRaises(OverflowError):
                call()
        self.assertEqual((item.rowCount(), item.columnCount(), model.rowCount(), model.columnCount()), (0, 0, 0, 0))
        self.assertFalse(model.removeRows(5, 1))   # within int: Qt's own answer
        model.setRowCount(3)
        self.assertEqual(model.rowCount(), 3)


class Model(unittest.TestCase):
    def test_counts_find_items_and_role_defaults(self):
        model = QStandardItemModel(3, 2)
        self.assertEqual((model.rowCount(), model.columnCount(), model.parent()), (3, 2, None))
        model.setItem(0, QStandardItem("apple"))
        model.setItem(1, QStandardItem("apples"))
        model.setItem(2, 1, QStandardItem("apple"))
        cases = [
            (("apple",), [(0, 0)]),                                 # exact, column 0
            (("apple", Qt.MatchStartsWith), [(0, 0), (1, 0)]),
            (("apple", Qt.MatchExactly, 1), [(2, 1)]),
            (("pear",), []),
        ]
        for args, cells in cases:
            self.assertEqual([(i.row(), i.column()) for i in model.findItems(*args)], cells, args)
        index = model.index(0, 0)
        self.assertTrue(model.py_q_setData(index, "edited"))   # Qt::EditRole
        self.assertEqual((model.py_q_data(index), model.data(index), model.item(0).text()),
                         ("edited", "edited", "edited"))
        model.setHorizontalHeaderLabels(["first", "second"])
        self.assertEqual(model.py_q_headerData(1, Qt.Horizontal), "second")
        # sortRole is a Qt property: it hides the slot of the same name on instances.
        self.assertEqual(model.sortRole, Qt.DisplayRole)
        model.setSortRole(Qt.UserRole)
        self.assertEqual(model.sortRole, Qt.UserRole)
        letters = QStandardItemModel()
        for text in "cab":
            letters.appendRow(QStandardItem(text))
        for order, expected in ((Qt.DescendingOrder, "cba"), (None, "abc")):
            letters.py_q_sort(*((0,) if order is None else (0, order)))
            self.assertEqual("".join(letters.item(r).text() for r in range(3)), expected)

    def test_header_items_made_of_texts_raise_once_the_model_deleted_them(self):
        model = QStandardItemModel(1, 1)
        model.setHorizontalHeaderLabels(["a", "b"])          # widens the model, as Qt's does
        model.setVerticalHeaderLabels(["r"])
        made = [model.horizontalHeaderItem(0), model.horizontalHeaderItem(1), model.verticalHeaderItem(0)]
        self.assertEqual(([item.text() for item in made], model.columnCount()), (["a", "b", "r"], 2))
        model.clear()
        for item in made:
            with self.subTest(item=id(item)), self.assertRaisesRegex(ValueError, "destroyed"):
                item.text()

    def test_model_items_change_hands(self):
        model = QStandardItemModel()
        model.appendRow(QStandardItem("row"))
        model.appendRow([QStandardItem("a"), QStandardItem("b")])
        model.insertRow(0, QStandardItem("first"))
        model.setHorizontalHeaderItem(0, QStandardItem("header"))
        collect()
        self.assertEqual([model.item(r).text() for r in range(3)], ["first", "row", "a"])
        self.assertEqual(model.horizontalHeaderItem(0).text(), "header")
        taken = model.takeRow(2)
        self.assertIsInstance(taken, tuple)
        self.assertEqual([i.text() for i in taken], ["a", "b"])
        taken[0].appendRow(QStandardItem("grandchild"))
        grandchild = taken[0].child(0)
        del taken   # Python's: deleted with the tuple
        collect()
        with self.assertRaisesRegex(ValueError, DESTROYED):
            grandchild.text()
        header = model.takeHorizontalHeaderItem(0)
        item = model.takeItem(0)
        self.assertEqual((header.text(), item.text(), model.item(0)), ("header", "first", None))
        kept = model.item(1)
        model.clear()   # C++ deletes the items it owns
        with self.assertRaisesRegex(ValueError, DESTROYED):
            kept.text()
        self.assertEqual(item.text(), "first")   # taken out before: Python's

    def test_prototype_clones_pass_to_the_model(self):
        model = QStandardItemModel(2, 2)
        model.setItemPrototype(Prototype())
        collect()
        Prototype.made = 0
        self.assertTrue(model.setData(model.index(1, 1), "new"))   # the model makes the item by clone
        collect()
        made = model.item(1, 1)
        self.assertEqual((Prototype.made, type(made), made.tag, made.text()), (1, Prototype, "cloned", "new"))
        self.assertIsInstance(model.itemPrototype(), Prototype)
        del made
        del model   # deletes the prototype and the clone once each
        collect()

    def test_deleting_the_parent_object_deletes_model_and_items(self):
        owner = QObject()
        model = QStandardItemModel(owner)
        model.appendRow(Shouting("x"))
        item = model.item(0)
        owner.deleteLater()
        del owner
        collect()
        from Tarnwick.QtCore import QCoreApplication, QEvent
        QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete)
        for wrapper in (model, item):
            with self.assertRaisesRegex(ValueError, DESTROYED):
                wrapper.rowCount()


class ModelSubclasses(unittest.TestCase):
    def test_python_data_shows_through_c_plus_plus(self):
        class Doubling(QStandardItemModel):
            def data(self, index, role=Qt.DisplayRole):
                value = QStandardItemModel.data(self, index, role)   # the py_q_ slot
                return value * 2 if role == Qt.DisplayRole and value is not None else value

        model = Doubling()
        model.appendRow(QStandardItem("ab"))
        proxy = QIdentityProxyModel()
        proxy.py_q_setSourceModel(model)
        self.assertEqual((proxy.data(proxy.index(0, 0)), model.py_q_data(model.index(0, 0))), ("abab", "ab"))

    def test_failing_overrides_give_the_default(self):
        class Locked(QStandardItemModel):
            def flags(self, index):
                raise RuntimeError("no flags")

        class Failing(QStandardItemModel):
            def rowCount(self, parent=QModelIndex()):
                return "many"

        locked = Locked(1, 1)
        index = locked.index(0, 0)
        flags, _ = reported(lambda: index.flags())   # C++ asks the model
        self.assertEqual(flags, Qt.NoItemFlags)
        self.assertNotEqual(locked.py_q_flags(index), Qt.NoItemFlags)

        model = Failing(1, 1)
        # hasIndex asks the Python rowCount whether the row exists.
        exists, report = reported(lambda: model.hasIndex(0, 0))
        self.assertFalse(exists)
        self.assertIn("Return value 'many' can not be converted to expected C++ type 'int' as return value "
                      "of virtual method rowCount", report)

    def test_python_mime_data_passes_to_c_plus_plus(self):
        class Dragging(QStandardItemModel):
            def mimeData(self, indexes):
                data = QMimeData()
                data.setText(",".join(self.py_q_data(i) for i in indexes))
                return data

        model = Dragging()
        model.appendRow([QStandardItem("a"), QStandardItem("b")])
        proxy = QIdentityProxyModel()
        proxy.py_q_setSourceModel(model)
        data = proxy.mimeData([proxy.index(0, 0), proxy.index(0, 1)])
        collect()
        self.assertEqual(data.text(), "a,b")
        own = model.py_q_mimeData([model.index(0, 0)])   # Qt's: new data Python owns
        self.assertIn("application/x-qstandarditemmodeldatalist", own.formats())


if __name__ == "__main__":
    unittest.main()
