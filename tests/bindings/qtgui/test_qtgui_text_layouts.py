"""Text laid out from Python: layouts, lines, inline objects, format ranges, options and tab
stops, the nested classes of the text classes, and document layouts written in Python or
queried, with their paint contexts and selections."""
import gc
import unittest

from Tarnwick import Qt as QtPackage
from Tarnwick import QtGui
from Tarnwick.QtCore import QPointF, QRectF, QSizeF, Qt
from Tarnwick.QtGui import (QAbstractTextDocumentLayout, QColor, QFont, QImage, QPainter, QPalette,
                            QPlainTextDocumentLayout, QTextCharFormat, QTextCursor, QTextDocument, QTextEdit,
                            QTextInlineObject, QTextItem, QTextLayout, QTextLine, QTextOption)


def laid_out(text="hello world", width=1000):
    layout = QTextLayout(text, QFont("DejaVu Sans", 12))
    layout.beginLayout()
    line = layout.createLine()
    line.setLineWidth(width)
    layout.endLayout()
    return layout, line


class NestedClasses(unittest.TestCase):
    NESTED = [(QTextEdit, "ExtraSelection"), (QTextLayout, "FormatRange"), (QTextOption, "Tab"),
              (QAbstractTextDocumentLayout, "PaintContext"), (QAbstractTextDocumentLayout, "Selection")]

    def test_attributes_of_their_outer_class(self):
        for outer, inner in self.NESTED:
            with self.subTest(inner):
                cls = getattr(outer, inner)
                self.assertEqual(cls.__name__, inner)
                self.assertFalse(hasattr(QtGui, inner))
                self.assertIs(getattr(QtPackage, "%s::%s" % (outer.__name__, inner)), cls)


class Layouts(unittest.TestCase):
    def test_lines_of_a_layout(self):
        layout, line = laid_out()
        self.assertTrue(line)
        self.assertEqual((line.lineNumber(), line.textStart(), line.textLength()), (0, 0, 11))
        self.assertGreater(line.naturalTextWidth(), 10)
        self.assertEqual(layout.lineAt(0).lineNumber(), 0)
        self.assertGreater(line.cursorToX(5), line.cursorToX(0))
        self.assertEqual(line.cursorToX(5), line.cursorToX(5, QTextLine.Leading))
        self.assertEqual(line.xToCursor(line.cursorToX(3)), 3)
        self.assertEqual(layout.nextCursorPosition(0), layout.nextCursorPosition(0, QTextLayout.SkipCharacters))
        self.assertEqual(layout.nextCursorPosition(0, QTextLayout.SkipWords), 6)
        self.assertTrue(layout.glyphRuns())
        image = QImage(200, 40, QImage.Format_ARGB32)
        image.fill(0)
        p = QPainter(image)
        layout.draw(p, QPointF(0, 0))                 # no selections, no clip
        line.draw(p, QPointF(0, 20))
        p.end()

    def test_lines_keep_their_layout(self):
        line = QTextLayout("abc").createLine()            # the layout lives as long as the line
        option = QTextLayout("abc").textOption()
        gc.collect()
        line.setLineWidth(100)
        self.assertEqual((line.lineNumber(), line.textLength()), (0, 3))
        self.assertEqual(option.wrapMode(), QTextOption.WordWrap)
        layout = laid_out()[0]
        first = layout.lineAt(0)
        del layout
        gc.collect()
        self.assertGreater(first.width(), 0)

    def test_lines_made_outside_begin_and_end(self):
        self.assertTrue(QTextLayout().createLine())        # an empty text has one line
        layout = QTextLayout("abc")
        line = layout.createLine()                        # Qt reads layout data beginLayout makes
        line.setLineWidth(100)
        layout.endLayout()
        self.assertEqual((line.textLength(), layout.lineCount()), (3, 1))
        QTextLayout().endLayout()

    def test_lines_and_inline_objects_without_a_layout_answer_zeros(self):
        for obj in (QTextLine(), QTextInlineObject()):
            with self.subTest(type(obj).__name__):
                self.assertFalse(obj)
                self.assertEqual((obj.width(), obj.ascent(), obj.height(), obj.rect()), (0.0, 0.0, 0.0, QRectF()))
                obj.setWidth(5) if isinstance(obj, QTextInlineObject) else obj.setLineWidth(5)
                self.assertEqual(obj.width(), 0.0)
        line = QTextLine()
        self.assertEqual((line.lineNumber(), line.textLength(), line.glyphRuns(), line.cursorToX(3)), (0, 0, (), 0.0))
        line.draw(QPainter(), QPointF())               # draws nothing
        self.assertEqual(QTextInlineObject().format().type(), -1)

    def test_format_ranges_round_trip(self):
        layout = QTextLayout("abcdef")
        fmt = QTextCharFormat()
        fmt.setFontItalic(True)
        r = QTextLayout.FormatRange()
        self.assertEqual((r.start, r.length, r.format.isEmpty()), (0, 0, True))
        r.start, r.length, r.format = 1, 3, fmt
        layout.setFormats([r])
        back = layout.formats()
        self.assertEqual([(x.start, x.length, x.format.fontItalic()) for x in back], [(1, 3, True)])
        self.assertIsNot(back[0], r)
        copy = QTextLayout.FormatRange(r)
        self.assertEqual((copy.start, copy.length), (1, 3))

    def test_options_and_tabs(self):
        tab = QTextOption.Tab()
        self.assertEqual((tab.position, tab.type, tab.delimiter), (80.0, QTextOption.LeftTab, 0))   # a null QChar
        cases = [((10.0, 10.0 + 1e-13), True),   # Qt's fuzzy comparison of positions
                 ((0.0, 1e-13), False), ((10.0, 11.0), False)]
        for (a, b), equal in cases:
            with self.subTest(a=a, b=b):
                self.assertEqual(QTextOption.Tab(a, QTextOption.LeftTab) == QTextOption.Tab(b, QTextOption.LeftTab),
                                 equal)
        self.assertTrue(QTextOption.Tab(5, QTextOption.RightTab) != QTextOption.Tab(5, QTextOption.LeftTab))
        option = QTextOption(Qt.AlignRight)
        option.setTabs([QTextOption.Tab(20.0, QTextOption.CenterTab), tab])
        self.assertEqual([t.position for t in option.tabs()], [20.0, 80.0])
        option.setTabArray([10.0, 30.5])
        self.assertEqual(option.tabArray(), (10.0, 30.5))
        self.assertEqual((int(QTextOption.IncludeTrailingSpaces), int(QTextItem.Dummy), int(QTextEdit.AutoAll)),
                         (-2147483648, -1, -1))

    def test_the_option_of_a_layout_is_its_own(self):
        layout = QTextLayout("abc")
        layout.textOption().setWrapMode(QTextOption.WrapAnywhere)
        self.assertEqual(layout.textOption().wrapMode(), QTextOption.WrapAnywhere)
        self.assertEqual(QTextOption(layout.textOption()).wrapMode(), QTextOption.WrapAnywhere)

    def test_text_items_only_come_from_qt(self):
        with self.assertRaises(ValueError):
            QTextItem()


