"""The QtNetwork init from Python: its classes in the packages, the module-level enums and
the class QSsl, list converters that hand out copies and refuse foreign elements, and the
network-information class that Python cannot construct."""
import unittest

import Tarnwick.Qt
import Tarnwick.QtCore
import Tarnwick.QtNetwork
from Tarnwick.QtNetwork import (QDnsLookup, QHostAddress, QHostInfo, QNetworkInformation, QNetworkInterface,
                                QSsl, QTcpSocket)


class Registration(unittest.TestCase):
    def test_classes_in_the_packages(self):
        for name in ("QHostAddress", "QTcpSocket", "QSsl", "QtNetwork", "QNetworkInformation"):
            with self.subTest(name):
                cls = getattr(Tarnwick.QtNetwork, name)
                self.assertIs(getattr(Tarnwick.Qt, name), cls)
                self.assertFalse(hasattr(Tarnwick.QtCore, name))

    def test_module_level_enums_are_types_without_keys(self):
        for name, key in [("QDtlsError", "TlsFatalError"), ("QOcspCertificateStatus", "Revoked"),
                          ("QOcspRevocationReason", "KeyCompromise")]:
            with self.subTest(name):
                enum = getattr(Tarnwick.QtNetwork, name)
                self.assertTrue(hasattr(enum, key))
                self.assertFalse(hasattr(Tarnwick.QtNetwork, key))   # scoped: no keys on the module
        self.assertEqual(int(Tarnwick.QtNetwork.QOcspRevocationReason.None_), -1)
        self.assertEqual(int(Tarnwick.QtNetwork.QDtlsError.TlsNonFatalError), 8)

    def test_qssl(self):
        self.assertEqual(int(QSsl.UnknownProtocol), -1)
        self.assertEqual(int(QSsl.SslProtocol.TlsV1_3OrLater), int(QSsl.TlsV1_3OrLater))
        options = QSsl.SslOptionDisableEmptyFragments | QSsl.SslOptionDisableCompression
        self.assertIsInstance(options, QSsl.SslOptions)
        self.assertEqual(int(options), 1 | 4)
        self.assertEqual(int(QSsl.ImplementedClass.DtlsCookie), 6)
        self.assertEqual(int(QSsl.AlertType.NoApplicationProtocol), 120)
        self.assertFalse(hasattr(QSsl, "MlDsa"))   # Qt 6.4 has no ML-DSA keys


class ListConverters(unittest.TestCase):
    def test_lists_cross_as_tuples_of_copies(self):
        info = QHostInfo()
        given = [QHostAddress("127.0.0.1"), QHostAddress("::1"), QHostAddress("10.0.0.1")]
        info.setAddresses(given)
        first, second = info.addresses(), info.addresses()
        self.assertIsInstance(first, tuple)
        self.assertEqual([a.toString() for a in first], ["127.0.0.1", "::1", "10.0.0.1"])
        first[0].setAddress("192.168.0.1")   # a copy: neither the list nor the other tuple changes
        given[1].setAddress("10.9.9.9")
        self.assertEqual([a.toString() for a in second], ["127.0.0.1", "::1", "10.0.0.1"])
        self.assertEqual(info.addresses()[0].toString(), "127.0.0.1")
        info.setAddresses([])
        self.assertEqual(info.addresses(), ())

    def test_foreign_elements_are_refused(self):
        info = QHostInfo()
        for bad in ([QHostAddress("127.0.0.1"), 1], ["127.0.0.1"], [QTcpSocket()], [QHostAddress(), None], 5):
            with self.subTest(bad=repr(bad)):
                with self.assertRaises(ValueError):
                    info.setAddresses(bad)
        self.assertEqual(info.addresses(), ())

    def test_interface_and_record_lists(self):
        interfaces = QNetworkInterface.allInterfaces()
        self.assertIsInstance(interfaces, tuple)
        self.assertTrue(all(isinstance(i, QNetworkInterface) for i in interfaces))
        for i in interfaces:
            self.assertIsInstance(i.addressEntries(), tuple)
        self.assertIn("127.0.0.1", [a.toString() for a in QNetworkInterface.allAddresses()])
        lookup = QDnsLookup()
        self.assertEqual((lookup.hostAddressRecords(), lookup.serviceRecords(), lookup.textRecords()), ((), (), ()))


class NetworkInformation(unittest.TestCase):
    def test_no_constructor(self):
        with self.assertRaises(ValueError) as caught:
            QNetworkInformation()
        self.assertEqual(str(caught.exception), "No constructors available for QNetworkInformation")

    def test_backends_are_optional(self):
        backends = QNetworkInformation.availableBackends()
        self.assertIsInstance(backends, tuple)
        self.assertFalse(QNetworkInformation.load("no such backend"))
        self.assertFalse(QNetworkInformation.loadBackendByName("no such backend"))
        features = QNetworkInformation.Feature.Reachability | QNetworkInformation.Feature.Metered
        QNetworkInformation.loadBackendByFeatures(features)   # whether one fits is the machine's business
        info = QNetworkInformation.instance()
        if info is None:
            return   # no backend on this machine
        self.assertIs(type(info), QNetworkInformation)
        self.assertEqual(info, QNetworkInformation.instance())
        self.assertIn(info.backendName(), backends)
        self.assertIsInstance(info.supports(features), bool)
        self.assertIsInstance(info.reachability(), QNetworkInformation.Reachability)


if __name__ == "__main__":
    unittest.main()
