"""What Python may still do with what it holds once C++ objects are gone, or calls in the
wrong state: indexes of a dead model, a model's begin and end calls out of order, reader and
array calls and other preconditions Qt only asserts on, wrappers of objects deleted by C++,
and a running thread whose object Python lets go of."""
import gc
import itertools
import time
import unittest

from Tarnwick.QtCore import (QAbstractListModel, QBasicMutex, QCborArray, QCborStreamReader, QCborValue,
                             QCommandLineOption, QCommandLineParser, QCoreApplication, QDeadlineTimer, QEvent, QLineF,
                             QMetaObject, QModelIndex, QModelRoleData, QModelRoleDataSpan, QMutex, QObject, QPersistentModelIndex,
                             QPointF, QRandomGenerator64, Qt, QThread, QTimer, QTranslator)


class Names(QAbstractListModel):
    def __init__(self, names, parent=None):
        super().__init__(parent)
        self.names = list(names)
        self.seen = []

    def rowCount(self, parent=QModelIndex()):
        return 0 if parent.isValid() else len(self.names)

    def data(self, index, role=Qt.DisplayRole):
        self.seen.append(index)
        if role == Qt.DisplayRole and index.isValid():
            return self.names[index.row()]
        return None


def run_deferred_deletes():
    QCoreApplication.sendPostedEvents(None, int(QEvent.DeferredDelete))


def collect(held):
    del held["model"]
    gc.collect()


# Ways a model dies while Python holds one of its indexes; `held` holds the model and its parent.
KILLS = {
    "delete()": lambda held: held["model"].delete(),
    "collected": collect,
    "parent deleted": lambda held: held["parent"].delete(),
    "deleteLater": lambda held: (held["model"].deleteLater(), run_deferred_deletes()),
}


class DeadModelIndexes(unittest.TestCase):
    def dead_index(self, kill):
        """An index (row 1) of a model that kill then destroys."""
        parent = QObject()
        held = {"parent": parent, "model": Names(["a", "b", "c"], parent if kill == "parent deleted" else None)}
        index = held["model"].index(1, 0)
        self.assertEqual(index.data(), "b")
        KILLS[kill](held)
        return index

    def test_calls_through_a_dead_index_raise(self):
        other = Names(["x", "y"])
        calls = {
            "data": lambda i: i.data(),
            "data(role)": lambda i: i.data(Qt.ToolTipRole),
            "parent": lambda i: i.parent(),
            "sibling": lambda i: i.sibling(0, 0),
            "siblingAtRow": lambda i: i.siblingAtRow(0),
            "siblingAtColumn": lambda i: i.siblingAtColumn(0),
            "model": lambda i: i.model(),
            "flags": lambda i: i.flags(),
            "row": lambda i: i.row(),
            "internalPointer": lambda i: i.internalPointer(),
            "multiData": lambda i: i.multiData(QModelRoleDataSpan(QModelRoleData(0))),
            "unbound call": lambda i: QModelIndex.data(i),
            "copy": lambda i: QModelIndex(i),
            "persistent index of it": lambda i: QPersistentModelIndex(i),
            "another model's data": lambda i: other.data(i),
            "another model's flags": lambda i: other.flags(i),
            "in a list argument": lambda i: other.mimeData([i]),
            "ordering": lambda i: i < other.index(0, 0),
        }
        for kill in KILLS:
            index = self.dead_index(kill)
            for name, call in calls.items():
                with self.subTest(kill=kill, call=name):
                    with self.assertRaisesRegex(RuntimeError, "QModelIndex refers to a QAbstractListModel object that has been "
                                                              "deleted"):
                        call(index)
            with self.subTest(kill=kill, call="text and truth"):
                self.assertIn("refers to a deleted object", repr(index))
                self.assertIn("refers to a deleted object", str(index))
                self.assertFalse(index)
                self.assertNotEqual(index, other.index(1, 0))

    def test_index_kept_from_an_override_dies_with_its_model(self):
        model = Names(["a", "b"])
        self.assertEqual(model.index(0, 0).data(), "a")
        kept = model.seen[-1]
        self.assertEqual(kept.row(), 0)
        model.delete()
        with self.assertRaises(RuntimeError):
            kept.data()

    def test_indexes_without_a_dead_model_keep_working(self):
        invalid = QModelIndex()
        self.assertIsNone(invalid.data())
        self.assertFalse(invalid.parent().isValid())
        self.assertEqual(int(invalid.flags()), 0)
        self.assertIsNone(invalid.model())
        # The index of a live model outlives another model's death.
        model = Names(["a", "b"])
        index = model.index(1, 0)
        spare = Names(["z"])
        spare.index(0, 0)
        spare.delete()
        self.assertEqual(index.data(), "b")
        self.assertEqual(index.sibling(0, 0).data(), "a")
        self.assertEqual(index.model(), model)
        self.assertEqual(QPersistentModelIndex(index).row(), 1)
        self.assertEqual(model.data(index), "b")

    def test_persistent_index_is_cleared_by_its_model(self):
        model = Names(["a", "b"])
        persistent = QPersistentModelIndex(model.index(1, 0))
        self.assertEqual(persistent.data(), "b")
        model.delete()
        self.assertFalse(persistent.isValid())
        self.assertEqual((persistent.row(), persistent.column()), (-1, -1))
        self.assertIsNone(persistent.model())
        self.assertIsNone(persistent.data())
        self.assertFalse(persistent.parent().isValid())
        self.assertFalse(persistent.operator_cast_QModelIndex().isValid())


