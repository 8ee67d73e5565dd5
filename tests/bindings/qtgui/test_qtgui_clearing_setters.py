"""Setters that Qt clears with a null pointer take None for it: the value read back is None, and
a widget deleted from Python clears the same way. A parameter whose null Qt reads still refuses
None with the call's text, which names the parameter when None is all that is wrong."""
import unittest

from Tarnwick.QtCore import QCoreApplication, QObject, QPointF
from Tarnwick.QtGui import (QAbstractItemView, QFormLayout, QGraphicsScene, QLabel, QLineEdit, QListWidget, QTableWidget,
                            QTableWidgetItem, QTextLayout, QTreeWidget, QTreeWidgetItem, QUndoStack, QWidget)

NOT_NONE = " does not take None (docs/none-for-pointers.md tells which pointer parameters do)"


def label_buddy():
    label = QLabel()
    label.setBuddy(QLineEdit(label))
    return label, label.setBuddy, label.buddy


def focus_proxy():
    widget = QWidget()
    widget.setFocusProxy(QWidget(widget))
    return widget, widget.setFocusProxy, widget.focusProxy


def list_current():
    view = QListWidget()
    view.addItems(["a", "b"])
    view.setCurrentItem(view.item(1))
    return view, view.setCurrentItem, view.currentItem


def tree_current():
    view = QTreeWidget()
    view.setCurrentItem(QTreeWidgetItem(view, ["a"]))
    return view, view.setCurrentItem, view.currentItem


def table_current():
    view = QTableWidget(2, 2)
    view.setItem(0, 0, QTableWidgetItem("a"))
    view.setCurrentItem(view.item(0, 0))
    return view, view.setCurrentItem, view.currentItem


class Prototype(QTableWidgetItem):
    pass


def table_prototype():
    view = QTableWidget(2, 2)
    view.setItemPrototype(Prototype())
    return view, view.setItemPrototype, view.itemPrototype


CLEARING_SETTERS = [label_buddy, focus_proxy, list_current, tree_current, table_current, table_prototype]


class ClearingSetters(unittest.TestCase):
    def test_none_clears(self):
        for make in CLEARING_SETTERS:
            with self.subTest(make.__name__):
                owner, setter, getter = make()
                self.assertIsNotNone(getter())
                setter(None)
                self.assertIsNone(getter())

    def test_a_deleted_widget_clears_like_none(self):
        label = QLabel()
        buddy = QLineEdit()
        buddy.delete()
        label.setBuddy(buddy)
        self.assertIsNone(label.buddy())

    def test_new_items_after_the_prototype_is_cleared_are_plain(self):
        view = QTableWidget(1, 1)
        view.setItemPrototype(Prototype())
        view.setItemPrototype(None)
        view.model().setData(view.model().index(0, 0), "x")
        self.assertIs(type(view.item(0, 0)), QTableWidgetItem)

    def test_a_pointer_qt_reads_refuses_none(self):
        cases = [
            # Qt redoes a pushed command, and reads a posted event, at once.
            (lambda: QUndoStack().push(None),
             r"Called push\(QUndoCommand\* cmd\) -> void with wrong arguments: \(None,\)"),
            (lambda: QCoreApplication.postEvent(QObject(), None), r"postEvent"),
            # Every event, whatever the handler calls its parameter.
            (lambda: QObject().event(None), r"event"),
            (lambda: QWidget().mousePressEvent(None), r"mousePressEvent"),
            (lambda: QCoreApplication.sendEvent(QObject(), None), r"sendEvent"),
            # Parameters the sweep found Qt reading at once.
            (lambda: QFormLayout().addWidget(None), r"addWidget"),
            (lambda: QGraphicsScene().render(None), r"render"),
            (lambda: QAbstractItemView().setSelectionModel(None), r"setSelectionModel"),
        ]
        for call, says in cases:
            with self.subTest(says):
                with self.assertRaisesRegex(ValueError, says):
                    call()

    def test_a_refused_none_names_its_parameter(self):
        deleted = QWidget()
        deleted.delete()
        cases = [
            (lambda: QUndoStack().push(None),
             "Called push(QUndoCommand* cmd) -> void with wrong arguments: (None,): the parameter cmd" + NOT_NONE),
            (lambda: QCoreApplication.sendEvent(QObject(), None), "the parameter event" + NOT_NONE),
            # Of several overloads, the only one of that many arguments: as a call of it alone.
            (lambda: QTextLayout("x").draw(None, QPointF()),
             "Called draw(QPainter* p, QPointF pos) -> void with wrong arguments: (None, "),
            (lambda: QTextLayout("x").draw(None, QPointF()), "the parameter p" + NOT_NONE),
        ]
        for call, says in cases:
            with self.subTest(says), self.assertRaises(ValueError) as raised:
                call()
            self.assertIn(says, str(raised.exception))
        # Another argument wrong too, or a deleted object rather than None: the call's text alone.
        for call in (lambda: QCoreApplication.sendEvent("x", None), lambda: QFormLayout().addWidget(deleted),
                     lambda: QTextLayout("x").draw(None, "pos")):
            with self.assertRaises(ValueError) as raised:
                call()
            self.assertNotIn("take None", str(raised.exception))

if __name__ == "__main__":
    unittest.main()
