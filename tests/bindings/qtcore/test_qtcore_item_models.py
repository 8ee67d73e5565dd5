"""Item models written in Python: what Qt's own callers (model indexes, the identity proxy,
QAbstractItemModel's implementations) get from the shells, with and without Python methods,
and when a Python method fails."""
import unittest

from reports import reported
from qtcore_fixtures import Names as ListOfNames
from Tarnwick.QtCore import (QAbstractItemModel, QAbstractListModel, QIdentityProxyModel, QModelIndex,
                             QPersistentModelIndex, Qt)


class Table(QAbstractItemModel):
    """A flat table of texts that records how Qt calls it."""

    def __init__(self, rows, columns=1):
        super().__init__()
        self.cells = [["%d,%d" % (r, c) for c in range(columns)] for r in range(rows)]
        self.calls = []

    def index(self, row, column, parent=QModelIndex()):
        if parent.isValid() or not 0 <= row < len(self.cells) or not 0 <= column < len(self.cells[0]):
            return QModelIndex()
        return self.createIndex(row, column)

    def parent(self, child=None):
        return QModelIndex()

    def rowCount(self, parent=QModelIndex()):
        return 0 if parent.isValid() else len(self.cells)

    def columnCount(self, parent=QModelIndex()):
        return 0 if parent.isValid() or not self.cells else len(self.cells[0])

    def data(self, index, role=Qt.DisplayRole):
        self.calls.append(("data", role))
        if role == Qt.DisplayRole and index.isValid():
            return self.cells[index.row()][index.column()]
        return None



def _recording(name):
    """A structural change that only records its arguments (an index as its validity)."""
    def change(self, *args):
        self.calls.append((name,) + tuple(a.isValid() if isinstance(a, QModelIndex) else a for a in args))
        return True
    return change


for _name in ("insertRows", "removeRows", "insertColumns", "removeColumns", "moveRows", "moveColumns"):
    setattr(Table, _name, _recording(_name))


class Failing(Table):
    """Python methods that raise or answer with what does not convert."""

    def __init__(self, how):
        super().__init__(3, 2)
        self.how = how

    def _fail(self):
        if self.how == "raise":
            raise ValueError("model failure")
        return object()

    def rowCount(self, parent=QModelIndex()):
        return self._fail()

    def flags(self, index):
        return self._fail()

    def headerData(self, section, orientation, role=Qt.DisplayRole):
        return self._fail()

    def itemData(self, index):
        return self._fail()

    def span(self, index):
        return self._fail()


def proxy_of(source, proxy_class=QIdentityProxyModel):
    proxy = proxy_class()
    # The Qt property calls the virtual setSourceModel; the slot comes with the proxy base,
    # which is bound with the GUI classes.
    proxy.sourceModel = source
    return proxy


