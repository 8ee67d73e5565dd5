"""Sockets and servers from Python, on loopback only: Python overrides that Qt reaches (and
the one it must not: bind), servers whose incomingConnection and nextPendingConnection
Python handles, datagrams that keep their bytes, buffers that Qt may write only where the
caller gave writable room, and local sockets."""
import os
import unittest
import uuid

from Tarnwick.QtCore import QIODevice
from Tarnwick.QtNetwork import (QAbstractSocket, QHostAddress, QLocalServer, QLocalSocket, QNetworkDatagram,
                                QSslServer, QTcpServer, QTcpSocket, QUdpSocket)

from event_loop import process_until
from qtcore_fixtures import as_bytes
from reports import reported

LOCAL = QHostAddress(QHostAddress.LocalHost)


class Server(QTcpServer):
    """Takes every connection itself, as a socket made from Python, or leaves it to Qt."""

    def __init__(self, own=True):
        super().__init__()
        self.own, self.handles, self.made = own, [], []

    def incomingConnection(self, handle):
        self.handles.append(handle)
        if not self.own:
            self.py_q_incomingConnection(handle)
            return
        socket = QTcpSocket(self)
        socket.setSocketDescriptor(handle)
        self.made.append(socket)
        self.addPendingConnection(socket)


def connected_pair(test, server):
    test.assertTrue(server.listen(LOCAL))
    client = QTcpSocket()
    client.connectToHost("127.0.0.1", server.serverPort())
    test.assertTrue(process_until(lambda: server.hasPendingConnections() and
                                  client.state() == QAbstractSocket.ConnectedState))
    peer = server.nextPendingConnection()
    test.addCleanup(client.abort)
    return client, peer


class TcpServers(unittest.TestCase):
    def test_python_incoming_connection(self):
        for own in (True, False):
            with self.subTest(own=own):
                server = Server(own)
                client, peer = connected_pair(self, server)
                self.assertEqual(len(server.handles), 1)
                self.assertIsInstance(server.handles[0], int)
                self.assertIsInstance(peer, QTcpSocket)
                if own:
                    self.assertIs(peer, server.made[0])   # the very object Python made
                self.assertEqual(peer.peerPort(), client.localPort())
                client.write(b"hi\x00there")
                self.assertTrue(process_until(lambda: peer.bytesAvailable() >= 8))
                self.assertEqual(as_bytes(peer.readAll()), b"hi\x00there")
                server.close()

    def test_ssl_server_is_a_tcp_server(self):
        server = QSslServer()
        self.assertTrue(server.inherits("QTcpServer"))
        server.setHandshakeTimeout(1234)
        self.assertEqual(server.handshakeTimeout(), 1234)
        self.assertTrue(server.listen(LOCAL))   # QTcpServer's slot
        self.assertEqual(server.serverAddress(), QHostAddress.LocalHost)
        server.close()

    def test_listen_defaults_and_waiting_without_blocking(self):
        server = QTcpServer()
        self.assertTrue(server.listen())
        self.assertEqual(server.serverAddress(), QHostAddress.Any)
        self.assertNotEqual(server.serverPort(), 0)
        self.assertFalse(server.waitForNewConnection())   # 0 ms
        server.pauseAccepting()
        server.resumeAccepting()
        server.close()
        self.assertFalse(QTcpServer().waitForNewConnection(10 ** 9))   # not listening: no wait
        for call in (QTcpServer().pauseAccepting, QTcpServer().resumeAccepting):
            with self.assertRaises(RuntimeError):   # Qt would reach the engine of no socket
                call()


