"""Input, pointer, key, window, drag-and-drop and the other GUI events and the input devices
against their reference binding: slot lists, the event shell family with its fallbacks, the
shells of the value classes and devices, re-declared enums, and the slots that keep arguments
alive, check indices or hand results to C++."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_events

from fidelity import QOBJECT_OVERRIDES, QT_FLAGS, ModuleFidelity  # noqa: E402
from tarnwickgen import slottext  # noqa: E402
from tarnwickgen.module import QtFlags  # noqa: E402
from expected_events import (ENUMS, EVENT_FALLBACKS, EXPECTED, FAMILY_TYPES, FLAG_TYPES, NO_SHELL,  # noqa: E402
                             PLAIN_SHELLS, POINTER_FAMILY, QT64_ABSENT, QT64_DIFFERENCES,
                             QT64_ENUM_KEYS)


class EventFidelity(ModuleFidelity, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES

    def wrapper(self, name):
        return self.gui.files()["TarnwickWrapper_%s.h" % name.replace("::", "__")]

    def test_absent_classes_have_no_row(self):
        include_dirs = QtFlags.read(QT_FLAGS).include_dirs
        init = self.gui.files()["Tarnwick_init_QtGui.cpp"]
        for name in QT64_ABSENT:
            self.assertFalse(any(os.path.exists(os.path.join(d, "QtGui", name.lower() + ".h")) for d in include_dirs))
            self.assertNotIn('"%s"' % name, init)

    def test_accessible_event_and_its_kinds(self):
        """The event is a class of its own, watching the object it is about; the accessibility
        class gives Python the kinds of events and nothing else."""
        event = self.bound("QAccessibleEvent")
        self.assertEqual(event.base_name, "")
        self.assertEqual(event.watch.accessor, "object")
        self.assertEqual([[p.type for p in s.params] for s in event.slots if s.name == "new_QAccessibleEvent"],
                         [["QObject*", "QAccessible::Event"]])
        accessible = self.bound("QAccessible")
        self.assertEqual([name for name, _, _ in accessible.enums], ["Event"])
        self.assertEqual([s.name for s in accessible.slots], ["delete_QAccessible"])

    def test_event_shell_family(self):
        for name, fallbacks in EVENT_FALLBACKS.items():
            with self.subTest(name):
                expected = [(n, FAMILY_TYPES.get(n, [name + "*"]), f) for n, f in zip(POINTER_FAMILY, fallbacks)]
                b = self.bound(name)
                self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides], expected)
                # A clone a Python override makes passes to C++, which deletes it.
                self.assertEqual([o.name for o in b.shell_overrides if o.result_to_cpp], ["clone"])

    def test_value_class_and_device_shells(self):
        for name in NO_SHELL:
            self.assertFalse(self.bound(name).has_shell, name)
        for name in PLAIN_SHELLS:
            self.assertTrue(self.bound(name).has_shell, name)
            self.assertEqual(self.bound(name).shell_overrides, [], name)
        for name in ("QInputDevice", "QPointingDevice"):
            self.assertEqual([(o.name, o.argument_types, o.fallback) for o in self.bound(name).shell_overrides],
                             QOBJECT_OVERRIDES, name)
        # The touch point is Qt's alias of QEventPoint, a class of its own deriving from it.
        touch = self.bound("QTouchEvent::TouchPoint")
        self.assertEqual(touch.base_name, "QEventPoint")
        self.assertEqual([[p.type for p in c] for c in touch.shell_ctors], [[], ["QTouchEvent::TouchPoint"]])

    def test_enums(self):
        for cls, enums in ENUMS.items():
            found = {name: (enum, flags) for name, enum, flags in self.bound(cls).enums}
            self.assertEqual(sorted(found), sorted(enums), cls)
            for name, keys in enums.items():
                with self.subTest(cls=cls, enum=name):
                    enum, flags = found[name]
                    absent = QT64_ENUM_KEYS.get((cls, name), [])
                    self.assertEqual(enum.keys, [(k, v) for k, v in keys if k not in absent])
                    self.assertEqual(flags, FLAG_TYPES.get((cls, name), []))

    def test_defaults_computed_at_each_call(self):
        """An omitted device is asked of Qt when the slot runs, not once."""
        for name, call in (("QMouseEvent", "QPointingDevice::primaryPointingDevice()"),
                           ("QHoverEvent", "QPointingDevice::primaryPointingDevice()"),
                           ("QWheelEvent", "QPointingDevice::primaryPointingDevice()"),
                           ("QKeyEvent", "QInputDevice::primaryKeyboard()")):
            with self.subTest(name):
                self.assertIn("device = %s)" % call, self.wrapper(name))

    def test_arguments_kept_and_checked(self):
        for name in ("QDropEvent", "QDragMoveEvent", "QDragEnterEvent"):
            with self.subTest(name):
                text = self.wrapper(name)
                self.assertIn("TarnwickNotNull<TarnwickKeepAlive<const QMimeData*>> data", text)   # Qt reads it
                self.assertIn("TarnwickKeepAlive<const %s&> arg__1" % name, text)
        self.assertIn("pointCount()", self.wrapper("QPointerEvent"))
        # An event's point is its own, to accept it, and depends on the event; its rectangles,
        # regions, points, sizes and key sequence are copies, which outlive the event.
        for name, getter, result in (("QPointerEvent", "point", "TarnwickPartOfThis<const QEventPoint*>"),
                                     ("QPointerEvent", "pointById", "TarnwickPartOfThis<QEventPoint*>"),
                                     ("QExposeEvent", "region", "QRegion"),
                                     ("QPaintEvent", "rect", "QRect"), ("QMoveEvent", "oldPos", "QPoint"),
                                     ("QResizeEvent", "size", "QSize"), ("QHelpEvent", "globalPos", "QPoint"),
                                     ("QContextMenuEvent", "pos", "QPoint"), ("QShortcutEvent", "key", "QKeySequence")):
            b = self.bound(name)
            slot = [s for s in b.slots if s.name == getter][0]
            self.assertEqual(slottext.result_type(b, slot), result, name)
        # The input method strings come back as text, not as addresses of the event's members.
        text = self.wrapper("QInputMethodEvent")
        for getter in ("commitString", "preeditString"):
            self.assertIn("QString %s(QInputMethodEvent* theWrappedObject)" % getter, text)


if __name__ == "__main__":
    unittest.main()
