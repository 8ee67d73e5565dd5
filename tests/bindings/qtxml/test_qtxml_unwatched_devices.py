"""A stream reader or writer reads or writes its device through a pointer Qt never clears: when
Python deletes the device, the stream lets go of it first and has none, and reading or writing
then fails as on a stream without a device."""
import gc
import unittest

from Tarnwick.QtCore import QBuffer, QIODevice
from Tarnwick.QtXml import QXmlStreamReader, QXmlStreamWriter


def buffer(data=b"<a><b/></a>"):
    device = QBuffer()
    device.setData(data)
    device.open(QIODevice.ReadWrite)
    return device


def given(stream, device):
    stream.setDevice(device)
    return stream


class DeletingAStreamsDevice(unittest.TestCase):
    def test_stream_lets_go_of_a_device_python_deletes(self):
        streams = [
            ("reader made with it", QXmlStreamReader, lambda s: s.readNext()),
            ("reader given it", lambda device: given(QXmlStreamReader(), device), lambda s: s.readNext()),
            ("writer made with it", QXmlStreamWriter, lambda s: s.writeStartDocument()),
            ("writer given it", lambda device: given(QXmlStreamWriter(), device), lambda s: s.writeStartDocument()),
        ]
        for name, make, use in streams:
            with self.subTest(name):
                device = buffer()
                stream = make(device)
                device.delete()
                self.assertFalse(device)
                self.assertIsNone(stream.device())
                use(stream)
                del stream
                gc.collect()

    def test_device_the_stream_replaced_goes_alone(self):
        device, other = buffer(), buffer()
        reader = given(QXmlStreamReader(), device)
        self.assertEqual(reader.readNext(), QXmlStreamReader.StartDocument)
        reader.setDevice(other)
        device.delete()
        self.assertIs(reader.device(), other)
        self.assertEqual(reader.readNext(), QXmlStreamReader.StartDocument)
        other.delete()
        self.assertIsNone(reader.device())
        self.assertEqual(reader.readNext(), QXmlStreamReader.Invalid)


if __name__ == "__main__":
    unittest.main()
