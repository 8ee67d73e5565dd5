"""JSON and CBOR values, text streams, matching and collation, calendars, the command line,
identifiers, versions and system information: truth values, subscripts that insert, the
hand-written operators and the text forms, and the checks where Qt only asserts."""
import gc
import os
import subprocess
import tempfile
import textwrap
import unittest
import weakref

from qtcore_fixtures import as_bytes, wrapped_bytes
from Tarnwick.QtCore import (QCalendar, QCborArray, QCborError, QCborMap, QCborParserError, QCborStreamReader,
                             QCborStreamWriter,
                             QCborValue, QCollator, QCommandLineOption, QCommandLineParser, QCoreApplication,
                             QIODevice, QJsonArray, QJsonDocument, QJsonObject, QJsonParseError, QJsonValue,
                             QLocale, QLoggingCategory, QMessageLogContext, QMimeData, QOperatingSystemVersion,
                             QOperatingSystemVersionBase, QTextStream, QTimeZone, QUrlQuery, QUuid,
                             QVersionNumber)

UNSPECIFIED = -2 ** 31


class Json(unittest.TestCase):
    def test_truth_values(self):
        array, obj = QJsonArray(), QJsonObject()
        cases = [
            ("Null value", QJsonValue(), False), ("Undefined value", QJsonValue(QJsonValue.Undefined), True),
            ("false", QJsonValue(False), True), ("0.0", QJsonValue(0.0), True), ("empty text", QJsonValue(""), True),
            ("empty array", array, False), ("empty object", obj, False), ("default document", QJsonDocument(), False),
        ]
        for name, value, truth in cases:
            with self.subTest(name):
                self.assertEqual(bool(value), truth)
        array.append(QJsonValue(1))
        obj.operator_subscript("k")
        self.assertTrue(array)
        self.assertTrue(obj)

    def test_array_operators(self):
        array = QJsonArray()
        array.append(QJsonValue(1))
        longer = array + QJsonValue(2)
        self.assertEqual((array.size(), longer.size()), (1, 2))
        same = array
        array += QJsonValue(3)
        self.assertIs(array, same)
        self.assertIs(array.__lshift__(QJsonValue(4)).__lshift__(QJsonValue(5)), array)
        self.assertEqual([array.at(i).toInt() for i in range(array.size())], [1, 3, 4, 5])
        with self.assertRaises(TypeError):   # a method, not the << operator
            array << QJsonValue(6)
        with self.assertRaises(IndexError):
            array.operator_subscript(4)

    def test_object_subscript_inserts_and_value_does_not(self):
        obj = QJsonObject()
        self.assertTrue(obj.value("v").isUndefined())
        self.assertFalse(obj.contains("v"))
        self.assertTrue(obj.operator_subscript("k").isNull())
        self.assertTrue(obj.contains("k"))

    def test_mixed_comparisons(self):
        array = QJsonArray()
        array.append(QJsonValue(1))
        # A value that holds no object compares as an empty object, in both orders.
        self.assertTrue(QJsonObject() == QJsonValue(5.0))
        self.assertTrue(QJsonValue(5.0) == QJsonObject())
        self.assertTrue(array == QJsonValue(array))
        self.assertTrue(QJsonValue(array) == array)
        self.assertTrue(QJsonValue(array) != QJsonArray())

    def test_text_forms_and_parse_errors(self):
        self.assertEqual(str(QJsonValue("text")), "text")
        self.assertNotEqual(str(QJsonValue(2.5)), "")   # the runtime's default form
        error = QJsonParseError()
        self.assertEqual((error.error, error.offset), (QJsonParseError.NoError, -1))
        self.assertFalse(QJsonDocument.fromJson(b"{", error))
        self.assertNotEqual(error.error, QJsonParseError.NoError)
        self.assertNotEqual(error.offset, -1)
        document = QJsonDocument.fromJson(b'{"a": 1}')
        self.assertIn(b"\n    ", as_bytes(document.toJson()))   # indented
        self.assertEqual(QJsonValue(b"utf-8 \xc3\xa9".decode()).toString(), "utf-8 \u00e9")


