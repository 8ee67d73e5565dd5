"""Text editors from Python: text edits and their extra selections, the documents editors keep,
plain text edits with their protected block geometry, browsers taking over navigation and
resources, and syntax highlighters written in Python."""
import gc
import os
import tempfile
import unittest
import weakref

from reports import reported
from Tarnwick.QtCore import QCoreApplication, QEvent, QMimeData, QSize, QUrl, Qt
from Tarnwick.QtGui import (QApplication, QColor, QInputDialog, QKeyEvent, QPdfWriter, QPlainTextDocumentLayout,
                            QPlainTextEdit, QStyleOption, QSyntaxHighlighter, QTextBlockUserData, QTextBrowser,
                            QTextCharFormat, QTextCursor, QTextDocument, QTextEdit, QTextLayout)


def key(widget, k, text=""):
    QCoreApplication.sendEvent(widget, QKeyEvent(QEvent.KeyPress, k, Qt.NoModifier, text))


def selection(edit, start, end, colour):
    """A selection of the edit's text; the edit takes a copy of it."""
    s = QTextEdit.ExtraSelection()
    cursor, fmt = edit.textCursor(), QTextCharFormat()
    cursor.setPosition(start)
    cursor.setPosition(end, QTextCursor.KeepAnchor)
    fmt.setBackground(QColor(colour))
    s.cursor, s.format = cursor, fmt
    return s


class ExtraSelections(unittest.TestCase):
    def test_fields_are_the_selections_own(self):
        s = QTextEdit.ExtraSelection()
        self.assertEqual((s.cursor.isNull(), s.format.isEmpty()), (True, True))
        doc = QTextDocument("abc")
        s.cursor = QTextCursor(doc)
        # Changed in place, as the same lines change the selection in C++.
        s.cursor.movePosition(QTextCursor.End)
        s.format.setBackground(QColor("yellow"))
        self.assertEqual((s.cursor.position(), s.format.background().color().name()), (3, "#ffff00"))
        copy = QTextEdit.ExtraSelection(s)
        s.cursor.setPosition(1)
        self.assertEqual((copy.cursor.position(), s.cursor.position()), (3, 1))   # a copy has its own
        held = s.format
        s.format = QTextCharFormat()
        self.assertTrue(held.isEmpty())                    # the field, now assigned anew
        # The field keeps its selection alive.
        fmt = QTextEdit.ExtraSelection().format
        gc.collect()
        fmt.setFontItalic(True)
        self.assertTrue(fmt.fontItalic())

    def test_class_fields_of_other_values_are_their_own(self):
        rng, option = QTextLayout.FormatRange(), QStyleOption()
        rng.format.setFontWeight(700)
        option.rect.setWidth(12)
        self.assertEqual((rng.format.fontWeight(), option.rect.width()), (700, 12))

    def test_round_trip_as_tuples_of_copies(self):
        for edit in (QTextEdit("hello world"), QPlainTextEdit("hello world")):
            with self.subTest(type(edit).__name__):
                given = [selection(edit, 0, 5, "yellow"), selection(edit, 6, 11, "red")]
                edit.setExtraSelections(given)
                back = edit.extraSelections()
                self.assertIsInstance(back, tuple)
                self.assertEqual([(s.cursor.selectedText(), s.format.background().color().name()) for s in back],
                                 [("hello", "#ffff00"), ("world", "#ff0000")])
                back[0].cursor.clearSelection()
                given[1].cursor.clearSelection()
                self.assertEqual([s.cursor.selectedText() for s in edit.extraSelections()], ["hello", "world"])
                edit.setExtraSelections(tuple(back[:1]))
                self.assertEqual(len(edit.extraSelections()), 1)
                with self.assertRaises(ValueError):
                    edit.setExtraSelections([given[0], "not a selection"])
                self.assertEqual(len(edit.extraSelections()), 1)   # unchanged
                edit.setExtraSelections([])
                self.assertEqual(edit.extraSelections(), ())


def plain_document(text):
    document = QTextDocument(text)
    document.setDocumentLayout(QPlainTextDocumentLayout(document))
    return document


