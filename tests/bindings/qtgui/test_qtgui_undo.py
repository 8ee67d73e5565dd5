"""The undo framework from Python: commands implemented in Python and driven by a stack, who
owns a command once a stack or a parent command holds it, merging, and stacks in a group."""
import gc
import unittest
import weakref

from reports import reported
from Tarnwick.QtCore import QObject
from Tarnwick.QtGui import QAction, QUndoCommand, QUndoGroup, QUndoStack


class Append(QUndoCommand):
    """Appends a value to a list on redo and takes it off on undo; log records the calls."""

    def __init__(self, target, value, log=None, parent=None):
        super().__init__("append %s" % value, parent)
        self.target, self.value, self.log = target, value, log if log is not None else []

    def redo(self):
        self.log.append(("redo", self.value))
        self.target.append(self.value)

    def undo(self):
        self.log.append(("undo", self.value))
        self.target.pop()


class Typing(QUndoCommand):
    """Merges with the command before it when both type text."""

    def __init__(self, text):
        super().__init__(text)

    def id(self):
        return 7

    def mergeWith(self, other):
        self.setText(self.text() + other.text())
        return True


class RaisingId(QUndoCommand):
    def __init__(self, log):
        super().__init__()
        self.log = log

    def id(self):
        raise ValueError("no id")

    def mergeWith(self, other):
        self.log.append("mergeWith")
        return False


class Commands(unittest.TestCase):
    def test_push_runs_the_python_redo_once_and_the_stack_drives_it(self):
        stack, items, log = QUndoStack(), [], []
        stack.push(Append(items, 1, log))
        self.assertEqual((items, log), ([1], [("redo", 1)]))
        stack.push(Append(items, 2, log))
        stack.undo()
        stack.undo()
        stack.redo()
        self.assertEqual(items, [1])
        self.assertEqual(log, [("redo", 1), ("redo", 2), ("undo", 2), ("undo", 1), ("redo", 1)])
        # undoText and redoText are Qt properties, which hide the slots of the same name.
        self.assertEqual((stack.count(), stack.index(), stack.undoText, stack.redoText),
                         (2, 1, "append 1", "append 2"))

    def test_a_failing_redo_is_reported_and_the_stack_goes_on(self):
        class Broken(QUndoCommand):
            def redo(self):
                raise RuntimeError("broken")

        stack = QUndoStack()
        reported(lambda: stack.push(Broken("broken")))
        self.assertEqual((stack.count(), stack.index()), (1, 1))

    def test_base_implementations(self):
        items, log = [], []
        parent = QUndoCommand("both")
        Append(items, "a", log, parent)
        Append(items, "b", log, parent)
        parent.py_q_redo()   # QUndoCommand's own: the children in order
        parent.undo()        # no Python override: the same, backwards
        self.assertEqual(log, [("redo", "a"), ("redo", "b"), ("undo", "b"), ("undo", "a")])
        plain = Append(items, "c")
        self.assertEqual((plain.id(), plain.py_q_id(), plain.mergeWith(parent)), (-1, -1, False))
        plain.py_q_redo()    # no children: nothing
        self.assertEqual(items, [])

    def test_merging(self):
        stack = QUndoStack()
        # Without an id of their own commands never merge.
        stack.push(Append([], 1))
        stack.push(Append([], 2))
        self.assertEqual(stack.count(), 2)
        stack.clear()
        first, second = Typing("a"), Typing("b")
        stack.push(first)
        stack.push(second)   # merged into first, then deleted by Qt
        self.assertEqual((stack.count(), first.text()), (1, "ab"))
        with self.assertRaisesRegex(ValueError, "destroyed"):
            second.text()
        gone = weakref.ref(second)
        del second
        gc.collect()
        self.assertIsNone(gone())   # nothing holds the Python part of the deleted command

    def test_an_id_that_raises_gives_zero(self):
        stack, log = QUndoStack(), []
        stack.push(RaisingId(log))
        # Both ids are 0 for the stack: Qt asks the earlier command to merge.
        reported(lambda: stack.push(RaisingId(log)))
        self.assertEqual((log, stack.count()), (["mergeWith"], 2))

    def test_undo_actions(self):
        stack, owner = QUndoStack(), QObject()
        stack.push(Append([], 1))
        plain, prefixed = stack.createUndoAction(owner), stack.createUndoAction(owner, "Back")
        self.assertIsInstance(plain, QAction)
        self.assertEqual((plain.text, prefixed.text), ("Undo append 1", "Back append 1"))
        self.assertIs(plain.parent(), owner)


class Ownership(unittest.TestCase):
    def test_a_pushed_command_belongs_to_the_stack(self):
        stack, items = QUndoStack(), []
        command = Append(items, 1)
        plain = QUndoCommand("plain")
        stack.push(command)
        stack.push(plain)
        del command, plain
        gc.collect()
        stack.undo()
        stack.undo()
        stack.redo()          # the Python object lives on with its command
        self.assertEqual((items, stack.command(0).value), ([1], 1))
        kept = stack.command(1)
        del stack              # deletes its commands once
        gc.collect()
        with self.assertRaisesRegex(ValueError, "destroyed"):
            kept.text()

    def test_a_child_belongs_to_its_parent_command(self):
        items = []
        parent = QUndoCommand("parent")
        Append(items, 1, parent=parent)   # both constructors hand the child to its parent
        QUndoCommand("second", parent)
        QUndoCommand(parent)
        gc.collect()
        self.assertEqual([parent.child(i).text() for i in range(parent.childCount())], ["append 1", "second", ""])
        self.assertIsNone(parent.child(3))
        parent.redo()
        self.assertEqual(items, [1])
        child = parent.child(0)
        del parent             # Python's: deletes its children with it
        gc.collect()
        with self.assertRaisesRegex(ValueError, "destroyed"):
            child.text()

    def test_a_command_cpp_owns_is_not_given_to_another_owner(self):
        stack, other = QUndoStack(), QUndoStack()
        pushed = QUndoCommand("pushed")
        stack.push(pushed)
        parent = QUndoCommand("parent")
        child = QUndoCommand("child", parent)
        cases = {
            "pushed twice": lambda: stack.push(pushed),
            "to another stack": lambda: other.push(pushed),
            "a child": lambda: other.push(child),
            "a stack's command": lambda: other.push(stack.command(0)),
        }
        for name, call in cases.items():
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    call()
        self.assertEqual((stack.count(), other.count(), parent.childCount()), (1, 0, 1))
        with self.assertRaises(ValueError):
            stack.push(None)


class Groups(unittest.TestCase):
    def test_group_follows_its_active_stack(self):
        group, first, second = QUndoGroup(), QUndoStack(), QUndoStack()
        self.assertIsNone(group.parent())
        self.assertIsNone(QUndoStack().parent())
        group.addStack(first)
        group.addStack(second)
        first.push(Append([], 1))
        group.setActiveStack(first)
        self.assertEqual((group.activeStack(), group.canUndo(), group.undoText()), (first, True, "append 1"))
        group.setActiveStack(second)
        self.assertFalse(group.canUndo())
        del second             # a deleted stack leaves the group
        gc.collect()
        self.assertEqual(list(group.stacks()), [first])
        with self.assertRaises(ValueError):
            group.addStack(None)


if __name__ == "__main__":
    unittest.main()
