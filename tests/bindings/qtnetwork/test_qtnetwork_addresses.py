"""Host addresses, interfaces, host infos and DNS records from Python: text, comparison and
truth rules, values that travel in place (swap, assignment, out-parameters), and a DNS lookup
subclassed in Python."""
import unittest

from Tarnwick.QtCore import QCoreApplication, QEvent, QObject
from Tarnwick.QtNetwork import (QAbstractSocket, QDnsDomainNameRecord, QDnsHostAddressRecord, QDnsLookup,
                                QDnsMailExchangeRecord, QDnsServiceRecord, QDnsTextRecord, QHostAddress,
                                QHostInfo, QIPv6Address, QNetworkAddressEntry, QNetworkInterface)


class HostAddresses(unittest.TestCase):
    def test_text_is_to_string(self):
        for address, text in [(QHostAddress("127.0.0.1"), "127.0.0.1"), (QHostAddress("fe80::1%lo"), "fe80::1%lo"),
                              (QHostAddress(QHostAddress.AnyIPv6), "::"), (QHostAddress(0x7f000001), "127.0.0.1"),
                              (QHostAddress("::ffff:10.0.0.1"), "::ffff:10.0.0.1")]:
            with self.subTest(text):
                self.assertEqual((str(address), address.toString()), (text, text))
                self.assertIn(text, repr(address))
        self.assertEqual(QHostAddress().py_toString(), "")

    def test_truth_and_comparisons(self):
        local = QHostAddress("127.0.0.1")
        cases = [   # (a, b, a == b)
            (local, QHostAddress.LocalHost, True),    # the SpecialAddress overload
            (local, QHostAddress.Any, False),
            (QHostAddress(), QHostAddress.Null, True),
            (local, QHostAddress(QHostAddress.LocalHost), True),
            (local, QHostAddress("::1"), False),
            (QHostAddress("::ffff:127.0.0.1"), local, False),   # == is Qt's strict comparison
        ]
        for a, b, equal in cases:
            with self.subTest(a=str(a), b=str(b)):
                self.assertEqual(a == b, equal)
                self.assertEqual(a != b, not equal)
        self.assertFalse(QHostAddress())
        self.assertTrue(local)
        self.assertFalse(QHostAddress("not an address"))

    def test_values_change_in_place(self):
        a, b = QHostAddress("10.0.0.1"), QHostAddress("::1")
        a.swap(b)
        self.assertEqual((str(a), str(b)), ("::1", "10.0.0.1"))
        self.assertIs(a.operator_assign(QHostAddress.LocalHost), a)
        self.assertEqual(str(a), "127.0.0.1")
        self.assertEqual(a.toIPv4Address(), 0x7f000001)
        self.assertTrue(a.isLoopback())
        self.assertEqual(a.protocol(), QAbstractSocket.IPv4Protocol)

    def test_ipv6_bytes_travel_between_addresses(self):
        self.assertEqual(str(QHostAddress(QIPv6Address())), "::")   # sixteen zero bytes
        v6 = QHostAddress("2001:db8::5").toIPv6Address()
        copy = QIPv6Address(v6)
        target = QHostAddress()
        target.setAddress(copy)
        self.assertEqual(str(target), "2001:db8::5")

    def test_subnets(self):
        self.assertTrue(QHostAddress("192.168.4.2").isInSubnet(QHostAddress("192.168.0.0"), 16))
        self.assertFalse(QHostAddress("10.0.0.1").isInSubnet(QHostAddress("192.168.0.0"), 16))