class Editors(unittest.TestCase):
    def test_editors_keep_the_document_set_on_them(self):
        for editor_class, document in ((QTextEdit, QTextDocument), (QTextBrowser, QTextDocument),
                                       (QPlainTextEdit, plain_document)):
            with self.subTest(editor_class.__name__):
                editor = editor_class()
                editor.setDocument(document("x"))
                gc.collect()
                self.assertEqual(editor.toPlainText(), "x")
                first = weakref.ref(QTextEdit.document(editor) if editor_class is not QPlainTextEdit
                                    else editor.document())   # a Qt property of a text edit
                editor.setDocument(document("y"))              # the first one is let go
                gc.collect()
                self.assertEqual((first(), editor.toPlainText()), (None, "y"))

    def test_python_overrides_and_the_qt_implementations(self):
        class Edit(QTextEdit):
            swallow = False

            def keyPressEvent(self, event):
                if not self.swallow:
                    self.py_q_keyPressEvent(event)

            def canInsertFromMimeData(self, source):
                return source.hasFormat("text/x-ours")

        edit = Edit()
        key(edit, Qt.Key_A, "a")
        edit.swallow = True
        key(edit, Qt.Key_B, "b")
        self.assertEqual(edit.toPlainText(), "a")
        ours, text = QMimeData(), QMimeData()
        ours.setData("text/x-ours", b"1")
        text.setText("t")
        self.assertEqual((edit.canInsertFromMimeData(ours), edit.canInsertFromMimeData(text)), (True, False))
        self.assertEqual((edit.py_q_canInsertFromMimeData(ours), edit.py_q_canInsertFromMimeData(text)),
                         (False, True))   # QTextEdit's own
        self.assertTrue(edit.canPaste() in (True, False))

    def test_an_unconvertible_size_hint_is_reported_and_invalid(self):
        wrong = type("Wrong", (QTextEdit,), {"sizeHint": lambda self: "big"})()
        size, report = reported(lambda: wrong.property("sizeHint"))   # Qt's property asks the virtual
        self.assertEqual(size, QSize(-1, -1))
        self.assertIn("virtual method sizeHint", report)
        wrong = type("Wrong", (QPlainTextEdit,), {"viewportSizeHint": lambda self: "big"})()
        wrong.setSizeAdjustPolicy(QPlainTextEdit.AdjustToContents)
        _, report = reported(lambda: QPlainTextEdit.sizeHint(wrong))   # asks the viewport's
        self.assertIn("virtual method viewportSizeHint", report)

    def test_mime_data_made_in_python_passes_to_qt(self):
        def createMimeDataFromSelection(self):
            data = QMimeData()
            data.setText("from python")
            return data

        for base in (QPlainTextEdit, QTextEdit):
            with self.subTest(base.__name__):
                edit = type("Edit", (base,), {"createMimeDataFromSelection": createMimeDataFromSelection})("abc")
                edit.selectAll()
                edit.copy()                       # the clipboard takes over the data
                gc.collect()
                self.assertEqual(QApplication.clipboard().mimeData().text(), "from python")
                edit.copy()                       # and deletes the first when given the next
                edit.cut()
                gc.collect()
                self.assertEqual(QApplication.clipboard().text(), "from python")
                self.assertEqual(edit.toPlainText(), "")

    def test_mime_data_without_a_format_inserts_nothing(self):
        # Qt 6.4 takes the first of the formats of what it inserts without testing there is one.
        def createMimeDataFromSelection(self):
            return QMimeData()

        paste_key = QKeyEvent(QEvent.KeyPress, Qt.Key_V, Qt.ControlModifier)
        for base in (QPlainTextEdit, QTextEdit):
            with self.subTest(base.__name__):
                edit = type("Edit", (base,), {"createMimeDataFromSelection": createMimeDataFromSelection})("hello")
                edit.selectAll()
                edit.copy()
                self.assertFalse(QApplication.clipboard().mimeData().formats())
                edit.paste()
                QCoreApplication.sendEvent(edit, paste_key)
                self.assertEqual((edit.toPlainText(), edit.textCursor().selectedText()), ("hello", "hello"))
                with self.assertRaisesRegex(ValueError, "mime data with a format"):
                    edit.insertFromMimeData(QMimeData())
        # An editor Qt made pastes nothing from that clipboard either.
        dialog = QInputDialog()
        dialog.setOption(QInputDialog.UsePlainTextEditForTextInput)
        dialog.setTextValue("abc")
        made = dialog.findChild(QPlainTextEdit)
        made.selectAll()
        made.paste()
        self.assertEqual(made.toPlainText(), "abc")

    def test_editors_print(self):
        with tempfile.TemporaryDirectory() as folder:
            for edit in (QTextEdit("rich"), QPlainTextEdit("plain")):
                path = os.path.join(folder, type(edit).__name__ + ".pdf")
                edit.print(QPdfWriter(path))
                self.assertGreater(os.path.getsize(path), 0)

    def test_protected_members_of_a_plain_text_edit(self):
        edit = QPlainTextEdit("one\ntwo")
        edit.resize(200, 100)
        block = edit.firstVisibleBlock()
        self.assertEqual(block.text(), "one")
        self.assertGreater(edit.blockBoundingRect(block).height(), 0)
        self.assertEqual(edit.blockBoundingGeometry(block).height(), edit.blockBoundingRect(block).height())
        self.assertEqual(edit.contentOffset().x(), 0)
        context = edit.getPaintContext()
        self.assertEqual(context.cursorPosition, -1)      # not focused: no cursor drawn
        edit.zoomInF(2.0)
        self.assertEqual(edit.find("two"), True)
        edit.moveCursor(QTextCursor.Start)
        self.assertEqual(edit.textCursor().position(), 0)


