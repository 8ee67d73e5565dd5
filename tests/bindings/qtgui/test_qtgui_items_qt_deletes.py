"""Items that Qt makes itself and deletes later while Python holds their wrappers: the cells a
model makes on first use, its root item, a tree's header item, the item a layout makes for a
widget, the group a scene makes. The wrappers refuse every use once Qt deleted the item; a root
item keeps its model or tree."""
import gc
import unittest

from Tarnwick.QtCore import Qt
from Tarnwick.QtGui import (QGraphicsItemGroup, QGraphicsRectItem, QGraphicsScene, QLabel, QStandardItem,
                            QStandardItemModel, QTreeWidget, QTreeWidgetItem, QVBoxLayout, QWidget)

DESTROYED = "destroyed"   # the error of a wrapper whose C++ object Qt deleted


class ModelCells(unittest.TestCase):
    def test_cells_the_model_made_are_refused_after_their_removal(self):
        removals = [
            ("clear", lambda m: m.clear()),
            ("removeRows", lambda m: m.removeRows(0, 2)),
            ("setRowCount", lambda m: m.setRowCount(0)),
            ("end of the model", lambda m: m.deleteLater() or m.delete()),
        ]
        for name, remove in removals:
            with self.subTest(name):
                model = QStandardItemModel(2, 2)
                model.setData(model.index(0, 0), "x")   # the model makes the cell's item
                made = model.itemFromIndex(model.index(1, 1))   # made on first use too
                cell = model.item(0, 0)
                self.assertEqual((cell.text(), made.text()), ("x", ""))
                remove(model)
                gc.collect()
                for item in (cell, made):
                    with self.assertRaisesRegex(ValueError, DESTROYED):
                        item.text()

    def test_root_item_is_refused_after_clear(self):
        model = QStandardItemModel(1, 1)
        root = model.invisibleRootItem()
        model.clear()
        with self.assertRaisesRegex(ValueError, DESTROYED):
            root.rowCount()
        self.assertEqual(model.invisibleRootItem().rowCount(), 0)

    def test_root_item_keeps_its_owner_and_is_refused_once_it_is_deleted(self):
        # The root item is part of the model or tree: a root held alone keeps its owner, and a
        # root whose owner C++ deleted raises instead of reading freed memory.
        for make, count in ((QStandardItemModel, "rowCount"), (QTreeWidget, "childCount")):
            with self.subTest(make.__name__):
                root = make().invisibleRootItem()
                gc.collect()
                self.assertEqual(getattr(root, count)(), 0)
                owner = make()
                root = owner.invisibleRootItem()
                owner.delete()
                with self.assertRaisesRegex(RuntimeError, "has been deleted"):
                    getattr(root, count)()

    def test_the_model_shows_only_a_prototype_python_gave(self):
        model = QStandardItemModel(1, 1)
        self.assertIsNone(model.itemPrototype())
        given = QStandardItem("proto")
        model.setItemPrototype(given)
        self.assertIs(model.itemPrototype(), given)
        model.setData(model.index(0, 0), "x")
        self.assertEqual(model.item(0, 0).text(), "x")
        model.setItemPrototype(None)   # back to the model's own: its cells are guarded again
        self.assertIsNone(model.itemPrototype())
        model.setData(model.index(0, 0, ), "y")
        model.setRowCount(2)
        model.setData(model.index(1, 0), "z")
        cell = model.item(1, 0)
        model.removeRow(1)
        with self.assertRaisesRegex(ValueError, DESTROYED):
            cell.text()


class ReplacedItems(unittest.TestCase):
    def test_tree_header_item_qt_made_is_refused_once_replaced(self):
        tree = QTreeWidget()
        header = tree.headerItem()   # made by the tree
        tree.setHeaderItem(QTreeWidgetItem(["a", "b"]))
        with self.assertRaisesRegex(ValueError, DESTROYED):
            header.text(0)
        given = tree.headerItem()
        self.assertEqual((given.text(1), tree.columnCount), ("b", 2))
        with self.assertRaises(ValueError):
            tree.setHeaderItem(given)   # the header itself: Qt would delete it and keep it
        tree.setHeaderItem(QTreeWidgetItem(["c"]))
        with self.assertRaisesRegex(ValueError, DESTROYED):
            given.text(0)

    def test_layout_item_of_a_removed_widget_is_refused(self):
        window = QWidget()
        layout = QVBoxLayout(window)
        label, other = QLabel("x"), QLabel("y")
        layout.addWidget(label)
        layout.addWidget(other)
        item = layout.itemAt(0)
        self.assertIs(item.widget(), label)
        layout.removeWidget(label)
        with self.assertRaisesRegex(ValueError, DESTROYED):
            item.sizeHint()
        self.assertIs(layout.itemAt(0).widget(), other)
        self.assertEqual(layout.count(), 1)


class SceneGroups(unittest.TestCase):
    def test_group_is_refused_after_the_scene_cleared(self):
        scene = QGraphicsScene()
        group = scene.createItemGroup([scene.addRect(0, 0, 1, 1), scene.addEllipse(2, 2, 1, 1)])
        self.assertIsInstance(group, QGraphicsItemGroup)
        self.assertEqual((len(group.childItems()), group.scene() is scene), (2, True))
        scene.clear()
        with self.assertRaisesRegex(ValueError, DESTROYED):
            group.boundingRect()

    def test_group_goes_under_the_items_nearest_common_ancestor(self):
        scene = QGraphicsScene()
        top = scene.addRect(0, 0, 9, 9)
        middle = QGraphicsRectItem(0, 0, 5, 5, top)
        a, b = QGraphicsRectItem(middle), QGraphicsRectItem(middle)
        c = QGraphicsRectItem(top)
        self.assertIs(scene.createItemGroup([a, b]).parentItem(), middle)
        self.assertIs(scene.createItemGroup([c, middle]).parentItem(), top)
        empty = scene.createItemGroup([])
        self.assertEqual((empty.parentItem(), empty.scene() is scene), (None, True))
        scene.destroyItemGroup(empty)
        with self.assertRaisesRegex(ValueError, DESTROYED):
            empty.childItems()


if __name__ == "__main__":
    unittest.main()
