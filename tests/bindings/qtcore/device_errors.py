"""Overrides whose result cannot reach C++: the caller gets the default value, the runtime
reports the error and leaves no exception set. Run by test_qtcore_devices in a runner of its
own, since a run that saw a report fails."""
import sys
import unittest

from Tarnwick.QtCore import QFileDevice, QFileInfo, QIODevice

from qtcore_fixtures import as_bytes
from test_qtcore_devices import Source


class ReportedErrors(unittest.TestCase):
    def test_read_data_that_fails(self):
        def raises(data, maxlen):
            raise KeyError("no data")
        for name, reply in [("None", lambda data, maxlen: None), ("raises", raises)]:
            with self.subTest(name):
                device = Source(reply)
                self.assertTrue(device.open(QIODevice.ReadOnly | QIODevice.Unbuffered))
                self.assertEqual(as_bytes(device.read(4)), b"")
                self.assertEqual(sys.exc_info(), (None, None, None))   # nothing left set
                self.assertEqual(int(device.bytesAvailable()), 0)

    def test_file_name_that_does_not_convert(self):
        class Unprintable:
            def __str__(self):
                raise ValueError("no text")

        class Named(QFileDevice):
            def fileName(self):
                return Unprintable()
        device = Named()
        self.assertEqual(QFileInfo(device).filePath(), "")   # Qt asks the device for its name
        self.assertEqual(QFileDevice.fileName(device), "")   # QFileDevice's own


if __name__ == "__main__":
    unittest.main()
