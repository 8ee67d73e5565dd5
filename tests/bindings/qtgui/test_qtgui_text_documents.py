"""Rich-text documents from Python: documents, fragments and writers, cursors, blocks and
fragments with their user data, frames, lists and tables, and the seven text formats with what
they reach through the built-in QTextFormat."""
import gc
import os
import tempfile
import unittest

from qtcore_fixtures import as_bytes

from Tarnwick.QtCore import QBuffer, QIODevice, QRegularExpression, QUrl, Qt
from Tarnwick.QtGui import (QBrush, QColor, QFont, QImage, QPdfWriter, QPrinter, QTextBlock, QTextBlockFormat,
                            QTextBlockGroup, QTextBlockUserData, QTextCharFormat, QTextCursor, QTextDocument,
                            QTextDocumentFragment, QTextDocumentWriter, QTextFormat, QTextFragment, QTextFrame,
                            QTextFrameFormat, QTextImageFormat, QTextLine, QTextList, QTextListFormat, QTextTable,
                            QTextTableCell, QTextTableCellFormat, QTextTableFormat)

UNKNOWN_RETURN = "is ignored because it is unknown to Tarnwick"


def document(text="one\ntwo\nthree"):
    doc = QTextDocument()
    doc.setPlainText(text)
    return doc


def blocks(doc):
    b, out = doc.begin(), []
    while b:
        out.append(b)
        b = b.next()
    return out


