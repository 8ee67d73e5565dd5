"""Every place that takes a byte array takes the same objects: anything with the buffer protocol
gives its bytes, a str its UTF-8 form, None the empty byte array, and anything else is refused
with the call's error, never written as its text. The places are those of Qt's core and
network modules: parameters, a property, the keys of a map, the elements of a list of byte
arrays, which convert without a word on the standard error."""
import array
import hashlib
import os
import subprocess
import tempfile
import unittest

from Tarnwick.QtCore import (QBuffer, QCborValue, QCoreApplication, QCryptographicHash, QIODevice, QObject,
                             QPropertyAnimation)
from Tarnwick.QtNetwork import QNetworkRequest, QSslConfiguration

REFUSED = object()


def given_objects():
    """(name, object, the bytes it gives or REFUSED)."""
    wrapped = QBuffer()
    wrapped.setData(b"qba")
    return [
        ("bytes", b"a\x00b", b"a\x00b"),
        ("bytearray", bytearray(b"\xff\x00x"), b"\xff\x00x"),
        ("memoryview", memoryview(b"abc"), b"abc"),
        ("memoryview slice", memoryview(bytearray(b"xabcx"))[1:4], b"abc"),
        ("array", array.array("B", [1, 2, 255]), b"\x01\x02\xff"),
        ("wrapped QByteArray", wrapped.data(), b"qba"),
        ("str", "h\u00e9", b"h\xc3\xa9"),
        ("str with a zero", "a\x00b", b"a\x00b"),
        ("empty str", "", b""),
        ("None", None, b""),
        ("int", 7, REFUSED),
        ("float", 2.5, REFUSED),
        ("object", object(), REFUSED),
        ("list of ints", [97, 98], REFUSED),
        ("strided memoryview", memoryview(b"abcdef")[::2], REFUSED),
        ("QObject", QObject(), REFUSED),
    ]


def written(value):
    buf = QBuffer()
    buf.open(QIODevice.OpenModeFlag.ReadWrite)
    count = buf.write(value)
    data = bytes(buf.data())
    if count != len(data):
        raise AssertionError("write returned %r for %r" % (count, data))
    return data


def set_data(value):
    buf = QBuffer()
    buf.setData(value)
    return bytes(buf.data())


def raw_header(value):
    request = QNetworkRequest()
    request.setRawHeader(b"X-Test", value)
    return bytes(request.rawHeader(b"X-Test"))


def raw_header_name(value):
    request = QNetworkRequest()
    request.setRawHeader(value, b"v")
    return bytes(request.rawHeaderList()[0]) if request.rawHeaderList() else b""


def hashed(value):
    return bytes(QCryptographicHash.hash(value, QCryptographicHash.Algorithm.Sha1))


def hash_added(value):
    # QByteArrayView parameter.
    h = QCryptographicHash(QCryptographicHash.Algorithm.Sha1)
    h.addData(value)
    return bytes(h.result())


def property_written(value):
    animation = QPropertyAnimation()
    animation.propertyName = value
    return bytes(animation.propertyName)


class OneItem:
    """A mapping of one item whose key need not be hashable (a bytearray)."""

    def __init__(self, key):
        self.key = key

    def __getitem__(self, key):
        return 1

    def __len__(self):
        return 1

    def keys(self):
        return [self.key]

    def items(self):
        return [(self.key, 1)]


def map_key(value):
    configuration = QSslConfiguration()
    configuration.setBackendConfiguration(OneItem(value))
    keys = list(configuration.backendConfiguration())
    if len(keys) != 1:
        raise AssertionError(keys)
    return bytes(keys[0])


def list_element(value):
    configuration = QSslConfiguration()
    configuration.setAllowedNextProtocols([b"first", value])
    return bytes(configuration.allowedNextProtocols()[1])


# Each place, how what it received reads back (a hash: compared with hashlib's of the bytes), and
# the error of a refused object: a call's overload mismatch, a property's refused assignment.
PLACES = [
    ("QIODevice.write", written, None, ValueError),
    ("QBuffer.setData", set_data, None, ValueError),
    ("QNetworkRequest.setRawHeader value", raw_header, None, ValueError),
    ("QNetworkRequest.setRawHeader name", raw_header_name, None, ValueError),
    ("QCryptographicHash.hash", hashed, lambda b: hashlib.sha1(b).digest(), ValueError),
    ("QCryptographicHash.addData", hash_added, lambda b: hashlib.sha1(b).digest(), ValueError),
    ("property write", property_written, None, AttributeError),
    ("map key", map_key, None, ValueError),
    ("list element", list_element, None, ValueError),
]


