"""The core library's built-in value types against their reference binding: slot lists,
registration rows, shells, argument checks and re-declared enums."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "generator"))

from fidelity import ModuleFidelity  # noqa: E402
from tarnwickgen import slottext  # noqa: E402,F401
from expected_slots import (BUILTIN_DIFFERENCES, BUILTIN_REGISTRATIONS, EXPECTED_BUILTINS,  # noqa: E402
                            PAINT_DEVICE_OVERRIDES)


class BuiltinFidelity(ModuleFidelity, unittest.TestCase):
    modules = {m: "core/builtins/%s.toml" % m.lower() for m in ("QtCoreBuiltin", "QtGuiBuiltin")}
    expected, differences = EXPECTED_BUILTINS, BUILTIN_DIFFERENCES
    # The shared slot list check, under this class's own test name.
    test_builtin_slot_lists, test_slot_lists = ModuleFidelity.test_slot_lists, None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.builtins = dict(zip(cls.modules, cls.builds))

    def test_builtin_init(self):
        row = re.compile(r'registerCPPClass\("([\w:]+)", "([\w:]*)", "(\w+)", TarnwickCreateObject<TarnwickWrapper_\w+>, '
                         r'(nullptr|TarnwickSetInstanceWrapperOnShell<TarnwickShell_\w+>), module, ([^;]+)\);')
        for module, package in (("QtCoreBuiltin", "QtCore"), ("QtGuiBuiltin", "QtGui")):
            build = self.builtins[module]
            files = build.files()
            init = files["Tarnwick_init_%s.cpp" % module]
            self.assertIn("TARNWICK_EXPORT void Tarnwick_init_%s(PyObject* module)" % module, init)
            rows = [(name, base, shell != "nullptr", int(re.sub(r"[^0-9a-fx]", "", flags.replace("int", "")), 16))
                    for name, base, pkg, shell, flags in row.findall(init) if self.assertEqual(pkg, package) is None]
            self.assertEqual(rows, BUILTIN_REGISTRATIONS[module])
            # A core library module has no global namespace wrapper of its own.
            self.assertNotIn("registerGlobalNamespace", init)
            self.assertNotIn("TarnwickWrapper_%s.h" % module, files)
        core = self.builtins["QtCoreBuiltin"].files()["Tarnwick_init_QtCoreBuiltin.cpp"]
        steps = [core.index(s) for s in ('registerCPPClass("Qt"',
                                          'addParameterTypeAlias("QList<QLocale::Country>", "QList<quint16>")',
                                          'addParameterTypeAlias("QList<Qt::DayOfWeek>", "QList<int>")')]
        self.assertEqual(steps, sorted(steps))
        gui = self.builtins["QtGuiBuiltin"].files()["Tarnwick_init_QtGuiBuiltin.cpp"]
        order = [gui.index(s) for s in ('registerCPPClass("QImage"', 'addParentClass("QImage", "QPaintDevice"',
                                         'registerCPPClass("QKeySequence"', 'registerCPPClass("QPixmap"',
                                         'addParentClass("QPixmap", "QPaintDevice"', 'registerCPPClass("QPolygon"')]
        self.assertEqual(order, sorted(order))
        self.assertEqual(gui.count("addParentClass("), 2)
        # Qt 6.4 has no QFont::Tag: no list converter, and the report says why.
        self.assertNotIn("qRegisterMetaType", gui)
        self.assertIn("list converter QList<QFont::Tag>: element class not declared",
                      self.builtins["QtGuiBuiltin"].report())

    def test_builtin_shells(self):
        for name, column in (("QImage", 2), ("QPixmap", 3), ("QBitmap", 3)):
            b = self.bound(name)
            self.assertTrue(b.has_shell, name)
            self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides],
                             [(row[0], row[1], row[column]) for row in PAINT_DEVICE_OVERRIDES], name)
        self.assertEqual(sorted([p.type for p in c] for c in self.bound("QImage").shell_ctors), sorted([
            [], ["const QImage&"], ["const QSize&", "QImage::Format"], ["const QString&", "const char*"],
            ["int", "int", "QImage::Format"]]))
        locale = self.bound("QLocale")
        self.assertTrue(locale.has_shell)
        self.assertEqual(locale.shell_overrides, [])
        self.assertIn("new TarnwickShell_QLocale(", slottext.body(locale, locale.slots[0]))
        qt = self.bound("Qt")
        self.assertTrue(qt.cpp.is_namespace)
        self.assertEqual({s.name.startswith("static_Qt_") for s in qt.slots}, {True})
        hex_slot = [s for s in qt.slots if s.name == "static_Qt_hex"][0]
        # A manipulator hands back the stream it was given, not a copy.
        self.assertEqual((slottext.result_type(qt, hex_slot), slottext.body(qt, hex_slot)),
                         ("QTextStream*", "return &(Qt::hex(s));"))

    def test_builtin_checks(self):
        def body(cls, name, index=0):
            b = self.bound(cls)
            return slottext.body(b, [s for s in b.slots if s.name == name][index])
        cases = [
            ("QBitArray", "setBit", 0, "i < 0 || i >= theWrappedObject->size()", "throw TarnwickRefusal(PyExc_IndexError"),
            ("QBitArray", "fill", 0, "first < 0 || first > last || last > theWrappedObject->size()",
             "throw TarnwickRefusal(PyExc_IndexError"),
            ("QKeySequence", "operator_subscript", 0, "i >= 4", "throw TarnwickRefusal(PyExc_IndexError"),
            ("QPolygon", "first", 0, "theWrappedObject->isEmpty()", "throw TarnwickRefusal(PyExc_IndexError"),
            ("QPolygon", "sliced", 1, "pos < 0 || n < 0 || pos > theWrappedObject->size() - n",
             "throw TarnwickRefusal(PyExc_IndexError"),
            ("QPoint", "__div__", 0, "!(c < 0 || c > 0)", "throw TarnwickRefusal(PyExc_ZeroDivisionError"),
            ("QPoint", "__idiv__", 0, "!(divisor < 0 || divisor > 0)", "throw TarnwickRefusal(PyExc_ZeroDivisionError"),
            ("QSize", "__div__", 0, "qFuzzyIsNull(c) || !qIsFinite(c)", "throw TarnwickRefusal(PyExc_ZeroDivisionError"),
            ("QSize", "__idiv__", 0, "qFuzzyIsNull(c) || !qIsFinite(c)", "throw TarnwickRefusal(PyExc_ZeroDivisionError"),
            ("QPointF", "__div__", 0, "!(divisor < 0 || divisor > 0)", "throw TarnwickRefusal(PyExc_ZeroDivisionError"),
            ("QSizeF", "__idiv__", 0, "qFuzzyIsNull(c) || !qIsFinite(c)", "throw TarnwickRefusal(PyExc_ZeroDivisionError"),
            ("QPoint", "__mul__", 2, "!TarnwickIntGeometry::fits(TarnwickIntGeometry::wide(*theWrappedObject) * "
             "TarnwickIntGeometry::wide(factor))", "throw TarnwickRefusal(PyExc_OverflowError"),
            ("QRect", "__add__", 0, "!TarnwickIntGeometry::fits(TarnwickIntGeometry::wide(*theWrappedObject) + "
             "TarnwickIntGeometry::wide(margins))", "throw TarnwickRefusal(PyExc_OverflowError"),
        ]
        for cls, name, index, condition, action in cases:
            text = body(cls, name, index)
            self.assertTrue(text.startswith("if (%s) {\n    %s" % (condition, action)), (cls, name, text))
        # Qt defines a transform divided by zero (it stays unchanged) and floating products.
        for cls, name in (("QTransform", "__div__"), ("QTransform", "__idiv__"), ("QPointF", "__mul__")):
            self.assertNotIn("if (", body(cls, name), (cls, name))
        header = self.builtins["QtGuiBuiltin"].files()["TarnwickWrapper_QImage.h"]
        for fragment in ("PyObject* bits(QImage* self)", "PyObject* scanLine(QImage* self, int line)",
                         "QImage* new_QImage(const QByteArray& data, int width, int height, QImage::Format format)"):
            self.assertIn(fragment, header)
        self.assertLess(header.index("new_QImage(const QByteArray&"), header.index("delete_QImage"))
        self.assertIn('#include "builtins/TarnwickImageMemory.h"',
                      self.builtins["QtGuiBuiltin"].files()["TarnwickIncludes_QtGuiBuiltin.h"])

    def test_builtin_enums(self):
        def keys(cls, enum):
            for name, e, flags in self.bound(cls).enums:
                if name == enum:
                    return dict(e.keys), flags
            self.fail("%s has no re-declared enum %s" % (cls, enum))
        values, _ = keys("QTextFormat", "Property")
        self.assertEqual((values["FontCapitalization"], values["FirstFontProperty"]), (0x1FE0, 0x1FE0))
        values, flags = keys("QSizePolicy", "ControlType")
        self.assertEqual((values["DefaultType"], values["ToolButton"], flags), (1, 16384, ["ControlTypes"]))
        values, _ = keys("QUrl", "ComponentFormattingOption")
        self.assertEqual(values["FullyDecoded"], 0x7F00000)
        values, _ = keys("QDateTime", "YearRange")
        self.assertEqual(values, {"First": -292275056, "Last": 292278994})
        values, _ = keys("QLineF", "IntersectionType")
        self.assertEqual(values, {"NoIntersection": 0, "BoundedIntersection": 1, "UnboundedIntersection": 2})
        values, _ = keys("QLocale", "Language")
        self.assertEqual((values["AnyLanguage"], values["C"], values["Uighur"]), (0, 1, values["Uyghur"]))
        self.assertEqual([n for n, _, _ in self.bound("QImage").enums], ["Format", "InvertMode"])
        # The enums Qt's functions use that its meta object lacks (UIEffect: QApplication's effects,
        # TileRule: QTileRules' fields, GestureFlag: QWidget's grabGesture, FindChildOption:
        # QLayout's replaceWidget, both with their flags types, HitTestAccuracy: the document
        # layouts' hitTest; AnchorPoint, CoordinateSystem and WindowFrameSection: the graphics
        # layouts, effects and widgets).
        values, _ = keys("Qt", "WhiteSpaceMode")
        self.assertEqual(values["WhiteSpaceModeUndefined"], -1)
        self.assertEqual([n for n, _, _ in self.bound("Qt").enums],
                         ["WhiteSpaceMode", "UIEffect", "TileRule", "GestureFlag", "FindChildOption",
                          "HitTestAccuracy", "AnchorPoint", "CoordinateSystem", "WindowFrameSection"])
        values, _ = keys("Qt", "AnchorPoint")
        self.assertEqual((values["AnchorLeft"], values["AnchorBottom"]), (0, 5))
        values, flags = keys("Qt", "GestureFlag")
        self.assertEqual((values["ReceivePartialGestures"], flags), (2, ["GestureFlags"]))
        values, flags = keys("Qt", "FindChildOption")
        self.assertEqual((values["FindChildrenRecursively"], flags), (1, ["FindChildOptions"]))


if __name__ == "__main__":
    unittest.main()