class Rows(Names):
    def changes(self):
        """Records the change signals from now on."""
        self.signals = []
        for name in ("rowsInserted", "rowsRemoved", "rowsMoved", "columnsInserted", "modelReset"):
            getattr(self, name).connect(lambda *args, name=name: self.signals.append(name))


class BeginEndPairs(unittest.TestCase):
    ENDS = ["endInsertRows", "endRemoveRows", "endMoveRows", "endInsertColumns", "endRemoveColumns",
            "endMoveColumns", "endResetModel"]

    def test_end_without_begin_raises(self):
        model = Rows(["a", "b"])
        for end in self.ENDS:
            with self.subTest(end=end):
                with self.assertRaisesRegex(RuntimeError, end + r"\(\): no begin"):
                    getattr(model, end)()
        self.assertEqual(model.rowCount(), 2)

    def test_pairs_nest_and_must_match(self):
        model = Rows(["a", "b"])
        model.changes()
        model.beginResetModel()
        model.beginInsertRows(QModelIndex(), 2, 2)
        with self.assertRaisesRegex(RuntimeError, r"endRemoveRows\(\): the innermost open call is "
                                                  r"beginInsertRows\(\), not beginRemoveRows\(\)"):
            model.endRemoveRows()
        with self.assertRaises(RuntimeError):
            model.endResetModel()
        model.names.append("c")
        model.endInsertRows()
        model.endResetModel()
        self.assertEqual(model.signals, ["rowsInserted", "modelReset"])
        with self.assertRaises(RuntimeError):
            model.endInsertRows()
        self.assertEqual(model.index(2, 0).data(), "c")

    def test_move_pairs(self):
        model = Rows(["a", "b", "c"])
        model.changes()
        # A move into the moved range is refused by Qt and opens nothing.
        self.assertFalse(model.beginMoveRows(QModelIndex(), 0, 1, QModelIndex(), 1))
        with self.assertRaises(RuntimeError):
            model.endMoveRows()
        self.assertTrue(model.beginMoveRows(QModelIndex(), 0, 0, QModelIndex(), 3))
        model.names.append(model.names.pop(0))
        model.endMoveRows()
        self.assertEqual(model.signals, ["rowsMoved"])
        self.assertEqual(model.index(2, 0).data(), "a")

    def test_open_calls_belong_to_their_model(self):
        first, second = Rows(["a"]), Rows(["b"])
        first.beginRemoveRows(QModelIndex(), 0, 0)
        with self.assertRaises(RuntimeError):
            second.endRemoveRows()
        first.names.pop()
        first.endRemoveRows()
        # A model made at the address of a dead one with an open call starts with none.
        for _ in range(20):
            dying = Rows(["x"])
            dying.beginInsertRows(QModelIndex(), 1, 1)
            dying.delete()
            fresh = Rows(["y"])
            with self.assertRaises(RuntimeError):
                fresh.endInsertRows()
            fresh.delete()


