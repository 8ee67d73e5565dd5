"""Devices from Python: devices implemented in Python see exactly the bytes of Qt's buffers,
slots that hand Qt a caller's buffer check it, buffers and processes work as Qt's do."""
import gc
import os
import subprocess
import tempfile
import unittest

from Tarnwick.QtCore import QBuffer, QCoreApplication, QFile, QIODevice, QProcess, QSaveFile

from event_loop import process_until
from qtcore_fixtures import as_bytes


class Source(QIODevice):
    """A sequential device whose readData delivers what `reply` gives for the requested size
    and whose writeData keeps what it is given."""

    def __init__(self, reply):
        super().__init__()
        self.reply = reply
        self.written = []
        self.views = []
        self.slices = []
        self.sizes = []

    def isSequential(self):
        return True

    def readData(self, data, maxlen):
        self.views.append(data)
        self.slices.append(data[1:])
        self.sizes.append(data.nbytes)
        return self.reply(data, maxlen)

    def writeData(self, data, length):
        self.written.append((data, length))
        return length


def fill(payload):
    def reply(data, maxlen):
        n = min(len(payload), maxlen)
        data[:n] = payload[:n]
        return n
    return reply


class DevicesInPython(unittest.TestCase):
    def open(self, reply, mode=QIODevice.ReadWrite | QIODevice.Unbuffered):
        device = Source(reply)
        self.assertTrue(device.open(mode))
        return device

    def test_read_data_writes_into_a_view_of_qts_buffer(self):
        device = self.open(fill(b"a\x00bc"))
        self.assertEqual(as_bytes(device.read(3)), b"a\x00b")
        self.assertEqual(device.sizes, [3])   # exactly maxlen bytes, no more
        with self.assertRaises(ValueError):   # released once the override returned
            device.views[0][0]
        kept = device.slices[0]   # a part kept beyond the call shows a copy, not Qt's freed buffer
        kept[:] = b"zz"
        self.assertEqual(bytes(kept), b"zz")

    def test_write_data_gets_exactly_the_bytes_written(self):
        device = self.open(fill(b""))
        self.assertEqual(device.write(b"x\x00\xffy"), 4)
        self.assertEqual(device.written, [(b"x\x00\xffy", 4)])

    def test_results_out_of_range_are_clamped(self):
        # Qt indexes its buffer with the count: more than maxlen would reach past it.
        cases = [("beyond maxlen", lambda data, maxlen: maxlen + 1000, 4), ("below -1", lambda data, maxlen: -50, 0)]
        for name, reply, expected in cases:
            with self.subTest(name):
                device = self.open(reply)
                self.assertEqual(len(as_bytes(device.read(4))), expected)

    def test_device_without_methods_moves_no_bytes(self):
        device = QIODevice()
        self.assertTrue(device.open(QIODevice.ReadWrite))
        self.assertEqual(as_bytes(device.read(4)), b"")
        self.assertEqual(device.write(b"abc"), 0)

    def test_open_override_gets_the_mode(self):
        class Recording(QIODevice):
            modes = []

            def open(self, mode):
                self.modes.append(int(mode))
                return QIODevice.open(self, mode)   # QIODevice's own open
        device = Recording()
        self.assertTrue(device.open(QIODevice.ReadOnly))
        self.assertEqual(Recording.modes, [int(QIODevice.ReadOnly)])
        self.assertTrue(device.isReadable())


class CallersBuffers(unittest.TestCase):
    """Slots where Qt writes into or reads from a caller's bytes take only what holds them."""

    def test_checked_buffers(self):
        def reader():
            b = QBuffer()
            b.setData(b"hello")
            b.open(QIODevice.ReadOnly)
            return b

        def writer():
            b = QBuffer()
            b.open(QIODevice.WriteOnly)
            return b
        cases = [
            ("getChar into bytes", lambda: reader().getChar(b"x"), TypeError),
            ("getChar into nothing", lambda: reader().getChar(bytearray()), ValueError),
            ("readData past the buffer", lambda: reader().readData(bytearray(2), 3), ValueError),
            ("readData into bytes", lambda: reader().readData(b"xxxxx", 5), TypeError),
            ("negative length", lambda: reader().readData(bytearray(2), -1), ValueError),
            ("readLineData past the buffer", lambda: reader().readLineData(bytearray(1), 4), ValueError),
            ("writeData past the data", lambda: writer().writeData(b"ab", 3), ValueError),
            ("readData of a closed device", lambda: QBuffer().readData(bytearray(2), 2), RuntimeError),
            ("writeData of a read-only device", lambda: reader().writeData(b"ab", 2), RuntimeError),
            ("skipData of a closed device", lambda: QFile().skipData(4), RuntimeError),
        ]
        for name, call, error in cases:
            with self.subTest(name):
                with self.assertRaises(error):
                    call()

    def test_qt_writes_into_writable_buffers(self):
        b = QBuffer()
        b.setData(b"hello\nworld")
        b.open(QIODevice.ReadOnly)
        c = bytearray(1)
        self.assertTrue(b.getChar(c))
        self.assertEqual(c, b"h")
        data = bytearray(b"......")
        self.assertEqual(b.readData(memoryview(data)[1:], 3), 3)
        self.assertEqual(data, b".ell..")
        line = bytearray(8)   # readData left the position after the "h" getChar read
        self.assertEqual(b.readLineData(line, 8), 5)
        self.assertEqual(bytes(line[:5]), b"ello\n")
        out = QBuffer()
        out.open(QIODevice.WriteOnly)
        self.assertEqual(out.writeData(bytearray(b"a\x00bc"), 3), 3)   # the first len bytes
        self.assertEqual(as_bytes(out.data()), b"a\x00b")

    def test_py_q_read_data_runs_the_cpp_implementation(self):
        class Doubled(QBuffer):
            def readData(self, data, maxlen):
                return 0   # would deliver nothing
        b = Doubled()
        b.setData(b"abc")
        b.open(QIODevice.ReadOnly)
        data = bytearray(3)
        self.assertEqual(QBuffer.readData(b, data, 3), 3)   # the class attribute: QBuffer's own
        self.assertEqual(data, b"abc")
        self.assertEqual(QIODevice.readData(b, bytearray(3), 3), 0)   # dispatched to the Python method


