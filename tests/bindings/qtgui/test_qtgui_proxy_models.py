"""Table, proxy and string list models written in Python or made directly: what Qt's own
callers (proxies, the model tester) get from their shells, the Python methods that are never
routed, failing Python methods, the py_q_ forms and the defaults of the short slot forms."""
import gc
import unittest

from reports import reported
from Tarnwick import QtCore, QtGui, Qt as QtPackage
from Tarnwick.QtCore import QIdentityProxyModel, QMimeData, QModelIndex, Qt
from Tarnwick.QtGui import (QAbstractProxyModel, QAbstractTableModel, QConcatenateTablesProxyModel,
                            QItemSelection, QSortFilterProxyModel, QStringListModel, QTransposeProxyModel)
from Tarnwick.TestFixtures import TestFixtureModelTester


class Grid(QAbstractTableModel):
    """rows x columns cells "r,c"; records the Python methods Qt calls."""

    def __init__(self, rows=3, columns=2):
        super().__init__()
        self.rows, self.columns, self.calls = rows, columns, []

    def rowCount(self, parent=QModelIndex()):
        return 0 if parent.isValid() else self.rows

    def columnCount(self, parent=QModelIndex()):
        return 0 if parent.isValid() else self.columns

    def data(self, index, role=Qt.DisplayRole):
        if role == Qt.DisplayRole:
            return "%d,%d" % (index.row(), index.column())
        return None

    # QAbstractTableModel keeps these private: Qt never calls them.
    def parent(self, child=None):
        self.calls.append("parent")
        return QModelIndex()

    def hasChildren(self, parent=QModelIndex()):
        self.calls.append("hasChildren")
        return True


class Failing(Grid):
    """Its Python method `failing` raises, or answers what does not convert."""

    def __init__(self, failing, how):
        super().__init__()
        self.failing, self.how = failing, how

    def _answer(self, name, value):
        if name != self.failing:
            return value
        if self.how == "raise":
            raise ValueError("model failure")
        return "not a number"

    def rowCount(self, parent=QModelIndex()):
        return self._answer("rowCount", super().rowCount(parent))

    def flags(self, index):
        return self._answer("flags", QAbstractTableModel.flags(self, index))


class Reversed(QAbstractProxyModel):
    """Shows a flat source model's rows in reverse order."""

    def index(self, row, column, parent=QModelIndex()):
        return QModelIndex() if parent.isValid() else self.createIndex(row, column)

    def parent(self, child=None):
        return QModelIndex()

    def rowCount(self, parent=QModelIndex()):
        return 0 if parent.isValid() else self.sourceModel.rowCount()

    def columnCount(self, parent=QModelIndex()):
        return 0 if parent.isValid() else self.sourceModel.columnCount()

    def mapToSource(self, proxy):
        if not proxy.isValid():
            return QModelIndex()
        return self.sourceModel.index(self.rowCount() - 1 - proxy.row(), proxy.column())

    def mapFromSource(self, source):
        if not source.isValid():
            return QModelIndex()
        return self.index(self.rowCount() - 1 - source.row(), source.column())


def texts(model, column=0):
    return [model.data(model.index(r, column)) for r in range(model.rowCount())]