class Cbor(unittest.TestCase):
    def test_truth_values(self):
        cases = [
            ("default value", QCborValue(), True), ("Null", QCborValue(QCborValue.Null), False),
            ("False", QCborValue(False), True), ("empty array", QCborArray(), False), ("empty map", QCborMap(), False),
            ("reader without data", QCborStreamReader(), False), ("reader on an item", QCborStreamReader(b"\x01"), True),
        ]
        for name, value, truth in cases:
            with self.subTest(name):
                self.assertEqual(bool(value), truth)

    def test_subscripts_insert(self):
        cbor_map = QCborMap()
        self.assertTrue(cbor_map.value("k").isUndefined())
        self.assertEqual(cbor_map.size(), 0)
        self.assertTrue(cbor_map.operator_subscript("k").isUndefined())
        self.assertTrue(cbor_map.contains("k"))
        cbor_map.insert("k", QCborValue(1))
        cbor_map.insert(7, QCborValue(2))
        self.assertEqual((cbor_map.size(), cbor_map.value("k").toInteger()), (2, 1))
        value = QCborValue(5)
        value.operator_subscript("key")
        self.assertTrue(value.isMap())
        self.assertTrue(value.toMap().contains("key"))
        array = QCborArray()
        array.operator_subscript(0)   # at the end: one element longer
        self.assertEqual(array.size(), 1)
        self.assertTrue(array.operator_subscript(3).isUndefined())   # past the end: padded up to it
        self.assertEqual(array.size(), 4)
        with self.assertRaises(IndexError):   # Qt only asserts on negative ones
            array.operator_subscript(-1)

    def test_array_insert_and_chaining(self):
        array = QCborArray()
        array.insert(-1, QCborValue(2))
        array.insert(0, QCborValue(1))
        self.assertIs(array.__lshift__(QCborValue(3)), array)
        self.assertEqual([array.at(i).toInteger() for i in range(array.size())], [1, 2, 3])
        with self.assertRaises(IndexError):
            array.insert(-2, QCborValue(0))
        array.insert(5, QCborValue(6))   # past the end: padded with undefined values
        self.assertEqual((array.size(), array.at(4).isUndefined(), array.at(5).toInteger()), (6, True, 6))

    def test_comparisons(self):
        one, two = QCborArray(), QCborArray()
        one.append(QCborValue(1))
        two.append(QCborValue(2))
        self.assertTrue(one < two and one <= two and two > one and two >= one and one != two)
        self.assertTrue(one == QCborValue(one) and QCborValue(one) == one)
        self.assertTrue(one < QCborValue(two) and QCborValue(two) > one and QCborValue(one) <= one)
        self.assertTrue(QCborValue(1) < QCborValue(2) and QCborValue(2) >= QCborValue(2))
        cbor_map = QCborMap()
        self.assertTrue(cbor_map == QCborValue(QCborMap()) and cbor_map >= QCborMap())

    def test_failed_parses_give_the_invalid_value(self):
        # Strings cut short (text, bytes, their chunked forms, inside an array): the value the
        # error describes, which every reader of it takes; the error still reaches the caller.
        for data in (b"s", b"\x41", b"\x5f", b"\x7f", b"\x81\x41", b"\x82\x01"):
            with self.subTest(data=data):
                error = QCborParserError()
                reader = QCborStreamReader(data)
                for value in (QCborValue.fromCbor(data, error), QCborValue.fromCbor(data),
                              QCborValue.fromCbor(reader)):
                    self.assertTrue(value.isInvalid())
                    self.assertEqual((as_bytes(value.toCbor()), as_bytes(value.toByteArray()), value.toString()),
                                     (b"", b"", ""))
                    self.assertTrue(value.toJsonValue().isNull())
                    repr(value)
                self.assertEqual((error.error.c, reader.lastError().c), (QCborError.EndOfFile, QCborError.EndOfFile))
        error = QCborParserError()
        self.assertEqual(as_bytes(QCborValue.fromCbor(b"\x42ab", error).toByteArray()), b"ab")
        self.assertEqual(error.error.c, QCborError.NoError)

    def test_bytes_and_text_make_their_own_kinds_of_value(self):
        cases = [
            ("bytes", lambda: (QCborValue(b"ab").type(), as_bytes(QCborValue(b"ab").toByteArray())),
             (QCborValue.ByteArray, b"ab")),
            ("text with NUL", lambda: (QCborValue("x\0y").type(), QCborValue("x\0y").toString()),
             (QCborValue.String, "x\0y")),
            ("JSON text with NUL", lambda: QJsonValue("x\0y").toString(), "x\0y"),
            ("None: the empty text, never \"None\"", lambda: (QCborValue(None).toString(), QJsonValue(None).toString()),
             ("", "")),
        ]
        for name, call, expected in cases:
            with self.subTest(name):
                self.assertEqual(call(), expected)

    def test_tags(self):
        tagged = QCborValue(55799, QCborValue(1))
        self.assertTrue(tagged.isTag())
        self.assertEqual(tagged.tag(-1), 55799)
        self.assertEqual(QCborValue(1).tag(12), 12)
        self.assertTrue(QCborValue(QCborValue.Undefined).isUndefined())
        self.assertEqual(str(QCborValue("text")), "text")

    def test_reader_chunks_and_states(self):
        reader = QCborStreamReader(b"\x42ab")   # the byte string "ab"
        with self.assertRaises(RuntimeError):   # Qt only asserts on the kind
            reader.readString()
        self.assertEqual(as_bytes(reader.readByteArray()), b"ab")
        self.assertEqual(as_bytes(reader.readByteArray()), b"")   # end of the string
        self.assertEqual(QCborStreamReader(b"\x61c").readString(), "c")
        reader = QCborStreamReader(b"\xc1\x00")   # the tag 1 over 0
        self.assertEqual(reader.toTag(), 1)
        reader.next()
        with self.assertRaises(RuntimeError):
            reader.toTag()

    def test_writer_on_a_wrapped_byte_array(self):
        data = wrapped_bytes()
        writer = QCborStreamWriter(data)
        writer.append(42)
        writer.append("x")
        del writer
        with self.assertRaises(ValueError):   # a bytes object would be a copy made for the call
            QCborStreamWriter(b"")
        self.assertEqual(as_bytes(data), b"\x18\x2a\x61x")