class WrongState(unittest.TestCase):
    def test_reader_calls_for_another_kind_of_element_raise(self):
        empty, integer, array = QCborStreamReader(), QCborStreamReader(b"\x01"), QCborStreamReader(b"\x81\x02")
        calls = [("enterContainer", empty), ("enterContainer", integer), ("currentStringChunkSize", integer),
                 ("toBool", integer), ("toTag", integer), ("toUnsignedInteger", array),
                 ("toSimpleType", integer), ("toFloat", integer),
                 ("toDouble", integer), ("toInteger", empty), ("toInteger", array)]
        for name, reader in calls:
            with self.subTest(name):
                with self.assertRaisesRegex(RuntimeError, name + r"\(\): not allowed while is\w+\(\)"):
                    getattr(reader, name)()
        self.assertEqual(integer.toInteger(), 1)
        self.assertTrue(array.enterContainer())
        self.assertEqual(array.toUnsignedInteger(), 2)

    def test_empty_array_ends(self):
        for name in ("first", "last", "pop_front", "pop_back"):
            with self.subTest(name):
                with self.assertRaises(IndexError):
                    getattr(QCborArray(), name)()
        array = QCborArray()
        array.append(QCborValue(1))
        array.append(QCborValue(2))
        self.assertEqual((array.first().toInteger(), array.last().toInteger()), (1, 2))
        array.pop_front()
        self.assertEqual(array.size(), 1)

    def test_preconditions_qt_only_asserts_raise(self):
        cases = [
            (RuntimeError, "QMutex.unlock, not locked", lambda: QMutex().unlock()),
            (RuntimeError, "QBasicMutex.unlock, not locked", lambda: QBasicMutex().unlock()),
            (ValueError, "QLineF.setLength(nan)", lambda: QLineF(0, 0, 1, 0).setLength(float("nan"))),
            (RuntimeError, "QLineF.setLength, infinite line", lambda: QLineF(0, 0, float("inf"), 0).setLength(1)),
            (ValueError, "QRandomGenerator64.discard(2**63)", lambda: QRandomGenerator64().discard(2**63)),
            (ValueError, "QDeadlineTimer - least qint64", lambda: QDeadlineTimer() - (-2**63)),
            (ValueError, "QModelRoleDataSpan.dataForRole, role absent",
             lambda: QModelRoleDataSpan(QModelRoleData(Qt.EditRole)).dataForRole(Qt.DisplayRole)),
            (ValueError, "QCommandLineParser.value, option without a name",
             lambda: QCommandLineParser().value(QCommandLineOption([]))),
            (ValueError, "QCommandLineParser.values, option without a name",
             lambda: QCommandLineParser().values(QCommandLineOption([]))),
            (ValueError, "QMetaObject.checkConnectArgs without argument lists",
             lambda: QMetaObject.checkConnectArgs("x", "x")),
            (ValueError, "QTranslator.load, name longer than a path", lambda: QTranslator().load("a" * 5000)),
        ]
        for error, name, call in cases:
            with self.subTest(name):
                with self.assertRaises(error):
                    call()
        # The same calls in the state Qt asks for.
        mutex = QMutex()
        mutex.lock()
        mutex.unlock()
        self.assertTrue(mutex.tryLock())
        mutex.unlock()
        line = QLineF(0, 0, 3, 4)
        line.setLength(10)
        self.assertEqual(line.p2(), QPointF(6, 8))
        self.assertTrue(QMetaObject.checkConnectArgs("a(int,int)", "b(int)"))
        self.assertFalse(QTranslator().load("a" * 200))


class Threads(unittest.TestCase):
    def test_running_thread_asked_to_go_quits_and_is_deleted(self):
        """Qt ends the process when a running thread's object is destroyed: by each route, the
        thread is asked to quit and its object deleted once it has finished."""
        routes = {
            "let go of": lambda holder: (holder.clear(), gc.collect()),
            "delete()": lambda holder: holder[0].delete(),
            "deleteLater()": lambda holder: (holder[0].deleteLater(), run_deferred_deletes()),
        }
        for route, ask in routes.items():
            with self.subTest(route):
                thread = QThread()
                events = []
                thread.started.connect(lambda: events.append("started"))
                thread.finished.connect(lambda: events.append("finished"))
                thread.destroyed.connect(lambda: events.append("destroyed"))
                thread.start()
                holder = [thread]
                del thread
                ask(holder)
                deadline = time.monotonic() + 10
                while "destroyed" not in events and time.monotonic() < deadline:
                    QCoreApplication.processEvents()
                    run_deferred_deletes()
                    time.sleep(0.01)
                self.assertEqual(events[-1], "destroyed")
                self.assertIn("finished", events)


