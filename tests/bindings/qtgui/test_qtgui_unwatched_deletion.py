"""Objects that a view, an editor or a text item points to without noticing their deletion (a
selection model, a delegate, a document). One the object can let go of goes when Python deletes
it, the object given a fresh one (a delegate, a document) or none (a column's delegate); one it
cannot (a selection model) is refused while the object uses it, now by delete() and by
deleteLater() when its deletion comes due, and allowed once the object has another. The same
holds for the parts such an object made itself (a view's own selection model and headers, an
editor's own document)."""
import unittest

from reports import reported

from Tarnwick.QtCore import QCoreApplication, QEvent, QObject
from Tarnwick.QtGui import (QComboBox, QFrame, QGraphicsTextItem, QItemSelectionModel, QLineEdit, QListView,
                            QListWidget, QMenu, QPlainTextDocumentLayout, QPlainTextEdit, QSpinBox, QStandardItemModel,
                            QStyledItemDelegate, QTableView, QTableWidget, QTabWidget, QTextDocument, QTextEdit,
                            QTreeView, QTreeWidget, QWidget)

STILL_USED = "uses it"


def run_deferred_deletions():
    QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete)


def refused_when_due(part):
    """deleteLater() of the part and the pass of deferred deletions: what that reported."""
    return reported(lambda: (part.deleteLater(), run_deferred_deletions()))[1]


class ViewParts(unittest.TestCase):
    def test_selection_model_is_refused_while_used(self):
        model = QStandardItemModel(2, 2)
        view = QTableView()
        view.setModel(model)
        part = QItemSelectionModel(model)
        view.setSelectionModel(part)
        with self.assertRaisesRegex(RuntimeError, "QTableView " + STILL_USED):
            part.delete()
        self.assertRegex(refused_when_due(part), "RuntimeError: deleteLater\\(\\): .*QTableView " + STILL_USED)
        self.assertTrue(part)
        view.resize(100, 100)
        view.grab()   # paints with it
        view.setSelectionModel(QItemSelectionModel(model))
        part.deleteLater()   # posted again: the refusal used the first one up
        run_deferred_deletions()
        self.assertFalse(part)
        view.grab()

    def test_delegates_go_and_the_view_has_a_fresh_one_or_none(self):
        model = QStandardItemModel(2, 2)
        delegates = [
            ("delegate", lambda view, part: view.setItemDelegate(part), lambda view: view.itemDelegate()),
            ("column delegate", lambda view, part: view.setItemDelegateForColumn(0, part),
             lambda view: view.itemDelegateForColumn(0)),
            ("row delegate", lambda view, part: view.setItemDelegateForRow(1, part),
             lambda view: view.itemDelegateForRow(1)),
        ]
        for name, give, get in delegates:
            for delete in (lambda part: part.delete(), lambda part: (part.deleteLater(), run_deferred_deletions())):
                with self.subTest(name):
                    view = QTableView()
                    view.setModel(model)
                    part = QStyledItemDelegate()
                    give(view, part)
                    delete(part)
                    self.assertFalse(part)
                    now = get(view)
                    if name == "delegate":
                        self.assertIsInstance(now, QStyledItemDelegate)   # Qt reads it without a test
                    else:
                        self.assertIsNone(now)   # the view's own delegate serves the column again
                    view.resize(100, 100)
                    view.grab()
                    view.resizeColumnsToContents()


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
                document.delete()
                self.assertFalse(document)
                # The editor lets go first and makes a fresh document of its own.
                fresh = editor.document if editor_class is QTextEdit else editor.document()
                self.assertIsInstance(fresh, QTextDocument)
                editor.setPlainText("after")
                self.assertEqual(editor.toPlainText(), "after")


