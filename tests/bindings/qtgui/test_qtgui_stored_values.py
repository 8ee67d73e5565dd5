"""Values a script stores where Qt keeps a QVariant (an item's data, an action's data, a dynamic
property) come back as they were given: a value no Qt type holds as it is travels as the Python
object itself, while the dicts and lists C++ reads stay Qt's maps and lists."""
import collections
import unittest

from Tarnwick.QtCore import QJsonDocument, QObject, Qt
from Tarnwick.QtGui import QAction, QStandardItem, QStandardItemModel


class Rows:
    """A sequence by __getitem__ alone: no list of its items is the object."""

    def __getitem__(self, index):
        if index >= 2:
            raise IndexError(index)
        return index


def through_item(value):
    item = QStandardItem()
    item.setData(value, Qt.UserRole)
    return item.data(Qt.UserRole)


def through_action(value):
    action = QAction()
    action.setData(value)
    return action.data()


def through_property(value):
    holder = QObject()
    holder.setProperty("stored", value)
    return holder.property("stored"), holder.stored


SETTERS = {"QStandardItem.setData": lambda v: [through_item(v)], "QAction.setData": lambda v: [through_action(v)],
           "dynamic property": lambda v: list(through_property(v))}


class StoredValues(unittest.TestCase):
    def test_values_no_qt_type_holds_come_back_as_themselves(self):
        values = [{1: "one", 2: "two"}, {(1, 2): "a"}, {1: "a", "1": "b"}, 2 ** 70, -2 ** 70, 2 ** 64, range(3),
                  collections.deque([1]), Rows()]
        for setter, store in SETTERS.items():
            for value in values:
                with self.subTest(setter=setter, value=value):
                    for back in store(value):
                        self.assertIs(back, value)

    def test_containers_keep_what_they_hold(self):
        inner = {7: "seven"}
        cases = [({"rows": inner}, lambda back: back["rows"]), ([1, inner], lambda back: back[1]),
                 ({"a": [inner]}, lambda back: back["a"][0])]
        for setter, store in SETTERS.items():
            for value, held in cases:
                with self.subTest(setter=setter, value=value):
                    for back in store(value):
                        self.assertIs(held(back), inner)
                        self.assertEqual(held(back)[7], "seven")

    def test_a_bytearray_is_bytes_like(self):
        for setter, store in SETTERS.items():
            with self.subTest(setter=setter):
                for back in store(bytearray(b"a\x00b")):
                    self.assertEqual(back, bytearray(b"a\x00b"))
                    self.assertEqual(bytes(back), b"a\x00b")

    def test_text_keyed_dicts_and_lists_stay_qt_values_for_cpp(self):
        for setter, store in SETTERS.items():
            with self.subTest(setter=setter):
                for back in store({"b": [1, 2], "a": 1}):
                    self.assertEqual(back, {"a": 1, "b": (1, 2)})
        self.assertEqual(bytes(QJsonDocument.fromVariant({"a": 1, "b": [1, 2]}).toJson(QJsonDocument.Compact)),
                         b'{"a":1,"b":[1,2]}')
        # The outer map stays one: only the value inside that is no map for C++ is missing from it.
        self.assertEqual(bytes(QJsonDocument.fromVariant({"a": 1, "rows": {7: "x"}}).toJson(QJsonDocument.Compact)),
                         b'{"a":1,"rows":null}')

    def test_a_dragged_item_takes_the_qt_form_of_its_data_along(self):
        # Drag and drop streams an item's data: the dropped copy holds what C++ reads of it.
        source, target = QStandardItemModel(), QStandardItemModel()
        item = QStandardItem("row")
        item.setData({1: "one", 2: [2 ** 70, range(2)]}, Qt.UserRole)
        source.appendRow(item)
        data = source.mimeData([source.index(0, 0)])
        self.assertTrue(target.dropMimeData(data, Qt.CopyAction, 0, 0, target.index(-1, -1)))
        self.assertEqual(target.item(0).text(), "row")
        self.assertEqual(target.item(0).data(Qt.UserRole), {"1": "one", "2": (2 ** 70, (0, 1))})

    def test_a_different_object_replaces_the_held_one(self):
        model = QStandardItemModel()
        item = QStandardItem()
        model.appendRow(item)
        changes = []
        model.dataChanged.connect(lambda *arguments: changes.append(item.data(Qt.UserRole)))
        first, second = {1: "a"}, {1: "b"}
        for value in (first, second, {"1": "b"}):
            item.setData(value, Qt.UserRole)
        self.assertEqual(changes, [first, second, {"1": "b"}])
        self.assertIs(changes[1], second)


if __name__ == "__main__":
    unittest.main()