class Overrides(unittest.TestCase):
    def test_python_answers_the_virtual_calls(self):
        class Data(QMimeData):
            def formats(self):
                return ["text/x-own"]

        data = Data()
        data.setText("t")
        # QMimeData's own hasFormat asks formats() virtually: Python answers.
        self.assertTrue(data.py_q_hasFormat("text/x-own"))
        self.assertFalse(data.py_q_hasFormat("text/plain"))
        self.assertEqual(data.py_q_formats(), ("text/plain",))


class TextStream(unittest.TestCase):
    def test_writes_chain_into_the_wrapped_array(self):
        data = wrapped_bytes()
        stream = QTextStream(data)
        self.assertIs(stream.writeInt(1).writeInt(2), stream)
        stream.writeDouble(0.5).writeByte(ord("!"))
        stream.flush()
        self.assertEqual(as_bytes(data), b"120.5!")

    def test_keeps_the_wrapped_array_alive(self):
        data = wrapped_bytes()
        ref = weakref.ref(data)
        stream = QTextStream(data)
        del data
        gc.collect()
        stream.writeInt(3).flush()
        self.assertEqual(as_bytes(ref()), b"3")
        del stream
        gc.collect()
        self.assertIsNone(ref())

    def test_reads_move_the_stream_and_status(self):
        stream = QTextStream(b"12 34")
        self.assertIs(stream.readInt(0), stream)
        self.assertTrue(stream.operator_cast_bool())
        stream.readInt(0).readInt(0)
        self.assertFalse(stream.operator_cast_bool())   # read past the end
        stream.resetStatus()
        self.assertTrue(stream.operator_cast_bool())
        stream.setStatus(QTextStream.ReadPastEnd)
        self.assertFalse(stream.operator_cast_bool())
        self.assertTrue(QTextStream())   # no __nonzero__: the status is not the truth value

    def test_no_stream_on_call_scoped_text(self):
        # A str reaches the QByteArray form, which reads a copy; nothing binds a QString*.
        self.assertEqual(QTextStream("text", QIODevice.ReadWrite).readAll(), "text")
        self.assertFalse(hasattr(QTextStream(), "setString"))
        self.assertFalse(hasattr(QTextStream(), "string"))