class Interfaces(unittest.TestCase):
    def test_loopback_interface(self):
        interfaces = QNetworkInterface.allInterfaces()
        loopback = [i for i in interfaces if i.flags() & QNetworkInterface.IsLoopBack]
        self.assertTrue(loopback)
        lo = loopback[0]
        self.assertTrue(lo)
        self.assertEqual(QNetworkInterface.interfaceFromName(lo.name()).index(), lo.index())
        self.assertEqual(QNetworkInterface.interfaceNameFromIndex(lo.index()), lo.name())
        self.assertEqual(lo.type(), QNetworkInterface.Loopback)
        self.assertTrue(str(lo).startswith("QNetworkInterface("))   # Qt's debug text
        self.assertFalse(QNetworkInterface())
        self.assertFalse(QNetworkInterface.interfaceFromIndex(-1))

    def test_address_entries(self):
        a, b = QNetworkAddressEntry(), QNetworkAddressEntry()
        self.assertTrue(a == b)
        self.assertFalse(a != b)
        a.setIp(QHostAddress("10.1.2.3"))
        a.setPrefixLength(8)
        self.assertEqual(str(a.netmask()), "255.0.0.0")
        self.assertFalse(a == b)
        self.assertTrue(a != b)
        a.swap(b)
        self.assertEqual(str(b.ip()), "10.1.2.3")
        self.assertTrue(a.ip().isNull())
        self.assertIn("10.1.2.3", str(b))


class HostInfos(unittest.TestCase):
    def test_values(self):
        info = QHostInfo()
        self.assertEqual(info.lookupId(), -1)
        info.setHostName("example")
        info.setError(QHostInfo.HostNotFound)
        other = QHostInfo(7)
        other.swap(info)
        self.assertEqual((other.hostName(), other.error(), info.lookupId()), ("example", QHostInfo.HostNotFound, 7))
        local = QHostInfo.fromName("127.0.0.1")   # a numeric name needs no resolver
        self.assertEqual([str(a) for a in local.addresses()], ["127.0.0.1"])


class DnsRecords(unittest.TestCase):
    def test_records_are_plain_values(self):
        for cls in (QDnsDomainNameRecord, QDnsHostAddressRecord, QDnsMailExchangeRecord, QDnsServiceRecord,
                    QDnsTextRecord):
            with self.subTest(cls.__name__):
                a, b = cls(), cls()
                self.assertTrue(a)                   # no truth slot
                self.assertFalse(a == b)             # no comparison: equal only to itself
                self.assertTrue(a == a)
                self.assertEqual((a.name(), a.timeToLive()), ("", 0))
                self.assertIs(a.operator_assign(b), a)
                a.swap(b)
                self.assertIsInstance(cls(a), cls)
        self.assertEqual(QDnsTextRecord().values(), ())
        self.assertTrue(QDnsHostAddressRecord().value().isNull())

    def test_lookup_subclass_sees_its_events(self):
        class Lookup(QDnsLookup):
            def __init__(self, answer):
                super().__init__(QDnsLookup.A, "localhost")
                self.answer, self.seen = answer, []

            def event(self, e):
                self.seen.append(e.type())
                return self.answer
        for answer in ("", "yes", None):
            with self.subTest(answer=answer):
                lookup = Lookup(answer)
                self.assertEqual((lookup.type, lookup.name), (QDnsLookup.A, "localhost"))   # properties
                handled = QCoreApplication.sendEvent(lookup, QEvent(QEvent.User))
                self.assertEqual(handled, bool(answer))
                self.assertEqual(lookup.seen, [QEvent.User])

    def test_lookup_constructors(self):
        server = QHostAddress("127.0.0.1")
        lookup = QDnsLookup(QDnsLookup.MX, "example.invalid", server)
        self.assertEqual(str(lookup.nameserver), "127.0.0.1")
        parent = QObject()
        child = QDnsLookup(QDnsLookup.TXT, "x", parent)
        self.assertIs(child.parent(), parent)
        self.assertIsNone(QDnsLookup(QDnsLookup.TXT, "x", None).parent())
        lookup.setNameserver(QHostAddress("::1"))
        self.assertEqual(str(lookup.nameserver), "::1")


if __name__ == "__main__":
    unittest.main()
