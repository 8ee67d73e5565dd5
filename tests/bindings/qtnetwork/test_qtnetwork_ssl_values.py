"""SSL and DTLS values from Python: configurations, ciphers, curves, Diffie-Hellman
parameters, pre-shared-key authenticators, certificates and keys made with the openssl command,
SSL errors, the DTLS cookie parameters, and the SSL socket's statics."""
import unittest

from netsupport import as_bytes, self_signed, spin_until, temporary_folder
from Tarnwick.QtCore import QCryptographicHash, QFile, QIODevice
from Tarnwick.QtNetwork import (QDtls, QDtlsClientVerifier, QDtlsError, QOcspResponse, QSsl, QSslCertificate,
                                QSslCipher, QSslConfiguration, QSslDiffieHellmanParameters, QSslEllipticCurve,
                                QSslError, QSslKey, QSslPreSharedKeyAuthenticator, QSslSocket, QUdpSocket)


class Values(unittest.TestCase):
    def test_truth_follows_the_documented_test(self):
        curve = QSslEllipticCurve.fromShortName("prime256v1")
        cases = [
            (QSslConfiguration(), False),                      # null until a setter runs
            (QSslConfiguration.defaultConfiguration(), True),
            (QSslCipher(), False),
            (QSslEllipticCurve(), False),
            (curve, curve.isValid()),
            (QSslDiffieHellmanParameters(), False),           # empty, though isValid() is true
            (QSslDiffieHellmanParameters.defaultParameters(), True),
            (QSslCertificate(), False),
            (QSslKey(), False),
        ]
        for value, truth in cases:
            with self.subTest(type(value).__name__):
                self.assertEqual(bool(value), truth)
        self.assertTrue(QSslDiffieHellmanParameters().isValid())

    def test_curve_made_from_python_has_identifier_zero(self):
        a, b = QSslEllipticCurve(), QSslEllipticCurve()
        self.assertFalse(a.isValid())
        self.assertTrue(a == b)
        self.assertFalse(a != b)
        self.assertEqual((a.shortName(), a.longName()), ("", ""))

    def test_inequality_is_the_negation_of_equality(self):
        dh = QSslDiffieHellmanParameters.defaultParameters()
        psk = QSslPreSharedKeyAuthenticator()
        psk2 = QSslPreSharedKeyAuthenticator()
        psk2.setIdentity(b"me")
        pairs = [
            (QSslConfiguration(), QSslConfiguration.defaultConfiguration()),
            (QSslCipher(), QSslCipher()),
            (dh, QSslDiffieHellmanParameters(dh)),             # operator== calls isEqual
            (dh, QSslDiffieHellmanParameters()),
            (psk, QSslPreSharedKeyAuthenticator(psk)),
            (psk, psk2),
            (QSslError(QSslError.CertificateExpired), QSslError(QSslError.CertificateExpired)),
            (QSslError(QSslError.CertificateExpired), QSslError()),
            (QOcspResponse(), QOcspResponse()),
            (QSslKey(), QSslKey()),
        ]
        for a, b in pairs:
            with self.subTest(type(a).__name__):
                self.assertEqual(a != b, not (a == b))
        self.assertTrue(dh == QSslDiffieHellmanParameters(dh))
        self.assertFalse(dh == QSslDiffieHellmanParameters())
        self.assertTrue(psk == QSslPreSharedKeyAuthenticator())
        self.assertFalse(psk == psk2)

    def test_text_is_the_debug_stream_text(self):
        self.assertEqual(str(QSslError(QSslError.CertificateExpired)), '"The certificate has expired" ')
        self.assertIn("QSslEllipticCurve", str(QSslEllipticCurve()))
        self.assertIn("QSslCipher", str(QSslCipher()))
        self.assertIn("QSslDiffieHellmanParameters", str(QSslDiffieHellmanParameters()))

    def test_configuration_setters_and_defaults(self):
        config = QSslConfiguration()
        config.setProtocol(QSsl.TlsV1_2OrLater)
        config.setPeerVerifyMode(QSslSocket.VerifyNone)
        config.setSslOption(QSsl.SslOptionDisableCompression, False)
        self.assertEqual(config.protocol(), QSsl.TlsV1_2OrLater)
        self.assertEqual(config.peerVerifyMode(), QSslSocket.VerifyNone)
        self.assertFalse(config.testSslOption(QSsl.SslOptionDisableCompression))
        other = QSslConfiguration()
        config.swap(other)
        self.assertEqual(other.protocol(), QSsl.TlsV1_2OrLater)
        self.assertNotEqual(config.protocol(), QSsl.TlsV1_2OrLater)
        curves = QSslConfiguration.supportedEllipticCurves()
        self.assertIsInstance(curves, tuple)
        if curves:
            config.setEllipticCurves(list(curves[:2]))
            self.assertEqual(config.ellipticCurves(), curves[:2])
        with self.assertRaises(ValueError):
            config.setEllipticCurves([1, 2])               # not curves: the list does not convert

    def test_backend_configuration_is_a_dict(self):
        config = QSslConfiguration()
        self.assertEqual(config.backendConfiguration(), {})
        config.setBackendConfiguration({b"Groups": "P-256", b"MinProtocol": 3})
        settings = {as_bytes(key): value for key, value in config.backendConfiguration().items()}
        self.assertEqual(settings, {b"Groups": "P-256", b"MinProtocol": 3})
        with self.assertRaises(ValueError):
            config.setBackendConfiguration([b"Groups"])    # not a mapping

    def test_backend_configuration_keeps_every_key(self):
        # A str key is its UTF-8 bytes, as a byte-array argument takes it; a key that is no text
        # is refused instead of becoming an empty key that the next one overwrites.
        config = QSslConfiguration()
        config.setBackendConfiguration({b"Groups": "P-256", "MinProtocol": 3, "Curve\u00e9": 1})
        settings = {as_bytes(key): value for key, value in config.backendConfiguration().items()}
        self.assertEqual(settings, {b"Groups": "P-256", b"MinProtocol": 3, "Curve\u00e9".encode(): 1})
        for keys in ({1: 2}, {b"a": 1, 2.5: 2}):
            with self.subTest(keys=keys), self.assertRaises(ValueError):
                config.setBackendConfiguration(keys)
        self.assertEqual(len(config.backendConfiguration()), 3)

    def test_psk_authenticator_round_trips_bytes(self):
        psk = QSslPreSharedKeyAuthenticator()
        psk.setIdentity(b"client\x00id")
        psk.setPreSharedKey(b"\x01\x02\x00\x03")
        self.assertEqual(as_bytes(psk.identity()), b"client\x00id")
        self.assertEqual(as_bytes(psk.preSharedKey()), b"\x01\x02\x00\x03")

    def test_ssl_socket_statics(self):
        self.assertIsInstance(QSslSocket.supportsSsl(), bool)
        self.assertIsInstance(QSslSocket.sslLibraryVersionString(), str)
        protocols = QSslSocket.supportedProtocols()
        self.assertTrue(all(type(p) is int for p in protocols), protocols)
        features = QSslSocket.supportedFeatures()
        self.assertTrue(all(type(f) is int for f in features), features)
        self.assertEqual(QSslSocket.isClassImplemented(QSsl.ImplementedClass.Certificate),
                         int(QSsl.ImplementedClass.Certificate) in QSslSocket.implementedClasses())
        self.assertIn(QSslSocket.activeBackend(), list(QSslSocket.availableBackends()) + [""])

    def test_ssl_socket_truth_and_defaults(self):
        socket = QSslSocket()
        self.assertFalse(socket)                            # isValid: no descriptor yet
        self.assertEqual(socket.mode(), QSslSocket.UnencryptedMode)
        self.assertFalse(socket.isEncrypted())
        self.assertFalse(socket.waitForEncrypted(0))        # not connected: returns at once
        with self.assertRaises(RuntimeError):               # Qt's engine would reach no socket
            socket.startServerEncryption()


