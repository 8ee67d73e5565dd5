"""None for a pointer parameter is a null pointer: the setters that clear with null clear, and
the parameters whose null Qt would dereference refuse None with a Python error."""
import unittest

from Tarnwick.QtCore import QCoreApplication, QObject
from Tarnwick.QtGui import (QLabel, QListWidget, QListWidgetItem, QTableWidget, QTableWidgetItem, QTreeWidget,
                            QTreeWidgetItem, QUndoStack, QWidget)


def list_widget():
    w = QListWidget()
    w.addItem(QListWidgetItem("a"))
    return w, w.item(0)


def tree_widget():
    w = QTreeWidget()
    w.addTopLevelItem(QTreeWidgetItem(["a"]))
    return w, w.topLevelItem(0)


def table_widget():
    w = QTableWidget(1, 1)
    w.setItem(0, 0, QTableWidgetItem("a"))
    return w, w.item(0, 0)


class NoneClears(unittest.TestCase):
    def test_a_setter_given_none_clears_what_it_set(self):
        # (what to make, the setter, the getter, the value set before None)
        cases = [
            ("buddy", QLabel, "setBuddy", "buddy", lambda owner: QWidget()),
            ("focus proxy", QWidget, "setFocusProxy", "focusProxy", lambda owner: QWidget()),
            ("list item", lambda: list_widget()[0], "setCurrentItem", "currentItem", lambda owner: owner.item(0)),
            ("tree item", lambda: tree_widget()[0], "setCurrentItem", "currentItem",
             lambda owner: owner.topLevelItem(0)),
            ("table item", lambda: table_widget()[0], "setCurrentItem", "currentItem", lambda owner: owner.item(0, 0)),
            ("table prototype", QTableWidget, "setItemPrototype", "itemPrototype",
             lambda owner: QTableWidgetItem("p")),
        ]
        for name, make, setter, getter, value in cases:
            with self.subTest(name):
                owner = make()
                given = value(owner)
                getattr(owner, setter)(given)
                self.assertIs(getattr(owner, getter)(), given)
                getattr(owner, setter)(None)
                self.assertIsNone(getattr(owner, getter)())

    def test_a_deleted_object_is_null_too(self):
        label, buddy = QLabel(), QWidget()
        label.setBuddy(QWidget())
        buddy.delete()
        label.setBuddy(buddy)
        self.assertIsNone(label.buddy())


class NoneRefused(unittest.TestCase):
    def test_a_parameter_qt_dereferences_refuses_none(self):
        cases = [
            # A property's name, read by Qt without a test (a hand-written slot of the runtime).
            ("property name", lambda: QObject().setProperty(None, 1), "setProperty"),
            # Qt redoes a pushed command, and reads a posted event, at once.
            ("undo command", lambda: QUndoStack().push(None), "push"),
            ("posted event", lambda: QCoreApplication.postEvent(QObject(), None), "postEvent"),
        ]
        for name, call, says in cases:
            with self.subTest(name):
                with self.assertRaises(ValueError) as refused:
                    call()
                self.assertIn(says, str(refused.exception))


if __name__ == "__main__":
    unittest.main()
