"""The QtCore classes beyond objects, events and models: every registered class is reachable
from Python, and a few calls per family (files and directories, JSON, timers, threads,
locks, identifiers, margins, settings, URL queries, versions) behave as in Qt."""
import os
import tempfile
import unittest

import Tarnwick.Qt
import Tarnwick.QtCore
from qtcore_fixtures import Task
from Tarnwick.QtCore import (QBuffer, QCborArray, QCborValue, QCoreApplication, QDir,
                             QElapsedTimer, QFile, QFileDevice, QIdentityProxyModel, QIODevice,
                             QJsonArray, QJsonDocument, QJsonParseError, QJsonValue, QLibraryInfo,
                             QLocale, QMarginsF,
                             QMimeData, QMutex, QObject, QPauseAnimation, QRandomGenerator64, QReadLocker,
                             QReadWriteLock,
                             QSaveFile, QSequentialAnimationGroup, QSettings,
                             QSocketNotifier, QTemporaryFile, QTextBoundaryFinder, QTextStream,
                             QThread, QThreadPool, QTimer, QTimeZone, QUrlQuery, QUuid, QVariantAnimation,
                             QVersionNumber, QWriteLocker, Qt)

# The classes the QtCore init registers; Qt 6.4 lacks QBasicReadWriteLock, QNativeIpcKey
# and QOperatingSystemVersionUnexported, so they are not bound.
REGISTERED = """
QAbstractAnimation QAbstractEventDispatcher QAbstractItemModel QAbstractListModel
QAnimationGroup QApplicationStateChangeEvent QBasicMutex QBasicTimer QBuffer
QByteArrayMatcher QCalendar QCborArray QCborError QCborMap QCborParserError QCborStreamReader
QCborStreamWriter QCborValue QChildEvent QCollator QCollatorSortKey QCommandLineOption
QCommandLineParser QCoreApplication QCryptographicHash QDeadlineTimer QDir QDirIterator
QDynamicPropertyChangeEvent QEasingCurve QElapsedTimer QEvent QEventLoop QFactoryInterface
QFile QFileDevice QFileInfo QFileSelector QFileSystemWatcher QHashSeed QIODevice
QIdentityProxyModel QJsonArray QJsonDocument QJsonObject QJsonParseError QJsonValue QLibrary
QLibraryInfo QLockFile QLoggingCategory QMarginsF QMessageAuthenticationCode
QMessageLogContext QMessageLogger QMetaClassInfo QMetaEnum QMetaMethod QMetaProperty
QMetaType QMimeData QMimeDatabase QMimeType QModelIndex QModelRoleData QModelRoleDataSpan
QMutex QObject QOperatingSystemVersion QOperatingSystemVersionBase QParallelAnimationGroup
QPauseAnimation QPersistentModelIndex QProcess QProcessEnvironment QPropertyAnimation
QRandomGenerator64 QReadLocker QReadWriteLock QRecursiveMutex QRegularExpressionMatch
QRegularExpressionMatchIterator QResource QRunnable QSaveFile QSemaphore
QSequentialAnimationGroup QSettings QSharedMemory QSignalBlocker QSignalMapper
QSocketNotifier QStandardPaths QStorageInfo QStringMatcher QSysInfo QSystemSemaphore
QTemporaryDir QTemporaryFile QTextBoundaryFinder QTextStream QThread QThreadPool QTimeLine
QTimeZone QTimer QTimerEvent QTranslator QUrlQuery QUuid QVariantAnimation QVersionNumber
QWaitCondition QWriteLocker QXmlStreamEntityResolver
""".split()
NESTED = [("QAbstractEventDispatcher", "TimerInfo"), ("QCalendar", "YearMonthDay")]