class TableModels(unittest.TestCase):
    def test_direct_table_model_is_empty(self):
        model = QAbstractTableModel()
        self.assertEqual((model.rowCount(), model.columnCount()), (0, 0))
        self.assertIsNone(QSortFilterProxyModel().data(QModelIndex()))
        proxy = QSortFilterProxyModel()
        proxy.setSourceModel(model)
        self.assertEqual(proxy.rowCount(), 0)

    def test_python_table_through_a_proxy(self):
        model = Grid()
        proxy = QIdentityProxyModel()
        proxy.setSourceModel(model)
        self.assertEqual(texts(proxy, 1), ["0,1", "1,1", "2,1"])
        index = proxy.index(0, 0)
        self.assertEqual(proxy.flags(index), Qt.ItemIsSelectable | Qt.ItemIsEnabled | Qt.ItemNeverHasChildren)
        self.assertEqual(proxy.headerData(1, Qt.Horizontal), 2)      # QAbstractItemModel's numbering
        self.assertFalse(proxy.hasChildren(index))
        self.assertTrue(proxy.hasChildren())
        self.assertFalse(proxy.parent(index).isValid())
        self.assertEqual(model.calls, [])      # parent and hasChildren stay Qt's
        self.assertEqual(model.py_q_index(1, 1).column(), 1)          # invalid parent by default
        self.assertEqual(QAbstractTableModel.sibling(model, 2, 1, model.index(0, 0)).row(), 2)
        self.assertEqual(TestFixtureModelTester.failures(model), ())

    def test_failing_methods_give_defaults(self):
        for how, text in (("raise", "model failure"),
                          ("convert", "Return value 'not a number' can not be converted to expected C++ type "
                                      "'int' as return value of virtual method rowCount")):
            with self.subTest(how=how):
                proxy, source = QIdentityProxyModel(), Failing("rowCount", how)
                proxy.setSourceModel(source)       # which the proxy only uses: kept here
                rows, report = reported(proxy.rowCount)
                self.assertEqual(rows, 0)
                self.assertIn(text, report)
                model = Failing("flags", how)
                proxy.setSourceModel(model)
                flags, _ = reported(lambda: proxy.flags(proxy.index(0, 0)))
                self.assertEqual(int(flags), 0)           # no flags, not Qt's defaults
                self.assertEqual(model.py_q_flags(model.index(0, 0)),
                                 Qt.ItemIsSelectable | Qt.ItemIsEnabled | Qt.ItemNeverHasChildren)


class RefusedArguments(unittest.TestCase):
    def test_calls_qt_would_crash_on(self):
        strings, sorting, concatenated = QStringListModel(["a"]), QSortFilterProxyModel(), QConcatenateTablesProxyModel()
        sorting.setSourceModel(strings)
        identity, transposed = QIdentityProxyModel(), QTransposeProxyModel()
        identity.setSourceModel(strings)
        transposed.setSourceModel(strings)
        root = QModelIndex()
        calls = [
            # The last position overflows int (Qt's range test then passes).
            (OverflowError, strings.removeRows, (2 ** 31 - 1, 1)),
            (OverflowError, strings.py_q_removeRows, (2 ** 31 - 1, 1)),
            (OverflowError, strings.removeRow, (2 ** 31 - 1,)),
            (OverflowError, sorting.removeColumns, (2 ** 31 - 1, 1)),
            (OverflowError, sorting.py_q_removeRows, (2 ** 31 - 1, 1)),
            # Moves compute the last source position in int too, down to the proxies' sources.
            (OverflowError, strings.moveRow, (root, 2 ** 31 - 1, root, 0)),
            (OverflowError, strings.moveRows, (root, 1, 2 ** 31 - 1, root, 0)),
            (OverflowError, strings.py_q_moveRows, (root, 0, -2 ** 31, root, 1)),
            (OverflowError, identity.moveRows, (root, 1, 2 ** 31 - 1, root, 0)),
            (OverflowError, identity.py_q_moveRows, (root, 1, 2 ** 31 - 1, root, 0)),
            (OverflowError, identity.py_q_moveColumns, (root, 1, 2 ** 31 - 1, root, 0)),
            (OverflowError, transposed.moveColumn, (root, 2 ** 31 - 1, root, 0)),
            (OverflowError, transposed.py_q_moveColumns, (root, 1, 2 ** 31 - 1, root, 0)),
            (OverflowError, transposed.py_q_moveRows, (root, 1, 2 ** 31 - 1, root, 0)),
            # A sort column below -1.
            (ValueError, sorting.sort, (-2 ** 31,)),
            (ValueError, sorting.py_q_sort, (-2,)),
            # Qt 6.4's concatenating proxy reads the model of an invalid index.
            (ValueError, concatenated.itemData, (QModelIndex(),)),
            (ValueError, concatenated.py_q_setData, (QModelIndex(), 1)),
            (ValueError, concatenated.setItemData, (QModelIndex(), {})),
            (ValueError, concatenated.addSourceModel, (None,)),
            (ValueError, concatenated.removeSourceModel, (None,)),
        ]
        for error, call, args in calls:
            with self.subTest(call=call.__name__, args=args):
                with self.assertRaises(error):
                    call(*args)
        self.assertEqual(strings.stringList(), ("a",))
        self.assertFalse(strings.removeRows(0, 2))       # within int: Qt's own answer
        self.assertFalse(strings.moveRows(root, 0, 2, root, 1))
        sorting.sort(-1)