class OwnParts(unittest.TestCase):
    def test_a_part_is_not_deleted_while_its_object_uses_it(self):
        def view(view_class):
            v = view_class()
            v.setModel(QStandardItemModel(2, 2, v))
            v.openPersistentEditor(v.model().index(1, 0))
            return v

        def close_editor(v):
            v.closePersistentEditor(v.model().index(1, 0))   # reads the view's selection model
            return v.isPersistentEditorOpen(v.model().index(1, 0))

        def edited(editor):
            editor.selectAll()
            editor.insertPlainText("y")
            return editor.toPlainText()

        parts = [
            # name, object, its part, what the object does with it, what that gives
            ("selection model", lambda: view(QTableView), lambda v: v.selectionModel(), close_editor, False),
            ("tree's selection model", lambda: view(QTreeView), lambda v: v.selectionModel(), close_editor, False),
            ("horizontal header", lambda: QTableWidget(2, 2), lambda t: t.horizontalHeader(),
             lambda t: t.resizeColumnsToContents() or t.columnCount, 2),
            ("vertical header", lambda: QTableWidget(2, 2), lambda t: t.verticalHeader(),
             lambda t: t.resizeRowsToContents() or t.rowCount, 2),
            ("tree header", lambda: view(QTreeView), lambda v: v.header(), lambda v: v.isColumnHidden(0), False),
            ("scroll bar", lambda: QTextEdit("x"), lambda e: e.verticalScrollBar(), edited, "y"),
            ("text document", lambda: QTextEdit("x"), lambda e: e.document, edited, "y"),
            ("plain text document", lambda: QPlainTextEdit("x"), lambda e: e.document(), edited, "y"),
            ("text item document", lambda: QGraphicsTextItem("x"), lambda i: i.document(),
             lambda i: i.setPlainText("z") or i.toPlainText(), "z"),
            ("combo box view", QComboBox, lambda c: c.view(), lambda c: c.addItem("a") or c.itemText(0), "a"),
            ("combo box line edit", lambda: (lambda c: c.setEditable(True) or c)(QComboBox()), lambda c: c.lineEdit(),
             lambda c: c.addItem("a") or c.currentText, "a"),
            ("spin box line edit", QSpinBox, lambda s: s.lineEdit(), lambda s: s.setValue(3) or s.text, "3"),
            ("tab bar", QTabWidget, lambda t: t.tabBar(), lambda t: t.addTab(QWidget(), "a"), 0),
            ("menu action", lambda: QMenu("m"), lambda m: m.menuAction(), lambda m: m.menuAction().text, "m"),
            ("tree widget model", QTreeWidget, lambda t: t.model(), lambda t: t.topLevelItemCount, 0),
            ("list widget model", QListWidget, lambda l: l.model(), lambda l: l.addItem("a") or l.count, 1),
        ]
        for name, make, part_of, use, used in parts:
            with self.subTest(name):
                owner = make()
                part = part_of(owner)
                if isinstance(part, QTextDocument):
                    # An editor lets go of its own document too, and makes a fresh one.
                    part.delete()
                    self.assertFalse(part)
                else:
                    refusal = type(owner).__name__ + " " + STILL_USED + " as its own part"
                    with self.assertRaisesRegex(RuntimeError, refusal):
                        part.delete()
                    self.assertRegex(refused_when_due(part), refusal)
                    self.assertTrue(part)
                self.assertEqual(use(owner), used)

    def test_a_part_its_object_gave_up_may_be_deleted(self):
        def delete_later(own):
            own.deleteLater()
            run_deferred_deletions()

        model = QStandardItemModel(2, 2)
        for name, replace in (("setSelectionModel", lambda v: v.setSelectionModel(QItemSelectionModel(model))),
                              ("setModel", lambda v: v.setModel(QStandardItemModel(1, 1, v)))):
            for delete in (lambda own: own.delete(), delete_later):
                with self.subTest(name):
                    view = QTableView()
                    view.setModel(model)
                    own = view.selectionModel()
                    replace(view)
                    delete(own)
                    self.assertFalse(own)
                    view.selectAll()
                    self.assertEqual(len(view.selectionModel().selectedIndexes), view.model().rowCount() ** 2)


class WhatTheObjectStillUses(unittest.TestCase):
    """The object is asked whether it still uses what it was given, and asking builds nothing."""

    def test_a_selection_model_the_view_replaced_may_be_deleted(self):
        first, second = QStandardItemModel(2, 2), QStandardItemModel(1, 1)
        for delete in (lambda sm: sm.delete(), lambda sm: (sm.deleteLater(), run_deferred_deletions())):
            view = QTableView()
            view.setModel(first)
            given = QItemSelectionModel(first)
            view.setSelectionModel(given)
            # The refusal's advice works.
            with self.assertRaisesRegex(RuntimeError, r"give it another one with setSelectionModel\(\), or delete"):
                given.delete()
            view.setModel(second)   # Qt makes the view a selection model of its own
            self.assertIsNot(view.selectionModel(), given)
            delete(given)
            self.assertFalse(given)
            view.selectAll()
            self.assertEqual(len(view.selectionModel().selectedIndexes), 1)

    def test_deleting_a_child_of_a_combo_box_builds_no_popup(self):
        for make in (QObject, QLineEdit, QListView):
            for delete in (lambda o: o.delete(), lambda o: (o.deleteLater(), run_deferred_deletions())):
                with self.subTest(make.__name__):
                    combo = QComboBox()
                    child = make(combo)
                    delete(child)
                    self.assertFalse(child)
                    self.assertEqual(list(combo.findChildren(QFrame)), [])


if __name__ == "__main__":
    unittest.main()
