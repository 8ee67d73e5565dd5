"""The QtCore registration beyond objects and events: package contents and the module
namespace, nested classes, the list converters, item models written in Python with their
indexes, and timers."""
import unittest

import Tarnwick
from event_loop import process_until
from qtcore_fixtures import Names
from Tarnwick.QtCore import (QAbstractEventDispatcher, QCborValue, QCommandLineOption,
                             QCoreApplication, QEvent, QFileInfo, QMimeType, QModelIndex, QObject,
                             QPersistentModelIndex, QStorageInfo, Qt, QTimer)
from Tarnwick.TestFixtures import TestFixtureContainers as C

BOUND = ["QAbstractEventDispatcher", "QAbstractItemModel", "QAbstractListModel", "QApplicationStateChangeEvent",
         "QBasicTimer", "QCborValue", "QChildEvent", "QCommandLineOption", "QCoreApplication",
         "QDynamicPropertyChangeEvent", "QEvent", "QEventLoop", "QFactoryInterface", "QFileInfo",
         "QIdentityProxyModel", "QMimeType", "QModelIndex", "QObject", "QPersistentModelIndex", "QSocketNotifier",
         "QStorageInfo", "QTimer", "QTimerEvent"]



class Registration(unittest.TestCase):
    def test_classes_in_the_packages(self):
        for name in BOUND:
            with self.subTest(name=name):
                cls = getattr(Tarnwick.QtCore, name)
                self.assertIs(getattr(Tarnwick.Qt, name), cls)
        # A nested class is reached through its outer class only.
        self.assertFalse(hasattr(Tarnwick.QtCore, "TimerInfo"))
        self.assertEqual(QAbstractEventDispatcher.TimerInfo.__name__, "TimerInfo")

    def test_module_namespace(self):
        self.assertEqual(Tarnwick.QtCore.QtDebugMsg, 0)
        self.assertEqual(Tarnwick.QtCore.QtInfoMsg, 4)
        self.assertEqual(int(Tarnwick.QtCore.QCborSimpleType.Null), 22)
        # A parameter typed with a module-level enum takes its values.
        self.assertTrue(QCborValue(Tarnwick.QtCore.QCborSimpleType.Null).isNull())

    def test_other_events_stay_plain(self):
        seen = []

        class Receiver(QObject):
            def event(self, e):
                seen.append((type(e).__name__, int(e.type())))
                return True

        r = Receiver()
        for number in (70, 12):   # not down-cast by the QtCore handler
            QCoreApplication.postEvent(r, QEvent(QEvent.Type(number)))
        self.assertTrue(process_until(lambda: len(seen) == 2))
        self.assertEqual(seen, [("QEvent", 70), ("QEvent", 12)])


class ListConverters(unittest.TestCase):
    def test_known_class_lists_both_ways(self):
        self.assertEqual(C.fileNames([QFileInfo("/tmp/a.txt"), QFileInfo("b")]), "a.txt,b")
        self.assertEqual(C.fileNames([]), "")
        infos = C.fileInfos(["/x/y.txt", "z"])
        self.assertEqual([type(i).__name__ for i in infos], ["QFileInfo", "QFileInfo"])
        self.assertEqual([i.fileName() for i in infos], ["y.txt", "z"])
        with self.assertRaises(ValueError):   # no overload takes a list with a foreign item
            C.fileNames([QFileInfo("a"), "not a file info"])

    def test_model_index_list_result(self):
        m = Names(["alpha", "beta", "gamma", "beta2"])
        found = m.match(m.index(0, 0), Qt.DisplayRole, "beta", -1)
        self.assertEqual([(type(i).__name__, i.row()) for i in found], [("QModelIndex", 1), ("QModelIndex", 3)])
        exact = m.match(m.index(0, 0), Qt.DisplayRole, "beta", -1, Qt.MatchExactly)
        self.assertEqual([i.row() for i in exact], [1])

    def test_keys_of_flags_only_enums(self):
        # Qt's meta object declares only the flags types of these enums: their keys are
        # values of the flags type, reachable from Qt itself too.
        self.assertIs(type(Qt.AlignLeft), Qt.Alignment)
        self.assertEqual(Qt.AlignLeft, Qt.Alignment.AlignLeft)
        self.assertEqual(int(Qt.AlignLeft | Qt.AlignTop), 0x21)
        self.assertEqual((int(Qt.MatchExactly), int(Qt.ItemIsEnabled)), (0, 32))