class Sockets(unittest.TestCase):
    def test_class_attribute_reaches_the_cpp_implementation(self):
        class Counting(QTcpSocket):
            def bytesAvailable(self):
                return 1234
        s = Counting()
        self.assertFalse(s)   # not connected, not open: not valid
        self.assertEqual(s.bytesAvailable(), 1234)
        self.assertEqual(QAbstractSocket.bytesAvailable(s), 0)
        self.assertTrue(s.open(QIODevice.ReadOnly))
        self.assertFalse(s.atEnd())   # QIODevice::atEnd asks the override
        plain = QTcpSocket()
        self.assertTrue(plain.open(QIODevice.ReadOnly))
        self.assertTrue(plain.atEnd())
        plain.close()
        s.close()

    def test_bind_to_a_special_address(self):
        for cls in (QTcpSocket, QUdpSocket):
            class Binding(cls):
                called = []

                def bind(self, *args):
                    self.called.append(args)
                    return False
            with self.subTest(cls.__name__):
                s = cls()
                self.assertTrue(s.bind(QHostAddress.LocalHost))   # through the virtual address form
                self.assertEqual(s.state(), QAbstractSocket.BoundState)
                self.assertEqual(s.localAddress(), QHostAddress.LocalHost)
                s.close()
                python = Binding()
                self.assertFalse(python.bind(LOCAL))   # Python finds its own method
                self.assertTrue(cls.bind(python, LOCAL))   # the class attribute: QAbstractSocket's
                self.assertEqual(len(Binding.called), 1)
                python.close()

    def test_an_enum_is_no_host_name(self):
        server = QTcpServer()
        self.assertTrue(server.listen(LOCAL))
        client = QTcpSocket()
        # No overload takes the special address itself, and its number is no host name.
        with self.assertRaisesRegex(ValueError, "connectToHost"):
            client.connectToHost(QHostAddress.SpecialAddress.LocalHost, server.serverPort())
        self.assertEqual(client.state(), QAbstractSocket.UnconnectedState)
        client.connectToHost(QHostAddress(QHostAddress.SpecialAddress.LocalHost), server.serverPort())
        self.addCleanup(client.abort)
        self.assertTrue(process_until(lambda: client.state() == QAbstractSocket.ConnectedState))

    def test_read_override_fills_qts_buffer(self):
        class Source(QTcpSocket):
            def __init__(self):
                super().__init__()
                self.sizes = []

            def readData(self, data, maxlen):
                self.sizes.append(data.nbytes)
                data[:3] = b"a\x00b"
                return 10 ** 6   # more than the buffer: clamped

            def writeData(self, data, length):
                self.written = data
                return length
        s = Source()
        self.assertTrue(s.open(QIODevice.ReadWrite | QIODevice.Unbuffered))
        self.assertEqual(as_bytes(s.read(3)), b"a\x00b")
        self.assertEqual(s.sizes, [3])
        self.assertEqual(s.write(b"x\x00y"), 3)
        self.assertEqual(s.written, b"x\x00y")
        s.close()

        class Failing(QTcpSocket):
            def readData(self, data, maxlen):
                raise RuntimeError("no")
        f = Failing()
        self.assertTrue(f.open(QIODevice.ReadOnly | QIODevice.Unbuffered))
        data, report = reported(lambda: f.read(3))
        self.assertEqual(as_bytes(data), b"")   # counts as 0 bytes; Qt's readData is not asked
        self.assertIn("RuntimeError: no", report)
        f.close()

    def test_buffers_of_the_cpp_implementations_are_checked(self):
        server = QTcpServer()
        self.assertTrue(server.listen(LOCAL))
        client = QTcpSocket()   # unbuffered: readData reads the socket itself
        client.connectToHost("127.0.0.1", server.serverPort(), QIODevice.ReadWrite | QIODevice.Unbuffered)
        self.addCleanup(client.abort)
        self.assertTrue(process_until(server.hasPendingConnections))
        peer = server.nextPendingConnection()
        peer.write(b"abcdef")
        self.assertTrue(process_until(lambda: client.bytesAvailable() >= 6))
        cases = [
            ("into bytes", lambda: QAbstractSocket.readData(client, b"xxxx", 4), TypeError),
            ("past the buffer", lambda: QAbstractSocket.readData(client, bytearray(2), 4), ValueError),
            ("negative length", lambda: QAbstractSocket.readData(client, bytearray(2), -1), ValueError),
            ("write past the data", lambda: QAbstractSocket.writeData(client, b"ab", 3), ValueError),
            ("closed socket", lambda: QAbstractSocket.readData(QTcpSocket(), bytearray(2), 2), RuntimeError),
        ]
        for name, call, error in cases:
            with self.subTest(name):
                with self.assertRaises(error):
                    call()
        room = bytearray(b"......")
        self.assertEqual(QAbstractSocket.readData(client, memoryview(room)[1:], 3), 3)
        self.assertEqual(room, b".abc..")
        self.assertEqual(QAbstractSocket.writeData(client, b"x\x00yz", 3), 3)
        self.assertTrue(process_until(lambda: peer.bytesAvailable() >= 3))
        self.assertEqual(as_bytes(peer.readAll()), b"x\x00y")