class CertificatesAndKeys(unittest.TestCase):
    def setUp(self):
        folder = temporary_folder(self)
        made = self_signed(folder)
        if made is None:
            self.skipTest("no openssl command")
        self.cert_path, self.key_path = made
        with open(self.cert_path, "rb") as f:
            self.pem = f.read()
        with open(self.key_path, "rb") as f:
            self.key_pem = f.read()

    def test_certificate_from_data_device_and_path(self):
        cert = QSslCertificate(self.pem)
        self.assertTrue(cert)
        self.assertFalse(cert.isNull())
        self.assertTrue(cert.isSelfSigned())
        self.assertEqual(list(cert.subjectInfo(QSslCertificate.CommonName)), ["127.0.0.1"])
        self.assertEqual(list(cert.subjectInfo(b"O")), ["Tarnwick tests"])
        self.assertEqual(as_bytes(cert.digest()), as_bytes(cert.digest(QCryptographicHash.Md5)))
        device = QFile(self.cert_path)
        self.assertTrue(device.open(QIODevice.ReadOnly))
        self.assertEqual(QSslCertificate(device), cert)
        listed = QSslCertificate.fromData(self.pem)
        self.assertEqual(len(listed), 1)
        self.assertEqual(listed[0], cert)
        self.assertEqual(QSslCertificate.fromPath(self.cert_path), listed)
        self.assertEqual(QSslCertificate(cert.toDer(), QSsl.Der), cert)
        self.assertIn("QSslCertificate", str(cert))
        copy = QSslCertificate(cert)
        empty = QSslCertificate()
        copy.swap(empty)
        self.assertTrue(empty == cert and not copy)

    def test_verify_reports_the_self_signed_certificate(self):
        cert = QSslCertificate(self.pem)
        errors = QSslCertificate.verify([cert])
        self.assertIsInstance(errors, tuple)
        self.assertTrue(errors)
        self.assertTrue(all(isinstance(e, QSslError) for e in errors))
        self.assertIn(QSslError.SelfSignedCertificate, [e.error() for e in errors])

    def test_key_forms_and_defaults(self):
        key = QSslKey(self.key_pem, QSsl.Rsa)              # Pem, PrivateKey, no pass phrase
        self.assertTrue(key)
        self.assertEqual((key.algorithm(), key.type(), key.length()), (QSsl.Rsa, QSsl.PrivateKey, 2048))
        self.assertEqual(QSslKey(key.toDer(), QSsl.Rsa, QSsl.Der), key)
        public = QSslCertificate(self.pem).publicKey()
        self.assertEqual(public.type(), QSsl.PublicKey)
        self.assertNotEqual(public, key)
        self.assertFalse(QSslKey(b"garbage", QSsl.Rsa))
        self.assertIn("QSslKey", str(key))

    def test_configuration_carries_certificate_and_key(self):
        config = QSslConfiguration()
        cert, key = QSslCertificate(self.pem), QSslKey(self.key_pem, QSsl.Rsa)
        config.setLocalCertificate(cert)
        config.setPrivateKey(key)
        config.setCaCertificates([cert])
        self.assertEqual(config.localCertificate(), cert)
        self.assertEqual(config.privateKey(), key)
        self.assertEqual(config.caCertificates(), (cert,))
        self.assertTrue(config.addCaCertificates(self.cert_path))   # Pem, FixedString
        self.assertEqual(len(config.caCertificates()), 2)


