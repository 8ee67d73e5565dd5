"""Tarnwick_init_QtQml against the reference registration table: the rows in wrapper-name
order with their kinds, first wrapped bases, shell binders and flag words, the list converters
after the rows, and the JavaScript engine's shell."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]

from fidelity import QOBJECT_OVERRIDES, RegistrationOrder, bound_in, build  # noqa: E402

# name: (registered by its meta object, first wrapped base, shell binder, flags)
QML_ROWS = {
    "QJSEngine": (True, None, True, 0), "QJSManagedValue": (False, "", False, 0x80000000),
    "QJSPrimitiveNull": (False, "", True, 0), "QJSPrimitiveUndefined": (False, "", True, 0),
    "QJSPrimitiveValue": (False, "", False, 0x4000001f), "QJSValue": (False, "", False, 0x80000000),
    "QQmlAbstractUrlInterceptor": (False, "", True, 0), "QQmlApplicationEngine": (True, None, True, 0),
    "QQmlComponent": (True, None, True, 0x80000000), "QQmlContext": (True, None, True, 0x80000000),
    "QQmlDebuggingEnabler": (False, "", False, 0), "QQmlEngine": (True, None, True, 0),
    "QQmlError": (False, "", False, 0xc0000000), "QQmlExpression": (True, None, True, 0),
    "QQmlExtensionInterface": (False, "QQmlTypesExtensionInterface", True, 0),
    "QQmlExtensionPlugin": (True, None, True, 0), "QQmlFile": (False, "", False, 0x80000000),
    "QQmlFileSelector": (True, None, True, 0), "QQmlIncubationController": (False, "", True, 0),
    "QQmlIncubator": (False, "", True, 0x80000000), "QQmlInfo": (False, "", False, 0),
    "QQmlListReference": (False, "", False, 0xc0000000), "QQmlNetworkAccessManagerFactory": (False, "", True, 0),
    "QQmlParserStatus": (False, "", True, 0), "QQmlProperty": (False, "", False, 0xc1000000),
    "QQmlPropertyMap": (True, None, True, 0x80000000), "QQmlPropertyValueSource": (False, "", True, 0),
    "QQmlScriptString": (False, "", False, 0xc0000000), "QQmlTypesExtensionInterface": (False, "", True, 0),
}

class RegistrationFidelity(RegistrationOrder, unittest.TestCase):
    def test_qtqml_rows_and_converters(self):
        _, init, rows, names = self.check_rows("bindings/qtqml/qtqml.toml", "QtQml", sorted(QML_ROWS))
        self.assertEqual(sorted(names), sorted(QML_ROWS))
        for m, name in zip(rows, names):
            qobject, base, shell, flags = QML_ROWS[name]
            with self.subTest(name):
                self.assertEqual(bool(m["qobject"]), qobject)
                self.assertEqual(m["base"], base)
                self.assertEqual(m["binder"] != "nullptr", shell)
                self.assertEqual(hex(int(m["flags"], 16)), hex(flags))
        self.assertEqual(re.findall(r"qRegisterMetaType<QList<([\w:]+)>>", init), ["QJSValue", "QQmlError"])

    def test_engine_shell(self):
        qml = build("bindings/qtqml/qtqml.toml")
        self.assertEqual([(o.name, o.argument_types, o.fallback) for o in bound_in([qml], "QJSEngine").shell_overrides],
                         QOBJECT_OVERRIDES)


if __name__ == "__main__":
    unittest.main()