class AbstractProxies(unittest.TestCase):
    def test_one_class_in_three_packages(self):
        self.assertIs(QtCore.QAbstractProxyModel, QAbstractProxyModel)
        self.assertIs(QtPackage.QAbstractProxyModel, QAbstractProxyModel)
        self.assertIs(QtGui.QAbstractProxyModel, QAbstractProxyModel)

    def test_python_proxy_maps_for_qt(self):
        source = QStringListModel(["a", "b", "c"])
        proxy = Reversed()
        proxy.setSourceModel(source)
        self.assertIs(proxy.sourceModel, source)            # the property hides the getter
        self.assertEqual(texts(proxy), ["c", "b", "a"])       # QAbstractProxyModel::data maps through Python
        # py_q_mapToSource is a virtual call: the Python mapping answers, also read on the class.
        self.assertEqual(proxy.py_q_mapToSource(proxy.index(0, 0)).row(), 2)
        self.assertEqual(QAbstractProxyModel.mapToSource(proxy, proxy.index(0, 0)).row(), 2)
        selection = proxy.mapSelectionToSource(QItemSelection(proxy.index(0, 0), proxy.index(0, 0)))
        self.assertEqual([i.row() for i in selection.indexes()], [2])
        self.assertTrue(proxy.setData(proxy.index(0, 0), "z"))
        self.assertEqual(source.stringList(), ("a", "b", "z"))
        self.assertEqual(TestFixtureModelTester.failures(proxy), ())

    def test_direct_proxy_without_mapping(self):
        proxy = QAbstractProxyModel()
        proxy.setSourceModel(QStringListModel(["a"]))
        self.assertEqual(proxy.rowCount(), 0)
        self.assertFalse(proxy.py_q_mapToSource(QModelIndex()).isValid())
        proxy.setSourceModel(None)
        self.assertIsNone(proxy.sourceModel)