class Documents(unittest.TestCase):
    def test_truth_and_walking_block_by_block(self):
        self.assertFalse(QTextDocument())
        self.assertFalse(QTextDocumentFragment())
        doc = document()
        self.assertTrue(doc)
        self.assertTrue(QTextDocumentFragment(doc))
        self.assertTrue(QTextDocumentWriter())     # no truth slot
        self.assertEqual([b.text() for b in blocks(doc)], ["one", "two", "three"])
        self.assertFalse(doc.end())
        self.assertEqual([b.blockNumber() for b in blocks(doc)], [0, 1, 2])

    def test_iterators_are_refused_with_the_unknown_type_text(self):
        doc = document()
        block = doc.begin()
        for call in (block.begin, block.end, doc.rootFrame().begin, doc.rootFrame().end):
            with self.assertRaises(ValueError) as raised:
                call()
            self.assertIn(UNKNOWN_RETURN, str(raised.exception))
        self.assertEqual(block.text(), "one")      # unchanged

    def test_defaults_of_the_short_forms(self):
        doc = QTextDocument()
        doc.setMarkdown("# Title\n\n* a\n* b\n")
        self.assertEqual(doc.toMarkdown(), doc.toMarkdown(QTextDocument.MarkdownDialectGitHub))
        self.assertEqual(int(QTextDocument.MarkdownDialectGitHub), 0x4F0C)   # the installed Qt's value
        fragment = QTextDocumentFragment.fromMarkdown("**b**")
        self.assertEqual(fragment.toMarkdown(), fragment.toMarkdown(QTextDocument.MarkdownDialectGitHub))
        doc = document("abc abc")
        self.assertEqual(doc.find("abc").position(), 3)
        self.assertEqual(doc.find(QRegularExpression("b")).position(), 2)
        self.assertEqual(doc.find("abc", 3).position(), 7)
        cursor = QTextCursor(doc)
        cursor.setPosition(4)
        self.assertEqual(doc.find("abc", cursor).position(), 7)
        self.assertTrue(doc.find("ABC", 0, QTextDocument.FindCaseSensitively).isNull())

    def test_undo_redo_stacks_and_cursors(self):
        doc = QTextDocument()
        cursor = QTextCursor(doc)
        cursor.insertText("a")
        cursor.insertBlock()
        cursor.insertText("b")
        self.assertGreater(doc.availableUndoSteps(), 0)
        moved = QTextCursor(doc)
        moved.movePosition(QTextCursor.End)
        doc.undo(moved)                 # the document moves the cursor passed in
        self.assertEqual((moved.position(), doc.toPlainText()), (2, "a\n"))
        doc.undo()
        self.assertGreater(doc.availableRedoSteps(), 0)
        doc.clearUndoRedoStacks(QTextDocument.UndoStack)
        self.assertEqual((doc.availableUndoSteps(), doc.availableRedoSteps() > 0), (0, True))
        doc.clearUndoRedoStacks()
        self.assertEqual(doc.availableRedoSteps(), 0)

    def test_a_python_document_answers_resources_and_creates_objects(self):
        made = []

        class Lists(QTextList):
            pass

        class Document(QTextDocument):
            def loadResource(self, kind, name):
                made.append((kind, name.toString()))
                if name.toString() == "base":
                    return QTextDocument.loadResource(self, kind, name)   # Qt's own, without recursion
                image = QImage(3, 2, QImage.Format_RGB32)
                image.fill(QColor("red"))
                return image

            def createObject(self, fmt):
                if fmt.isListFormat():
                    obj = Lists(self)
                    made.append(obj)
                    return obj
                return QTextDocument.createObject(self, fmt)

        doc = Document()
        self.assertEqual(doc.resource(QTextDocument.ImageResource, QUrl("pic.png")).size().width(), 3)
        self.assertEqual(made, [(QTextDocument.ImageResource, "pic.png")])
        self.assertIsNone(doc.loadResource(QTextDocument.ImageResource, QUrl("base")))
        cursor = QTextCursor(doc)
        listed = cursor.insertList(QTextListFormat.ListDisc)
        self.assertIs(listed, made[-1])
        del listed, made[:]
        gc.collect()
        self.assertIsInstance(cursor.currentList(), Lists)   # the document keeps it

    def test_printing_to_paged_devices(self):
        """A PDF writer or a printer is a paged paint device for the print slots."""
        doc = document("printed text")
        with tempfile.TemporaryDirectory() as folder:
            writer_path, printer_path = os.path.join(folder, "w.pdf"), os.path.join(folder, "p.pdf")
            doc.print(QPdfWriter(writer_path))
            printer = QPrinter()
            printer.setOutputFormat(QPrinter.PdfFormat)
            printer.setOutputFileName(printer_path)
            doc.print(printer)
            self.assertTrue(os.path.getsize(writer_path) > 0 and os.path.getsize(printer_path) > 0)

    def test_writer_writes_to_a_device_it_keeps(self):
        doc = document("plain")
        writer = QTextDocumentWriter(QBuffer(), b"plaintext")
        gc.collect()
        writer.device().open(QIODevice.WriteOnly)
        self.assertTrue(writer.write(doc))
        self.assertEqual(as_bytes(writer.device().data()), b"plain")
        self.assertTrue(writer.write(QTextDocumentFragment.fromPlainText(" more")))
        self.assertIn(b"plaintext", [as_bytes(f) for f in QTextDocumentWriter.supportedDocumentFormats()])
        self.assertEqual(as_bytes(QTextDocumentWriter("out.odt").format()), b"")   # Qt picks by the name