class Dtls(unittest.TestCase):
    def test_error_results_are_one_byte_enums(self):
        dtls = QDtls(QSslSocket.SslClientMode)
        self.assertIsNone(dtls.parent())
        for _ in range(3):
            self.assertEqual(dtls.dtlsError(), QDtlsError.NoError)
        self.assertTrue(dtls.setPeerVerificationName("peer"))
        self.assertEqual(dtls.peerVerificationName(), "peer")
        verifier = QDtlsClientVerifier()
        self.assertEqual(verifier.dtlsError(), QDtlsError.NoError)
        # An empty secret is refused; the error, one byte in C++, reads back exactly.
        for owner in (dtls, verifier):
            self.assertFalse(owner.setCookieGeneratorParameters(QDtlsClientVerifier.GeneratorParameters()))
            for _ in range(3):
                self.assertEqual(owner.dtlsError(), QDtlsError.InvalidInputParameters)
        self.assertEqual(dtls.handshakeState(), QDtls.HandshakeNotStarted)

    def test_a_timeout_is_handled_only_during_a_handshake(self):
        # Qt sends the handshake's messages again through a TLS session only a handshake has.
        for mode in (QSslSocket.SslClientMode, QSslSocket.SslServerMode):
            with self.subTest(mode):
                dtls = QDtls(mode)
                with self.assertRaisesRegex(ValueError, "a handshake in progress"):
                    dtls.handleTimeout(QUdpSocket())
                self.assertEqual(dtls.handshakeState(), QDtls.HandshakeNotStarted)

    def test_generator_parameters_fields(self):
        params = QDtlsClientVerifier.GeneratorParameters()
        params.hash = QCryptographicHash.Sha256
        params.secret = b"se\x00cret"
        self.assertEqual(params.hash, QCryptographicHash.Sha256)
        self.assertEqual(as_bytes(params.secret), b"se\x00cret")
        copy = QDtlsClientVerifier.GeneratorParameters(params)
        self.assertEqual((copy.hash, as_bytes(copy.secret)), (QCryptographicHash.Sha256, b"se\x00cret"))
        made = QDtlsClientVerifier.GeneratorParameters(QCryptographicHash.Sha1, b"k")
        verifier = QDtlsClientVerifier()
        self.assertTrue(verifier.setCookieGeneratorParameters(made))
        self.assertEqual(as_bytes(verifier.cookieGeneratorParameters().secret), b"k")