class Datagrams(unittest.TestCase):
    def setUp(self):
        self.receiver, self.sender = QUdpSocket(), QUdpSocket()
        self.assertTrue(self.receiver.bind(QHostAddress.LocalHost))
        self.addCleanup(self.receiver.close)
        self.port = self.receiver.localPort()

    def send(self, payload):
        self.assertEqual(self.sender.writeDatagram(payload, LOCAL, self.port), len(payload))
        self.assertTrue(process_until(self.receiver.hasPendingDatagrams))

    def test_datagrams_keep_their_bytes(self):
        self.send(b"a\x00b\x00")
        self.assertEqual(self.receiver.pendingDatagramSize(), 4)
        room, sender = bytearray(8), QHostAddress()
        self.assertEqual(self.receiver.readDatagram(room, 8, sender), 4)
        self.assertEqual(bytes(room[:4]), b"a\x00b\x00")
        self.assertEqual(sender, QHostAddress.LocalHost)   # filled in place
        self.send(b"\x00\x01")
        datagram = self.receiver.receiveDatagram()
        self.assertEqual(as_bytes(datagram.data()), b"\x00\x01")
        self.assertEqual(datagram.senderPort(), self.sender.localPort())
        reply = datagram.makeReply(b"back")
        self.assertEqual(self.receiver.writeDatagram(reply), 4)

    def test_read_datagram_never_writes_into_bytes(self):
        self.send(b"xyz")
        frozen = b"\x00\x00\x00\x00"
        for room, error in [(frozen, TypeError), (bytearray(2), ValueError), ("text", TypeError)]:
            with self.subTest(room=type(room).__name__):
                with self.assertRaises(error):
                    self.receiver.readDatagram(room, 4)
        self.assertEqual(frozen, b"\x00\x00\x00\x00")
        self.assertTrue(self.receiver.hasPendingDatagrams())   # nothing was read
        self.assertEqual(self.receiver.readDatagram(bytearray(3), 3, None), 3)

    def test_datagram_values(self):
        d = QNetworkDatagram(b"p\x00q")
        self.assertEqual((d.destinationPort(), d.destinationAddress().isNull()), (-1, True))
        self.assertFalse(d)   # no address yet
        self.assertTrue(d.isNull())
        d.setSender(LOCAL)
        self.assertEqual(d.senderPort(), 0)
        self.assertTrue(d)
        self.assertFalse(d.isNull())
        e = QNetworkDatagram()
        self.assertIs(e.operator_assign(d), e)
        self.assertEqual(as_bytes(e.data()), b"p\x00q")
        e.clear()
        e.swap(d)
        self.assertEqual((as_bytes(d.data()), as_bytes(e.data())), (b"", b"p\x00q"))


class LocalSockets(unittest.TestCase):
    def setUp(self):
        self.name = "tarnwick-%d-%s" % (os.getpid(), uuid.uuid4().hex)
        self.addCleanup(QLocalServer.removeServer, self.name)

    def test_connection_and_overrides(self):
        class Counting(QLocalSocket):
            def bytesAvailable(self):
                return 99
        server = QLocalServer()
        self.assertTrue(server.listen(self.name))
        client = Counting()
        self.assertFalse(client)
        client.connectToServer(self.name)
        self.assertTrue(process_until(lambda: server.hasPendingConnections() and
                                      client.state() == QLocalSocket.ConnectedState))
        self.assertTrue(client)
        self.assertEqual(client.isValid(), bool(client))
        peer = server.nextPendingConnection()
        self.assertIsInstance(peer, QLocalSocket)
        client.write(b"one\x00two")
        client.flush()
        self.assertTrue(process_until(lambda: peer.bytesAvailable() >= 7))
        self.assertEqual(as_bytes(peer.readAll()), b"one\x00two")
        self.assertEqual(client.bytesAvailable(), 99)
        self.assertEqual(QLocalSocket.bytesAvailable(client), 0)
        client.abort()
        server.close()

    def test_python_incoming_connection(self):
        class Taking(QLocalServer):
            def __init__(self):
                super().__init__()
                self.descriptors = []

            def incomingConnection(self, descriptor):
                self.descriptors.append(descriptor)
                self.py_q_incomingConnection(descriptor)
        server = Taking()
        self.assertTrue(server.listen(self.name))
        client = QLocalSocket()
        client.connectToServer(self.name)
        self.assertTrue(process_until(server.hasPendingConnections))
        self.assertEqual(len(server.descriptors), 1)
        self.assertIsInstance(server.nextPendingConnection(), QLocalSocket)
        client.abort()

    def test_checked_buffers(self):
        s = QLocalSocket()
        with self.assertRaises(RuntimeError):   # not open
            QLocalSocket.readData(s, bytearray(2), 2)
        self.assertFalse(s.waitForConnected(10 ** 9))   # unconnected: no wait
        self.assertFalse(QLocalServer.removeServer(""))


if __name__ == "__main__":
    unittest.main()