class Matching(unittest.TestCase):
    def test_collator_and_sort_keys(self):
        collator = QCollator(QLocale(QLocale.English))
        self.assertLess(collator.compare("apple", "banana"), 0)
        self.assertTrue(collator.operator_cast_("apple", "banana"))
        self.assertFalse(collator.operator_cast_("apple", "apple"))
        a, b = collator.sortKey("apple"), collator.sortKey("banana")
        self.assertLess(a.compare(b), 0)
        self.assertTrue(a < b)
        self.assertTrue(b > a)   # answered by a's __lt__
        self.assertEqual(sorted(["pear", "apple"], key=collator.sortKey), ["apple", "pear"])
        self.assertLess(QCollator.defaultCompare("a", "b"), 0)


class CalendarsAndZones(unittest.TestCase):
    def test_year_month_day(self):
        ymd = QCalendar.YearMonthDay()
        self.assertEqual((ymd.year, ymd.month, ymd.day), (UNSPECIFIED,) * 3)
        self.assertFalse(ymd)
        ymd = QCalendar.YearMonthDay(2024)
        self.assertEqual((ymd.month, ymd.day, bool(ymd)), (1, 1, True))
        ymd.day = UNSPECIFIED
        self.assertFalse(ymd)
        self.assertTrue(QCalendar.YearMonthDay(UNSPECIFIED, 2, 3))
        copy = QCalendar.YearMonthDay(QCalendar.YearMonthDay(2000, 5, 6))
        self.assertEqual((copy.year, copy.month, copy.day), (2000, 5, 6))

    def test_calendar_and_zone(self):
        self.assertTrue(QCalendar())
        self.assertFalse(QCalendar("no such calendar"))
        self.assertEqual(QTimeZone(b"UTC"), QTimeZone(b"UTC"))
        self.assertFalse(QTimeZone(b"UTC") != QTimeZone(b"UTC"))
        self.assertFalse(QTimeZone(b"No/Such_Zone"))
        self.assertTrue(QTimeZone.utc())


class CommandLine(unittest.TestCase):
    def run_script(self, body):
        """Runs body in a fresh runtime process: showHelp and a failing process end it."""
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "script.py")
            with open(script, "w") as f:
                f.write("from Tarnwick.QtCore import QCommandLineOption, QCommandLineParser\n")
                f.write(textwrap.dedent(body))
            return subprocess.run([QCoreApplication.applicationFilePath(), script], capture_output=True,
                                  text=True, timeout=60)

    def test_help_and_failing_process_end_the_process(self):
        done = self.run_script("""
            parser = QCommandLineParser()
            parser.addOption(QCommandLineOption("shown", "An option for the help text."))
            parser.showHelp()
            """)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("An option for the help text.", done.stdout)
        done = self.run_script("""
            parser = QCommandLineParser()
            parser.process(["app", "--unknown"])
            print("not reached")
            """)
        self.assertEqual(done.returncode, 1)
        self.assertIn("unknown", done.stderr)
        self.assertNotIn("not reached", done.stdout)

    def test_parse_options(self):
        parser = QCommandLineParser()
        option = QCommandLineOption(["o", "output"], "Where to write.", "file")
        parser.addOptions([option, QCommandLineOption("verbose", "More text.")])
        parser.addPositionalArgument("source", "What to read.")
        self.assertTrue(parser.parse(["app", "-o", "out.txt", "in.txt"]))
        self.assertEqual((parser.value(option), parser.positionalArguments()), ("out.txt", ("in.txt",)))
        self.assertFalse(parser.parse(["app", "--nothing"]))
        self.assertIn("nothing", parser.errorText())
        self.assertEqual(QCommandLineParser.tr("Unknown"), "Unknown")
        self.assertEqual(parser.addHelpOption().names(), ("h", "help"))   # an owned copy
        self.assertFalse(hasattr(option, "setFlags"))