class Keeper(QObject):
    """Keeps every event it receives, with its type read during the call."""

    def __init__(self, parent=None):
        super().__init__(parent)
        self.kept = []

    def event(self, e):
        self.kept.append((e, e.type()))
        return QObject.event(self, e)


class DeletedQObjects(unittest.TestCase):
    def assert_destroyed(self, wrapper):
        with self.assertRaisesRegex(ValueError, "destroyed"):
            wrapper.objectName()
        with self.assertRaisesRegex(ValueError, "destroyed"):
            QObject.setObjectName(wrapper, "x")
        with self.assertRaises(ValueError):
            wrapper.setParent(None)
        self.assertFalse(wrapper)
        # A dead object passed where Qt takes null is null.
        other = QObject()
        other.setParent(wrapper)
        self.assertIsNone(other.parent())

    def test_deleted_by_cpp(self):
        cases = {
            "delete()": lambda o, parent: o.delete(),
            "parent deleted": lambda o, parent: parent.delete(),
            "deleteLater": lambda o, parent: (o.deleteLater(), run_deferred_deletes()),
        }
        for name, kill in cases.items():
            with self.subTest(name):
                parent = QObject()
                o = QObject(parent)
                o.setObjectName("child")
                timer = QTimer(o)
                kill(o, parent)
                self.assert_destroyed(o)
                self.assert_destroyed(timer)

    def test_python_subclass_deleted_by_cpp(self):
        parent = QObject()
        keeper = Keeper(parent)
        QCoreApplication.sendEvent(keeper, QEvent(QEvent.User))
        self.assertEqual(len(keeper.kept), 1)
        parent.delete()
        self.assert_destroyed(keeper)
        self.assertEqual(len(keeper.kept), 1)   # the Python part outlives the C++ object
        with self.assertRaises(ValueError):
            keeper.event(QEvent(QEvent.User))

    def test_a_parent_in_its_destruction_is_refused_for_a_new_child(self):
        """A child's destroyed handler gives the object being deleted (or the one deleting it as its
        child) as a parent: Qt would take the new child into the destruction under way, and the
        wrapper can no longer give it; the object came out alive with no parent, silently."""
        deletions = {
            "delete()": lambda root, top: root.delete(),
            "deleteLater()": lambda root, top: (root.deleteLater(), run_deferred_deletes()),
            "its parent deleted": lambda root, top: top.delete(),
        }

        def given(root):
            made = QObject()
            made.setParent(root)
            return made

        calls = {"QObject(root)": QObject, "setParent(root)": given}
        for (deletion, delete), (call, give) in itertools.product(deletions.items(), calls.items()):
            with self.subTest(deletion=deletion, call=call):
                top = QObject()
                root = QObject(top)
                child = QObject(root)
                answers = []

                def handler(*_):
                    try:
                        answers.append("made, its parent %r" % give(root).parent())
                    except ValueError as error:
                        answers.append(str(error))

                child.destroyed.connect(handler)
                delete(root, top)
                self.assertEqual(len(answers), 1)
                self.assertRegex(answers[0], r"^\w+\(\): the parent given, a QObject, is being destroyed; "
                                             r"give a parent that lives, or None$")

    def test_events_lent_to_a_handler_are_let_go_after_it(self):
        keeper = Keeper()
        QObject().setParent(keeper)   # Qt sends a QChildEvent from its own stack frame
        [(child_event, kind)] = [(e, k) for e, k in keeper.kept if k == QEvent.ChildAdded]
        self.assertEqual(type(child_event).__name__, "QChildEvent")
        with self.assertRaisesRegex(ValueError, "destroyed"):
            child_event.child()
        # An event Python made stays Python's.
        mine = QEvent(QEvent.User)
        QCoreApplication.sendEvent(keeper, mine)
        self.assertIs(keeper.kept[-1][0], mine)
        self.assertEqual(mine.type(), QEvent.User)


if __name__ == "__main__":
    unittest.main()
