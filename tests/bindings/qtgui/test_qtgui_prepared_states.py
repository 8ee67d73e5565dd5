"""Calls Qt would misuse on objects in the states where Qt reads what it was given: a laid-out
text, a picture with contents, an item in a scene, a document's own layout. Each is refused
(or made safe) before it reaches Qt."""
import unittest

from prepared_objects import laid_out, painted_picture
from Tarnwick.QtCore import QPointF
from Tarnwick.QtGui import (QGraphicsLayoutItem, QGraphicsProxyWidget, QGraphicsRectItem, QGraphicsScene,
                            QGraphicsSceneMouseEvent, QGraphicsTextItem, QGraphicsWidget, QInputMethodEvent, QPainter,
                            QTextDocument, QTextFormat, QTextInlineObject)


class PreparedStates(unittest.TestCase):
    def setUp(self):
        self.scene = QGraphicsScene()

    def in_scene(self, item):
        self.scene.addItem(item)
        return item

    def test_refused_before_qt_reads_it(self):
        document = QTextDocument()
        document.setPlainText("text")
        cases = [
            # A painter that did not begin has no state to play or draw with.
            (ValueError, "not active", lambda: painted_picture().play(QPainter())),
            (ValueError, "not active", lambda: laid_out().drawCursor(QPainter(), QPointF(), 1)),
            # An inline object made without a layout has no line to place.
            (ValueError, "inline object", lambda: document.documentLayout().positionInlineObject(
                QTextInlineObject(), 0, QTextFormat())),
            # A top-level item stacks among the items of its own scene only.
            (ValueError, "sibling", lambda: self.in_scene(QGraphicsRectItem()).stackBefore(QGraphicsRectItem())),
            # A widget's parent layout item is a layout or a widget, which Qt takes it for.
            (ValueError, "setParentLayoutItem", lambda: self.in_scene(QGraphicsWidget()).setParentLayoutItem(
                QGraphicsLayoutItem())),
            (RuntimeError, "widget in the proxy", lambda: self.in_scene(QGraphicsProxyWidget()).inputMethodEvent(
                QInputMethodEvent())),
        ]
        for error, says, call in cases:
            with self.subTest(says):
                with self.assertRaisesRegex(error, says):
                    call()

    def test_made_safe_before_qt_reads_it(self):
        # endLayout frees the layout data a line's setNumColumns lays it out with; a text item's
        # press handlers read a text control it makes only when painted.
        layout = laid_out()
        line = layout.lineAt(0)
        line.setNumColumns(3)
        self.assertGreater(line.textLength(), 0)
        item = self.in_scene(QGraphicsTextItem())
        item.mousePressEvent(QGraphicsSceneMouseEvent())
        item.mouseDoubleClickEvent(QGraphicsSceneMouseEvent())
        self.assertEqual(item.toPlainText(), "")


if __name__ == "__main__":
    unittest.main()
