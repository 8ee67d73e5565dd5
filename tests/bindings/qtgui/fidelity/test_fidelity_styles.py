"""The style, common style, proxy style and style painter classes against their reference
binding: slot lists, the style override family of the two shells, re-declared enums, what the
py_q_ slots call and the style painter's refusals (test_fidelity_registration.py checks the
registration rows)."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_styles

from fidelity import QOBJECT_OVERRIDES, ModuleFidelity  # noqa: E402
from tarnwickgen.bound import SlotKind  # noqa: E402
from expected_styles import (EXPECTED, ITEM_TEXT_RECT, POLISH_NAMES, QT64_DIFFERENCES, STATE_KEYS,  # noqa: E402
                             STYLE_OVERRIDES, SUB_CONTROL_KEYS, SUB_CONTROL_VALUES)

PURE = {"drawComplexControl", "drawControl", "drawPrimitive", "generatedIconPixmap", "hitTestComplexControl",
        "layoutSpacing", "pixelMetric", "sizeFromContents", "standardIcon", "standardPixmap", "styleHint",
        "subControlRect", "subElementRect"}


class StyleFidelity(ModuleFidelity, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES

    def test_shells(self):
        def overrides(name):
            return [(o.name, o.argument_types, o.fallback) for o in self.bound(name).shell_overrides]
        self.assertEqual(overrides("QCommonStyle"), QOBJECT_OVERRIDES + STYLE_OVERRIDES)
        proxy = [(n, t, "QProxyStyle" if n == "event" else f) for n, t, f in QOBJECT_OVERRIDES] + \
            [(n, t, "QProxyStyle") for n, t, _ in STYLE_OVERRIDES]
        proxy.insert(len(QOBJECT_OVERRIDES) + 5, ITEM_TEXT_RECT)
        self.assertEqual(overrides("QProxyStyle"), proxy)
        self.assertEqual([[p.type for p in c] for c in self.bound("QProxyStyle").shell_ctors],
                         [["QStyle*"], ["const QString&"]])
        self.assertEqual(self.bound("QCommonStyle").shell_ctors, [[]])
        for name in ("QStyle", "QStylePainter"):
            self.assertFalse(self.bound(name).has_shell, name)

    def test_py_q_slots(self):
        """QStyle's pure functions go through the virtual table, refusing re-entry from their own
        override; its implemented ones, and every py_q_ of the two subclasses, call their class's
        own implementation."""
        for s in self.bound("QStyle").slots:
            if s.name.startswith("py_q_"):
                expected = SlotKind.GUARDED_CALL if s.member in PURE else SlotKind.BASE_CALL
                self.assertEqual(s.kind, expected, s.name)
        for cls, names in POLISH_NAMES.items():
            slots = self.bound(cls).slots
            for name in ("py_q_event", "py_q_itemTextRect"):
                slot = [s for s in slots if s.name == name]
                if slot:
                    self.assertIn(slot[0].kind, (SlotKind.BASE_CALL, SlotKind.PROTECTED_BASE_CALL), name)
            self.assertFalse([s.name for s in slots if s.name.startswith("py_q_") and
                              s.kind not in (SlotKind.BASE_CALL, SlotKind.PROTECTED_BASE_CALL)], cls)
            for name, params in names.items():
                self.assertEqual([s.params[0].name for s in slots if s.name == name], params, (cls, name))

    def test_style_painter_refuses_without_style(self):
        text = self.gui.files()["TarnwickWrapper_QStylePainter.h"]
        for name in ("drawComplexControl", "drawControl", "drawItemPixmap", "drawItemText", "drawPrimitive"):
            body = text[text.index(" %s(QStylePainter* theWrappedObject" % name):]
            self.assertIn("if (!(theWrappedObject->style() != nullptr))", body[:body.index("return ")], name)
        # Without a widget nothing begins: the widget parameters refuse None.
        for s in self.bound("QStylePainter").slots:
            for p in s.params:
                if p.type.startswith("QWidget") or p.type.startswith("QPaintDevice"):
                    self.assertTrue(p.refuses_none, (s.name, p.name))

    def test_ownership_markers(self):
        """The proxy owns its base style (the reference leaves the parameter plain, so that a
        Python style given to a proxy lost its overrides once Python let go of it)."""
        found = sorted((name, s.name, p.name, p.ownership) for name in EXPECTED for s in self.bound(name).slots
                       for p in s.params if p.ownership)
        self.assertEqual(found, [("QProxyStyle", "new_QProxyStyle", "style", "cpp"),
                                 ("QProxyStyle", "setBaseStyle", "style", "cpp")])

    def test_enums(self):
        found = {name: (enum, flags) for name, enum, flags in self.bound("QStyle").enums}
        self.assertEqual(list(found), ["StateFlag", "SubControl"])
        self.assertEqual((found["StateFlag"][0].keys, found["StateFlag"][1]), (STATE_KEYS, ["State"]))
        keys = found["SubControl"][0].keys
        self.assertEqual(([k for k, _ in keys], found["SubControl"][1]), (SUB_CONTROL_KEYS, ["SubControls"]))
        values = {k: v & 0xffffffff for k, v in keys}
        self.assertEqual({k: values[k] for k in SUB_CONTROL_VALUES}, SUB_CONTROL_VALUES)
        for name in ("QCommonStyle", "QProxyStyle", "QStylePainter"):
            self.assertEqual(self.bound(name).enums, [], name)


if __name__ == "__main__":
    unittest.main()
