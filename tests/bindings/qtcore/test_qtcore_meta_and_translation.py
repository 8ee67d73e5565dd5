"""Meta-object information (types, properties, methods, enums), the signal mapper, Python
translators answering the application's translate, and model role data fetched in one call."""
import gc
import os
import struct
import tempfile
import unittest

from Tarnwick.QtCore import (QAbstractListModel, QCommandLineParser, QCoreApplication, QMetaClassInfo, QMetaEnum,
                             QMetaMethod, QMessageLogger, QMetaProperty, QMetaType, QModelIndex, QModelRoleData,
                             QModelRoleDataSpan, QObject, QSignalMapper, Qt, QTimer, QTranslator)


class MetaInformation(unittest.TestCase):
    def test_default_objects_and_truth(self):
        for value, truth in [(QMetaType(), False), (QMetaProperty(), False), (QMetaMethod(), False),
                             (QMetaEnum(), False), (QMetaClassInfo(), True), (QMetaType(2), True)]:
            with self.subTest(type(value).__name__):
                self.assertEqual(bool(value), truth)

    def test_meta_types(self):
        int_id = QMetaType.type("int")
        self.assertEqual(QMetaType(int_id), QMetaType(int_id))
        self.assertNotEqual(QMetaType(int_id), QMetaType(QMetaType.type("QString")))
        self.assertEqual(QMetaType.type("NoSuchType"), 0)
        self.assertEqual(QMetaType(int_id).sizeOf(), 4)
        self.assertEqual(str(QMetaType(int_id)), "QMetaType(int)")
        self.assertEqual(repr(QMetaType()), "QMetaType()")
        star = QMetaType(QMetaType.type("QObject*"))
        self.assertTrue(star.flags() & QMetaType.PointerToQObject)
        self.assertEqual(star.metaObject().getClassName(), "QObject")
        self.assertIsNone(QMetaType(int_id).metaObject())

    def test_properties_methods_and_enums_of_a_meta_object(self):
        timer = QTimer()
        meta = timer.metaObject()
        interval = meta.property(meta.indexOfProperty("interval"))
        self.assertEqual((interval.name(), interval.typeName()), ("interval", "int"))
        self.assertTrue(interval.write(timer, 9))
        self.assertEqual(interval.read(timer), 9)
        self.assertEqual(interval.enclosingMetaObject().getClassName(), "QTimer")

        name = meta.property(meta.indexOfProperty("objectName"))
        changed = name.notifySignal()
        self.assertEqual(changed.methodType(), QMetaMethod.Signal)
        self.assertEqual(str(changed.name()), "b'objectNameChanged'")   # a QByteArray's text
        self.assertEqual([str(t) for t in changed.parameterTypes()], ["b'QString'"])
        again = meta.method(meta.indexOfSignal("objectNameChanged(QString)"))
        self.assertEqual(changed, again)
        self.assertNotEqual(changed, meta.method(meta.indexOfSignal("timeout()")))

        kind = meta.property(meta.indexOfProperty("timerType"))
        self.assertTrue(kind.isEnumType())
        enum = kind.enumerator()
        self.assertTrue(enum)
        self.assertEqual(enum.keyToValue("VeryCoarseTimer"), Qt.VeryCoarseTimer)
        self.assertEqual(enum.valueToKey(Qt.PreciseTimer), "PreciseTimer")
        self.assertEqual(enum.keyToValue("NoSuchKey"), -1)


class Mapper(unittest.TestCase):
    def test_mappings_by_id_text_and_object(self):
        mapper = QSignalMapper()
        a, b, c, target = QObject(), QObject(), QObject(), QObject()
        mapper.setMapping(a, 7)
        mapper.setMapping(b, "bee")
        mapper.setMapping(c, target)
        got = []
        mapper.mappedInt.connect(got.append)
        mapper.mappedString.connect(got.append)
        mapper.mappedObject.connect(got.append)
        for sender in (a, b, c):
            mapper.map(sender)
        self.assertEqual(got, [7, "bee", target])
        self.assertIs(mapper.mapping(7), a)
        self.assertIs(mapper.mapping("bee"), b)
        self.assertIs(mapper.mapping(target), c)
        mapper.removeMappings(a)
        self.assertIsNone(mapper.mapping(7))


