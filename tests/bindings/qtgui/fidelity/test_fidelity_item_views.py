"""The item views against their reference binding: slot lists, the shells' override table with
its type strings and fallbacks (value-initialised results for the abstract view's pure
virtuals), shell constructors, re-declared enums, protected enums as ints, ownership and
keep-alive markers, and the column view's createColumn that falls back to the view's own
(test_fidelity_registration.py checks the registration rows)."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_item_views

from fidelity import ModuleFidelity  # noqa: E402
from tarnwickgen.bound import SlotKind  # noqa: E402
from expected_item_views import (ENUMS, EXPECTED, FALLBACK_CHAINS, OWNERSHIP, PROTECTED_ENUM_SLOTS,  # noqa: E402
                                 PURE, QT64_DIFFERENCES, RESULT_TO_CPP, SHELL_CONSTRUCTORS, SHELL_TAILS, VIEW_SET)
from expected_main_windows import WIDGET_FALLBACKS  # noqa: E402


def fallback(name, function):
    """The implementation a shell override runs without a Python method: the nearest class
    implementing it, None for a pure virtual no class below QAbstractItemView implements."""
    for owner, own in FALLBACK_CHAINS[name]:
        if function in own:
            return None if owner == "QAbstractItemView" and function in PURE else owner
    return WIDGET_FALLBACKS[function]


class ItemViewFidelity(ModuleFidelity, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES

    def test_shells(self):
        for name in EXPECTED:
            with self.subTest(name):
                b = self.bound(name)
                table = VIEW_SET
                if name == "QHeaderView":
                    table = [row for row in VIEW_SET if row != ("initStyleOption", ["", "QStyleOptionFrame*"])]
                expected = table + SHELL_TAILS.get(name, [])
                self.assertEqual([(o.name, o.argument_types) for o in b.shell_overrides], expected)
                self.assertEqual([(o.name, o.fallback) for o in b.shell_overrides],
                                 [(n, fallback(name, n)) for n, _ in expected])
                self.assertEqual({o.name for o in b.shell_overrides if o.result_to_cpp} - RESULT_TO_CPP, set())
                self.assertEqual([[p.type for p in c] for c in b.shell_ctors], SHELL_CONSTRUCTORS[name])
                self.assertTrue(b.shell_virtual_dtor)
        self.assertEqual(len(VIEW_SET), 89)

    def test_py_q_slots_are_the_class_implementations(self):
        """Exactly the virtuals a class implements itself have a py_q_ slot; the abstract view's
        pure virtuals call through the virtual table, guarded against re-entry."""
        for name in EXPECTED:
            own = FALLBACK_CHAINS[name][0][1]
            slots = [s for s in self.bound(name).slots if s.name.startswith("py_q_")]
            self.assertEqual({s.name[5:] for s in slots}, own, name)
            for s in slots:
                pure = name == "QAbstractItemView" and s.member in PURE
                kinds = (SlotKind.GUARDED_CALL, SlotKind.PROTECTED_GUARDED_CALL) if pure else \
                    (SlotKind.BASE_CALL, SlotKind.PROTECTED_BASE_CALL)
                self.assertIn(s.kind, kinds, (name, s.name))

    def test_column_view_falls_back_to_its_own_column(self):
        """A column view cannot do without the view createColumn gives: a null one from Python
        runs QColumnView's; one Python made passes to C++."""
        overrides = [o for o in self.bound("QColumnView").shell_overrides if o.null_falls_back]
        self.assertEqual([(o.name, o.result_to_cpp) for o in overrides], [("createColumn", True)])

    def test_enums(self):
        for name in EXPECTED:
            found = {e: (enum.keys, flags) for e, enum, flags in self.bound(name).enums}
            self.assertEqual(found, ENUMS.get(name, {}), name)

    def test_protected_enums_are_ints(self):
        for name, slot, params, result in PROTECTED_ENUM_SLOTS:
            with self.subTest((name, slot)):
                s = [s for s in self.bound(name).slots if s.name == slot][0]
                self.assertEqual([p.name for p in s.params if p.protected_enum], params)
                self.assertTrue(all(p.type == "int" for p in s.params if p.protected_enum))
                self.assertEqual(s.result.protected_enum is not None, result)
                if result:
                    self.assertEqual(s.result.type, "int")

    def test_markers(self):
        found = [(name, s.name, p.name, p.ownership) for name in EXPECTED for s in self.bound(name).slots
                 for p in s.params if p.ownership]
        self.assertEqual(found, OWNERSHIP)
        self.assertEqual([(name, s.name) for name in EXPECTED for s in self.bound(name).slots if s.result.ownership],
                         [])
        # The view points at its model, selection model and delegates without owning them: it
        # keeps each alive while it is set, also where a Python subclass sets it through its base.
        kept = sorted({(s.name, p.name, p.keep_while_set) for s in self.bound("QAbstractItemView").slots
                       for p in s.params if p.keep_alive})
        self.assertEqual(kept, [("py_q_setModel", "model", True), ("py_q_setSelectionModel", "selectionModel", True),
                                ("setItemDelegate", "delegate", True), ("setItemDelegateForColumn", "delegate", True),
                                ("setItemDelegateForRow", "delegate", True), ("setModel", "model", True),
                                ("setSelectionModel", "selectionModel", True)])
        for name in ("QTableView", "QTreeView", "QHeaderView", "QColumnView"):   # reimplementing setModel
            own = {(s.name, p.name) for s in self.bound(name).slots for p in s.params if p.keep_alive}
            self.assertIn(("py_q_setModel", "model"), own, name)

    def test_deprecated_item_delegate_calls_the_virtual(self):
        """itemDelegate(index) is Qt's inline call of itemDelegateForIndex, a virtual."""
        forms = [s for s in self.bound("QAbstractItemView").slots if s.name == "itemDelegate"]
        self.assertEqual([[p.type for p in s.params] for s in forms], [[], ["const QModelIndex&"]])
        self.assertEqual({s.kind for s in forms}, {SlotKind.CALL})


if __name__ == "__main__":
    unittest.main()
