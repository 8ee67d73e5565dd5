"""Sockets, servers, local sockets, host addresses, interfaces, DNS lookups and network
information against their reference binding: slot lists, shells, re-declared enums, and the
markers that hand Python objects to C++ and bound the buffers."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]

from fidelity import QOBJECT_OVERRIDES, ModuleFidelity  # noqa: E402
from expected_sockets import (ABSTRACT_SOCKET_OVERRIDES, ENUMS, EXPECTED, LOCAL_SOCKET_OVERRIDES,  # noqa: E402
                              QT64_ABSENT, QT64_DIFFERENCES, SERVER_OVERRIDES)


class SocketFidelity(ModuleFidelity, unittest.TestCase):
    modules = {"net": "bindings/qtnetwork/qtnetwork.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES

    def overrides(self, name):
        return [(o.name, o.fallback) for o in self.bound(name).shell_overrides]

    def test_absent_classes_are_reported_without_a_row(self):
        init, report = self.net.files()["Tarnwick_init_QtNetwork.cpp"], self.net.report()
        for name in QT64_ABSENT:
            self.assertIsNone(self.bound(name).cpp)
            self.assertNotIn('"%s"' % name, init)
            self.assertIn("class %s: not declared by the installed Qt headers" % name, report)

    def test_socket_shells(self):
        qobject = [(n, f) for n, _, f in QOBJECT_OVERRIDES]
        self.assertEqual(self.overrides("QAbstractSocket"), qobject + ABSTRACT_SOCKET_OVERRIDES)
        without_bind = [o for o in ABSTRACT_SOCKET_OVERRIDES if o[0] != "bind"]
        for name in ("QTcpSocket", "QUdpSocket"):
            self.assertEqual(self.overrides(name), qobject + without_bind, name)
        self.assertEqual(self.overrides("QLocalSocket"), qobject + LOCAL_SOCKET_OVERRIDES)
        self.assertEqual((len(self.overrides("QAbstractSocket")), len(self.overrides("QTcpSocket")),
                          len(self.overrides("QLocalSocket"))), (33, 32, 22))
        # Buffers reach Python as exactly their bytes; the open modes by the names the runtime knows.
        for name in ("QAbstractSocket", "QLocalSocket"):
            found = {o.name: o for o in self.bound(name).shell_overrides}
            self.assertEqual([found[n].buffer for n in ("readData", "readLineData", "writeData")], [0, 0, 0])
        types = {o.name: o.argument_types for o in self.bound("QAbstractSocket").shell_overrides}
        self.assertEqual(types["open"], ["bool", "QIODeviceBase::OpenMode"])
        self.assertEqual(types["connectToHost"][3], "QIODevice::OpenMode")

    def test_server_shells(self):
        for name, further in SERVER_OVERRIDES.items():
            b = self.bound(name)
            self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides],
                             QOBJECT_OVERRIDES + further, name)
            # A connection a Python nextPendingConnection makes passes to C++.
            self.assertEqual([o.name for o in b.shell_overrides if o.result_to_cpp],
                             ["nextPendingConnection"] if further else [], name)

    def test_enums(self):
        for cls, enums in ENUMS.items():
            found = {name: ([k for k, _ in enum.keys], flags) for name, enum, flags in self.bound(cls).enums}
            self.assertEqual(found, enums, cls)
        for name in ("QTcpSocket", "QUdpSocket", "QNetworkDatagram", "QTcpServer", "QDnsLookup"):
            self.assertEqual(self.bound(name).enums, [], name)

    def test_buffers_are_checked(self):
        """Qt writes into the caller's storage: only a writable buffer of at least the length."""
        wrappers = self.net.files()
        for name, slot, check in [("QUdpSocket", "readDatagram", "buffer"), ("QAbstractSocket", "py_q_readData", "buffer"),
                                  ("QAbstractSocket", "py_q_writeData", "buffer"),
                                  ("QLocalSocket", "py_q_readData", "buffer"),
                                  ("QLocalSocket", "py_q_readLineData", "buffer")]:
            slots = [s for s in self.bound(name).slots if s.name == slot]
            self.assertTrue(slots and all(any(c.kind == check for c in s.checks) for s in slots), (name, slot))
        self.assertNotIn("writeDatagram(const char*", wrappers["TarnwickWrapper_QUdpSocket.h"])


if __name__ == "__main__":
    unittest.main()
