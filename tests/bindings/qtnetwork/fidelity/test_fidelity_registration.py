"""Tarnwick_init_QtNetwork against the reference registration table: the rows in wrapper-name
order with their kinds, shell binders and flag words; the module-level enums and the class
"QSsl"; the aliases and list converters after the rows. Every row the build registers is
compared, whichever issue bound its class."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]

from fidelity import bound_in, build, registration_rows  # noqa: E402
from expected_registration import (ALIASES, CONVERTERS_LEFT_OUT, FLAGS, GLOBAL_ENUMS, LIST_CONVERTERS,  # noqa: E402
                                   QOBJECT_ROWS, QSSL_ENUMS, QT64_DIFFERENCES, ROWS, SHELL)


class RegistrationFidelity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.net = build("bindings/qtnetwork/qtnetwork.toml")
        cls.init = cls.net.files()["Tarnwick_init_QtNetwork.cpp"]
        cls.rows = registration_rows(cls.init, "QtNetwork")
        cls.names = [m["qobject"] or m["cpp"] for m in cls.rows]

    def test_rows_follow_the_table(self):
        self.assertIn("QSsl", self.names)
        self.assertEqual(self.names, [n for n in ROWS if n in self.names])   # the table's order
        self.assertFalse(set(self.names) & set(QT64_DIFFERENCES))
        for m, name in zip(self.rows, self.names):
            with self.subTest(name):
                self.assertEqual(m["w"], name.replace("::", "__"))
                self.assertEqual(bool(m["qobject"]), name in QOBJECT_ROWS)
                self.assertIn(m["base"], (None, ""))   # no C++ row has a wrapped base
                self.assertEqual(m["binder"] != "nullptr", name in SHELL, m["binder"])
                self.assertEqual(hex(int(m["flags"], 16)), hex(FLAGS.get(name, 0)))
        self.assertNotIn("addParentClass", self.init)
        self.assertNotIn("addPolymorphicHandler", self.init)

    def test_enums_of_the_module_and_of_qssl(self):
        self.assertEqual([(e.name, [k for k, _ in e.keys], e.scoped) for e in self.net.global_enums],
                         [(n, keys, True) for n, keys in GLOBAL_ENUMS.items()])
        qssl = bound_in([self.net], "QSsl")
        self.assertFalse(qssl.slots)
        found = {name: (enum.scoped, flags) for name, enum, flags in qssl.enums}
        self.assertEqual(found, QSSL_ENUMS)
        keys = dict((name, dict(enum.keys)) for name, enum, _ in qssl.enums)
        self.assertEqual(keys["SslProtocol"]["UnknownProtocol"], -1)
        self.assertNotIn("MlDsa", keys["KeyAlgorithm"])   # QT64_DIFFERENCES

    def test_phases_aliases_and_converters(self):
        register = self.init.rindex("TarnwickBindingSupport::register")
        self.assertGreater(self.init.index("registerGlobalNamespace(\"QtNetwork\""),
                           self.init.index("registerCPPClass(\"QSsl\""))
        aliases = re.findall(r'addParameterTypeAlias\("([^"]+)", "([^"]+)"\)', self.init)
        self.assertEqual(aliases, ALIASES)
        converters = re.findall(r"qRegisterMetaType<QList<([\w:]+)>>", self.init)
        self.assertEqual(converters, [t for t in LIST_CONVERTERS if t in self.names])
        self.assertFalse(set(converters) & CONVERTERS_LEFT_OUT)
        phases = [register, self.init.index("addParameterTypeAlias("), self.init.index("qRegisterMetaType<")]
        self.assertEqual(phases, sorted(phases))


if __name__ == "__main__":
    unittest.main()