class AbstractItemModel(unittest.TestCase):
    def test_model_without_python_methods(self):
        model = QAbstractItemModel()
        self.assertEqual((model.rowCount(), model.columnCount()), (0, 0))
        self.assertFalse(model.index(0, 0).isValid())
        self.assertFalse(model.parent(QModelIndex()).isValid())
        self.assertIsNone(model.data(QModelIndex()))
        self.assertFalse(model.hasChildren())
        self.assertEqual(list(model.match(QModelIndex(), Qt.DisplayRole, "x")), [])

    def test_qt_reaches_the_python_methods(self):
        model = Table(3, 2)
        proxy = proxy_of(model)
        self.assertEqual((proxy.rowCount(), proxy.columnCount()), (3, 2))
        self.assertEqual(proxy.index(2, 1).data(), "2,1")
        self.assertTrue(QAbstractItemModel.hasChildren(model))
        # flags and headerData keep QAbstractItemModel's behaviour.
        self.assertEqual(model.index(0, 0).flags(), Qt.ItemIsSelectable | Qt.ItemIsEnabled)
        self.assertEqual(model.headerData(1, Qt.Horizontal), 2)

    def test_qt_finds_the_python_method_as_python_would(self):
        class Short(Table):
            def rowCount(self):   # takes no parent: Qt passes only what it accepts
                return 4

        class Counter:
            def __call__(self, parent=None):
                return 6

        class Called(Table):
            rowCount = Counter()   # no function: called as Python would, without the model

        for name, model, rows in [("short function", Short(3), 4), ("callable object", Called(3), 6)]:
            with self.subTest(name):
                self.assertEqual(proxy_of(model).rowCount(), rows)

    def test_omitted_arguments(self):
        model = Table(3)
        model.cells = [["apple"], ["banana"], ["avocado"]]
        QAbstractItemModel.data(model, model.index(0, 0))
        model.index(0, 0).data()
        self.assertEqual(model.calls, [("data", Qt.DisplayRole)] * 2)
        # One hit, starting with the text, wrapping past the end.
        hits = QAbstractItemModel.match(model, model.index(1, 0), Qt.DisplayRole, "a")
        self.assertEqual([i.row() for i in hits], [2])
        hits = QAbstractItemModel.match(model, model.index(1, 0), Qt.DisplayRole, "a", -1)
        self.assertEqual([i.row() for i in hits], [2, 0])

    def test_single_row_and_column_calls_reach_python_with_count_one(self):
        model = Table(5, 5)
        root = QModelIndex()
        cases = [
            (lambda: model.insertRow(3), ("insertRows", 3, 1, False)),
            (lambda: model.removeRow(3), ("removeRows", 3, 1, False)),
            (lambda: model.insertColumn(2), ("insertColumns", 2, 1, False)),
            (lambda: model.removeColumn(2, root), ("removeColumns", 2, 1, False)),
            (lambda: model.moveRow(root, 1, root, 4), ("moveRows", False, 1, 1, False, 4)),
            (lambda: model.moveColumn(root, 0, root, 3), ("moveColumns", False, 0, 1, False, 3)),
        ]
        for call, expected in cases:
            with self.subTest(expected=expected[0]):
                model.calls.clear()
                self.assertTrue(call())
                self.assertEqual(model.calls, [expected])

    def test_create_index(self):
        model = Table(3, 2)
        index = model.createIndex(2, 1)
        self.assertEqual((index.row(), index.column(), index.internalId()), (2, 1, 0))
        self.assertIsNone(index.internalPointer())
        self.assertIs(index.model(), model)
        self.assertEqual(model.createIndex(0, 0, 7).internalId(), 7)
        # A persistent index offers its internal id only: its pointer would only ever be None.
        persistent = QPersistentModelIndex(index)
        self.assertEqual(persistent.internalId(), 0)
        self.assertFalse(hasattr(persistent, "internalPointer"))

    def test_failing_python_methods_give_default_values(self):
        for how in ("raise", "unconvertible"):
            model = Failing(how)
            proxy = proxy_of(model)
            index = model.index(0, 0)
            cases = [
                ("rowCount", lambda: QAbstractItemModel.rowCount(model), 0),
                ("rowCount", lambda: proxy.rowCount(), 0),
                ("flags", lambda: index.flags(), Qt.ItemFlags(0)),
                ("itemData", lambda: proxy.itemData(proxy.index(0, 0)), {}),
                ("span", lambda: proxy.span(proxy.index(0, 0)).isValid(), False),
            ]
            if how == "raise":   # any Python value converts to a QVariant
                cases.append(("headerData", lambda: proxy.headerData(0, Qt.Horizontal), None))
            for name, call, default in cases:
                with self.subTest(how=how, name=name):
                    result, report = reported(call)
                    self.assertEqual(result, default)
                    self.assertIn("model failure" if how == "raise" else name, report)

    def test_counts_that_are_no_whole_numbers_count_nothing(self):
        class Halves(Table):
            def rowCount(self, parent=QModelIndex()):
                return 2.5
        model = Halves(3, 2)
        proxy = proxy_of(model)
        count, report = reported(proxy.rowCount)
        self.assertEqual(count, 0)
        self.assertIn("Return value '2.5' can not be converted to expected C++ type 'int'", report)

    def test_inherited_implementations_from_python(self):
        class Flags(Table):
            def flags(self, index):
                return QAbstractItemModel.flags(self, index) | Qt.ItemIsEditable

        class Recursive(Table):
            def rowCount(self, parent=QModelIndex()):
                return QAbstractItemModel.rowCount(self, parent)   # no implementation of its own

        model = Flags(1)
        self.assertEqual(model.index(0, 0).flags(), Qt.ItemIsSelectable | Qt.ItemIsEnabled | Qt.ItemIsEditable)
        # A pure virtual function has no implementation to come back to: the runtime refuses
        # the second round instead of recursing, and Qt gets the default.
        rows, report = reported(Recursive(1).rowCount)
        self.assertEqual(rows, 0)
        self.assertIn("QAbstractItemModel::rowCount is pure virtual", report)

    def test_begin_calls_take_only_ranges_of_the_model(self):
        model, root = Table(3, 2), QModelIndex()
        refused = [
            lambda: model.beginInsertRows(root, 4, 4), lambda: model.beginInsertRows(root, 1, 0),
            lambda: model.beginRemoveRows(root, -1, 0), lambda: model.beginRemoveRows(root, 2, 3),
            lambda: model.beginInsertColumns(root, 3, 3), lambda: model.beginRemoveColumns(root, 0, 2),
            lambda: model.beginMoveRows(root, 2, 1, root, 0), lambda: model.beginMoveRows(root, 0, 0, root, 4),
            lambda: model.beginMoveColumns(root, 0, 2, root, 0), lambda: model.beginMoveColumns(root, 1, 1, root, -1),
        ]
        for i, call in enumerate(refused):
            with self.subTest(i=i), self.assertRaises(ValueError):
                call()
        model.beginInsertRows(root, 3, 4)          # appending is inside the range
        model.endInsertRows()
        self.assertTrue(model.beginMoveRows(root, 0, 0, root, 3))
        model.endMoveRows()

    def test_persistent_index_lists_must_pair_up(self):
        model = Table(3)
        kept = [QPersistentModelIndex(model.index(r, 0)) for r in range(2)]
        with self.assertRaises(ValueError):
            model.changePersistentIndexList([model.index(0, 0), model.index(1, 0)], [model.index(2, 0)])
        model.changePersistentIndexList([model.index(0, 0)], [model.index(2, 0)])
        self.assertEqual([p.row() for p in kept], [2, 1])

    def test_mime_data_belongs_to_python(self):
        model = Table(2)
        mime = model.mimeData([model.index(1, 0)])
        self.assertIn("application/x-qabstractitemmodeldatalist", list(mime.formats()))
        destroyed = []
        mime.destroyed.connect(lambda: destroyed.append(True))
        del mime
        self.assertEqual(destroyed, [True])

    def test_begin_and_end_inform_attached_models(self):
        model = Table(1)
        proxy = proxy_of(model)
        inserted = []
        proxy.rowsInserted.connect(lambda parent, first, last: inserted.append((first, last)))
        model.beginInsertRows(QModelIndex(), 1, 1)
        model.cells.append(["new"])
        model.endInsertRows()
        self.assertEqual((inserted, proxy.rowCount()), ([(1, 1)], 2))


