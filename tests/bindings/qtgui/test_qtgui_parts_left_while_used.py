"""A part an object still uses, whoever made it, never leaves it unnoticed: deleting it (delete(),
deleteLater()) or giving it another parent (none, which hands it to Python) is refused with what
frees it, and None is refused where Qt stores the null and reads it later. Each script runs in a
process of its own, so that a crash fails only its case."""
import os
import subprocess
import tempfile
import textwrap
import unittest

from Tarnwick.QtCore import QCoreApplication, QEvent

PRELUDE = """
import gc
from Tarnwick.QtCore import QCoreApplication, QEvent, Qt
from Tarnwick.QtGui import *


def flush():
    QCoreApplication.sendPostedEvents(None, QEvent.Type.DeferredDelete)


def attempt(call):
    try:
        call()
    except (RuntimeError, ValueError) as error:
        print("refused:", str(error).splitlines()[0])

"""

# name: (script, what its refusal says). Each script ends by using the object the part belonged to.
CASES = {
    # A part Python made and gave with a setter, then deleted.
    "tree view header, deleteLater": ("""
        view = QTreeView(); view.setModel(QStandardItemModel(3, 2))
        h = QHeaderView(Qt.Orientation.Horizontal); view.setHeader(h)
        attempt(h.deleteLater); flush(); del h; gc.collect()
        view.show(); view.grab()
        """, r"QHeaderView cannot be deleted while a QTreeView uses it, .*give it another one with setHeader\(\)"),
    "table view header, delete": ("""
        view = QTableView(); view.setModel(QStandardItemModel(3, 2))
        h = QHeaderView(Qt.Orientation.Horizontal); view.setHorizontalHeader(h)
        attempt(h.delete); del h; gc.collect()
        view.show(); view.grab()
        """, r"QHeaderView cannot be deleted while a QTableView uses it, .*setHorizontalHeader\(\)"),
    "combo box line edit, deleteLater": ("""
        combo = QComboBox(); combo.setEditable(True); e = QLineEdit(); combo.setLineEdit(e)
        attempt(e.deleteLater); flush(); del e; gc.collect()
        combo.show(); combo.grab(); combo.setEditText("x")
        """, r"QLineEdit cannot be deleted while a QComboBox uses it, .*setLineEdit\(\)"),
    "scroll area scroll bar, delete": ("""
        area = QScrollArea(); b = QScrollBar(); area.setHorizontalScrollBar(b)
        attempt(b.delete); del b; gc.collect()
        area.show(); area.grab()
        """, r"QScrollBar cannot be deleted while a QScrollArea uses it, .*setHorizontalScrollBar\(\)"),
    # The same parts given no parent, which would hand them to Python.
    "tree view header Python made, setParent(None)": ("""
        view = QTreeView(); view.setModel(QStandardItemModel(3, 2))
        h = QHeaderView(Qt.Orientation.Horizontal); view.setHeader(h)
        attempt(lambda: h.setParent(None)); del h; gc.collect()
        view.show(); view.grab()
        """, r"QHeaderView cannot be given another parent while a QTreeView uses it, .*setHeader\(\) first"),
    "layout of a widget, setParent(None)": ("""
        w = QWidget(); lay = QVBoxLayout(); lay.addWidget(QLabel("x")); w.setLayout(lay)
        attempt(lambda: lay.setParent(None)); del lay; gc.collect()
        w.show(); w.grab()
        """, r"QVBoxLayout cannot be given another parent while the QWidget it belongs to uses it"),
    "scroll area viewport, setParent(None)": ("""
        area = QScrollArea(); attempt(lambda: area.viewport().setParent(None)); gc.collect()
        area.show(); area.grab()
        """, r"QWidget cannot be given another parent while a QScrollArea uses it"),
    "table view header Qt made, setParent(None)": ("""
        view = QTableView(); view.setModel(QStandardItemModel(2, 2))
        attempt(lambda: view.horizontalHeader().setParent(None)); gc.collect()
        view.show(); view.grab()
        """, r"QHeaderView cannot be given another parent while a QTableView uses it as its own part"),
    "text edit document, setParent(None)": ("""
        edit = QTextEdit(); attempt(lambda: edit.document.setParent(None)); gc.collect()
        edit.setPlainText("x"); edit.show(); edit.grab()
        """, r"QTextDocument cannot be given another parent while a \w+ uses it"),
    # None that Qt stores and reads later.
    "tree view delegate None": ("""
        view = QTreeView(); view.setModel(QStandardItemModel(1, 1))
        attempt(lambda: view.setItemDelegate(None)); view.sizeHintForColumn(0)
        """, r"Called setItemDelegate\(.* with wrong arguments: \(None,\)"),
    "table view delegate None": ("""
        view = QTableView(); view.setModel(QStandardItemModel(1, 1))
        attempt(lambda: view.setItemDelegate(None)); view.resizeColumnsToContents()
        """, r"Called setItemDelegate\(.* with wrong arguments: \(None,\)"),
    "mapper model None": ("""
        mapper = QDataWidgetMapper(); attempt(lambda: mapper.setModel(None)); mapper.addMapping(QLineEdit(), 0)
        """, r"Called setModel\(.* with wrong arguments: \(None,\)"),
    "mapper delegate None": ("""
        mapper = QDataWidgetMapper(); mapper.setModel(QStandardItemModel(1, 1))
        attempt(lambda: mapper.setItemDelegate(None)); edit = QLineEdit(); mapper.addMapping(edit, 0); mapper.toFirst()
        """, r"Called setItemDelegate\(.* with wrong arguments: \(None,\)"),
    # The same shapes elsewhere, as the sweep found them.
    "scroll area viewport Python made, deleteLater": ("""
        area = QScrollArea(); v = QWidget(); area.setViewport(v)
        attempt(v.deleteLater); flush(); del v; gc.collect()
        area.show(); area.grab()
        """, r"QWidget cannot be deleted while a QScrollArea uses it, .*setViewport\(\)"),
    "text edit given another viewport": ("""
        edit = QPlainTextEdit(); edit.setPlainText("x"); attempt(lambda: edit.setViewport(QWidget()))
        edit.show(); edit.grab()
        """, r"setViewport.*a scroll area that can change its viewport"),
    "column view preview widget, delete": ("""
        view = QColumnView(); w = QWidget(); view.setPreviewWidget(w)
        attempt(w.delete); del w; gc.collect()
        view.show(); view.grab()
        """, r"QWidget cannot be deleted while a QColumnView uses it, .*setPreviewWidget\(\)"),
    "column view without a model, createColumn": ("""
        from Tarnwick.QtCore import QModelIndex
        view = QColumnView(); view.setModel(QStandardItemModel(1, 1)); view.setModel(None)
        attempt(lambda: view.createColumn(QModelIndex()))
        """, r"createColumn.*model"),
    "completer popup, delete": ("""
        completer = QCompleter(["a", "ab"]); edit = QLineEdit(); completer.setWidget(edit)
        popup = QListView(); completer.setPopup(popup)
        attempt(popup.delete); del popup; gc.collect()
        completer.complete()
        """, r"QListView cannot be deleted while a QCompleter uses it, .*setPopup\(\)"),
    "message box check box, delete": ("""
        box = QMessageBox(); check = QCheckBox("x"); box.setCheckBox(check)
        attempt(check.delete); del check; gc.collect()
        box.show(); box.grab(); box.checkBox()
        """, r"QCheckBox cannot be deleted while a QMessageBox uses it, .*setCheckBox\(\)"),
    "main window's own layout, delete": ("""
        window = QMainWindow(); attempt(lambda: window.layout().delete()); gc.collect()
        window.show(); window.grab()
        """, r"cannot be deleted while a QMainWindow uses it as its own part"),
    "calendar's own view, delete": ("""
        calendar = QCalendarWidget(); attempt(lambda: calendar.focusProxy().delete()); gc.collect()
        calendar.show(); calendar.grab()
        """, r"cannot be deleted while a QCalendarWidget uses it as its own part"),
    "tree widget's header item, delete": ("""
        tree = QTreeWidget(); attempt(lambda: tree.headerItem().delete())
        tree.show(); tree.grab(); tree.columnCount
        """, r"QTreeWidgetItem cannot be deleted while a QTreeWidget uses it as its own part"),
    "the application's style, delete, deleteLater and setParent(None)": ("""
        attempt(lambda: QWidget().style().delete()); attempt(lambda: QApplication.style().setParent(None))
        attempt(lambda: QApplication.style().deleteLater()); flush(); gc.collect()
        w = QWidget(); w.show(); w.grab()
        """, r"deleteLater\(\): the \w+ belongs to the application"),
    "a menu's active action of no menu, delete": ("""
        menu = QMenu(); menu.addAction("x"); action = QAction("stray")
        attempt(lambda: menu.setActiveAction(action)); action.delete()
        menu.show(); menu.grab(); menu.activeAction()
        """, r"setActiveAction.*an action of the menu"),
    "an undo group's active stack of no group, delete": ("""
        group = QUndoGroup(); stack = QUndoStack()
        attempt(lambda: group.setActiveStack(stack)); stack.delete()
        group.activeStack(); group.canUndo()
        """, r"setActiveStack.*a stack of the group"),
    "text stream device, delete": ("""
        from Tarnwick.QtCore import QBuffer, QTextStream
        stream = QTextStream(); device = QBuffer(); device.open(QBuffer.OpenModeFlag.ReadWrite); stream.setDevice(device)
        attempt(device.delete); del device; gc.collect()
        stream.atEnd(); stream.writeInt(1); stream.flush()
        """, r"QBuffer cannot be deleted while a QTextStream uses it, .*setDevice\(\)"),
}


