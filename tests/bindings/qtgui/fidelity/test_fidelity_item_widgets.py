"""The item widgets and their items, the table selection range, the delegates, the editor
factory and creator and the data widget mapper against their reference binding: slot lists,
shells with their type strings and fallbacks (items route only clone, data, setData, read and
write), shell constructors, enums, and the ownership and keep-alive markers with which items,
widgets, creators and factories change hands."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_item_widgets

from fidelity import DeclaresEnums, ModuleFidelity  # noqa: E402
from expected_item_views import FALLBACK_CHAINS  # noqa: E402
from expected_item_widgets import (ENUMS, EXPECTED, ITEM_SHELLS, KEEP_ALIVE, OTHER_SHELLS, OWNERSHIP,  # noqa: E402
                                   QT64_DIFFERENCES, RESULT_OWNERSHIP, RESULT_TO_CPP, SHELL_CONSTRUCTORS,
                                   WIDGET_OWN, WIDGET_SHELLS, WIDGET_VIEWS)
from expected_main_windows import WIDGET_FALLBACKS  # noqa: E402


def widget_fallback(name, function):
    if function in WIDGET_OWN[name]:
        return name
    for owner, own in FALLBACK_CHAINS[WIDGET_VIEWS[name]]:
        if function in own:
            return owner
    return WIDGET_FALLBACKS[function]


class ItemWidgetFidelity(ModuleFidelity, DeclaresEnums, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES
    enums = ENUMS

    def overrides(self, name):
        return [(o.name, o.argument_types, o.fallback) for o in self.bound(name).shell_overrides]

    def test_shells(self):
        expected = {name: [(n, t, widget_fallback(name, n)) for n, t in rows] for name, rows in WIDGET_SHELLS.items()}
        expected.update({name: [(n, t, name) for n, t in rows] for name, rows in ITEM_SHELLS.items()})
        expected.update(OTHER_SHELLS)
        for name in EXPECTED:
            with self.subTest(name):
                b = self.bound(name)
                if name == "QTableWidgetSelectionRange":
                    self.assertFalse(b.has_shell)   # a plain value: nothing of it reaches Python
                    continue
                self.assertEqual(self.overrides(name), expected[name])
                self.assertEqual({o.name for o in b.shell_overrides if o.result_to_cpp} - RESULT_TO_CPP, set())
                self.assertEqual([[p.type for p in c] for c in b.shell_ctors], SHELL_CONSTRUCTORS[name])
                self.assertTrue(b.shell_virtual_dtor)
        # The widgets' own drag hooks, and the clones, editors and mime data Python makes, pass to C++.
        self.assertEqual([o.name for o in self.bound("QTreeWidgetItem").shell_overrides if o.result_to_cpp], ["clone"])

    def test_py_q_slots_are_the_class_implementations(self):
        for name, own in WIDGET_OWN.items():
            self.assertEqual({s.name[5:] for s in self.bound(name).slots if s.name.startswith("py_q_")}, own, name)

    def test_markers(self):
        found = self.parameter_ownership()
        self.assertEqual(found, OWNERSHIP)
        self.assertEqual([(name, s.name, s.result.ownership) for name in EXPECTED for s in self.bound(name).slots
                          if s.result.ownership], RESULT_OWNERSHIP)
        self.assertEqual([(name, s.name, p.name) for name in EXPECTED for s in self.bound(name).slots for p in s.params
                          if p.keep_alive], KEEP_ALIVE)
        # A constructor's widget or parent item takes None: the item is then Python's.
        item = [s for s in self.bound("QTreeWidgetItem").slots if s.name == "new_QTreeWidgetItem"]
        self.assertFalse(any(p.refuses_none for s in item for p in s.params if p.ownership == "this"))

    def test_hand_written_remove_child(self):
        header = self.gui.files()["TarnwickWrapper_QTreeWidgetItem.h"]
        hand_written = header[header.index("// Hand-written slots."):]
        # None removes nothing (Qt only compares the item): the description lists it.
        self.assertIn("void removeChild(QTreeWidgetItem* self, QTreeWidgetItem* child)", hand_written)
        self.assertEqual(self.bound("QTreeWidgetItem").rule.accepts_none["removeChild.child"], "nothing is removed")
        self.assertEqual(self.bound("QTreeWidgetItem").slot_names()[-1], "removeChild")


if __name__ == "__main__":
    unittest.main()
