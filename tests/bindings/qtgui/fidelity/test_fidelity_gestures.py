"""Gestures, the gesture event and recogniser, the native gesture event, the scroller and its
events against their reference binding: slot lists, shells, re-declared enums and the slots
through which objects change hands."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "generator"))

from fidelity import QOBJECT_OVERRIDES, ModuleFidelity  # noqa: E402
from expected_gestures import (DIFFERENCES, ENUMS, EVENT_OVERRIDES, EXPECTED, GESTURES,  # noqa: E402
                               NATIVE_GESTURE_CONSTRUCTORS, NATIVE_GESTURE_OVERRIDES, RECOGNIZER_OVERRIDES)


class GestureFidelity(ModuleFidelity, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, DIFFERENCES

    def overrides(self, name):
        return [(o.name, o.argument_types, o.fallback, o.result_to_cpp) for o in self.bound(name).shell_overrides]

    def test_shells(self):
        qobject = [o + (False,) for o in QOBJECT_OVERRIDES]
        for name in ["QGesture"] + GESTURES:
            with self.subTest(name):
                self.assertEqual(self.overrides(name), qobject)
                self.assertEqual([[(p.type, p.default) for p in c] for c in self.bound(name).shell_ctors],
                                 [[("QObject*", "nullptr")]])
        for name, overrides in EVENT_OVERRIDES.items():
            self.assertEqual(self.overrides(name), overrides, name)
        native = self.bound("QNativeGestureEvent")
        self.assertEqual(native.base_name, "QSinglePointEvent")
        self.assertEqual(self.overrides("QNativeGestureEvent"), NATIVE_GESTURE_OVERRIDES)
        self.assertEqual([[(p.type, p.default) for p in c] for c in native.shell_ctors], NATIVE_GESTURE_CONSTRUCTORS)
        # recognize is pure: without a Python method the shell answers 0.
        self.assertEqual(self.overrides("QGestureRecognizer"), RECOGNIZER_OVERRIDES)
        # Qt makes and deletes scrollers: no shell, no constructor, no delete.
        scroller = self.bound("QScroller")
        self.assertEqual((scroller.has_shell, [s.name for s in scroller.slots if s.name.endswith("_QScroller")]),
                         (False, []))
        self.assertEqual(self.overrides("QScrollerProperties"), [])

    def test_enums(self):
        for name, enums in ENUMS.items():
            found = {n: ([(k, v) for k, v in e.keys], flags) for n, e, flags in self.bound(name).enums}
            self.assertEqual(found, enums, name)

    def test_recognizer_passes_to_qt_once(self):
        wrapper = self.gui.files()["TarnwickWrapper_QGestureRecognizer.h"]
        self.assertIn("static_QGestureRecognizer_registerRecognizer(TarnwickPassOwnershipToCPP<"
                      "TarnwickNotNull<QGestureRecognizer*>> recognizer)", wrapper)
        owned = {(name, s.name) for name in EXPECTED for s in self.bound(name).slots
                 if any(p.ownership for p in s.params) or (s.result and s.result.ownership)}
        self.assertEqual(owned, {("QGestureRecognizer", "static_QGestureRecognizer_registerRecognizer")})


if __name__ == "__main__":
    unittest.main()