class Layout(QAbstractTextDocumentLayout):
    """A document layout written in Python: one fixed page."""

    def documentSize(self):
        return QSizeF(123, 45)

    def pageCount(self):
        return 1

    def hitTest(self, point, accuracy):
        return 7


class DocumentLayouts(unittest.TestCase):
    def test_without_python_methods_the_pure_functions_answer_defaults(self):
        doc = QTextDocument()
        layout = QAbstractTextDocumentLayout(doc)
        for obj, args in ((layout, ()), (QAbstractTextDocumentLayout, (layout,))):
            self.assertEqual(obj.documentSize(*args), QSizeF(-1, -1))
            self.assertEqual(obj.pageCount(*args), 0)
            self.assertEqual(obj.hitTest(*args, QPointF(1, 1), Qt.FuzzyHit), 0)
            self.assertEqual(obj.blockBoundingRect(*args, doc.begin()), QRectF())
            self.assertEqual(obj.frameBoundingRect(*args, doc.rootFrame()), QRectF())
            self.assertIsNone(obj.draw(*args, QPainter(), QAbstractTextDocumentLayout.PaintContext()))
            self.assertIsNone(obj.documentChanged(*args, 0, 0, 0))

    def test_a_python_layout_answers_the_document(self):
        doc = QTextDocument()
        doc.setDocumentLayout(Layout(doc))
        gc.collect()
        self.assertEqual(doc.size, QSizeF(123, 45))         # a Qt property
        self.assertEqual(doc.pageCount(), 1)
        self.assertEqual(doc.documentLayout().hitTest(QPointF(), Qt.ExactHit), 7)

    def test_a_python_plain_text_layout_draws_through_its_base(self):
        drawn = []

        class Plain(QPlainTextDocumentLayout):
            def draw(self, painter, context):
                drawn.append(context.cursorPosition)
                self.py_q_draw(painter, context)

        doc = QTextDocument("some text")
        layout = Plain(doc)
        doc.setDocumentLayout(layout)
        self.assertGreater(layout.documentSize().width(), 0)     # the plain layout's own
        image = QImage(100, 40, QImage.Format_ARGB32)
        p = QPainter(image)
        context = QAbstractTextDocumentLayout.PaintContext()
        context.cursorPosition = 2
        layout.draw(p, context)
        p.end()
        self.assertEqual(drawn, [2])

    def test_paint_contexts_and_selections_copy_what_they_are_given(self):
        context = QAbstractTextDocumentLayout.PaintContext()
        self.assertEqual((context.cursorPosition, context.clip), (-1, QRectF()))
        palette = QPalette(QColor("red"))
        context.palette = palette
        palette.setColor(QPalette.Window, QColor("blue"))
        self.assertNotEqual(context.palette.color(QPalette.Window), QColor("blue"))
        context.clip = QRectF(1, 2, 3, 4)
        self.assertEqual(QAbstractTextDocumentLayout.PaintContext(context).clip, QRectF(1, 2, 3, 4))
        self.assertFalse(hasattr(context, "selections"))
        selection = QAbstractTextDocumentLayout.Selection()
        self.assertEqual((selection.cursor.isNull(), selection.format.isEmpty()), (True, True))
        doc = QTextDocument("abc")
        selection.cursor = QTextCursor(doc)
        selection.cursor.movePosition(QTextCursor.End)        # the selection's own cursor
        self.assertEqual(selection.cursor.position(), 3)

    def test_queries_and_handlers(self):
        doc = QTextDocument()
        doc.setHtml('<a href="http://x">link</a>')
        layout = doc.documentLayout()
        self.assertEqual(layout.anchorAt(QPointF(5, 5)), "http://x")
        self.assertEqual(layout.document(), doc)
        layout.unregisterHandler(QTextCharFormat().objectType())   # a null component
        image = QImage(10, 10, QImage.Format_ARGB32)
        layout.setPaintDevice(image)
        del image
        gc.collect()
        self.assertEqual(layout.paintDevice().width(), 10)       # the layout keeps its device
        layout.setPaintDevice(None)


if __name__ == "__main__":
    unittest.main()