class Cursors(unittest.TestCase):
    def test_truth_comparisons_and_moves(self):
        self.assertFalse(QTextCursor())
        empty = QTextDocument()
        self.assertTrue(QTextCursor(empty))                  # on an empty document too
        doc = document("abcdef")
        a, b = QTextCursor(doc), QTextCursor(doc)
        self.assertTrue(a == b and not a != b and a <= b and a >= b)
        b.movePosition(QTextCursor.Right)
        self.assertTrue(b > a and a < b and a != b)
        b.movePosition(QTextCursor.Right, QTextCursor.KeepAnchor)
        self.assertEqual(b.selectedText(), "b")
        b.movePosition(QTextCursor.Right, QTextCursor.KeepAnchor, 2)
        self.assertEqual(b.selectedText(), "bcd")
        b.movePosition(QTextCursor.Left)                     # drops the selection
        self.assertFalse(b.hasSelection())
        b.setPosition(5, QTextCursor.KeepAnchor)
        self.assertTrue(b.hasSelection())
        b.setPosition(1)
        self.assertFalse(b.hasSelection())
        a.swap(b)
        self.assertEqual((a.position(), b.position()), (1, 0))

    def test_cursors_without_a_document(self):
        self.assertIsNone(QTextCursor().document())      # Qt's own would read the missing data
        doc = document()
        cursor = QTextCursor(doc)
        del doc
        gc.collect()
        self.assertTrue(cursor.isNull())
        self.assertIsNone(cursor.document())
        with self.assertRaises(ValueError):
            QTextCursor(QTextBlock())                     # an invalid block has no document

    def test_inserts_and_what_they_return(self):
        doc = QTextDocument()
        cursor = QTextCursor(doc)
        image = QImage(4, 4, QImage.Format_RGB32)
        cursor.insertImage(image)
        self.assertEqual(doc.characterCount(), 2)
        table = cursor.insertTable(2, 3)
        self.assertIsInstance(table, QTextTable)
        del table
        gc.collect()
        self.assertEqual((cursor.currentTable().rows(), cursor.currentTable().columns()), (2, 3))
        cursor.movePosition(QTextCursor.End)
        cursor.insertText("bold", QTextCharFormat())
        self.assertIsInstance(cursor.insertFrame(QTextFrameFormat()), QTextFrame)
        self.assertIs(cursor.currentFrame().parentFrame(), doc.rootFrame())
        self.assertEqual(cursor.document(), doc)


class UserData(QTextBlockUserData):
    def __init__(self, tag):
        super().__init__()
        self.tag = tag


class Blocks(unittest.TestCase):
    def test_comparisons_of_blocks_and_fragments(self):
        doc = document()
        first, second = doc.begin(), doc.begin().next()
        self.assertTrue(first == doc.findBlockByNumber(0))
        self.assertTrue(first < second and first != second)
        self.assertFalse(QTextFragment())
        ranges = first.textFormats()                      # FormatRange copies, through the list converter
        self.assertEqual([(r.start, r.length) for r in ranges], [(0, 3)])
        self.assertEqual(first.fragmentIndex(), doc.findBlock(0).fragmentIndex())

    def test_user_data_stays_with_the_block(self):
        doc = document()
        block = doc.begin()
        block.setUserData(UserData("first"))     # the block owns it from here on
        gc.collect()
        self.assertEqual(doc.begin().userData().tag, "first")
        data = UserData("second")
        doc.begin().setUserData(data)            # the block deletes what it held
        self.assertIs(doc.begin().userData(), data)
        doc.begin().setUserData(None)
        self.assertIsNone(doc.begin().userData())
        for call in (lambda: QTextBlock().setUserData(UserData("lost")),   # nothing would own it
                     QTextBlock().textDirection):                          # no document to ask
            with self.assertRaises(RuntimeError):
                call()

    def test_a_block_of_a_deleted_document_raises(self):
        doc = document()
        block = doc.begin()
        del doc
        gc.collect()
        self.assertFalse(block)
        with self.assertRaises(RuntimeError):
            block.text()


