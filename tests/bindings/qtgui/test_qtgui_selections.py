"""Item selection ranges, selections and selection models from Python: values with truth,
text and comparison, the list operations of a selection with their position checks, copies
where Qt hands out references into its storage, and selection models driven and subclassed
from Python."""
import unittest

from Tarnwick.QtCore import QModelIndex, QPersistentModelIndex
from Tarnwick.QtGui import (QItemSelection, QItemSelectionModel, QItemSelectionRange, QStringListModel)


def words(n=6):
    return QStringListModel(["w%d" % i for i in range(n)])


class SelectionRanges(unittest.TestCase):
    def setUp(self):
        self.model = words()
        self.a, self.b = self.model.index(1, 0), self.model.index(3, 0)

    def test_bounds_of_empty_single_and_block_ranges(self):
        cases = [
            # range, valid, (top, left, bottom, right), (width, height), empty
            (QItemSelectionRange(), False, (-1, -1, -1, -1), (1, 1), True),
            (QItemSelectionRange(self.a), True, (1, 0, 1, 0), (1, 1), False),
            (QItemSelectionRange(self.a, self.b), True, (1, 0, 3, 0), (1, 3), False),
        ]
        for r, valid, bounds, size, empty in cases:
            with self.subTest(bounds=bounds):
                self.assertEqual(r.isValid(), valid)
                self.assertEqual((r.top(), r.left(), r.bottom(), r.right()), bounds)
                self.assertEqual((r.width(), r.height()), size)
                self.assertEqual(r.isEmpty(), empty)
                self.assertEqual(bool(r), not empty)   # truth follows isEmpty, valid or not
        block = QItemSelectionRange(self.a, self.b)
        self.assertTrue(block.contains(self.model.index(2, 0)))
        self.assertTrue(block.contains(2, 0, QModelIndex()))
        self.assertFalse(block.contains(2, 0, self.a))       # inside the bounds, other parent
        self.assertIs(block.model(), self.model)
        self.assertEqual([i.row() for i in block.indexes()], [1, 2, 3])

    def test_comparison_with_ranges_and_foreign_objects(self):
        r, same = QItemSelectionRange(self.a, self.b), QItemSelectionRange(self.a, self.b)
        self.assertTrue(r == same)
        self.assertFalse(r != same)
        self.assertTrue(r != QItemSelectionRange(self.a))
        for other in (5, "text", None, QModelIndex()):
            with self.subTest(other=other):
                self.assertFalse(r == other)
                self.assertTrue(r != other)
        with self.assertRaises(TypeError):
            r < same

    def test_text_is_qdebug_text(self):
        text = str(QItemSelectionRange(self.a, self.b))
        self.assertTrue(text.startswith("QItemSelectionRange(QModelIndex(1,0,0x0,QStringListModel(0x"), text)
        self.assertIn("),QModelIndex(3,0,0x0,QStringListModel(0x", text)

    def test_corners_are_copies(self):
        r, other = QItemSelectionRange(self.a, self.b), QItemSelectionRange(self.model.index(5, 0))
        top_left = r.topLeft()
        self.assertIsInstance(top_left, QPersistentModelIndex)
        r.swap(other)
        self.assertEqual((r.top(), other.top()), (5, 1))
        self.assertEqual(top_left.row(), 1)       # the corner it was, not the swapped one
        del r, other
        self.assertEqual(top_left.row(), 1)       # and it outlives its range
        intersected = QItemSelectionRange(self.a, self.b).intersected(QItemSelectionRange(self.b))
        self.assertEqual((intersected.top(), intersected.bottom()), (3, 3))
        self.assertFalse(QItemSelectionRange(self.a).intersected(QItemSelectionRange()).isValid())
        with self.assertRaises(ValueError):     # Qt would ask the missing model for the block
            QItemSelectionRange().intersected(QItemSelectionRange())


