"""The text and font classes against their reference binding: slot lists, the shells' override
sets with their fallbacks, re-declared enums, ownership markers, the structure shells, the
values that answer nothing without their source, the constructor orders of the highlighter and
the raw font, and the slots that stay unconvertible (test_fidelity_registration.py checks the
registration rows)."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_text

from fidelity import DeclaresEnums, QOBJECT_OVERRIDES, LeavesPending, ModuleFidelity  # noqa: E402
from tarnwickgen import slottext  # noqa: E402
from expected_text import (BROWSER_OWN, EDITOR_OWN, EDITOR_RESULT_TO_CPP, EDITOR_SHELLS, ENUMS, EXPECTED,  # noqa: E402
                           INERT_UNLESS, MENDED, OBJECT_OWN, OBJECT_SHELLS, OWNERSHIP, QT64_DIFFERENCES,
                           SCROLL_AREA_OWN, STRUCTURE_SHELLS)


def editor_fallback(name, function):
    if name == "QTextBrowser" and function in BROWSER_OWN:
        return "QTextBrowser"
    if function in EDITOR_OWN:
        return "QTextEdit" if name == "QTextBrowser" else name
    if function in SCROLL_AREA_OWN:
        return "QAbstractScrollArea"
    if function == "initStyleOption":
        return "QFrame"
    return "QObject" if function in OBJECT_OWN else "QWidget"


class TextFidelity(ModuleFidelity, DeclaresEnums, LeavesPending, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES + MENDED
    enums = ENUMS

    def test_object_shells(self):
        for name, tail in OBJECT_SHELLS.items():
            with self.subTest(name):
                b = self.bound(name)
                self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides],
                                 QOBJECT_OVERRIDES + tail)
                self.assertTrue(b.shell_virtual_dtor)
        # A text object a Python createObject makes passes to the document.
        create = [o for o in self.bound("QTextDocument").shell_overrides if o.name == "createObject"][0]
        self.assertTrue(create.result_to_cpp)

    def test_editor_shells(self):
        for name, overrides in EDITOR_SHELLS.items():
            with self.subTest(name):
                b = self.bound(name)
                self.assertEqual(len(b.shell_overrides), 60 if name == "QTextBrowser" else 55)
                self.assertEqual([(o.name, o.argument_types) for o in b.shell_overrides], overrides)
                self.assertEqual([(o.name, o.fallback) for o in b.shell_overrides],
                                 [(o.name, editor_fallback(name, o.name)) for o in b.shell_overrides])
                self.assertEqual({o.name for o in b.shell_overrides if o.result_to_cpp}, EDITOR_RESULT_TO_CPP)

    def test_ownership_markers(self):
        found = self.parameter_ownership()
        self.assertEqual(found, OWNERSHIP)
        self.assertEqual([(name, s.name) for name in EXPECTED for s in self.bound(name).slots if s.result.ownership],
                         [])

    def test_structure_shells_are_recorded(self):
        for name in STRUCTURE_SHELLS:
            b = self.bound(name)
            self.assertEqual((b.has_shell, b.shell_virtual_dtor, b.shell_registry), (True, False, True), name)

    def test_values_without_their_source_answer_defaults(self):
        for name, test in INERT_UNLESS.items():
            b = self.bound(name)
            members = [s for s in b.slots if s.kind == "call"]
            self.assertEqual([s.name for s in members if not any(c.kind == "inert" for c in s.checks)], [test], name)
        width = [s for s in self.bound("QTextLine").slots if s.name == "width"][0]
        self.assertTrue(slottext.body(self.bound("QTextLine"), width).startswith(
            "if (!(theWrappedObject->isValid())) {\n    return {};\n  }"))

    def test_constructor_orders(self):
        """The runtime tries the first declared constructor first, then the others from the last
        declared back: the highlighter's document form before its QObject form, and a raw font's
        file name, which takes only text, before the font data."""
        ctors = lambda name: [[p.type for p in s.params] for s in self.bound(name).slots  # noqa: E731
                              if s.name.startswith("new_")]
        self.assertEqual(ctors("QSyntaxHighlighter"), [["QTextDocument*"], ["QObject*"]])
        raw = self.bound("QRawFont")
        file_name = [s for s in raw.slots if s.name == "new_QRawFont" and s.params and s.params[0].name == "fileName"]
        self.assertEqual([slottext.param_type(s.params[0]) for s in file_name], ["TarnwickStrict<const QString&>"])
        self.assertEqual(ctors("QRawFont")[-1][0], "const QString&")

    def test_iterators_stay_unconvertible(self):
        for name, iterator in (("QTextBlock", "QTextBlock::iterator"), ("QTextFrame", "QTextFrame::iterator"),
                               ("QTextTableCell", "QTextFrame::iterator")):
            b = self.bound(name)
            self.assertEqual([s.result.type for s in b.slots if s.name in ("begin", "end")], [iterator] * 2, name)
            self.assertIn(iterator, b.rule.unconvertible)


if __name__ == "__main__":
    unittest.main()
