"""A wrapped QByteArray result gives its bytes back: the buffer protocol (bytes(), bytearray(),
memoryview()), len(), == and != by content, a hash that agrees with them; it stays a wrapped
copy with its own str() and repr()."""
import re
import unittest

from Tarnwick.QtCore import QBuffer, QIODevice
from Tarnwick.TestFixtures import TestFixtureCallee


class ByteArrayContents(unittest.TestCase):
    def setUp(self):
        self.callee = TestFixtureCallee()
        self.raw = self.callee.bytes()   # b"raw", Qt's static data

    def test_reads(self):
        raw = self.raw
        self.assertEqual(raw.className(), "QByteArray")
        for read, expected in [(bytes, b"raw"), (bytearray, bytearray(b"raw")),
                               (lambda b: memoryview(b).tobytes(), b"raw"), (len, 3), (str, "b'raw'")]:
            with self.subTest(read=read):
                self.assertEqual(read(raw), expected)
        self.assertTrue(repr(raw).startswith('QByteArray ("raw", at: '))
        self.assertEqual(self.callee.takeBytes(raw), 3)   # still the value itself for C++

    def test_repr_escapes_every_byte(self):
        # Qt's debug form in quotes: printable ASCII as it is, the other bytes escaped (a NUL
        # does not end the text), and a hex escape closed before a hex digit that follows it.
        for data, shown in [(b"\x01\x02\x00abc", '"\\x01\\x02\\x00""abc"'), (b"", '""'),
                            (b'\xff"\\\n\tz', '"\\xFF\\"\\\\\\n\\tz"')]:
            with self.subTest(data=data):
                buffer = QBuffer()
                buffer.setData(data)
                buffer.open(QIODevice.OpenModeFlag.ReadOnly)
                read = buffer.readAll()
                self.assertEqual(bytes(read), data)
                self.assertRegex(repr(read), r"^QByteArray \(%s, at: 0x[0-9a-f]+\)$" % re.escape(shown))
                self.assertEqual(str(read), repr(data))

    def test_comparison_by_content(self):
        raw = self.raw
        for other, equal in [(b"raw", True), (self.callee.bytes(), True), (bytearray(b"raw"), True),
                             (memoryview(b"raw"), True), (b"ra", False), (b"raw\x00", False), (b"", False),
                             ("raw", False), (None, False), (3, False), (self.callee, False)]:
            with self.subTest(other=other):
                self.assertIs(raw == other, equal)
                self.assertIs(raw != other, not equal)
                self.assertIs(other == raw, equal)
        self.assertIsNot(raw, self.callee.bytes())
        self.assertEqual(hash(raw), hash(b"raw"))
        self.assertEqual({b"raw": 1}[raw], 1)
        with self.assertRaises(TypeError):
            raw < b"s"

    def test_views_are_read_only_and_outlive_the_value(self):
        raw = self.raw
        view = memoryview(raw)
        self.assertTrue(view.readonly)
        with self.assertRaises(TypeError):
            view[0] = 1
        raw.delete()
        self.assertEqual(view.tobytes(), b"raw")
        for read in (bytes, len, memoryview):
            with self.subTest(read=read), self.assertRaises(ValueError) as raised:
                read(raw)
            self.assertIn("destroyed QByteArray", str(raised.exception))
        self.assertFalse(raw == b"raw")
        self.assertTrue(raw == raw)
        view.release()


if __name__ == "__main__":
    unittest.main()
