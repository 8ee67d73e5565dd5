"""The main window, its bars and the container widgets against their reference binding: slot
lists, the shells' override sets with their fallbacks, shell constructors, re-declared enums,
ownership markers, pointer results that pass to C++, the splitter handle that falls back to
the splitter's own, the hand-written callable forms and the parameter names Python sees
(test_fidelity_registration.py checks the registration rows)."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_main_windows

from fidelity import DeclaresEnums, ModuleFidelity  # noqa: E402
from tarnwickgen.bound import SlotKind  # noqa: E402
from expected_main_windows import (CALLABLE_FORMS, ENUMS, EXPECTED, FALLBACK_CHAINS, OWNERSHIP,  # noqa: E402
                                   PARAMETER_NAMES, QT64_DIFFERENCES, RESULT_OWNERSHIP, RESULT_TO_CPP,
                                   SHELL_CONSTRUCTORS, SHELL_TAILS, WIDGET_FALLBACKS, WIDGET_SET)


def fallback(name, function):
    for owner, own in FALLBACK_CHAINS[name]:
        if function in own:
            return owner
    return WIDGET_FALLBACKS[function]


class MainWindowFidelity(ModuleFidelity, DeclaresEnums, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES
    enums = ENUMS

    def test_shells(self):
        for name, tail in SHELL_TAILS.items():
            with self.subTest(name):
                b = self.bound(name)
                self.assertEqual([o.name for o in b.shell_overrides], WIDGET_SET + [n for n, _ in tail])
                self.assertEqual([(o.name, o.argument_types) for o in b.shell_overrides[len(WIDGET_SET):]], tail)
                self.assertEqual([(o.name, o.fallback) for o in b.shell_overrides],
                                 [(o.name, fallback(name, o.name)) for o in b.shell_overrides])
                self.assertEqual({o.name for o in b.shell_overrides if o.result_to_cpp} - RESULT_TO_CPP, set())
                self.assertEqual([[p.type for p in c] for c in b.shell_ctors], SHELL_CONSTRUCTORS[name])
                self.assertTrue(b.shell_virtual_dtor)

    def test_py_q_slots_are_the_class_implementations(self):
        """Exactly the virtuals a class implements itself have a py_q_ slot, calling it."""
        for name in EXPECTED:
            own = FALLBACK_CHAINS[name][0][1]
            slots = [s for s in self.bound(name).slots if s.name.startswith("py_q_")]
            self.assertEqual({s.name[5:] for s in slots}, own, name)
            for s in slots:
                self.assertIn(s.kind, (SlotKind.BASE_CALL, SlotKind.PROTECTED_BASE_CALL), (name, s.name))

    def test_handles_and_popup_menus_made_in_python_pass_to_cpp(self):
        overrides = {o.name: o for o in self.bound("QSplitter").shell_overrides}
        self.assertTrue(overrides["createHandle"].result_to_cpp)
        # A splitter cannot do without a handle: a null one from Python runs the splitter's own.
        self.assertEqual([o.name for o in overrides.values() if o.null_falls_back], ["createHandle"])
        popup = [o for o in self.bound("QMainWindow").shell_overrides if o.name == "createPopupMenu"][0]
        self.assertEqual((popup.result_to_cpp, popup.null_falls_back), (True, False))   # null: no menu

    def test_ownership_markers(self):
        found = self.parameter_ownership()
        self.assertEqual(found, OWNERSHIP)
        self.assertEqual(sorted((name, s.name, s.result.ownership) for name in EXPECTED
                                for s in self.bound(name).slots if s.result.ownership), RESULT_OWNERSHIP)

    def test_tab_bar_refuses_none(self):
        """QTabWidget::setTabBar dereferences the bar: None does not convert."""
        slot = [s for s in self.bound("QTabWidget").slots if s.name == "setTabBar"][0]
        self.assertTrue(slot.params[0].refuses_none)

    def test_callable_forms_close_the_tables(self):
        for name, forms in CALLABLE_FORMS.items():
            header = self.gui.files()["TarnwickWrapper_%s.h" % name]
            hand_written = header[header.index("// Hand-written slots."):]
            self.assertEqual([form in hand_written for form in forms], [True] * len(forms), name)
            self.assertEqual(self.bound(name).slot_names()[-len(forms):], ["addAction"] * len(forms))

    def test_parameter_names(self):
        for name, slot, params in PARAMETER_NAMES:
            found = [[p.name for p in s.params] for s in self.bound(name).slots if s.name == slot]
            self.assertIn(params, found, (name, slot))
        alignment = [s for s in self.bound("QGroupBox").slots if s.name == "setAlignment"][0]
        self.assertEqual(alignment.params[0].type, "int")    # as Qt's member takes it


if __name__ == "__main__":
    unittest.main()