class Shouting(QTranslator):
    def __init__(self):
        super().__init__()
        self.calls = []

    def translate(self, context, source, disambiguation=None, n=-1):
        self.calls.append((context, source, disambiguation, n))
        if source == "number":
            return 42
        return source.upper()


class NotEmpty(QTranslator):
    def isEmpty(self):
        return 0   # taken by its truth value


class Translators(unittest.TestCase):
    def install(self, translator):
        QCoreApplication.installTranslator(translator)
        self.addCleanup(QCoreApplication.removeTranslator, translator)

    def test_python_translate_answers_the_application(self):
        t = Shouting()
        self.install(t)
        self.assertEqual(QCoreApplication.translate("ctx", "hello"), "HELLO")
        self.assertEqual(t.calls[-1], ("ctx", "hello", None, -1))
        self.assertEqual(QCoreApplication.translate("ctx", "apple", "fruit", 2), "APPLE")
        self.assertEqual(t.calls[-1], ("ctx", "apple", "fruit", 2))
        self.assertEqual(QCoreApplication.translate("ctx", "number"), "42")
        # Qt's own translate, not the override: nothing is loaded.
        calls = len(t.calls)
        self.assertEqual(QTranslator.translate(t, "ctx", "hello"), "")
        self.assertEqual(len(t.calls), calls)

    def test_truth_is_not_empty(self):
        # A translation file: the magic number, then tagged blocks (tag, big-endian length, data):
        # the language, and messages (one end-of-message tag).
        magic = bytes.fromhex("3cb86418caef9c95cd211cbf60a1bddd")
        blocks = [(0xa7, b"de"), (0x69, b"\x01")]
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        path = os.path.join(tmp.name, "app_de.qm")
        with open(path, "wb") as f:
            f.write(magic + b"".join(bytes([tag]) + struct.pack(">I", len(data)) + data for tag, data in blocks))
        loaded = QTranslator()
        self.assertFalse(loaded)
        self.assertTrue(loaded.load("app_de", tmp.name))
        self.assertTrue(loaded)
        self.assertEqual((loaded.language(), loaded.filePath()), ("de", path))
        self.assertFalse(QTranslator())
        self.assertFalse(Shouting())
        self.assertTrue(NotEmpty())
        self.assertTrue(QTranslator.isEmpty(NotEmpty()))   # Qt's own test


UNDECIDED = object()