def run_script(body):
    """Runs body after the prelude with tarnwick-run; its result."""
    runner = os.path.join(os.path.dirname(QCoreApplication.applicationFilePath()), "tarnwick-run")
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "script.py")
        with open(script, "w") as f:
            f.write(PRELUDE + textwrap.dedent(body) + "\nprint('survived')\n")
        return subprocess.run([runner, script], capture_output=True, text=True, timeout=120)


class PartsLeftWhileUsed(unittest.TestCase):
    def test_each_script_survives_with_its_refusal(self):
        for name, (body, refusal) in CASES.items():
            with self.subTest(name):
                done = run_script(body)
                self.assertEqual(done.returncode, 0, done.stderr[-3000:])
                self.assertRegex(done.stdout, "refused: .*" + refusal)
                self.assertTrue(done.stdout.endswith("survived\n"), done.stdout + done.stderr[-3000:])


class WhatFreesAPart(unittest.TestCase):
    """What the refusals advise works, and what the object does not depend on stays allowed."""

    def test_a_given_part_replaced_is_free(self):
        from Tarnwick.QtCore import Qt
        from Tarnwick.QtGui import QHeaderView, QLineEdit, QComboBox, QStandardItemModel, QTableView
        view = QTableView()
        view.setModel(QStandardItemModel(2, 2))
        first = QHeaderView(Qt.Orientation.Horizontal)
        view.setHorizontalHeader(first)
        with self.assertRaisesRegex(RuntimeError, "setHorizontalHeader"):
            first.delete()
        # Qt deletes the header it replaces, which is its child.
        view.setHorizontalHeader(QHeaderView(Qt.Orientation.Horizontal))
        self.assertFalse(first)
        combo = QComboBox()
        edit = QLineEdit()
        combo.setLineEdit(edit)
        # The object it belongs to may be its new parent, and its own parent is no change.
        edit.setParent(combo)
        view.horizontalHeader().setParent(view)
        combo.setLineEdit(QLineEdit())
        self.assertFalse(edit)
        view.grab()
        combo.grab()

    def test_a_document_may_belong_to_its_editor(self):
        from Tarnwick.QtGui import QTextDocument, QTextEdit
        edit, document = QTextEdit(), QTextDocument()
        edit.setDocument(document)
        document.setParent(edit)
        del document
        edit.setPlainText("x")
        self.assertEqual(edit.toPlainText(), "x")

    def test_a_layout_may_be_deleted_but_not_leave_its_widget(self):
        from Tarnwick.QtGui import QGridLayout, QLabel, QVBoxLayout, QWidget
        for delete in (lambda lay: lay.delete(),
                       lambda lay: (lay.deleteLater(), QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete))):
            w = QWidget()
            lay = QVBoxLayout(w)
            lay.addWidget(QLabel("x"))
            with self.assertRaisesRegex(RuntimeError, "delete it instead"):
                lay.setParent(QWidget())
            delete(lay)
            self.assertIsNone(w.layout())
            w.setLayout(QGridLayout())   # the widget takes another
            w.grab()
        # A layout inside another leaves it as Qt tells the other.
        holder = QWidget()
        outer, inner = QVBoxLayout(holder), QVBoxLayout()
        outer.addLayout(inner)
        inner.setParent(None)
        self.assertEqual(outer.count(), 0)


if __name__ == "__main__":
    unittest.main()
