"""A Quick window's content item is the window's own part, which it renders from and deletes
itself: Python's delete() of it is refused while the window lives, through the property and
the function alike."""
import unittest

from Tarnwick.QtCore import QSize
from Tarnwick.QtQuick import QQuickItem, QQuickWindow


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


if __name__ == "__main__":
    unittest.main()