class ByteArrayArguments(unittest.TestCase):
    def test_one_rule_everywhere(self):
        for place, call, expect, refusal in PLACES:
            for name, value, given in given_objects():
                with self.subTest(place=place, given=name):
                    if given is REFUSED:
                        with self.assertRaises(refusal):
                            call(value)
                    else:
                        self.assertEqual(call(value), expect(given) if expect else given)

    def test_refused_objects_leave_the_device_untouched(self):
        buf = QBuffer()
        buf.open(QIODevice.OpenModeFlag.ReadWrite)
        for value in (7, 2.5, object(), memoryview(b"abcdef")[::2]):
            with self.subTest(value=value):
                with self.assertRaises(ValueError) as raised:
                    buf.write(value)
                self.assertIn("write", str(raised.exception))
        self.assertEqual(bytes(buf.data()), b"")


class OverloadChoice(unittest.TestCase):
    def test_text_and_bytes_overloads(self):
        # QCborValue(QByteArray) makes a byte-array value, QCborValue(QString) a text value.
        for value in (b"ab", bytearray(b"ab"), memoryview(b"ab"), array.array("B", b"ab")):
            with self.subTest(type=type(value).__name__):
                self.assertTrue(QCborValue(value).isByteArray())
                self.assertEqual(bytes(QCborValue(value).toByteArray()), b"ab")
        self.assertTrue(QCborValue("ab").isString())

    def test_char_pointer_parameters(self):
        obj = QObject()
        for name in ("text", b"bytes", bytearray(b"array"), memoryview(b"view")):
            with self.subTest(name=name):
                obj.setProperty(name, 1)
        self.assertEqual([bytes(n) for n in obj.dynamicPropertyNames()], [b"text", b"bytes", b"array", b"view"])
        for name in (5, 2.5, object()):
            with self.subTest(name=name), self.assertRaises(ValueError):
                obj.setProperty(name, 1)


def standard_error_of(call):
    """What call writes to the process's standard error, and its result."""
    with tempfile.TemporaryFile() as capture:
        saved = os.dup(2)
        os.dup2(capture.fileno(), 2)
        try:
            result = call()
        finally:
            os.dup2(saved, 2)
            os.close(saved)
        capture.seek(0)
        return capture.read().decode(errors="replace"), result


def run_alone(statements):
    """Runs the statements as a script of their own (no byte array met before them); its
    CompletedProcess."""
    runner = os.path.join(os.path.dirname(QCoreApplication.applicationFilePath()), "tarnwick-run")
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "script.py")
        with open(script, "w") as f:
            f.write("from Tarnwick.QtCore import QObject\n"
                    "from Tarnwick.QtNetwork import QNetworkRequest, QSslConfiguration\n"
                    "def show(arrays):\n"
                    "    print([bytes(a) for a in arrays])\n" + statements + "\n")
        return subprocess.run([runner, script], capture_output=True, text=True, timeout=120)


def protocols_after(value):
    configuration = QSslConfiguration()
    configuration.setAllowedNextProtocols(value)
    return tuple(bytes(p) for p in configuration.allowedNextProtocols())


class ListsOfByteArrays(unittest.TestCase):
    def test_valid_calls_say_nothing(self):
        set_protocols = "c = QSslConfiguration(); c.setAllowedNextProtocols(%s); show(c.allowedNextProtocols())"
        for name, statements, printed in [
            ("empty list", set_protocols % "[]", "[]"),
            ("empty tuple", set_protocols % "()", "[]"),
            ("bytes-like items", set_protocols % '[b"h2", bytearray(b"http/1.1"), memoryview(b"x")]',
             "[b'h2', b'http/1.1', b'x']"),
            ("text items", set_protocols % '("h2", "\\u00e9")', "[b'h2', b'\\xc3\\xa9']"),
            ("default result", "show(QSslConfiguration().allowedNextProtocols())", "[]"),
            ("raw header list", 'r = QNetworkRequest(); r.setRawHeader(b"A", b"1"); show(r.rawHeaderList())',
             "[b'A']"),
            ("dynamic property names", 'o = QObject(); o.setProperty("p", 1); show(o.dynamicPropertyNames())',
             "[b'p']"),
        ]:
            with self.subTest(name):
                done = run_alone(statements)
                self.assertEqual((done.returncode, done.stdout.strip()), (0, printed), done.stderr)
                self.assertNotIn("Tarnwick", done.stderr)
                self.assertNotIn("unknown inner type", done.stderr)

    def test_what_is_no_list_of_byte_arrays_is_refused(self):
        for value in ("h2", b"h2", [1], [object()], 5):
            with self.subTest(value=value):
                written_to_error, _ = standard_error_of(lambda: self.assertRaises(ValueError, protocols_after, value))
                self.assertEqual(written_to_error, "")
        self.assertEqual(protocols_after([b"h2", "x", None]), (b"h2", b"x", b""))


if __name__ == "__main__":
    unittest.main()
