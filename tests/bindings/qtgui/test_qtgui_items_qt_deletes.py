"""Items that Qt makes itself and deletes later while Python holds their wrappers: the cells a
model makes on first use, its root item, a tree's header item, the item a layout makes for a
widget, the group a scene makes. The wrappers refuse every use once Qt deleted the item; a root
or header item keeps its model or tree, a layout's item its layout."""
import gc
import unittest

from Tarnwick.QtCore import Qt
from Tarnwick.QtGui import (QFormLayout, QGraphicsItemGroup, QGraphicsRectItem, QGraphicsScene, QGridLayout,
                            QHBoxLayout, QLabel, QStackedLayout, QStandardItem, QStandardItemModel, QTreeWidget,
                            QTreeWidgetItem, QVBoxLayout, QWidget)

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

    def test_own_item_keeps_its_owner_and_is_refused_once_it_is_deleted(self):
        # The root item is part of the model or tree, the header item part of the tree: an item
        # held alone keeps its owner, and one whose owner C++ deleted raises instead of reading
        # freed memory.
        def tree():
            t = QTreeWidget()
            t.setHeaderLabels(["h"])
            return t

        items = [(QStandardItemModel, lambda m: m.invisibleRootItem(), lambda i: i.rowCount(), 0),
                 (QTreeWidget, lambda t: t.invisibleRootItem(), lambda i: i.childCount(), 0),
                 (tree, lambda t: t.headerItem(), lambda i: i.text(0), "h")]
        for make, item_of, use, used in items:
            with self.subTest(item_of(make()).__class__.__name__):
                item = item_of(make())
                gc.collect()
                self.assertEqual(use(item), used)
                owner = make()
                item = item_of(owner)
                owner.delete()
                with self.assertRaisesRegex(RuntimeError, "has been deleted"):
                    use(item)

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

    def test_layout_item_keeps_its_layout_and_is_refused_once_it_is_deleted(self):
        def box(layout_class):
            layout = layout_class()
            layout.addWidget(QLabel("x"))
            layout.addStretch()
            return layout

        def grid():
            layout = QGridLayout()
            layout.addWidget(QLabel("x"), 0, 0)
            return layout

        def form():
            layout = QFormLayout()
            layout.addRow("a", QLabel("x"))
            return layout

        def stacked():
            layout = QStackedLayout()
            layout.addWidget(QLabel("x"))
            return layout

        label = lambda item: item.widget().text
        items = [("box", lambda: box(QVBoxLayout), lambda l: l.itemAt(0), label, "x"),
                 ("stretch", lambda: box(QHBoxLayout), lambda l: l.itemAt(1), lambda i: i.isEmpty(), True),
                 ("grid", grid, lambda l: l.itemAtPosition(0, 0), label, "x"),
                 ("form", form, lambda l: l.itemAt(0, QFormLayout.FieldRole), label, "x"),
                 ("form label", form, lambda l: l.itemAt(0), label, "a"),
                 ("stacked", stacked, lambda l: l.itemAt(0), label, "x")]
        for name, make, item_of, use, used in items:
            with self.subTest(name):
                item = item_of(make())   # the layout's Python object goes, the item keeps it
                gc.collect()
                self.assertEqual(use(item), used)
                window = QWidget()
                layout = make()
                window.setLayout(layout)
                item = item_of(layout)
                layout.delete()
                with self.assertRaisesRegex(RuntimeError, "has been deleted"):
                    use(item)
                self.assertIsNone(window.layout())

    def test_layout_item_python_took_is_its_own(self):
        layout = QVBoxLayout()
        layout.addWidget(QLabel("x"))
        item = layout.itemAt(0)
        self.assertIs(layout.takeAt(0), item)
        layout.delete()
        self.assertEqual(item.widget().text, "x")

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