class Browsers(unittest.TestCase):
    def test_a_python_browser_loads_resources_and_navigates(self):
        calls = []

        class Browser(QTextBrowser):
            def loadResource(self, kind, name):
                calls.append((kind, name.toString()))
                if name.toString() == "qt":
                    return self.py_q_loadResource(kind, name)
                return "<p>page %s</p>" % name.toString()

            def backward(self):
                calls.append("back")

        browser = Browser()
        browser.setSource(QUrl("one"))
        browser.setSource(QUrl("two"))
        self.assertEqual(browser.toPlainText(), "page two")
        self.assertIn((QTextDocument.HtmlResource, "one"), calls)
        browser.backward()                 # the Qt slot reaches the override
        self.assertEqual((calls[-1], browser.source.toString()), ("back", "two"))
        browser.py_q_backward()            # the browser's own navigation
        self.assertEqual((browser.source.toString(), browser.isForwardAvailable()), ("one", True))
        self.assertIsNone(browser.loadResource(QTextDocument.HtmlResource, QUrl("qt")))
        browser.doSetSource(QUrl("three"))           # resource type 0: unknown
        self.assertEqual(browser.toPlainText(), "page three")
        self.assertEqual(browser.sourceType, QTextDocument.HtmlResource)
        browser.clearHistory()
        self.assertEqual((browser.isBackwardAvailable(), browser.forwardHistoryCount()), (False, 0))

    def test_a_new_browser_reloads_nothing(self):
        parent = QTextBrowser()
        browser = QTextBrowser(parent)
        self.assertIs(browser.parent(), parent)
        browser.setPlainText("kept")
        browser.py_q_reload()          # Qt 6.4 hands on the type of a source never set
        browser.reload()
        self.assertEqual((browser.toPlainText(), browser.source.toString(), browser.backwardHistoryCount()),
                         ("kept", "", -1))
        self.assertEqual((browser.historyTitle(-5), browser.historyUrl(-5).isEmpty()), ("", True))
        for call in (browser.historyTitle, browser.historyUrl):
            with self.assertRaises(ValueError):     # Qt negates the index
                call(-2**31)


class Seen(QTextBlockUserData):
    def __init__(self, text):
        super().__init__()
        self.text = text


class Highlighter(QSyntaxHighlighter):
    """Colours every "x" red and remembers each block it saw in the block's user data."""

    def highlightBlock(self, text):
        for i, ch in enumerate(text):
            if ch == "x":
                self.setFormat(i, 1, QColor("red"))
        self.setCurrentBlockUserData(Seen(text))   # the block takes it over
        self.setCurrentBlockState(self.previousBlockState() + 1)


class Highlighters(unittest.TestCase):
    def test_a_python_highlighter_colours_a_plain_text_edit(self):
        edit = QPlainTextEdit("axb\nxx")
        highlighter = Highlighter(edit.document())
        QCoreApplication.processEvents()
        gc.collect()
        block = edit.document().begin()
        self.assertEqual([(r.start, r.length, r.format.foreground().color().name()) for r in block.layout().formats()],
                         [(1, 1, "#ff0000")])
        self.assertEqual((block.userData().text, block.userState(), block.next().userState()), ("axb", 0, 1))
        self.assertIs(highlighter.document(), edit.document())

    def test_a_document_given_to_the_constructor_is_highlighted(self):
        doc = QTextDocument("x")
        self.assertIs(QSyntaxHighlighter(doc).document(), doc)
        self.assertIsNone(QSyntaxHighlighter(doc.rootFrame()).document())   # any other object: its parent
        parent = QTextDocument()
        self.assertIs(QSyntaxHighlighter(parent).parent(), parent)

    def test_without_highlight_block_nothing_happens(self):
        doc = QTextDocument("plain")
        plain = QSyntaxHighlighter(doc)
        plain.rehighlight()
        plain.highlightBlock("text")
        plain.py_q_highlightBlock("text")
        seen = []
        own = type("Own", (QSyntaxHighlighter,), {"highlightBlock": lambda self, text: seen.append(text)})(None)
        own.highlightBlock("a")
        own.py_q_highlightBlock("b")          # pure in Qt: the same virtual call
        self.assertEqual(seen, ["a", "b"])
        self.assertEqual(own.format(0).isEmpty(), True)


if __name__ == "__main__":
    unittest.main()