class Registration(unittest.TestCase):
    def test_classes_reachable(self):
        self.assertEqual(len(REGISTERED) + len(NESTED), 117)
        for name in REGISTERED:
            with self.subTest(name=name):
                self.assertTrue(hasattr(Tarnwick.QtCore, name))
                self.assertIs(getattr(Tarnwick.Qt, name), getattr(Tarnwick.QtCore, name))
        for outer, inner in NESTED:
            with self.subTest(name=outer + "." + inner):
                self.assertTrue(hasattr(getattr(Tarnwick.QtCore, outer), inner))

    def test_enums_of_base_without_binding(self):
        # OpenModeFlag is declared by QIODeviceBase; QIODevice carries it for its subclasses.
        self.assertEqual(int(QIODevice.ReadOnly), 1)
        self.assertEqual(int(QFile.WriteOnly), 2)


class TruthValues(unittest.TestCase):
    def test_truth_of_empty_and_valid_objects(self):
        C = Tarnwick.QtCore
        cases = [
            ("QMetaType()", C.QMetaType(), False), ("QMetaType(Int)", C.QMetaType(2), True),
            ("QTranslator()", C.QTranslator(), False), ("QCalendar()", C.QCalendar(), True),
            ("QTimeZone()", C.QTimeZone(), False), ("QTemporaryDir()", C.QTemporaryDir(), True),
            ("QCborArray()", C.QCborArray(), False), ("QJsonArray()", C.QJsonArray(), False),
            ("QJsonObject()", C.QJsonObject(), False), ("QProcessEnvironment()", C.QProcessEnvironment(), False),
            ("systemEnvironment()", C.QProcessEnvironment.systemEnvironment(), True),
            ("QResource(missing)", C.QResource(":/no/such/resource"), False),
        ]
        for text, obj, expected in cases:
            with self.subTest(text):
                self.assertIs(bool(obj), expected)