class TextObjects(unittest.TestCase):
    def test_lists_reach_python_block_hooks(self):
        calls = []

        class Tracked(QTextList):
            def blockInserted(self, block):
                calls.append(block.text())
                QTextBlockGroup.blockInserted(self, block)      # the Qt implementation

        class Document(QTextDocument):
            def createObject(self, fmt):
                return Tracked(self) if fmt.isListFormat() else QTextDocument.createObject(self, fmt)

        doc = Document()
        cursor = QTextCursor(doc)
        cursor.insertText("x")
        listed = cursor.createList(QTextListFormat.ListDecimal)
        cursor.insertBlock()
        cursor.insertText("y")
        self.assertEqual((type(listed), calls, listed.count()), (Tracked, ["x", ""], 2))
        listed.py_q_blockRemoved(doc.begin())             # Qt's own, without the Python override
        self.assertEqual([b.text() for b in listed.blockList()], ["y"])
        listed.blockInserted(doc.begin())                  # the Python override
        self.assertEqual((calls[-1], listed.itemNumber(doc.begin().next())), ("x", 1))
        self.assertEqual(listed.format().style(), QTextListFormat.ListDecimal)

    def test_objects_by_index(self):
        doc = QTextDocument()
        table = QTextCursor(doc).insertTable(1, 1)
        self.assertIs(doc.object(table.objectIndex()), table)
        refers, stray = QTextFormat(), QTextFormat()
        refers.setObjectIndex(table.objectIndex())
        stray.setObjectIndex(7)
        self.assertIs(doc.objectForFormat(refers), table)
        self.assertIsNone(doc.object(-1))
        for call in (lambda: doc.object(7), lambda: doc.objectForFormat(stray)):   # Qt reads index 7 unchecked
            with self.assertRaises(ValueError):
                call()

    def test_objects_the_document_has_not_taken_refuse_formats(self):
        doc = document()
        for obj, set_format in ((QTextList(doc), lambda o: o.setFormat(QTextListFormat())),
                                (QTextTable(doc), lambda o: o.setFormat(QTextTableFormat())),
                                (QTextFrame(doc), lambda o: o.setFrameFormat(QTextFrameFormat()))):
            with self.subTest(type(obj).__name__):
                self.assertEqual((obj.objectIndex(), obj.formatIndex()), (-1, -1))
                with self.assertRaises(RuntimeError):
                    set_format(obj)   # Qt would write its format at index -1

    def test_frames_and_table_cells(self):
        doc = QTextDocument()
        cursor = QTextCursor(doc)
        table = cursor.insertTable(2, 2)
        self.assertEqual(doc.rootFrame().childFrames(), (table,))
        self.assertEqual(table.childFrames(), ())
        cell = table.cellAt(1, 1)
        self.assertTrue(cell and cell.isValid())
        self.assertTrue(cell == table.cellAt(1, 1) and cell != table.cellAt(0, 1))
        self.assertEqual((cell.row(), cell.column()), (1, 1))
        self.assertFalse(QTextTableCell())
        empty = QTextTableCell()                          # no table for its members to read
        self.assertEqual((empty.row(), empty.firstPosition(), empty.format().isEmpty()), (0, 0, True))
        empty.setFormat(QTextCharFormat())
        table.mergeCells(0, 0, 1, 2)
        self.assertEqual(table.cellAt(0, 1).columnSpan(), 2)
        self.assertIsInstance(table.format(), QTextTableFormat)