class Buffers(unittest.TestCase):
    def test_set_buffer_works_on_the_array_given(self):
        source = QBuffer()
        source.setData(b"abc")
        array = source.data()   # a byte array of Python's own (data() gives a copy)
        b = QBuffer()
        b.setBuffer(array)
        self.assertTrue(b.open(QIODevice.ReadWrite))
        b.seek(3)
        b.write(b"\x00d")
        self.assertEqual(as_bytes(array), b"abc\x00d")   # that very array
        self.assertEqual(as_bytes(source.data()), b"abc")
        del array
        gc.collect()   # the buffer keeps it
        b.seek(0)
        self.assertEqual(as_bytes(b.readAll()), b"abc\x00d")

    def test_a_view_keeps_the_bytes_it_was_made_of(self):
        source = QBuffer()
        source.setData(b"abc")
        array = source.data()
        view = memoryview(array)
        b = QBuffer(array)   # writes into that very array
        self.assertTrue(b.open(QIODevice.WriteOnly))
        self.assertEqual(b.write(b"x" * 100000), 100000)
        self.assertEqual(view.tobytes(), b"abc")   # not the array's freed or changed storage
        self.assertEqual(len(array), 100000)
        self.assertEqual(bytes(array), b"x" * 100000)
        b.close()
        b.open(QIODevice.ReadOnly)
        self.assertEqual(b.readAll(), b"x" * 100000)
        view.release()

    def test_python_write_data_sees_every_write(self):
        class Counting(QBuffer):
            def __init__(self):
                super().__init__()
                self.seen = []

            def writeData(self, data, length):
                self.seen.append(data)
                return QBuffer.writeData(self, data, length)
        b = Counting()
        b.open(QIODevice.ReadWrite)
        b.write(b"one")
        b.write(b"\x00two")
        self.assertEqual(b.seen, [b"one", b"\x00two"])
        b.seek(0)
        self.assertEqual(as_bytes(b.readAll()), b"one\x00two")   # reads still QBuffer's

    def test_connect_notify_reaches_python(self):
        class Watching(QBuffer):
            def __init__(self):
                super().__init__()
                self.connected = []

            def connectNotify(self, method):
                self.connected.append(method)
        b = Watching()
        b.readyRead.connect(lambda: None)
        self.assertTrue(b.connected)


class Files(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def test_save_file_writes_through_its_own_write_data(self):
        path = os.path.join(self.tmp.name, "saved.bin")
        saved = QSaveFile(path)
        self.assertTrue(saved.open(QIODevice.WriteOnly))
        self.assertEqual(saved.writeData(b"a\x00b", 3), 3)
        self.assertTrue(saved.commit())
        with open(path, "rb") as f:
            self.assertEqual(f.read(), b"a\x00b")


class ReportedErrors(unittest.TestCase):
    def test_failing_overrides_give_defaults_and_are_reported(self):
        # The runtime reports what an override could not hand to C++, and a test run that
        # saw a report fails: the cases run in a runner of their own (this program).
        cases = os.path.join(os.path.dirname(os.path.abspath(__file__)), "device_errors.py")
        done = subprocess.run([QCoreApplication.applicationFilePath(), cases], capture_output=True, text=True,
                              timeout=120)
        self.assertIn("\nOK", done.stderr)
        self.assertEqual(done.returncode, 1)   # errors were reported
        for text in ("can not be converted to expected C++ type 'qint64' as return value of virtual method readData",
                     "KeyError: 'no data'",
                     "as return value of virtual method fileName"):
            self.assertIn(text, done.stderr)


class Processes(unittest.TestCase):
    def test_shell_command_output_and_exit_code(self):
        p = QProcess()
        p.start("/bin/sh", ["-c", "printf 'out\\000put'; echo err >&2; exit 3"])
        self.assertTrue(p.waitForFinished())
        self.assertEqual(as_bytes(p.readAllStandardOutput()), b"out\x00put")
        self.assertEqual(as_bytes(p.readAllStandardError()), b"err\n")
        self.assertEqual((p.exitStatus(), p.exitCode()), (QProcess.NormalExit, 3))

    def test_input_and_signals_in_the_event_loop(self):
        p = QProcess()
        finished = []
        p.finished.connect(lambda code, status: finished.append(code))
        p.start("/bin/sh", ["-c", "cat"])
        self.assertTrue(p.waitForStarted())
        p.write(b"a\x00b")
        p.closeWriteChannel()
        self.assertTrue(process_until(lambda: finished))
        self.assertEqual(finished, [0])
        self.assertEqual(as_bytes(p.readAll()), b"a\x00b")


if __name__ == "__main__":
    unittest.main()
