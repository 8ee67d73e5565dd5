"""The SSL and DTLS, certificate, cookie, cache, proxy, access-manager, reply, request and
multipart classes against their reference binding: slot lists, shells, re-declared enums,
registration rows, and the classes Qt 6.4 lacks."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_ssl_and_access

from fidelity import QOBJECT_OVERRIDES, ModuleFidelity  # noqa: E402
from expected_ssl_and_access import (ENUMS, EXPECTED, QT64_ABSENT, QT64_DIFFERENCES, REGISTRATION,  # noqa: E402
                                     SHELLS, VALUE_SHELLS)


class SslAndAccessFidelity(ModuleFidelity, unittest.TestCase):
    modules = {"network": "bindings/qtnetwork/qtnetwork.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES

    def test_absent_classes_are_reported_without_a_row(self):
        init, report = self.network.files()["Tarnwick_init_QtNetwork.cpp"], self.network.report()
        for name in QT64_ABSENT:
            self.assertIsNone(self.bound(name).cpp, name)
            self.assertNotIn('"%s"' % name, init)
            self.assertNotIn("TarnwickWrapper_%s>" % name, init)
            self.assertIn("class %s: not declared by the installed Qt headers" % name, report)

    def test_qobject_shells(self):
        for name, further in SHELLS.items():
            with self.subTest(name):
                overrides = [(o.name, o.argument_types, o.fallback) for o in self.bound(name).shell_overrides]
                self.assertEqual(overrides[:5], QOBJECT_OVERRIDES)
                self.assertEqual([(n, f) for n, _, f in overrides[5:]], further)
        socket = self.bound("QSslSocket")
        self.assertEqual(len(socket.shell_overrides), 32)
        self.assertNotIn("bind", [o.name for o in socket.shell_overrides])
        self.assertIn("shell QSslSocket: bind not overridden", self.network.report())

    def test_value_shells_and_pointer_results(self):
        for name, overrides in VALUE_SHELLS.items():
            with self.subTest(name):
                b = self.bound(name)
                self.assertTrue(b.has_shell)
                self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides], overrides)
        # Objects a Python override creates and returns go on living in C++.
        passes = {(cls, o.name) for cls in ("QAbstractNetworkCache", "QNetworkAccessManager")
                  for o in self.bound(cls).shell_overrides if o.result_to_cpp}
        self.assertEqual(passes, {("QAbstractNetworkCache", "data"), ("QAbstractNetworkCache", "prepare"),
                                  ("QNetworkAccessManager", "createRequest")})
        create = next(o for o in self.bound("QNetworkAccessManager").shell_overrides if o.name == "createRequest")
        self.assertTrue(create.null_falls_back)

    def test_enums(self):
        for cls, enums in ENUMS.items():
            with self.subTest(cls):
                found = {name: enum for name, enum, _ in self.bound(cls).enums}
                for name, keys in enums.items():
                    self.assertEqual([k for k, _ in found[name].keys], keys, name)

    def test_registration_rows(self):
        init = self.network.files()["Tarnwick_init_QtNetwork.cpp"]
        for name, (qobject, shell, flags) in REGISTRATION.items():
            with self.subTest(name):
                b = self.bound(name)
                self.assertEqual((b.is_qobject, b.has_shell, b.flags), (qobject, shell, flags))
                wrapper = "TarnwickCreateObject<TarnwickWrapper_%s>" % name.replace("::", "__")
                self.assertIn(wrapper, init)
                if qobject:
                    self.assertIn("registerClass(&%s::staticMetaObject" % name, init)
                else:
                    self.assertIn('registerCPPClass("%s", ""' % name, init)


if __name__ == "__main__":
    unittest.main()
