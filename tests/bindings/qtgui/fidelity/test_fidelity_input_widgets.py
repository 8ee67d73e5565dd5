"""The input widgets against their reference binding: slot lists, the shells' overrides with
their fallbacks and in-out arguments, shell constructors, re-declared enums, ownership
markers and what the py_q_ slots call (test_fidelity_registration.py checks the
registration rows)."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_input_widgets

from fidelity import (LeavesPending, ModuleFidelity, ownership_markers, py_q_kind_problems,  # noqa: E402
                      redeclared_enums)
from expected_input_widgets import (ENUMS, EXPECTED, GUARDED, IN_OUT, OWNERSHIP, QT64_DIFFERENCES,  # noqa: E402
                                    SHELL_CONSTRUCTORS, SHELLS)
from expected_widgets import RESULT_TO_CPP  # noqa: E402


class InputWidgetFidelity(ModuleFidelity, LeavesPending, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES

    def test_shells(self):
        for name, overrides in SHELLS.items():
            with self.subTest(name):
                b = self.bound(name)
                self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides], overrides)
                self.assertEqual({o.name for o in b.shell_overrides if o.result_to_cpp},
                                 RESULT_TO_CPP & {o.name for o in b.shell_overrides})
                self.assertEqual({o.name: o.in_out for o in b.shell_overrides if o.in_out},
                                 {n: p for n, p in IN_OUT.items() if n in {o.name for o in b.shell_overrides}})
                self.assertFalse([o.name for o in b.shell_overrides if o.taken])
        for name, ctors in SHELL_CONSTRUCTORS.items():
            self.assertEqual([[(p.type, p.default) for p in c] for c in self.bound(name).shell_ctors], ctors, name)

    def test_enums_markers_and_py_q_slots(self):
        self.assertEqual(redeclared_enums(self.bound, EXPECTED), ENUMS)
        self.assertEqual(ownership_markers(self.bound, EXPECTED), OWNERSHIP)
        problems = py_q_kind_problems(self.bound, EXPECTED, GUARDED)
        self.assertFalse(problems, "\n".join(problems))

    def test_combo_box_defaults(self):
        """The clones of currentData, findData and findText pass the user role and exact,
        case-sensitive matching; addItem tries the icon forms first."""
        combo = self.bound("QComboBox")
        defaults = {(s.name, p.name): p.default for s in combo.slots for p in s.params if p.default is not None}
        self.assertEqual(defaults[("currentData", "role")], "Qt::UserRole")
        self.assertEqual(defaults[("findData", "role")], "Qt::UserRole")
        self.assertEqual(defaults[("findData", "flags")], "static_cast<Qt::MatchFlags>(Qt::MatchExactly|Qt::MatchCaseSensitive)")
        self.assertEqual(defaults[("findText", "flags")], "static_cast<Qt::MatchFlags>(Qt::MatchExactly|Qt::MatchCaseSensitive)")
        self.assertEqual([[p.type for p in s.params] for s in combo.slots if s.name == "addItem"],
                         [["const QIcon&", "const QString&", "const QVariant&"], ["const QString&", "const QVariant&"]])


if __name__ == "__main__":
    unittest.main()
