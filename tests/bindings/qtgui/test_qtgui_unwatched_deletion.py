"""Objects that a view, an editor or a text item points to without noticing their deletion (a
selection model, a delegate, a document): Python's delete() of one is refused while the object
keeps it, and allowed once it has another."""
import unittest

from Tarnwick.QtGui import (QGraphicsTextItem, QItemSelectionModel, QPlainTextDocumentLayout, QPlainTextEdit,
                            QStandardItemModel, QStyledItemDelegate, QTableView, QTextDocument, QTextEdit)

STILL_USED = "uses it"


class ViewParts(unittest.TestCase):
    def test_selection_model_and_delegates_of_a_view(self):
        model = QStandardItemModel(2, 2)
        setters = [
            ("selection model", lambda view, part: view.setSelectionModel(part),
             lambda: QItemSelectionModel(model), lambda view: view.setSelectionModel(QItemSelectionModel(model))),
            ("delegate", lambda view, part: view.setItemDelegate(part), QStyledItemDelegate,
             lambda view: view.setItemDelegate(QStyledItemDelegate())),
            ("column delegate", lambda view, part: view.setItemDelegateForColumn(0, part), QStyledItemDelegate,
             lambda view: view.setItemDelegateForColumn(0, None)),
            ("row delegate", lambda view, part: view.setItemDelegateForRow(1, part), QStyledItemDelegate,
             lambda view: view.setItemDelegateForRow(1, None)),
        ]
        for name, give, make, replace in setters:
            with self.subTest(name):
                view = QTableView()
                view.setModel(model)
                part = make()
                give(view, part)
                with self.assertRaisesRegex(RuntimeError, "QTableView " + STILL_USED):
                    part.delete()
                self.assertTrue(part)
                view.resize(100, 100)
                view.grab()   # paints with it
                replace(view)
                part.delete()
                self.assertFalse(part)
                view.grab()


class EditedDocuments(unittest.TestCase):
    def test_document_of_an_editor_or_text_item(self):
        def plain_document():
            document = QTextDocument()
            document.setDocumentLayout(QPlainTextDocumentLayout(document))
            return document

        editors = [(QTextEdit, QTextDocument), (QPlainTextEdit, plain_document), (QGraphicsTextItem, QTextDocument)]
        for editor_class, make in editors:
            with self.subTest(editor_class.__name__):
                editor, document = editor_class(), make()
                editor.setDocument(document)
                with self.assertRaisesRegex(RuntimeError, STILL_USED):
                    document.delete()
                editor.setDocument(make())
                document.delete()
                self.assertFalse(document)


if __name__ == "__main__":
    unittest.main()
