"""The widget base and the display widgets against their reference binding: slot lists, the
widget virtual set of their shells with its fallbacks, shell constructors, re-declared enums,
ownership markers, what the py_q_ slots call and the int rectangle checks
(test_fidelity_registration.py checks the registration rows)."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_widgets

from fidelity import (LeavesPending, ModuleFidelity, ownership_markers, py_q_kind_problems,  # noqa: E402
                      redeclared_enums)
from tarnwickgen import checktext, slottext  # noqa: E402
from tarnwickgen.bound import Handling, SlotKind  # noqa: E402
from expected_widgets import (ENUMS, EXPECTED, INT_RECTANGLES, OWNERSHIP, QT64_DIFFERENCES,  # noqa: E402
                              RESULT_TO_CPP, SHELL_CONSTRUCTORS, SHELLS, STATICS)


class WidgetFidelity(ModuleFidelity, LeavesPending, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES

    def test_shells(self):
        for name, overrides in SHELLS.items():
            with self.subTest(name):
                b = self.bound(name)
                self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides], overrides)
                self.assertEqual({o.name for o in b.shell_overrides if o.result_to_cpp}, RESULT_TO_CPP)
                self.assertTrue(b.shell_virtual_dtor)
        for name, ctors in SHELL_CONSTRUCTORS.items():
            self.assertEqual([[(p.type, p.default) for p in c] for c in self.bound(name).shell_ctors], ctors, name)

    def test_enums_markers_and_py_q_slots(self):
        """Protected py_q_ slots mark the call so that a shell runs its C++ implementation; no
        class here has a pure virtual."""
        self.assertEqual(redeclared_enums(self.bound, EXPECTED), ENUMS)
        self.assertEqual(ownership_markers(self.bound, EXPECTED), OWNERSHIP)
        problems = py_q_kind_problems(self.bound, EXPECTED, {})
        self.assertFalse(problems, "\n".join(problems))

    def test_statics_and_copies(self):
        widget = self.bound("QWidget")
        self.assertEqual(sorted({s.name for s in widget.slots if s.kind == SlotKind.STATIC_CALL}), STATICS["QWidget"])
        # The widget's font, geometry and palette reach Python as copies.
        for name in ("font", "geometry", "palette"):
            slot = [s for s in widget.slots if s.name == name][0]
            self.assertEqual(slot.result.handling, Handling.VALUE, name)
            self.assertNotIn("*", slottext.result_type(widget, slot), name)
        # Two policies make the size policy with the default control type.
        policies = [[p.type for p in s.params] for s in widget.slots if s.name == "setSizePolicy"]
        self.assertEqual(policies, [["QSizePolicy"], ["QSizePolicy::Policy", "QSizePolicy::Policy"]])
        self.assertEqual([s.kind for s in widget.slots if s.name == "py_toString"], [SlotKind.TO_STRING])

    def test_int_rectangles_are_checked(self):
        for name, members in INT_RECTANGLES.items():
            b = self.bound(name)
            checked = sorted({s.name for s in b.slots for c in s.checks if c.kind == "fits"})
            self.assertEqual(checked, members, name)
            for s in b.slots:
                if s.name in members and [p.type for p in s.params] == ["int"] * 4:
                    self.assertEqual([[checktext.cpp(n) for n in c.names] for c in s.checks],
                                     [["qint64(x) + w", "qint64(x) + w - 1", "qint64(y) + h", "qint64(y) + h - 1"]],
                                     s.name)


if __name__ == "__main__":
    unittest.main()
