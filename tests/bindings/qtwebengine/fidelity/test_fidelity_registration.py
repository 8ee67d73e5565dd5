"""Tarnwick_init_QtWebEngineWidgets against the reference registration table: the rows in
wrapper-name order with their kinds, shell binders and flag words, then the list converters;
an init exported for the host, not run by Tarnwick_Fullset::init."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]

from fidelity import build, registration_rows  # noqa: E402
from expected_registration import FLAGS, LIST_CONVERTERS, QOBJECT_ROWS, QT64_DIFFERENCES, ROWS, SHELL  # noqa: E402


class RegistrationFidelity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.engine = build("bindings/qtwebengine/qtwebengine.toml")
        cls.init = cls.engine.files()["Tarnwick_init_QtWebEngineWidgets.cpp"]
        cls.rows = registration_rows(cls.init, "QtWebEngineWidgets")
        cls.names = [m["qobject"] or m["cpp"] for m in cls.rows]

    def test_rows_follow_the_table(self):
        self.assertEqual(self.names, [n for n in ROWS if n not in QT64_DIFFERENCES])
        for m, name in zip(self.rows, self.names):
            with self.subTest(name):
                self.assertEqual(m["w"], name.replace("::", "__"))
                self.assertEqual(bool(m["qobject"]), name in QOBJECT_ROWS)
                self.assertIn(m["base"], (None, ""))
                self.assertEqual(m["binder"] != "nullptr", name in SHELL, m["binder"])
                self.assertEqual(hex(int(m["flags"], 16)), hex(FLAGS.get(name, 0)))
        for absent in ("addParentClass", "addPolymorphicHandler", "addParameterTypeAlias", "registerGlobalNamespace"):
            self.assertNotIn(absent, self.init)

    def test_list_converters_after_the_rows(self):
        converters = re.findall(r"qRegisterMetaType<QList<([\w:]+)>>", self.init)
        self.assertEqual(converters, [t for t in LIST_CONVERTERS if t not in QT64_DIFFERENCES])
        self.assertGreater(self.init.index("qRegisterMetaType<"), self.init.rindex("TarnwickBindingSupport::register"))


if __name__ == "__main__":
    unittest.main()