class Selections(unittest.TestCase):
    def setUp(self):
        self.model = words()
        self.index = [self.model.index(r, 0) for r in range(6)]
        self.sel = QItemSelection(self.index[0], self.index[1])
        self.sel.select(self.index[3], self.index[4])

    def test_only_the_two_index_constructor(self):
        for args in ((), (self.sel,)):
            with self.assertRaises((TypeError, ValueError)):
                QItemSelection(*args)

    def test_truth_size_and_contents(self):
        self.assertTrue(self.sel)
        self.assertEqual((self.sel.size(), self.sel.count(), self.sel.length()), (2, 2, 2))
        self.assertTrue(self.sel.contains(self.index[4]))
        self.assertFalse(self.sel.contains(self.index[2]))
        self.assertEqual([i.row() for i in self.sel.indexes()], [0, 1, 3, 4])
        ranges = self.sel.toList()
        self.assertIsInstance(ranges, tuple)
        self.assertEqual([(r.top(), r.bottom()) for r in ranges], [(0, 1), (3, 4)])
        self.sel.clear()
        self.assertFalse(self.sel)
        self.assertEqual((self.sel.size(), self.sel.count(), self.sel.length()), (0, 0, 0))

    def test_list_converter_passes_sequences_of_ranges(self):
        self.sel.append([QItemSelectionRange(self.index[5]), QItemSelectionRange(self.index[2])])
        self.assertEqual([r.top() for r in self.sel.toList()], [0, 3, 5, 2])
        self.assertEqual(len(QItemSelection.fromVector(self.sel.toList())), 4)
        replacement = [QItemSelectionRange(self.index[2])]
        self.sel.swap(replacement)
        self.assertEqual([r.top() for r in self.sel.toList()], [2])
        self.assertEqual(len(replacement), 1)                     # the Python list is unchanged
        self.assertFalse(self.sel.isSharedWith(self.sel.toList()))

    def test_value_and_mid_answer_any_position(self):
        for i in (-1, 2, 100):
            self.assertFalse(self.sel.value(i).isValid(), i)
        self.assertEqual(self.sel.value(1).top(), 3)
        self.assertEqual(self.sel.mid(5), ())
        self.assertEqual(len(self.sel.mid(0)), 2)
        self.assertEqual(len(self.sel.mid(-1, 2)), 1)

    def test_positions_and_counts_are_checked(self):
        empty = QItemSelection(self.index[0], self.index[0])
        empty.clear()
        calls = [
            (empty, "first", ()), (empty, "last", ()), (empty, "constFirst", ()), (empty, "constLast", ()),
            (empty, "removeFirst", ()), (empty, "removeLast", ()), (empty, "pop_front", ()),
            (empty, "pop_back", ()), (empty, "removeAt", (0,)), (empty, "takeAt", (0,)),
            (self.sel, "removeAt", (2,)), (self.sel, "takeAt", (-1,)), (self.sel, "move", (0, 2)),
            (self.sel, "swapItemsAt", (-1, 0)), (self.sel, "first", (3,)), (self.sel, "last", (-1,)),
            (self.sel, "sliced", (3,)), (self.sel, "sliced", (1, 2)), (self.sel, "remove", (1, 2)),
            (self.sel, "remove", (-1,)), (self.sel, "resize", (-1,)),
        ]
        for target, name, args in calls:
            with self.subTest(name=name, args=args, size=target.size()):
                with self.assertRaises(IndexError):
                    getattr(target, name)(*args)
        self.assertEqual(self.sel.size(), 2)
        with self.assertRaises(ValueError):
            self.sel.resize(1 << 40)          # Qt would abort on the allocation

    def test_list_operations_within_bounds(self):
        self.sel.move(0, 1)
        self.assertEqual([r.top() for r in self.sel.toList()], [3, 0])
        taken = self.sel.takeAt(0)
        self.assertEqual((taken.top(), self.sel.size()), (3, 1))
        self.sel.resize(3)
        self.assertEqual([r.isValid() for r in self.sel.toList()], [True, False, False])
        self.sel.remove(1)
        self.assertEqual(self.sel.size(), 2)
        self.assertEqual(len(self.sel.sliced(1)), 1)
        self.sel.resize(0)
        self.assertFalse(self.sel)

    def test_first_and_last_are_copies(self):
        first, last = self.sel.first(), self.sel.constLast()
        self.sel.clear()
        self.sel.squeeze()
        self.assertEqual((first.top(), first.bottom(), last.top(), last.bottom()), (0, 1, 3, 4))

    def test_split_appends_to_the_result(self):
        whole, hole = QItemSelectionRange(self.index[0], self.index[4]), QItemSelectionRange(self.index[2])
        result = QItemSelection(self.index[5], self.index[5])
        QItemSelection.split(whole, hole, result)
        self.assertEqual([(r.top(), r.bottom()) for r in result.toList()], [(5, 5), (0, 1), (3, 4)])
        self.assertEqual((whole.top(), whole.bottom(), hole.top()), (0, 4, 2))

    def test_addition_without_slots_and_comparison_by_ranges(self):
        other = QItemSelection(self.index[0], self.index[1])
        for operation in (lambda: self.sel + other, lambda: +self.sel):
            with self.assertRaises(TypeError):
                operation()
        with self.assertRaises(TypeError):
            self.sel += other
        self.assertEqual(self.sel.size(), 2)
        self.assertTrue(self.sel == self.sel)
        # Compared by their ranges, as C++ compares the lists.
        self.assertTrue(other == QItemSelection(self.index[0], self.index[1]))
        self.assertTrue(other != QItemSelection(self.index[0], self.index[0]))