class Names(ListOfNames):
    """A list model that also defines what QAbstractListModel keeps to itself."""

    def columnCount(self, parent=QModelIndex()):
        return 5

    def hasChildren(self, parent=QModelIndex()):
        return False

    def parent(self, child=None):
        return "not asked"


class ListModel(unittest.TestCase):
    def test_list_model_without_python_methods(self):
        model = QAbstractListModel()
        self.assertEqual(model.rowCount(), 0)
        self.assertIsNone(model.data(model.index(0, 0)))
        self.assertFalse(model.index(0, 0).isValid())
        self.assertEqual(model.flags(QModelIndex()), Qt.ItemFlags(0))

    def test_private_functions_stay_qts(self):
        model = Names(["a", "b"])
        proxy = proxy_of(model)
        # C++ callers get QAbstractListModel's answers, Python callers the Python methods.
        self.assertEqual((proxy.columnCount(), proxy.hasChildren()), (1, True))
        self.assertFalse(model.index(1, 0).parent().isValid())
        self.assertEqual((model.columnCount(), model.hasChildren(), model.parent()), (5, False, "not asked"))
        self.assertEqual(proxy.index(1, 0).data(), "b")

    def test_base_index_with_omitted_arguments(self):
        model = Names(["a", "b", "c"])
        index = QAbstractListModel.index(model, 2)
        self.assertEqual((index.row(), index.column(), index.parent().isValid()), (2, 0, False))
        self.assertEqual(QAbstractListModel.index(model, 1, 0, QModelIndex()).data(), "b")
        self.assertFalse(QAbstractListModel.index(model, 3).isValid())


class Upper(QIdentityProxyModel):
    # QAbstractProxyModel's own data comes with the proxy base, which the GUI classes bind.
    def data(self, index, role=Qt.DisplayRole):
        value = self.sourceModel.index(index.row(), index.column()).data(role)
        return value.upper() if isinstance(value, str) else value


class Reversed(QIdentityProxyModel):
    def mapToSource(self, proxy_index):
        if not proxy_index.isValid():
            return QModelIndex()
        source = self.sourceModel
        return source.index(source.rowCount() - 1 - proxy_index.row(), proxy_index.column())


class IdentityProxyModel(unittest.TestCase):
    def test_python_data_over_qts_structure(self):
        source = Names(["a", "b"])
        proxy = proxy_of(source, Upper)
        self.assertEqual(proxy.rowCount(), 2)
        self.assertEqual([proxy.index(r, 0).data() for r in range(2)], ["A", "B"])
        self.assertTrue(proxy.index(0, 0).flags() & Qt.ItemIsEnabled)

    def test_python_mapping_is_what_qt_uses(self):
        source = Names(["a", "b", "c"])
        proxy = proxy_of(source, Reversed)
        self.assertEqual([proxy.index(r, 0).data() for r in range(3)], ["c", "b", "a"])

    def test_python_set_source_model_replaces_qts(self):
        class Refusing(QIdentityProxyModel):
            def setSourceModel(self, model):
                self.offered = model

        proxy, source = Refusing(), Names(["x"])
        proxy.sourceModel = source
        self.assertIs(proxy.offered, source)
        self.assertIsNone(proxy.sourceModel)
        self.assertIs(proxy_of(source).sourceModel, source)


if __name__ == "__main__":
    unittest.main()
