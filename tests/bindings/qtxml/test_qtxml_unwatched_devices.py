"""A stream reader or writer reads or writes its device through a pointer Qt never clears:
Python's delete() of the device is refused while a stream keeps it."""
import gc
import unittest

from Tarnwick.QtCore import QBuffer, QIODevice
from Tarnwick.QtXml import QXmlStreamReader, QXmlStreamWriter

STILL_USED = "uses it"


def buffer(data=b"<a><b/></a>"):
    device = QBuffer()
    device.setData(data)
    device.open(QIODevice.ReadWrite)
    return device


def given(stream, device):
    stream.setDevice(device)
    return stream


class DeletingAStreamsDevice(unittest.TestCase):
    def test_device_is_not_deleted_while_a_stream_keeps_it(self):
        streams = [
            ("reader made with it", QXmlStreamReader),
            ("reader given it", lambda device: given(QXmlStreamReader(), device)),
            ("writer made with it", QXmlStreamWriter),
            ("writer given it", lambda device: given(QXmlStreamWriter(), device)),
        ]
        for name, make in streams:
            with self.subTest(name):
                device = buffer()
                stream = make(device)
                with self.assertRaisesRegex(RuntimeError, STILL_USED):
                    device.delete()
                self.assertTrue(device.isOpen())
                del stream   # the stream goes: the device may go
                gc.collect()
                device.delete()
                self.assertFalse(device)

    def test_device_may_go_once_the_stream_has_another(self):
        device, other = buffer(), buffer()
        reader = given(QXmlStreamReader(), device)
        self.assertEqual(reader.readNext(), QXmlStreamReader.StartDocument)
        reader.setDevice(other)
        device.delete()
        self.assertEqual(reader.readNext(), QXmlStreamReader.StartDocument)
        with self.assertRaisesRegex(RuntimeError, STILL_USED):
            other.delete()


if __name__ == "__main__":
    unittest.main()