class FilesAndDirectories(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.tmp.cleanup()

    def test_file_write_then_read(self):
        path = os.path.join(self.tmp.name, "a.txt")
        f = QFile(path)
        self.assertTrue(f.open(QIODevice.WriteOnly | QIODevice.Text))
        self.assertEqual(f.write(b"hello\n"), 6)
        f.close()
        g = QFile(path)
        self.assertTrue(g.open(QIODevice.ReadOnly))
        self.assertEqual(str(g.readAll()), "b'hello\\n'")  # a QByteArray
        g.close()
        self.assertFalse(QFile(os.path.join(self.tmp.name, "missing")).open(QIODevice.ReadOnly))

    def test_permissions_are_flags_of_the_file_device(self):
        path = os.path.join(self.tmp.name, "p.txt")
        with open(path, "w") as f:
            f.write("x")
        file = QFile(path)
        self.assertTrue(file.permissions() & QFile.ReadOwner)   # found through QFileDevice
        self.assertEqual(QFile.ReadOwner, QFileDevice.ReadOwner)
        # The static overload of the same name, called on the class.
        self.assertEqual(QFile.permissions(path), file.permissions())
        self.assertTrue(file.setPermissions(QFileDevice.ReadOwner | QFileDevice.WriteOwner))
        self.assertEqual(os.stat(path).st_mode & 0o777, 0o600)
        self.assertEqual(QSocketNotifier(QSocketNotifier.Read).type(), QSocketNotifier.Read)

    def test_destroyed_objects_refuse_every_access(self):
        error = QJsonParseError()
        error.delete()
        file = QFile()
        file.delete()
        # Fields, and an instance overload in a chain that also holds a static one.
        for access in (lambda: error.offset, lambda: setattr(error, "offset", 1), lambda: file.permissions()):
            with self.assertRaisesRegex(ValueError, "destroyed"):
                access()

    def test_save_file_is_finished_by_commit(self):
        path = os.path.join(self.tmp.name, "saved.txt")
        saved = QSaveFile(path)
        self.assertTrue(saved.open(QIODevice.WriteOnly))
        saved.write(b"kept")
        with self.assertRaises(RuntimeError):   # Qt would end the process
            saved.close()
        self.assertTrue(saved.commit())
        with open(path, "rb") as f:
            self.assertEqual(f.read(), b"kept")

    def test_temporary_file(self):
        t = QTemporaryFile(os.path.join(self.tmp.name, "XXXXXX.tmp"))
        self.assertTrue(t.open())
        t.write(b"xyz")
        t.flush()
        self.assertTrue(os.path.exists(t.fileName()))
        t.seek(0)
        self.assertEqual(str(t.readAll()), "b'xyz'")

    def test_dir_listing_and_truth(self):
        d = QDir(self.tmp.name)
        self.assertFalse(d)  # no entries
        for name in ("b.txt", "a.txt", "c.dat"):
            open(os.path.join(self.tmp.name, name), "w").close()
        self.assertTrue(d)
        self.assertEqual(list(d.entryList(["*.txt"], QDir.Files, QDir.Name)), ["a.txt", "b.txt"])
        self.assertEqual([i.fileName() for i in d.entryInfoList(QDir.Files, QDir.Name)],
                         ["a.txt", "b.txt", "c.dat"])

    def test_settings_round_trip(self):
        path = os.path.join(self.tmp.name, "s.ini")
        s = QSettings(path, QSettings.IniFormat)
        s.setValue("group/key", 42)
        s.sync()
        self.assertEqual(s.status(), QSettings.NoError)
        self.assertEqual(int(QSettings(path, QSettings.IniFormat).value("group/key")), 42)


class TextArguments(unittest.TestCase):
    def test_bytes_for_a_text_are_its_utf8(self):
        obj = QObject()
        for given, expected in ((b"abc", "abc"), (bytearray(b"d\xc3\xa9f"), "d\u00e9f"), (b"", "")):
            with self.subTest(given):
                obj.setObjectName(given)
                self.assertEqual(obj.objectName, expected)
        with self.assertRaises(ValueError):
            obj.setObjectName(b"\xff\xfe")   # not UTF-8: no text
        self.assertEqual(obj.objectName, "")


class VariantArguments(unittest.TestCase):
    def test_value_without_a_variant_stops_the_call(self):
        # A container that contains itself has no QVariant: the C++ function does not run and
        # the error reaches the caller.
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        settings = QSettings(os.path.join(tmp.name, "s.ini"), QSettings.IniFormat)
        settings.setValue("k", 1)
        animation = QVariantAnimation()
        animation.setStartValue(1)
        timer = QTimer()
        timer.setInterval(7)
        meta = timer.metaObject()
        interval = meta.property(meta.indexOfProperty("interval"))
        self.assertTrue(interval.isValid())
        mime = QMimeData()
        proxy = QIdentityProxyModel()
        calls = [
            ("QSettings.setValue", lambda v: settings.setValue("k", v), lambda: settings.value("k"), 1),
            ("QVariantAnimation.setStartValue", animation.setStartValue, lambda: animation.startValue, 1),
            ("QMetaProperty.write", lambda v: interval.write(timer, v), lambda: timer.interval, 7),
            ("QMimeData.setColorData", mime.setColorData, mime.hasColor, False),
            ("QMimeData.setImageData", mime.setImageData, mime.hasImage, False),
            ("QJsonValue.fromVariant", QJsonValue.fromVariant, None, None),
            ("QCborValue.fromVariant", QCborValue.fromVariant, None, None),
            ("setData", lambda v: proxy.setData(proxy.index(0, 0), v), None, None),
            ("match", lambda v: proxy.match(proxy.index(0, 0), Qt.DisplayRole, v), None, None),
            ("setHeaderData", lambda v: proxy.setHeaderData(0, Qt.Horizontal, v), None, None),
        ]
        loop = []
        loop.append(loop)
        for name, call, read, unchanged in calls:
            with self.subTest(name=name):
                with self.assertRaises(RecursionError):
                    call(loop)
                if read:
                    self.assertEqual(read(), unchanged)

    def test_an_int_beyond_64_bits_reaches_cpp_as_the_object(self):
        # No number of a QVariant holds it: a reader that keeps the QVariant gives it back, one
        # that needs a number refuses it rather than cut it.
        animation = QVariantAnimation()
        animation.setStartValue(2 ** 64)
        self.assertEqual(animation.startValue, 2 ** 64)
        timer = QTimer()
        timer.setInterval(7)
        meta = timer.metaObject()
        self.assertFalse(meta.property(meta.indexOfProperty("interval")).write(timer, 2 ** 64))
        self.assertEqual(timer.interval, 7)

    def test_unsigned_64_bit_ints_keep_their_value(self):
        animation = QVariantAnimation()
        animation.setStartValue(2 ** 64 - 1)
        self.assertEqual(animation.startValue, 2 ** 64 - 1)
        self.assertEqual(QJsonValue.fromVariant(2 ** 63).toDouble(), 2.0 ** 63)

    def test_json_null_is_none(self):
        document = QJsonDocument.fromJson(b'{"b": null, "l": [null, 1]}')
        self.assertEqual(document.toVariant(), {"b": None, "l": (None, 1)})


class ClassTypedefs(unittest.TestCase):
    def test_types_a_class_names_by_its_typedefs(self):
        # Results and parameters a class spells through its own typedefs (result_type,
        # Territory, LibraryLocation) reach Python as the types they name.
        paris = QTimeZone(b"Europe/Paris")
        cases = [
            ("QRandomGenerator64.max()", QRandomGenerator64.max, 2 ** 64 - 1),
            ("QRandomGenerator64.min()", QRandomGenerator64.min, 0),
            ("QLocale(English, UnitedKingdom).territory()",
             lambda: QLocale(QLocale.English, QLocale.UnitedKingdom).territory(), QLocale.UnitedKingdom),
            ("QLocale.territoryToString", lambda: QLocale.territoryToString(QLocale.France), "France"),
            ("QTimeZone.territory()", paris.territory, QLocale.France),
            ("QLibraryInfo.location", lambda: QLibraryInfo.location(QLibraryInfo.PrefixPath),
             QLibraryInfo.path(QLibraryInfo.PrefixPath)),
        ]
        for name, call, expected in cases:
            with self.subTest(name):
                self.assertEqual(call(), expected)


class DataClasses(unittest.TestCase):
    def test_json_round_trip(self):
        doc = QJsonDocument.fromJson(b'{"a": [1, 2], "b": "x"}')
        self.assertTrue(doc)
        self.assertTrue(doc.isObject())
        obj = doc.object()
        self.assertEqual(obj.value("b").toString(), "x")
        self.assertEqual(obj.value("a").toArray().size(), 2)
        again = QJsonDocument.fromJson(doc.toJson(QJsonDocument.Compact))
        self.assertEqual(again, doc)
        self.assertFalse(QJsonDocument.fromJson(b"{broken"))

    def test_container_indexes_are_checked(self):
        # Qt only asserts on these: Python gets IndexError instead of memory past the end.
        for make, name, args in ((QCborArray, "operator_subscript", (-1,)), (QCborArray, "removeAt", (0,)),
                                 (QCborArray, "takeAt", (0,)), (QCborArray, "removeLast", ()),
                                 (QCborArray, "takeFirst", ()), (QJsonArray, "operator_subscript", (0,)),
                                 (QCborArray, "insert", (-2, QCborValue(1))),
                                 (QJsonArray, "replace", (0, QJsonValue(1))),
                                 (lambda: QVersionNumber(1, 2), "segmentAt", (-7,)),
                                 (lambda: QVersionNumber(1, 2), "segmentAt", (2,)),
                                 (lambda: QVersionNumber(1, 2), "segmentAt", (2**32,))):
            with self.subTest(name=name, args=args):
                with self.assertRaises(IndexError):
                    getattr(make(), name)(*args)
        array = QCborArray()
        array.append(QCborValue(5))
        self.assertEqual(array.operator_subscript(0).toInteger(), 5)
        self.assertEqual(array.takeLast().toInteger(), 5)
        self.assertFalse(array)
        json = QJsonArray()
        json.append(QJsonValue(2))
        json.replace(0, QJsonValue(3))
        self.assertEqual(json.at(0).toInt(), 3)
        self.assertEqual(QVersionNumber(1, 2).segmentAt(1), 2)

    def test_uuid_truth_and_comparison(self):
        null = QUuid()
        self.assertFalse(null)
        u = QUuid.createUuid()
        self.assertTrue(u)
        self.assertEqual(QUuid(u.toString()), u)
        self.assertNotEqual(u, null)

    def test_margins_arithmetic(self):
        m = QMarginsF(1, 2, 3, 4)
        total = m + QMarginsF(1, 1, 1, 1)
        self.assertEqual((total.left(), total.top(), total.right(), total.bottom()), (2, 3, 4, 5))
        self.assertEqual(m * 2, QMarginsF(2, 4, 6, 8))
        self.assertEqual(m / 2, QMarginsF(0.5, 1, 1.5, 2))
        alias = m
        m *= 2
        self.assertEqual(alias.right(), 6)
        self.assertFalse(QMarginsF(0, 1e-13, 0, 0))
        self.assertTrue(QMarginsF(0, 0.5, 0, 0))
        # Qt only asserts on a zero divisor.
        with self.assertRaises(ZeroDivisionError):
            m / 0
        with self.assertRaises(ZeroDivisionError):
            m /= 0.0
        self.assertEqual(m, QMarginsF(2, 4, 6, 8))

    def test_url_query(self):
        q = QUrlQuery("a=1&b=two")
        self.assertTrue(q)
        self.assertTrue(q.hasQueryItem("b"))
        self.assertEqual(q.queryItemValue("b"), "two")
        q.removeQueryItem("a")
        self.assertEqual(q.query(), "b=two")
        self.assertFalse(QUrlQuery())

    def test_version_number_ordering(self):
        cases = [("1.2.3", "1.10", True), ("2", "1.9.9", False), ("1.2", "1.2.0", True)]
        for a, b, less in cases:
            with self.subTest(a=a, b=b):
                self.assertEqual(QVersionNumber.fromString(a) < QVersionNumber.fromString(b), less)
        self.assertFalse(QVersionNumber())
        self.assertEqual(QVersionNumber(1, 2).toString(), "1.2")


class TimersThreadsLocks(unittest.TestCase):
    def test_elapsed_timer(self):
        t = QElapsedTimer()
        self.assertFalse(t)
        t.start()
        self.assertTrue(t)
        self.assertGreaterEqual(t.elapsed(), 0)
        t.invalidate()
        self.assertFalse(t)

    def test_current_thread(self):
        current = QThread.currentThread()
        self.assertIsInstance(current, QThread)
        self.assertIs(current, QCoreApplication.instance().thread())
        self.assertIs(QThread.currentThread(), current)
        QThread.setTerminationEnabled()  # protected static in Qt, reached through the access class

    def test_mutex_methods_through_base(self):
        m = QMutex()
        self.assertTrue(m.tryLock())
        self.assertFalse(m.tryLock(10))  # the same thread, non-recursive: times out
        m.unlock()
        m.lock()
        m.unlock()

    def test_lockers_as_context_managers(self):
        lock = QReadWriteLock()
        with QWriteLocker(lock) as bound:
            self.assertIsNone(bound)
            self.assertFalse(lock.tryLockForRead())
        self.assertTrue(lock.tryLockForWrite())
        lock.unlock()
        with self.assertRaises(ZeroDivisionError):
            with QReadLocker(lock):
                self.assertFalse(lock.tryLockForWrite())
                1 / 0
        self.assertTrue(lock.tryLockForWrite())  # the exception left the block unlocked
        lock.unlock()
        locker = QWriteLocker(lock)
        locker.unlock()
        with locker:  # entering does not lock again
            self.assertTrue(lock.tryLockForRead())
            lock.unlock()



class BuffersAndOwnership(unittest.TestCase):
    def test_text_from_python_strings_is_copied(self):
        # Only the copying forms exist: a stream or finder made from a Python str must not
        # point at text that went away with the call.
        stream = QTextStream("first line\nsecond")
        self.assertEqual(stream.readLine(), "first line")
        self.assertEqual(stream.readAll(), "second")
        finder = QTextBoundaryFinder(QTextBoundaryFinder.Word, "two words")
        self.assertTrue(finder)
        self.assertEqual(finder.toNextBoundary(), 3)
        self.assertFalse(hasattr(stream, "setString"))  # it would keep a pointer into the call
        for cls, name in ((QIODevice, "read"), (QBuffer, "setData")):
            with self.subTest(name=name):
                self.assertTrue(hasattr(cls, name))   # the QByteArray forms remain

    def test_device_writes_never_reach_python_bytes(self):
        buffer = QBuffer()
        buffer.setData(b"qt")
        self.assertTrue(buffer.open(QIODevice.ReadOnly))
        target = b"z"
        with self.assertRaises(TypeError):        # only writable buffers (test_qtcore_devices)
            buffer.getChar(target)
        self.assertEqual(target, b"z")
        with self.assertRaises(ValueError):
            buffer.read(b"xx", 100)               # no caller-buffer form
        # Nor mapped memory, which Python would read as text past its end.
        self.assertFalse(hasattr(QFile("x"), "map"))

    def test_huge_lengths_and_pointer_spans_are_refused(self):
        # Qt allocates the length before reading, and a span or seed reads len values from
        # the one object Python gives.
        C = Tarnwick.QtCore
        buffer = QBuffer()
        buffer.setData(b"qt data")
        self.assertTrue(buffer.open(QIODevice.ReadOnly))
        cases = [
            ("read", lambda: buffer.read(2**40)),
            ("peek", lambda: buffer.peek(2**31)),
            ("readLine", lambda: buffer.readLine(2**62)),
            ("QModelRoleDataSpan", lambda: C.QModelRoleDataSpan(C.QModelRoleData(0), 5)),
        ]
        for name, call in cases:
            with self.subTest(name):
                with self.assertRaisesRegex(ValueError, "out of range|too large"):
                    call()
        self.assertEqual(str(buffer.peek(2)), "b'qt'")
        self.assertEqual(str(buffer.read(2)), "b'qt'")   # still a QByteArray
        self.assertEqual(C.QModelRoleDataSpan(C.QModelRoleData(0), 1).size(), 1)

    def test_runnable_outlives_its_python_reference(self):
        results = []
        pool = QThreadPool()
        pool.start(Task(results))                 # the only reference goes away here
        self.assertTrue(pool.waitForDone(5000))
        self.assertEqual(results, [True])


    def test_animation_group_owns_what_it_holds(self):
        group = QSequentialAnimationGroup()
        group.addAnimation(QPauseAnimation(10))   # the group keeps the only object
        group.insertAnimation(0, QPauseAnimation(20))
        self.assertEqual(group.animationCount(), 2)
        self.assertEqual(group.animationAt(1).duration, 10)
        self.assertEqual(group.duration, 30)             # a Qt property
        taken = group.takeAnimation(0)              # handed back: Python owns it again
        self.assertEqual((taken.duration, group.animationCount()), (20, 1))
        destroyed = []
        taken.destroyed.connect(lambda: destroyed.append(True))
        del taken
        self.assertEqual(destroyed, [True])
        del group                                   # deletes the pause it still holds


if __name__ == "__main__":
    unittest.main()