class Formats(unittest.TestCase):
    CLASSES = (QTextCharFormat, QTextBlockFormat, QTextFrameFormat, QTextTableFormat, QTextTableCellFormat,
               QTextImageFormat, QTextListFormat)

    def test_truth_is_having_a_property(self):
        for cls in self.CLASSES:
            with self.subTest(cls.__name__):
                f = cls()
                # Qt's frame, list, image and cell formats hold properties from the start.
                self.assertEqual((bool(f), f.isValid()), (not f.isEmpty(), True))
                f.setProperty(QTextFormat.UserProperty, 1)
                self.assertTrue(f)
        self.assertFalse(QTextCharFormat() or QTextBlockFormat())

    def test_empty_texts_and_bytes_are_values_not_length_lists(self):
        # setProperty's QList<QTextLength> overload comes first and takes no text or bytes.
        f = QTextCharFormat()
        for value in ("", b"", "ab", b"ab"):
            with self.subTest(value):
                f.setProperty(QTextFormat.UserProperty, value)
                self.assertEqual(f.property(QTextFormat.UserProperty), value)

    def test_constructors_in_the_chain_order(self):
        block = QTextBlockFormat()
        block.setIndent(2)
        other = QTextCharFormat(block)               # the protected form from a QTextFormat
        self.assertEqual((other.type(), other.intProperty(QTextFormat.BlockIndent)), (QTextFormat.BlockFormat, 2))
        char = QTextCharFormat()
        char.setFontItalic(True)
        copy = QTextCharFormat(char)                 # the copy slot, tried first
        self.assertTrue(copy == char)
        self.assertEqual(type(copy), QTextCharFormat)
        with self.assertRaises(TypeError):
            copy < char                              # noqa: B015  no ordering slot

    def test_built_in_conversions_give_the_format_classes(self):
        fmt = QTextFormat(QTextFormat.CharFormat)
        fmt.setProperty(QTextFormat.FontItalic, True)
        cases = [(fmt.toCharFormat, QTextCharFormat), (fmt.toBlockFormat, QTextBlockFormat),
                 (fmt.toFrameFormat, QTextFrameFormat), (fmt.toTableFormat, QTextTableFormat),
                 (fmt.toTableCellFormat, QTextTableCellFormat), (fmt.toImageFormat, QTextImageFormat),
                 (fmt.toListFormat, QTextListFormat)]
        for convert, cls in cases:
            with self.subTest(cls.__name__):
                self.assertIs(type(convert()), cls)
        self.assertTrue(fmt.toCharFormat().fontItalic())
        self.assertTrue(str(fmt.toCharFormat()).startswith("QTextFormat("))

    def test_members_of_the_formats(self):
        char = QTextCharFormat()
        self.assertEqual(char.fontFamily(), "")      # Qt's inline member reads an empty list
        char.setFontFamilies(["DejaVu Sans"])
        self.assertEqual(char.fontFamily(), "DejaVu Sans")
        char.setFont(QFont("DejaVu Sans", 11))
        self.assertEqual(char.fontPointSize(), 11)
        char.setFontStyleHint(QFont.Serif)
        self.assertEqual(char.fontStyleHint(), QFont.Serif)
        image = QTextImageFormat()
        image.setQuality()
        self.assertEqual(image.quality(), 100)
        self.assertEqual((int(QTextListFormat.ListDisc), int(QTextListFormat.ListStyleUndefined)), (-1, 0))
        cell = QTextTableCellFormat()
        cell.setFontItalic(True)                     # through QTextCharFormat
        cell.setProperty(QTextFormat.UserProperty, "x")   # through QTextFormat
        cell.setBorderBrush(QBrush(QColor("red")))
        self.assertTrue(cell.fontItalic())
        self.assertEqual(cell.topBorderBrush().color(), QColor("red"))
        block = QTextBlockFormat()
        block.setAlignment(Qt.AlignRight)
        block.setMarker(QTextBlockFormat.MarkerType.Checked)
        self.assertEqual((block.alignment(), block.marker()), (Qt.AlignRight, QTextBlockFormat.MarkerType.Checked))


if __name__ == "__main__":
    unittest.main()



def with_table(doc, rows=3, columns=3, lines=70):
    """Lines of text, a table and more text: more blocks than a cleared document's table of
    blocks has room for."""
    cursor = QTextCursor(doc)
    cursor.insertText("line\n" * lines)
    table = cursor.insertTable(rows, columns)
    cursor.movePosition(QTextCursor.End)
    cursor.insertText("tail\nmore")
    return table


def remove_all(doc):
    cursor = QTextCursor(doc)
    cursor.select(QTextCursor.Document)
    cursor.removeSelectedText()


def laid_out_middle_block(doc):
    """The layout of a block amid many, laid out: one that removing all text removes, and whose
    place in the document's table of blocks no new block takes first."""
    doc.setPlainText("\n".join("line %d" % i for i in range(40)))
    doc.size                                              # lays the document out
    return doc.findBlockByNumber(20).layout()