class IdentifiersAndVersions(unittest.TestCase):
    def test_text_forms(self):
        cases = [
            ("version", QVersionNumber(1, 2, 3), "1.2.3"), ("empty version", QVersionNumber(), ""),
            ("null uuid", QUuid(), "{00000000-0000-0000-0000-000000000000}"),
        ]
        for name, value, text in cases:
            with self.subTest(name):
                self.assertEqual(value.py_toString(), text)
        self.assertEqual(str(QVersionNumber(1, 2, 3)), "1.2.3")
        query = QUrlQuery()
        self.assertFalse(query)
        query.addQueryItem("a b", "c")
        self.assertTrue(query)
        self.assertEqual(str(query), "a b=c")

    def test_version_order(self):
        self.assertLess(QVersionNumber(1, 2, 3), QVersionNumber(1, 10))
        self.assertNotEqual(QVersionNumber(1, 0), QVersionNumber(1))
        self.assertGreater(QVersionNumber(1, 0), QVersionNumber(1))
        self.assertFalse(QVersionNumber())
        self.assertTrue(QVersionNumber(0))

    def test_uuid_fields(self):
        u = QUuid("{12345678-9abc-def0-1234-56789abcdef0}")
        self.assertEqual((u.data1, u.data2, u.data3), (0x12345678, 0x9abc, 0xdef0))
        u.data1 = 1
        self.assertTrue(u.toString(QUuid.WithoutBraces).startswith("00000001-"))
        self.assertEqual(len(u.toString(QUuid.Id128)), 32)
        self.assertFalse(hasattr(u, "data4"))
        self.assertEqual(QUuid(u), u)
        self.assertGreater(u, QUuid())


class SystemAndLogging(unittest.TestCase):
    def test_operating_system_versions(self):
        zero = QOperatingSystemVersionBase()
        self.assertEqual((zero.type(), zero.majorVersion(), zero.minorVersion(), zero.microVersion(),
                          zero.segmentCount()), (QOperatingSystemVersionBase.Unknown, 0, 0, 0, 3))
        ten = QOperatingSystemVersionBase(QOperatingSystemVersionBase.Windows, 10)
        self.assertEqual((ten.segmentCount(), ten.minorVersion(), ten.microVersion()), (1, -1, -1))
        mac = QOperatingSystemVersionBase(QOperatingSystemVersionBase.MacOS, 11)
        self.assertEqual([ten < mac, ten <= mac, ten > mac, ten >= mac], [False] * 4)
        windows = QOperatingSystemVersion(QOperatingSystemVersion.Windows, 10, 1)
        self.assertEqual((windows.majorVersion(), windows.name()), (10, "Windows"))   # through the base
        self.assertTrue(windows < QOperatingSystemVersion(QOperatingSystemVersion.Windows, 11))
        self.assertEqual(QOperatingSystemVersion.current().type(), QOperatingSystemVersion.currentType())

    def test_logging_data(self):
        category = QLoggingCategory.defaultCategory()
        self.assertEqual(category.categoryName(), "default")
        self.assertIs(QLoggingCategory.defaultCategory(), category)
        with self.assertRaisesRegex(ValueError, "No constructors"):
            QLoggingCategory("made.from.python")
        context = QMessageLogContext()
        self.assertEqual((context.version, context.line, context.file, context.function, context.category),
                         (2, 0, None, None, None))
        context.line = 7
        self.assertEqual(context.line, 7)
        with self.assertRaises(AttributeError):
            context.file = "f"


if __name__ == "__main__":
    unittest.main()
