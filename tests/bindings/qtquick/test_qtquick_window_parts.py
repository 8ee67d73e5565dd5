"""A Quick window's content item is the window's own part, which it renders from and deletes
itself: Python's delete() of it is refused while the window lives, through the property and
the function alike. So are a Quick widget's window and the root context an engine, a view or a
widget uses."""
import unittest

from Tarnwick.QtCore import QSize, QUrl
from Tarnwick.QtQml import QQmlComponent, QQmlEngine
from Tarnwick.QtQuick import QQuickItem, QQuickView, QQuickWidget, QQuickWindow


class ContentItem(unittest.TestCase):
    def test_content_item_is_not_deleted_while_its_window_lives(self):
        window = QQuickWindow()
        for content in (window.contentItem, QQuickWindow.contentItem(window)):   # property, function
            with self.assertRaisesRegex(RuntimeError, "QQuickWindow uses it"):
                content.delete()
            self.assertIsInstance(content, QQuickItem)
        child = QQuickItem(window.contentItem)
        window.resize(QSize(20, 20))
        window.show()
        child.delete()   # an item of the window's, not the window's part: Python may delete it
        self.assertFalse(child)
        content = window.contentItem
        window.delete()   # the window deletes its part itself
        self.assertFalse(content)


class OwnParts(unittest.TestCase):
    def test_parts_are_not_deleted_while_their_object_uses_them(self):
        def created(engine):
            component = QQmlComponent(engine)
            component.setData(b"import QtQml\nQtObject { objectName: 'made' }", QUrl())
            return component.create().objectName

        def shown(widget):
            widget.resize(20, 20)
            widget.grab()
            return widget.quickWindow().size()

        parts = [("engine's root context", QQmlEngine, lambda e: e.rootContext(), created, "made"),
                 ("view's root context", QQuickView, lambda v: v.rootContext(), lambda v: created(v.engine()), "made"),
                 ("widget's root context", QQuickWidget, lambda w: w.rootContext(),
                  lambda w: created(w.engine()), "made"),
                 ("widget's window", QQuickWidget, lambda w: w.quickWindow(), shown, QSize(20, 20))]
        for name, make, part_of, use, used in parts:
            with self.subTest(name):
                owner = make()
                part = part_of(owner)
                with self.assertRaisesRegex(RuntimeError, "uses it as its own part"):
                    part.delete()
                self.assertEqual(use(owner), used)


if __name__ == "__main__":
    unittest.main()