class SelectionModels(unittest.TestCase):
    def setUp(self):
        self.model = words()

    def test_select_query_and_properties(self):
        sm = QItemSelectionModel(self.model)
        self.assertEqual((int(QItemSelectionModel.ClearAndSelect), int(QItemSelectionModel.SelectCurrent)), (3, 18))
        sm.select(self.model.index(2, 0), QItemSelectionModel.Select | QItemSelectionModel.Rows)
        sm.setCurrentIndex(self.model.index(4, 0), QItemSelectionModel.NoUpdate)
        # Properties hide the getters of the same names.
        self.assertTrue(sm.hasSelection)
        self.assertIsInstance(sm.selection, QItemSelection)
        self.assertEqual(sm.currentIndex.row(), 4)
        self.assertIs(sm.model, self.model)
        self.assertEqual([i.row() for i in sm.selectedIndexes], [2])
        self.assertEqual([i.row() for i in sm.selectedRows()], [2])
        self.assertTrue(sm.isRowSelected(2))
        self.assertFalse(sm.isRowSelected(3, QModelIndex()))
        sm.select(QItemSelection(self.model.index(0, 0), self.model.index(1, 0)), QItemSelectionModel.ClearAndSelect)
        self.assertEqual([i.row() for i in sm.selectedIndexes], [0, 1])
        copy = sm.selection
        copy.clear()
        self.assertTrue(sm.hasSelection)       # the selection is handed out as a copy
        self.assertIsNone(QItemSelectionModel().model)

    def test_python_select_receives_both_forms(self):
        calls = []

        class Recording(QItemSelectionModel):
            def select(self, what, command):
                calls.append(type(what).__name__)
                QItemSelectionModel.select(self, what, command)

        sm = Recording(self.model)
        sm.select(self.model.index(1, 0), QItemSelectionModel.Select)
        sm.py_q_select(QItemSelection(self.model.index(2, 0), self.model.index(2, 0)), QItemSelectionModel.Select)
        sm.setCurrentIndex(self.model.index(3, 0), QItemSelectionModel.Select)
        # Qt's select of an index selects a selection: both reach the one Python method, while
        # py_q_select bypasses it.
        self.assertEqual(calls, ["QModelIndex", "QItemSelection"] * 2)
        self.assertEqual([i.row() for i in sm.selectedIndexes], [1, 2, 3])
        sm.clear()
        self.assertFalse(sm.hasSelection)


if __name__ == "__main__":
    unittest.main()
