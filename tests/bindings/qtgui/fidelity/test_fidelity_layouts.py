"""The layouts and layout items against their reference binding: slot lists, the shared
override tables with each shell's fallbacks, shell constructors, the direction enum, the
ownership markers of adding and taking, what the py_q_ slots call, and the layout's further
base (test_fidelity_registration.py checks the registration rows)."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_layouts

from fidelity import ModuleFidelity, ownership_markers, py_q_kind_problems, redeclared_enums  # noqa: E402
from tarnwickgen.bound import SlotKind  # noqa: E402
from expected_layouts import (ENUMS, EXPECTED, GUARDED, OWNERSHIP, QT64_DIFFERENCES, RESULT_TO_CPP,  # noqa: E402
                              SHELL_CONSTRUCTORS, SHELLS)


class LayoutFidelity(ModuleFidelity, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES

    def test_shells(self):
        for name, overrides in SHELLS.items():
            with self.subTest(name):
                b = self.bound(name)
                self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides], overrides)
                self.assertEqual({o.name for o in b.shell_overrides if o.result_to_cpp},
                                 RESULT_TO_CPP & {o.name for o in b.shell_overrides})
                # The item a layout's addItem is given stays with its object after the call.
                self.assertEqual([(o.name, o.taken) for o in b.shell_overrides if o.taken],
                                 [("addItem", [0])] if b.is_qobject else [])
                self.assertTrue(b.shell_virtual_dtor)
        for name, ctors in SHELL_CONSTRUCTORS.items():
            self.assertEqual([[(p.type, p.default) for p in c] for c in self.bound(name).shell_ctors], ctors, name)
        # The pair has no virtual destructor: its shells are recorded and destroyed as shells.
        pair = self.bound("QFormLayout::TakeRowResult")
        self.assertEqual((pair.has_shell, pair.shell_virtual_dtor, pair.shell_registry, pair.shell_overrides),
                         (True, False, True, []))

    def test_enums_markers_and_py_q_slots(self):
        """The concrete layouts' addItem and takeAt carry no marker; QGridLayout's own
        addItem(QLayoutItem*) is protected in Qt 6.4."""
        self.assertEqual(redeclared_enums(self.bound, EXPECTED), ENUMS)
        self.assertEqual(sorted(ownership_markers(self.bound, EXPECTED)), sorted(OWNERSHIP))
        problems = py_q_kind_problems(self.bound, EXPECTED, GUARDED)
        self.assertFalse(problems, "\n".join(problems))
        grid = [s.kind for s in self.bound("QGridLayout").slots if s.name == "py_q_addItem"]
        self.assertEqual(grid, [SlotKind.PROTECTED_BASE_CALL])

    def test_bases_and_truth_values(self):
        """A layout reaches its item part through a further base; the items through their first."""
        self.assertEqual(self.bound("QLayout").further_bases, ["QLayoutItem"])
        for name in ("QSpacerItem", "QWidgetItem"):
            self.assertEqual((self.bound(name).base_name, self.bound(name).further_bases), ("", ["QLayoutItem"]))
        for name in EXPECTED:
            truth = [s.member for s in self.bound(name).slots if s.kind == SlotKind.TRUTH_VALUE]
            self.assertEqual(truth, [] if name == "QFormLayout::TakeRowResult" else ["isEmpty"], name)


if __name__ == "__main__":
    unittest.main()