class SortFilterProxies(unittest.TestCase):
    def setUp(self):
        self.source = QStringListModel(["pear", "apple", "fig", "plum", "apricot"])

    def test_python_filter_and_order(self):
        class Filtered(QSortFilterProxyModel):
            def filterAcceptsRow(self, row, parent):
                return not self.sourceModel.data(self.sourceModel.index(row, 0)).startswith("p")

            def lessThan(self, left, right):      # by length, then Qt's order
                a, b = left.data(), right.data()
                return (len(a), QSortFilterProxyModel.lessThan(self, left, right)) < \
                    (len(b), QSortFilterProxyModel.lessThan(self, right, left))

        proxy = Filtered()
        proxy.setSourceModel(self.source)
        proxy.sort(0)
        self.assertEqual(texts(proxy), ["fig", "apple", "apricot"])
        self.assertEqual(proxy.sortColumn(), 0)
        self.assertEqual((proxy.filterRole, proxy.dynamicSortFilter), (0, True))   # properties hide getters
        self.assertTrue(proxy.py_q_filterAcceptsRow(0, QModelIndex()))   # Qt's filter accepts every row
        self.assertEqual(TestFixtureModelTester.failures(proxy), ())

    def test_python_mime_data_passes_through_the_proxy(self):
        class Dragged(QStringListModel):
            def mimeData(self, indexes):
                data = QMimeData()                # only the C++ caller keeps it
                data.setText(",".join(i.data() for i in indexes))
                return data

        source = Dragged(["a", "b"])
        proxy = QSortFilterProxyModel()
        proxy.setSourceModel(source)
        data = proxy.py_q_mimeData([proxy.index(1, 0), proxy.index(0, 0)])
        gc.collect()
        self.assertEqual(data.text(), "b,a")

    def test_raising_filter_hides_every_row(self):
        class Raising(QSortFilterProxyModel):
            def filterAcceptsRow(self, row, parent):
                raise RuntimeError("filter failure")

        proxy = Raising()
        rows, report = reported(lambda: (proxy.setSourceModel(self.source), proxy.rowCount())[1])
        self.assertEqual(rows, 0)
        self.assertIn("filter failure", report)

    def test_short_forms_pass_their_defaults(self):
        proxy = QSortFilterProxyModel()
        proxy.setSourceModel(self.source)
        start = proxy.index(0, 0)
        # match: one hit, starts-with matching with wrap-around (0x22).
        self.assertEqual([i.row() for i in proxy.py_q_match(start, Qt.DisplayRole, "ap")], [1])
        self.assertEqual([i.row() for i in proxy.py_q_match(start, Qt.DisplayRole, "ap", 2)], [1, 4])
        self.assertEqual([i.row() for i in proxy.py_q_match(proxy.index(2, 0), Qt.DisplayRole, "pe", -1)], [0])
        self.assertEqual(proxy.py_q_data(start), "pear")
        self.assertTrue(proxy.py_q_setData(start, "peach"))
        self.assertEqual(self.source.stringList()[0], "peach")
        proxy.py_q_sort(0)
        self.assertEqual(texts(proxy)[0], "apple")
        self.assertEqual(proxy.py_q_rowCount(), 5)


class StringListAndOtherProxies(unittest.TestCase):
    def test_string_list_model(self):
        calls = []

        class Recording(QStringListModel):
            def parent(self, child=None):
                calls.append("parent")
                return QModelIndex()

            def columnCount(self, parent=QModelIndex()):
                calls.append("columnCount")
                return 5

            def hasChildren(self, parent=QModelIndex()):
                calls.append("hasChildren")
                return True

        self.assertEqual(QStringListModel().stringList(), ())
        model = Recording(["b", "a"])
        self.assertEqual(model.stringList(), ("b", "a"))
        proxy = QIdentityProxyModel()
        proxy.setSourceModel(model)
        self.assertEqual((proxy.rowCount(), proxy.columnCount()), (2, 1))
        self.assertFalse(proxy.hasChildren(proxy.index(0, 0)))
        self.assertEqual(calls, [])              # QAbstractListModel's, not routed
        self.assertEqual(model.py_q_data(model.index(0, 0)), "b")
        self.assertTrue(model.py_q_setData(model.index(0, 0), "c"))
        model.py_q_sort(0)
        self.assertEqual(model.stringList(), ("a", "c"))
        self.assertEqual(TestFixtureModelTester.failures(model), ())

    def test_concatenated_tables(self):
        proxy = QConcatenateTablesProxyModel()
        self.assertEqual(proxy.sourceModels(), ())
        first, second = QStringListModel(["a", "b"]), QStringListModel(["c"])
        proxy.addSourceModel(first)
        proxy.addSourceModel(second)
        self.assertEqual(proxy.sourceModels(), (first, second))
        self.assertEqual(texts(proxy), ["a", "b", "c"])
        self.assertEqual(proxy.mapToSource(proxy.index(2, 0)).model(), second)
        proxy.removeSourceModel(first)
        self.assertEqual(texts(proxy), ["c"])

    def test_transposed_grid(self):
        proxy = QTransposeProxyModel()
        grid = Grid(2, 3)
        proxy.setSourceModel(grid)
        self.assertEqual((proxy.rowCount(), proxy.columnCount()), (3, 2))
        self.assertEqual(proxy.data(proxy.index(2, 1)), "1,2")
        self.assertEqual(proxy.py_q_headerData(0, Qt.Horizontal), 1)
        self.assertEqual(TestFixtureModelTester.failures(proxy), ())


if __name__ == "__main__":
    unittest.main()
