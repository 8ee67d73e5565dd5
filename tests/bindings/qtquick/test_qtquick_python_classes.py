"""Quick items and Python classes: an object QML made is an instance of the wrapped classes it
derives from, and an item's override reaches the item's own implementation through super()."""
import unittest

from Tarnwick.QtCore import QObject, QRectF, QSizeF, QUrl
from Tarnwick.QtQml import QQmlComponent, QQmlEngine
from Tarnwick.QtQuick import QQuickItem, QQuickPaintedItem
from Tarnwick.QtGui import QWidget

QML_RECTANGLES = b"import QtQuick\nRectangle { width: 10; Rectangle { objectName: 'inner' } }\n"


class Relations(unittest.TestCase):
    def test_qml_rectangle_is_a_quick_item(self):
        engine = QQmlEngine()
        component = QQmlComponent(engine)
        component.setData(QML_RECTANGLES, QUrl.fromLocalFile("/nonexistent/rectangles.qml"))
        rectangle = component.create()
        self.assertIsNotNone(rectangle, component.errorString())
        inner = rectangle.findChild(QObject, "inner")
        for obj in (rectangle, inner):
            with self.subTest(obj.objectName):
                self.assertNotIn(type(obj), (QQuickItem, QObject))   # wrapped as QML's own class
                self.assertIsInstance(obj, QQuickItem)
                self.assertIsInstance(obj, QObject)
                self.assertNotIsInstance(obj, QWidget)
                self.assertNotIsInstance(obj, QQuickPaintedItem)
                self.assertTrue(issubclass(type(obj), QQuickItem))
        rectangle.delete()


class Super(unittest.TestCase):
    def test_geometry_change_reaches_the_item(self):
        class Item(QQuickItem):
            def __init__(self):
                super().__init__()
                self.seen = []

            def geometryChange(self, new, old):
                self.seen.append(new)
                super().geometryChange(new, old)   # emits widthChanged

        class Deeper(Item):
            def geometryChange(self, new, old):
                self.seen.append("deeper")
                super().geometryChange(new, old)

        for cls, first in ((Item, QRectF(0, 0, 7, 3)), (Deeper, "deeper")):
            with self.subTest(cls.__name__):
                item = cls()
                widths = []
                item.widthChanged.connect(lambda: widths.append(item.width))
                item.setSize(QSizeF(7, 3))
                self.assertEqual(item.seen[0], first)
                self.assertEqual(widths, [7])


if __name__ == "__main__":
    unittest.main()
