"""The button and slider classes against their reference binding: slot lists, the shells'
override sets and fallbacks, the abstract button's pure paintEvent, the slider enums, the
int-typed slots of the protected SliderChange, and the slots that take or give no ownership
(test_fidelity_registration.py checks the registration rows)."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_buttons

from fidelity import QOBJECT_OVERRIDES, ModuleFidelity  # noqa: E402
from tarnwickgen.bound import SlotKind  # noqa: E402
from expected_buttons import (EXPECTED, INT_SLIDER_CHANGE, QT64_DIFFERENCES, SHELL_CONSTRUCTORS, SHELLS,  # noqa: E402
                              SLIDER_ACTION_KEYS, SLIDER_CHANGE_KEYS)


class ButtonFidelity(ModuleFidelity, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES

    def test_default_arguments(self):
        """Each default gives moc one clone: a button added alone asks Qt for an id (-1),
        setTristate() turns it on, and the repeat action waits 500 ms, then repeats every 50."""
        cases = [("QButtonGroup", "addButton", [None, "-1"]), ("QCheckBox", "setTristate", ["true"]),
                 ("QAbstractSlider", "setRepeatAction", [None, "500", "50"]),
                 ("QButtonGroup", "new_QButtonGroup", ["nullptr"]), ("QDial", "new_QDial", ["nullptr"])]
        for name, slot, defaults in cases:
            [s] = [s for s in self.bound(name).slots if s.name == slot]
            self.assertEqual([p.default for p in s.params], defaults, slot)

    def test_shells(self):
        for name, expected in SHELLS.items():
            with self.subTest(name):
                b = self.bound(name)
                self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides], expected)
                self.assertEqual([[p.type for p in c] for c in b.shell_ctors], SHELL_CONSTRUCTORS[name])
        group = self.bound("QButtonGroup")
        self.assertEqual([(o.name, o.argument_types, o.fallback) for o in group.shell_overrides], QOBJECT_OVERRIDES)
        self.assertEqual([[p.type for p in c] for c in group.shell_ctors], SHELL_CONSTRUCTORS["QButtonGroup"])

    def test_pure_paint_event(self):
        """The abstract button's paintEvent has no C++ implementation: its py_q_ slot calls
        through the virtual table, guarded against its own override; every subclass's calls its
        class's own painting."""
        slots = {s.name: s for s in self.bound("QAbstractButton").slots}
        self.assertEqual(slots["py_q_paintEvent"].kind, SlotKind.PROTECTED_GUARDED_CALL)
        self.assertEqual(slots["py_q_hitButton"].kind, SlotKind.PROTECTED_BASE_CALL)
        for name in ("QPushButton", "QCheckBox", "QRadioButton", "QCommandLinkButton", "QToolButton"):
            paint = [s for s in self.bound(name).slots if s.name == "py_q_paintEvent"]
            self.assertEqual([s.kind for s in paint], [SlotKind.PROTECTED_BASE_CALL], name)

    def test_slider_enums(self):
        found = {name: (enum, flags) for name, enum, flags in self.bound("QAbstractSlider").enums}
        self.assertEqual(list(found), ["SliderAction", "SliderChange"])
        for name, keys in (("SliderAction", SLIDER_ACTION_KEYS), ("SliderChange", SLIDER_CHANGE_KEYS)):
            enum, flags = found[name]
            self.assertEqual((enum.keys, flags, enum.scoped), ([(k, v) for v, k in enumerate(keys)], [], False))
        for name in EXPECTED:
            if name != "QAbstractSlider":
                self.assertEqual(self.bound(name).enums, [], name)

    def test_protected_slider_change_is_an_int(self):
        """Only SliderChange's own values reach C++, where an enum holds no other."""
        for name, slot_names in INT_SLIDER_CHANGE.items():
            text = self.gui.files()["TarnwickWrapper_%s.h" % name]
            for slot in (s for s in self.bound(name).slots if s.name in slot_names):
                with self.subTest((name, slot.name)):
                    self.assertEqual([(p.type, p.name) for p in slot.params], [("int", "change")])
                    self.assertEqual([(c.kind, c.names) for c in slot.checks],
                                     [("holds", ["change >= 0 && change <= 3"])])
                    self.assertIn(" %s(%s* theWrappedObject, int change)" % (slot.name, name), text)
                    self.assertIn("static_cast<TarnwickProtectedAccess_%s::SliderChange>(change)" % name, text)
            self.assertNotIn("QAbstractSlider::SliderChange change)\n", text.split("class TarnwickWrapper_")[1])

    def test_ownership_and_none(self):
        """Nothing changes hands; a menu setter takes None (no menu), the group's button
        parameters refuse it (Qt dereferences them)."""
        found = [(name, s.name) for name in EXPECTED for s in self.bound(name).slots
                 if any(p.ownership for p in s.params) or s.result.ownership]
        self.assertEqual(found, [])
        for name in ("QPushButton", "QToolButton"):
            menu = [s for s in self.bound(name).slots if s.name == "setMenu"][0]
            self.assertFalse(menu.params[0].refuses_none, name)
        for s in self.bound("QButtonGroup").slots:
            if s.name in ("addButton", "removeButton"):
                self.assertTrue(s.params[0].refuses_none, s.name)


if __name__ == "__main__":
    unittest.main()