if __name__ == "__main__":
    unittest.main()


class Handshake(unittest.TestCase):
    """Two SSL sockets on the two ends of a local socket pair: a server with the test
    certificate and a client that trusts it."""

    def test_encrypted_round_trip(self):
        import socket as pysocket
        if not QSslSocket.supportsSsl():
            self.skipTest("no TLS backend")
        made = self_signed(temporary_folder(self))
        if made is None:
            self.skipTest("no openssl command")
        cert_path, key_path = made
        a, b = pysocket.socketpair()
        server, client = QSslSocket(), QSslSocket()
        # The socket's own implementation, connected and read-write by default.
        self.assertTrue(server.py_q_setSocketDescriptor(a.detach()))
        self.assertTrue(client.py_q_setSocketDescriptor(b.detach()))
        server.setLocalCertificate(cert_path)              # Pem
        server.setPrivateKey(key_path)                     # Rsa, Pem, no pass phrase
        self.assertTrue(server.privateKey())
        config = client.sslConfiguration()
        config.setCaCertificates(QSslCertificate.fromPath(cert_path))
        client.setSslConfiguration(config)
        client.setPeerVerifyName("127.0.0.1")
        server.startServerEncryption()
        client.startClientEncryption()
        self.assertTrue(spin_until(lambda: server.isEncrypted() and client.isEncrypted()),
                        [str(e) for e in client.sslHandshakeErrors()])
        self.assertEqual(client.peerCertificate(), QSslCertificate.fromPath(cert_path)[0])
        self.assertTrue(client.sessionCipher())
        self.assertEqual(client.write(b"secret\x00bytes"), 12)
        self.assertTrue(spin_until(lambda: server.bytesAvailable() >= 12))
        self.assertEqual(as_bytes(server.readAll()), b"secret\x00bytes")
        for s in (server, client):
            s.close()
