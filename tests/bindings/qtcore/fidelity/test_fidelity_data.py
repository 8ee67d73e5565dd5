"""The data, text and system classes of QtCore against their reference binding: the shells
that route virtual calls, the value shells that override nothing, and the registration rows
whose flag words differ from what their slots would give."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "generator"))

from fidelity import QOBJECT_OVERRIDES, bound_in, build  # noqa: E402


class DataClassFidelity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.core = build("bindings/qtcore/qtcore.toml")

    def overrides(self, name):
        return [(o.name, o.argument_types, o.fallback) for o in bound_in([self.core], name).shell_overrides]

    def test_shells_route_the_virtuals(self):
        self.assertEqual(self.overrides("QMimeData"), QOBJECT_OVERRIDES + [
            ("hasFormat", ["bool", "const QString&"], "QMimeData"),
            ("formats", ["QStringList"], "QMimeData"),
            ("retrieveData", ["QVariant", "const QString&", "QMetaType"], "QMimeData"),
        ])
        self.assertEqual(self.overrides("QXmlStreamEntityResolver"), [
            ("resolveEntity", ["QString", "const QString&", "const QString&"], "QXmlStreamEntityResolver"),
            ("resolveUndeclaredEntity", ["QString", "const QString&"], "QXmlStreamEntityResolver"),
        ])
        # Value shells only carry the Python object: nothing to override.
        for name in ("QTextStream", "QJsonDocument", "QJsonParseError", "QCborError", "QCborParserError", "QUuid",
                     "QTimeZone", "QCalendar::YearMonthDay", "QSysInfo", "QMessageLogContext",
                     "QOperatingSystemVersion", "QOperatingSystemVersionBase"):
            with self.subTest(name):
                b = bound_in([self.core], name)
                self.assertTrue(b.has_shell)
                self.assertEqual(b.shell_overrides, [])
        for name in ("QJsonArray", "QCborMap", "QCollator", "QVersionNumber", "QCommandLineParser"):
            self.assertFalse(bound_in([self.core], name).has_shell, name)

    def test_registration_rows(self):
        init = self.core.files()["Tarnwick_init_QtCore.cpp"]
        rows = {name: int(flags, 16) for name, flags in re.findall(
            r'registerCPPClass\("([\w:]+)", "[\w:]*", "QtCore", .*?, (?:int\()?(0x[0-9a-f]+)u?\)?\);', init)}
        expected = {
            "QJsonArray": 0xc0000401, "QCborArray": 0xc0000401, "QJsonDocument": 0xc0000000,
            "QJsonParseError": 0, "QCborStreamReader": 0x80000000, "QCborStreamWriter": 0,
            "QCollatorSortKey": 0x40000000, "QTextBoundaryFinder": 0x80000000, "QTextStream": 0,
            "QOperatingSystemVersionBase": 0x40000000, "QOperatingSystemVersion": 0,
            "QLoggingCategory": 0, "QUuid": 0xc1000000, "QUrlQuery": 0xc1000000,
        }
        self.assertEqual({name: rows.get(name) for name in expected}, expected)
        self.assertEqual(bound_in([self.core], "QOperatingSystemVersion").base_name, "QOperatingSystemVersionBase")


if __name__ == "__main__":
    unittest.main()