class CharTexts(unittest.TestCase):
    """A `const char*` parameter takes a str or a bytes-like object, and nothing by its str(), as
    PyQt6 6.4.2's do, however the parameter is reached: a runtime decorator of every QObject, the
    instance's own methods, a generated method, static or constructor, the meta object's."""

    def test_a_text_or_bytes_and_nothing_else(self):
        o = QObject()

        def set_and_read(name):
            target = QObject()
            target.setProperty(name, 1)
            return target.property("p")

        # Each route's answer for "p", and for None: Qt's null text where Qt tests it (a
        # translation of no text is empty, a null name that of no property or class, as PyQt6
        # answers), a refusal where Qt reads it; UNDECIDED where no table decides it.
        routes = [
            ("setProperty", set_and_read, 1, None),
            ("setProperty's answer", lambda name: QObject().setProperty(name, 1), False, False),
            ("property", lambda name: QObject().property(name), None, None),
            ("tr", lambda text: o.tr(text), "p", ""),
            ("tr's disambiguation", lambda text: o.tr("x", text), "x", "x"),
            ("inherits", lambda name: o.inherits(name), False, False),
            ("unbound inherits", lambda name: QObject.inherits(o, name), False, False),
            ("translate", lambda text: QCoreApplication.translate(text, "x"), "x", "x"),
            ("translate's text", lambda text: QCoreApplication.translate("c", text), "p", ""),
            ("a static tr", lambda text: QCommandLineParser.tr(text), "p", UNDECIDED),
            ("indexOfSignal", lambda text: o.metaObject().indexOfSignal(text), -1, ValueError),
        ]
        given = [("str", "p"), ("bytes", b"p"), ("bytearray", bytearray(b"p")), ("memoryview", memoryview(b"p"))]
        for route, call, answer, of_none in routes:
            for kind, value in given:
                with self.subTest(route, given=kind):
                    self.assertEqual(call(value), answer)
            for refused in (5, 1.5, object(), ["p"], QObject()):
                with self.subTest(route, refused=refused):
                    with self.assertRaises((ValueError, TypeError)):
                        call(refused)
            if of_none is UNDECIDED:
                continue
            with self.subTest(route, given=None):
                if isinstance(of_none, type) and issubclass(of_none, Exception):
                    with self.assertRaises(of_none):
                        call(None)
                else:
                    self.assertEqual(call(None), of_none)
        self.assertTrue(o.inherits(b"QObject"))
        self.assertTrue(QTimer().inherits(bytearray(b"QObject")))
        self.assertEqual(o.metaObject().indexOfSignal(b"destroyed(QObject*)"), 0)

    def test_a_text_the_object_keeps_reading(self):
        # The logger points at its file and function names as long as it lives: a str or bytes,
        # whose text cannot change under it, not a bytearray or view (which PyQt6 lets it point
        # into).
        for text in ("file.py", b"file.py"):
            with self.subTest(given=type(text).__name__):
                self.assertIsInstance(QMessageLogger(text, 1, text), QMessageLogger)
        for text in (bytearray(b"file.py"), memoryview(b"file.py"), 5):
            with self.subTest(refused=type(text).__name__):
                with self.assertRaises(ValueError):
                    QMessageLogger(text, 1, "f")


class Names(QAbstractListModel):
    def __init__(self, names):
        super().__init__()
        self.names = names

    def rowCount(self, parent=QModelIndex()):
        return 0 if parent.isValid() else len(self.names)

    def data(self, index, role=Qt.DisplayRole):
        if role == Qt.DisplayRole:
            return self.names[index.row()]
        if role == Qt.ToolTipRole:
            return "tip " + self.names[index.row()]
        return None


class RoleData(unittest.TestCase):
    def test_multi_data_fills_one_record_per_span(self):
        model = Names(["a", "b"])
        index = model.index(1, 0)
        display, tip, edit = QModelRoleData(Qt.DisplayRole), QModelRoleData(Qt.ToolTipRole), QModelRoleData(Qt.EditRole)
        for record in (display, tip, edit):
            index.multiData(QModelRoleDataSpan(record))
        self.assertEqual((display.data(), tip.data(), edit.data()), ("b", "tip b", None))
        span = QModelRoleDataSpan(display)
        self.assertEqual((span.size(), span.length(), span.dataForRole(Qt.DisplayRole)), (1, 1, "b"))
        self.assertEqual(span.operator_subscript(0).role(), Qt.DisplayRole)
        display.clearData()
        self.assertIsNone(span.dataForRole(Qt.DisplayRole))
        self.assertEqual(QModelRoleDataSpan().size(), 0)

    def test_copied_span_keeps_its_records(self):
        copy = QModelRoleDataSpan(QModelRoleDataSpan(QModelRoleData(Qt.UserRole)))
        gc.collect()
        self.assertEqual(copy.data().role(), Qt.UserRole)
        model = Names(["x"])
        model.index(0, 0).multiData(copy)
        self.assertIsNone(copy.dataForRole(Qt.UserRole))


if __name__ == "__main__":
    unittest.main()