class ModelIndexes(unittest.TestCase):
    def test_invalid_and_valid(self):
        invalid = QModelIndex()
        self.assertFalse(invalid)
        self.assertEqual((invalid.row(), invalid.column()), (-1, -1))
        self.assertFalse(QPersistentModelIndex())
        m = Names(["a", "b"])
        index = m.index(1, 0)
        self.assertTrue(index)
        self.assertEqual(index.data(), "b")
        self.assertIsNone(index.data(Qt.UserRole))
        self.assertIsNone(m.index(5, 0).data())
        self.assertFalse(m.index(5, 0))

    def test_comparisons(self):
        m = Names(["a", "b", "c"])
        self.assertIsNot(m.index(1, 0), m.index(1, 0))
        self.assertEqual(m.index(1, 0), m.index(1, 0))
        self.assertNotEqual(m.index(1, 0), m.index(2, 0))
        self.assertLess(m.index(0, 0), m.index(1, 0))
        persistent = QPersistentModelIndex(m.index(1, 0))
        # Qt 6.4 compares a persistent index with an index, not the other way round: the
        # comparison from the index's side is answered by the persistent index.
        for left, right in ((persistent, m.index(1, 0)), (m.index(1, 0), persistent)):
            self.assertTrue(left == right)
            self.assertFalse(left != right)
        self.assertTrue(m.index(2, 0) != persistent)
        self.assertTrue(m.index(1, 0) == persistent.operator_cast_QModelIndex())
        self.assertEqual(QModelIndex(m.index(2, 0)).row(), 2)

    def test_persistent_index_follows_inserts(self):
        m = Names(["a", "b"])
        persistent = QPersistentModelIndex(m.index(1, 0))
        m.insert(0, "first")
        self.assertEqual(persistent.row(), 2)
        self.assertEqual(persistent.data(), "b")
        self.assertEqual(persistent.operator_cast_QModelIndex(), m.index(2, 0))
        self.assertEqual(m.rowCount(), 3)

    def test_a_persistent_index_is_taken_for_an_index(self):
        # As Qt converts it in C++: by its conversion operator, wherever an index is taken.
        m = Names(["a", "b", "c"])
        persistent = QPersistentModelIndex(m.index(1, 0))
        m.insert(0, "first")
        self.assertEqual((QModelIndex(persistent).row(), m.itemData(persistent), m.flags(persistent)),
                         (2, {int(Qt.DisplayRole): "b"}, m.flags(m.index(2, 0))))
        self.assertEqual(m.sibling(0, 0, persistent), m.index(0, 0))
        m.beginRemoveRows(QModelIndex(), 2, 2)
        del m.names[2]
        m.endRemoveRows()
        self.assertFalse(QModelIndex(persistent))
        # An object of another class is still refused.
        with self.assertRaisesRegex(ValueError, "QModelIndex other"):
            QModelIndex(QObject())

    def test_text_form(self):
        m = Names(["a"])
        self.assertIn("QModelIndex(0,0", str(m.index(0, 0)))


class DataClasses(unittest.TestCase):
    def test_values(self):
        self.assertEqual(QCborValue(5).toInteger(), 5)
        self.assertEqual(QCborValue("text").toString(), "text")
        self.assertEqual(QCborValue(5), QCborValue(5))
        option = QCommandLineOption("verbose", "Say more")
        self.assertEqual(list(option.names()), ["verbose"])
        self.assertEqual(QFileInfo("/tmp/x.tar.gz").completeSuffix(), "tar.gz")
        self.assertFalse(QMimeType())
        self.assertTrue(QStorageInfo.root())


class Timers(unittest.TestCase):
    def test_single_shot_timer_fires_once(self):
        fired = []
        timer = QTimer()
        timer.setSingleShot(True)
        timer.timeout.connect(lambda: fired.append(1))
        timer.start(1)
        self.assertTrue(process_until(lambda: fired))
        self.assertFalse(timer.isActive())
        process_until(lambda: False, 0.05)
        self.assertEqual(fired, [1])


if __name__ == "__main__":
    unittest.main()