class ObjectsTheDocumentRemoves(unittest.TestCase):
    """What points into a document's blocks or tables raises once the document removed it, where
    Qt would read freed memory; what the document still holds works."""

    def test_objects_the_document_removed_raise(self):
        def layout_after_new_text(doc):
            lay = laid_out_middle_block(doc)
            doc.setPlainText("b")
            return lambda: lay.lineCount()

        def line_after_new_text(doc):
            line = laid_out_middle_block(doc).lineAt(0)
            doc.setPlainText("b" * 100)
            return lambda: line.textLength()

        def line_after_removing_everything(doc):
            line = laid_out_middle_block(doc).lineForTextPosition(0)
            remove_all(doc)
            return lambda: line.naturalTextWidth()

        def cell_after_clear(doc):
            cell = with_table(doc).cellAt(1, 1)
            doc.clear()
            return lambda: cell.firstCursorPosition()

        def copied_cell_after_clear(doc):
            cell = QTextTableCell(with_table(doc).cellAt(1, 1))
            doc.clear()
            return lambda: cell.firstPosition()

        def copied_line_after_clear(doc):
            line = QTextLine(laid_out_middle_block(doc).lineAt(0))
            doc.clear()
            return lambda: line.textLength()

        def table_after_clear(doc):
            table = with_table(doc)
            doc.clear()
            return lambda: table.rows()

        def block_after_clear(doc):
            with_table(doc)
            block = doc.lastBlock()
            doc.clear()
            return lambda: block.next()

        def block_after_removing_everything(doc):
            with_table(doc)
            block = doc.lastBlock().previous()
            remove_all(doc)
            return lambda: block.next().text()

        def block_given_to_a_cursor(doc):
            with_table(doc)
            block = doc.lastBlock()
            doc.clear()
            return lambda: QTextCursor(block)

        for case in (layout_after_new_text, line_after_new_text, line_after_removing_everything, cell_after_clear,
                     copied_cell_after_clear, copied_line_after_clear, table_after_clear, block_after_clear, block_after_removing_everything,
                     block_given_to_a_cursor):
            with self.subTest(case.__name__):
                doc = QTextDocument()
                call = case(doc)
                with self.assertRaises((RuntimeError, ValueError)):
                    call()

    def test_the_error_says_where_a_fresh_one_comes_from(self):
        doc = QTextDocument()
        with_table(doc)
        block = doc.lastBlock()
        lay = laid_out_middle_block(doc)
        doc.clear()
        self.assertFalse(block)
        with self.assertRaisesRegex(RuntimeError, "QTextBlock is gone.*get a fresh one from the QTextDocument"):
            block.text()
        with self.assertRaisesRegex(RuntimeError, "QTextLayout is gone.*QTextBlock"):
            lay.lineCount()
        self.assertEqual(doc.firstBlock().text(), "")     # the document's own block

    def test_what_the_document_still_holds_works(self):
        doc = QTextDocument()
        lay = laid_out_middle_block(doc)
        line = lay.lineAt(0)
        table = with_table(doc)                           # edits elsewhere keep the block
        cell = table.cellAt(2, 2)
        last = doc.lastBlock()
        QTextCursor(last).insertText("and ")
        cell.firstCursorPosition().insertText("in a cell")
        self.assertEqual(last.text(), "and more")
        self.assertEqual((lay.lineCount(), line.textStart(), line.textLength()), (1, 0, 7))
        self.assertEqual((cell.row(), cell.column()), (2, 2))
        self.assertEqual(table.cellAt(2, 2).firstCursorPosition().block().text(), "in a cell")
        walked = blocks(doc)
        self.assertEqual(len(walked), doc.blockCount)
        self.assertEqual(walked[-1].text(), "and more")
