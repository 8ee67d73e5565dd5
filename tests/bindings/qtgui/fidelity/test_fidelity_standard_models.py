"""The standard item and its model, the file icon providers and the file system model against
their reference binding: slot lists, shells with their type strings and fallbacks, enums,
and the slots that hand items between Python and C++."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
# fidelity, QtCore's reference lists (the model override set), expected_standard_models
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), os.path.join(HERE, "..", "..", "qtcore", "fidelity"),
                HERE]

from fidelity import bound_in, build, slot_list_problems  # noqa: E402
from expected_slots import ITEM_MODEL_OVERRIDES  # noqa: E402
from expected_standard_models import (ENUMS, EXPECTED, FLAGS_TYPES, OWN_IMPLEMENTATIONS,  # noqa: E402
                                      PROVIDER_OVERRIDES, QT64_DIFFERENCES, STANDARD_ITEM_OVERRIDES)

QOBJECT_VIRTUALS = {"event", "eventFilter", "timerEvent", "childEvent", "customEvent"}


class StandardModelFidelity(unittest.TestCase):
    gui = None

    def bound(self, name):
        if self.gui is None:
            type(self).gui = build("bindings/qtgui/qtgui.toml")
        return bound_in([self.gui], name)

    def overrides(self, name):
        return [(o.name, o.argument_types, o.fallback) for o in self.bound(name).shell_overrides]

    def test_slot_lists_and_the_model_override_set(self):
        problems = slot_list_problems(EXPECTED, QT64_DIFFERENCES, self.bound)
        self.assertEqual(problems, [], "\n".join(problems))
        # Every model shell routes the one set, falling back to the nearest implementation.
        for name, own in OWN_IMPLEMENTATIONS.items():
            with self.subTest(name):
                self.assertEqual(self.overrides(name), [
                    (n, types, name if n in own else "QObject" if n in QOBJECT_VIRTUALS else "QAbstractItemModel")
                    for n, types in ITEM_MODEL_OVERRIDES])
                # Mime data a Python override makes passes to C++ (a drag deletes it).
                self.assertEqual([o.name for o in self.bound(name).shell_overrides if o.result_to_cpp], ["mimeData"])

    def test_item_and_provider_shells(self):
        item = self.bound("QStandardItem")
        # operator< stays Qt's: a Python comparison never changes how Qt sorts items.
        self.assertEqual(self.overrides("QStandardItem"),
                         [(n, types, "QStandardItem") for n, types in STANDARD_ITEM_OVERRIDES])
        self.assertEqual([o.name for o in item.shell_overrides if o.result_to_cpp], ["clone"])
        # The protected copy constructor is reached through the shell.
        self.assertIn([p.type for p in item.shell_ctors[-1]], [["const QStandardItem&"]])
        for name, own in (("QAbstractFileIconProvider", set()), ("QFileIconProvider", {"icon"})):
            self.assertEqual(self.overrides(name), [(n, types, name if n in own else "QAbstractFileIconProvider")
                                                    for n, types in PROVIDER_OVERRIDES], name)

    def test_enums(self):
        for cls, enums in ENUMS.items():
            found = {name: (enum, flags) for name, enum, flags in self.bound(cls).enums}
            self.assertEqual(sorted(found), sorted(enums), cls)
            for name, keys in enums.items():
                self.assertEqual(found[name][0].keys, keys, (cls, name))
            self.assertEqual([f for _, (_, flags) in sorted(found.items()) for f in flags], FLAGS_TYPES.get(cls, []),
                             cls)

    def test_ownership_markers(self):
        """Inserts hand items to C++ (None: an empty cell), the take functions of the model and
        takeChild to Python; an item's takeRow and takeColumn hand back a plain list; new mime
        data is Python's."""
        to_cpp = "TarnwickPassOwnershipToCPP<"
        item = to_cpp + "QStandardItem*> item"
        expected = {
            "QStandardItem": {
                "appendColumn": [to_cpp + "QList<QStandardItem*>> items"],
                "appendRow": [item, to_cpp + "QList<QStandardItem*>> items"],
                "appendRows": [to_cpp + "QList<QStandardItem*>> items"],
                "insertColumn": [to_cpp + "QList<QStandardItem*>> items"],
                "insertRow": [item, to_cpp + "QList<QStandardItem*>> items"],
                "insertRows": [to_cpp + "QList<QStandardItem*>> items"],
                "setChild": [item] * 2,
                "takeChild": ["-> TarnwickPassOwnershipToPython<QStandardItem*>"],
            },
            "QStandardItemModel": {
                "appendColumn": [to_cpp + "QList<QStandardItem*>> items"],
                "appendRow": [item, to_cpp + "QList<QStandardItem*>> items"],
                "insertColumn": [to_cpp + "QList<QStandardItem*>> items"],
                "insertRow": [item, to_cpp + "QList<QStandardItem*>> items"],
                "setItem": [item] * 2,
                "setHorizontalHeaderItem": [item],
                "setVerticalHeaderItem": [item],
                "takeColumn": ["-> TarnwickPassOwnershipToPython<QList<QStandardItem*>>"],
                "takeRow": ["-> TarnwickPassOwnershipToPython<QList<QStandardItem*>>"],
                "takeItem": ["-> TarnwickPassOwnershipToPython<QStandardItem*>"],
                "takeHorizontalHeaderItem": ["-> TarnwickPassOwnershipToPython<QStandardItem*>"],
                "takeVerticalHeaderItem": ["-> TarnwickPassOwnershipToPython<QStandardItem*>"],
                "py_q_mimeData": ["-> TarnwickPassOwnershipToPython<QMimeData*>"],
            },
            "QFileSystemModel": {"py_q_mimeData": ["-> TarnwickPassOwnershipToPython<QMimeData*>"]},
        }
        from tarnwickgen import slottext
        for name, slots in expected.items():
            b = self.bound(name)
            found = {}
            for s in b.slots:
                texts = ["%s %s" % (slottext.param_type(p), p.name) for p in s.params if p.ownership]
                if s.result and s.result.ownership:
                    texts.append("-> " + slottext.result_type(b, s))
                if texts:
                    found[s.name] = found.get(s.name, []) + texts
            self.assertEqual(found, slots, name)
        # The model keeps the Python provider it is given alive; Qt dereferences a null one.
        provider = [p for s in self.bound("QFileSystemModel").slots if s.name == "setIconProvider" for p in s.params]
        self.assertEqual([(p.keep_alive, p.refuses_none) for p in provider], [(True, True)])


if __name__ == "__main__":
    unittest.main()
