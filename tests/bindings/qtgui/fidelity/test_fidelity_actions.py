"""Tool tips, what's-this, actions, shortcuts, the undo framework, drags and the tray icon
against their reference binding: slot lists, shells, re-declared enums, registration rows and
the ownership markers of the slots."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_actions

from fidelity import QT_FLAGS, ModuleFidelity  # noqa: E402
from tarnwickgen.module import QtFlags  # noqa: E402
from expected_actions import (ENUMS, EXPECTED, QOBJECT_SET, QOBJECT_SHELLS, QT64_ABSENT,  # noqa: E402
                              QT64_DIFFERENCES, SHELL_CONSTRUCTORS, UNDO_COMMAND_OVERRIDES)


class ActionFidelity(ModuleFidelity, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES

    def test_absent_classes_are_reported_without_a_row(self):
        include_dirs = QtFlags.read(QT_FLAGS).include_dirs
        init, report = self.gui.files()["Tarnwick_init_QtGui.cpp"], self.gui.report()
        for name in QT64_ABSENT:
            header = os.path.join("QtGui", name.lower() + ".h")
            self.assertFalse(any(os.path.exists(os.path.join(d, header)) for d in include_dirs), name)
            self.assertIsNone(self.bound(name).cpp)
            self.assertNotIn(name + "::staticMetaObject", init)
            self.assertIn("class %s: not declared by the installed Qt headers" % name, report)

    def test_shells(self):
        for name, (event, event_filter, further) in QOBJECT_SHELLS.items():
            with self.subTest(name):
                expected = [(n, types, "QObject") for n, types in QOBJECT_SET]
                expected[0] = expected[0][:2] + (event,)
                expected[1] = expected[1][:2] + (event_filter,)
                overrides = [(o.name, o.argument_types, o.fallback) for o in self.bound(name).shell_overrides]
                self.assertEqual(overrides, expected + further)
        command = self.bound("QUndoCommand")
        self.assertEqual([(o.name, o.argument_types, o.fallback) for o in command.shell_overrides],
                         UNDO_COMMAND_OVERRIDES)
        for name, ctors in SHELL_CONSTRUCTORS.items():
            self.assertEqual([[(p.type, p.default) for p in c] for c in self.bound(name).shell_ctors], ctors, name)
        for name in ("QToolTip", "QWhatsThis"):
            b = self.bound(name)
            self.assertFalse(b.has_shell, name)
            self.assertFalse([s for s in b.slots if s.name.startswith("new_")], name)

    def test_enums(self):
        for cls, enums in ENUMS.items():
            found = {name: (enum, flags) for name, enum, flags in self.bound(cls).enums}
            self.assertEqual(sorted(found), sorted(enums), cls)
            for name, keys in enums.items():
                enum, flags = found[name]
                self.assertEqual((enum.keys, flags), ([(k, v) for v, k in enumerate(keys)], []), name)

    def test_registration_rows(self):
        init = self.gui.files()["Tarnwick_init_QtGui.cpp"]
        rows = {}
        for meta, name, base, rest in re.findall(
                r'register(?:CPP)?Class\((?:&(\w+)::staticMetaObject|"([\w:]+)", "([\w:]*)"), "QtGui", (.*?)\);', init):
            rows[meta or name] = (base if name else None, rest)
        for name in EXPECTED:
            with self.subTest(name):
                shell = "nullptr" if name in ("QToolTip", "QWhatsThis") else \
                    "TarnwickSetInstanceWrapperOnShell<TarnwickShell_%s>" % name
                qobject = name not in ("QToolTip", "QWhatsThis", "QUndoCommand")
                self.assertEqual(rows[name], (None if qobject else "",
                                              "TarnwickCreateObject<TarnwickWrapper_%s>, %s, module, 0x0" % (name, shell)))

    def test_ownership_markers(self):
        """The stack and a parent command own their commands, a drag its mime data; nothing else
        of these classes changes hands."""
        expected = {
            ("QUndoStack", "push"): "TarnwickPassOwnershipToCPP<TarnwickNotNull<QUndoCommand*>> cmd",
            ("QDrag", "setMimeData"): "TarnwickPassOwnershipToCPP<QMimeData*> data",
            ("QUndoCommand", "new_QUndoCommand"): "TarnwickNewOwnerOfThis<QUndoCommand*> parent",
        }
        found = {(name, s.name) for name in EXPECTED for s in self.bound(name).slots
                 if any(p.ownership for p in s.params) or (s.result and s.result.ownership)}
        self.assertEqual(sorted(found), sorted(expected))
        for (name, slot), text in expected.items():
            self.assertIn(text, self.gui.files()["TarnwickWrapper_%s.h" % name], (name, slot))


if __name__ == "__main__":
    unittest.main()
