"""GUI events from Python: the virtuals Python subclasses of events override, constructors with
Qt's default devices, event points and touch points, key and input method events, drag and
drop events with their mime data, the remaining small events, events reaching Python as their
classes, the input devices and accessibility events."""
import gc
import unittest

from event_loop import process_until
from reports import reported
from Tarnwick.QtCore import QCoreApplication, QEvent, QMimeData, QObject, QPoint, QPointF, QRect, QSize, Qt
from Tarnwick.TestFixtures import TestFixtureEventCalls as Cpp
from Tarnwick.QtGui import (QAccessible, QAccessibleEvent, QAction, QActionEvent, QCloseEvent, QContextMenuEvent, QDragEnterEvent,
                            QDragLeaveEvent, QDragMoveEvent, QDropEvent, QEnterEvent, QEventPoint, QExposeEvent, QFocusEvent, QHelpEvent, QHoverEvent,
                            QInputDevice, QInputEvent, QInputMethodEvent, QInputMethodQueryEvent, QKeyEvent,
                            QKeySequence, QMouseEvent, QMoveEvent, QPaintEvent, QPointerEvent, QPointingDevice,
                            QPointingDeviceUniqueId, QRegion, QResizeEvent, QShortcutEvent, QTabletEvent,
                            QTouchEvent, QWheelEvent, QWindow, QWindowStateChangeEvent)

AT = QPointF(1.5, 2.5)


def press(device=None):
    args = (QEvent.MouseButtonPress, AT, Qt.LeftButton, Qt.LeftButton, Qt.NoModifier)
    return QMouseEvent(*args, device) if device else QMouseEvent(*args)


class StampedEvent(QInputEvent):
    def __init__(self, *args):
        super().__init__(*args)
        self.stamps = []

    def setTimestamp(self, timestamp):
        self.stamps.append(timestamp)


class ShellFamily(unittest.TestCase):
    def test_python_override_and_qt_implementation_of_set_timestamp(self):
        k = StampedEvent(QEvent.KeyPress, QInputDevice.primaryKeyboard())
        self.assertEqual(Cpp.setTimestamp(k, 5), 0)    # C++'s virtual call reaches the override
        self.assertEqual(k.stamps, [5])
        QInputEvent.setTimestamp(k, 7)                  # Qt's implementation, past the override
        self.assertEqual((k.stamps, k.timestamp()), ([5], 7))
        self.assertEqual(Cpp.setTimestamp(QKeyEvent(QEvent.KeyPress, Qt.Key_A, Qt.NoModifier), 9), 9)

    def test_set_accepted_override(self):
        class Stubborn(QKeyEvent):
            def setAccepted(self, accepted):
                QKeyEvent.setAccepted(self, False)

        stubborn = Stubborn(QEvent.KeyPress, Qt.Key_A, Qt.NoModifier)
        self.assertFalse(Cpp.setAccepted(stubborn, True))
        self.assertTrue(Cpp.setAccepted(QKeyEvent(QEvent.KeyPress, Qt.Key_A, Qt.NoModifier), True))

    def test_begin_update_end_answers_per_class(self):
        hover = QHoverEvent(QEvent.HoverMove, AT, AT)
        wheel = QWheelEvent(AT, AT, QPoint(), QPoint(0, 120), Qt.NoButton, Qt.NoModifier, Qt.ScrollBegin, False)
        pointer = QPointerEvent(QEvent.TouchBegin, QPointingDevice.primaryPointingDevice())
        cases = [
            (pointer, (False, False, False)),         # QPointerEvent's own: all false
            (press(), (True, False, False)),          # QSinglePointEvent's: a press begins
            (hover, (False, True, False)),            # QHoverEvent: always an update
            (wheel, (True, False, False)),            # QWheelEvent's, by its phase
        ]
        for event, answers in cases:
            with self.subTest(type(event).__name__):
                self.assertEqual((event.isBeginEvent(), event.isUpdateEvent(), event.isEndEvent()), answers)
                cls = type(event)
                self.assertEqual((cls.isBeginEvent(event), cls.isUpdateEvent(event), cls.isEndEvent(event)),
                                 answers)

    def test_an_override_changes_the_virtual_call_only(self):
        class Never(QHoverEvent):
            def isUpdateEvent(self):
                return False

        never = Never(QEvent.HoverMove, AT, AT)
        self.assertFalse(Cpp.isUpdateEvent(never))
        self.assertTrue(QHoverEvent.isUpdateEvent(never))
        self.assertTrue(Cpp.isUpdateEvent(QHoverEvent(QEvent.HoverMove, AT, AT)))

    def test_clone_overrides(self):
        class Twin(QCloseEvent):
            def clone(self):
                copy = QCloseEvent()
                copy.setAccepted(False)
                return copy

        class Broken(QCloseEvent):
            def clone(self):
                return "no event"

        class Raising(QCloseEvent):
            def clone(self):
                raise ValueError("no copy")

        twin = Cpp.clone(Twin())              # made in Python, handed to C++
        self.assertIs(type(twin), QCloseEvent)
        self.assertFalse(twin.isAccepted())
        for broken in (Broken(), Raising()):
            copy, report = reported(lambda: Cpp.clone(broken))
            self.assertIsNone(copy)
            self.assertIn("clone" if isinstance(broken, Broken) else "no copy", report)
        copy = QMouseEvent.clone(press())                  # Qt's own, a plain event of the class
        self.assertIs(type(copy), QMouseEvent)

    def test_copies_and_assignment_go_through_the_shell(self):
        original = QKeyEvent(QEvent.KeyPress, Qt.Key_B, Qt.ShiftModifier, "B")
        copy = QKeyEvent(original)
        self.assertEqual((copy.key(), copy.text()), (Qt.Key_B, "B"))
        other = QKeyEvent(QEvent.KeyRelease, Qt.Key_C, Qt.NoModifier)
        self.assertIs(other.operator_assign(original), other)
        self.assertEqual((other.type(), other.key()), (QEvent.KeyPress, Qt.Key_B))


class Constructors(unittest.TestCase):
    def test_omitted_devices_are_qts_primary_ones(self):
        primary = QPointingDevice.primaryPointingDevice()
        self.assertEqual(press().device(), primary)
        self.assertEqual(QHoverEvent(QEvent.HoverEnter, AT, AT).pointingDevice(), primary)
        self.assertEqual(QEnterEvent(AT, AT, AT).type(), QEvent.Enter)
        wheel = QWheelEvent(AT, AT, QPoint(), QPoint(0, 120), Qt.NoButton, Qt.NoModifier, Qt.NoScrollPhase, True)
        self.assertEqual((wheel.device(), wheel.source(), wheel.inverted(), wheel.isInverted()),
                         (primary, Qt.MouseEventNotSynthesized, True, True))
        key = QKeyEvent(QEvent.KeyPress, Qt.Key_A, Qt.NoModifier, 30, 0x61, 0)
        self.assertEqual(key.device(), QInputDevice.primaryKeyboard())

    def test_explicit_device_is_kept(self):
        pen = QPointingDevice("pen", 7, QInputDevice.DeviceType.Stylus, QPointingDevice.PointerType.Pen,
                              QInputDevice.Capability.Position, 1, 1)
        self.assertEqual(press(pen).pointingDevice(), pen)
        tablet = QTabletEvent(QEvent.TabletPress, pen, AT, AT, 0.5, 0, 0, 0, 0, 0, Qt.NoModifier,
                              Qt.LeftButton, Qt.LeftButton)
        self.assertEqual((tablet.uniqueId(), tablet.pressure(), tablet.pointingDevice()), (-1, 0.5, pen))
        # Qt reads the device of a single-point event as it builds it.
        with self.assertRaises(ValueError):
            QTabletEvent(QEvent.TabletPress, None, AT, AT, 0.5, 0, 0, 0, 0, 0, Qt.NoModifier, Qt.LeftButton,
                         Qt.LeftButton)

    def test_events_keep_their_devices_and_actions_alive(self):
        def pen():
            return QPointingDevice("pen", 11, QInputDevice.DeviceType.Stylus, QPointingDevice.PointerType.Pen,
                                   QInputDevice.Capability.Position, 1, 1)

        events = [QInputEvent(QEvent.KeyPress, QInputDevice("keys", 4, QInputDevice.DeviceType.Keyboard)),
                  QPointerEvent(QEvent.TouchBegin, pen()), press(pen()), QTouchEvent(QEvent.TouchBegin, pen()),
                  QKeyEvent(QEvent.KeyPress, Qt.Key_A, Qt.NoModifier, 0, 0, 0, "a", False, 1, pen())]
        copies = [type(e)(e) for e in events]
        del events
        gc.collect()
        self.assertEqual([c.device().name for c in copies], ["keys", "pen", "pen", "pen", "pen"])
        self.assertEqual(QEventPoint(1, pen()).device().name, "pen")
        self.assertEqual(QActionEvent(QEvent.ActionAdded, QAction("act")).action().text, "act")

    def test_grabbers_need_a_device(self):
        touch = QTouchEvent(QEvent.TouchBegin, None, Qt.NoModifier, [QEventPoint(1, QEventPoint.Pressed, AT, AT)])
        for call in (touch.allPointsGrabbed, lambda: touch.exclusiveGrabber(QEventPoint(1)),
                     lambda: touch.clearPassiveGrabbers(QEventPoint(1))):
            with self.assertRaises(RuntimeError):
                call()
        self.assertFalse(press().allPointsGrabbed())
        self.assertIsNone(press().exclusivePointGrabber())

    def test_key_event_defaults(self):
        key = QKeyEvent(QEvent.KeyPress, Qt.Key_A, Qt.NoModifier)
        self.assertEqual((key.text(), key.isAutoRepeat(), key.count()), ("", False, 1))
        shift = QKeyEvent(QEvent.KeyPress, Qt.Key_Shift, Qt.NoModifier)
        self.assertEqual(shift.modifiers(), Qt.ShiftModifier)     # QKeyEvent's own answer
        self.assertEqual(QInputEvent.modifiers(shift), Qt.NoModifier)
        self.assertTrue(QKeyEvent(QEvent.KeyPress, Qt.Key_C, Qt.ControlModifier).matches(QKeySequence.Copy))

    def test_small_events(self):
        focus = QFocusEvent(QEvent.FocusIn)
        self.assertEqual((focus.reason(), focus.gotFocus(), focus.lostFocus()), (Qt.OtherFocusReason, True, False))
        self.assertEqual(int(focus.reason()), 7)
        self.assertFalse(QWindowStateChangeEvent(Qt.WindowMinimized).isOverride())
        self.assertEqual(QPaintEvent(QRect(1, 2, 3, 4)).rect(), QRect(1, 2, 3, 4))
        self.assertEqual(QPaintEvent(QRegion(0, 0, 5, 5)).rect(), QRect(0, 0, 5, 5))
        exposed = QExposeEvent(QRegion(0, 0, 4, 4)).region()   # a copy outlives its event
        gc.collect()
        others = [QExposeEvent(QRegion(1, 1, 9, 9)) for _ in range(20)]
        self.assertEqual(exposed.boundingRect(), QRect(0, 0, 4, 4))
        self.assertEqual(len(others), 20)
        resize = QResizeEvent(QSize(3, 4), QSize(1, 2))
        self.assertEqual((resize.size(), resize.oldSize()), (QSize(3, 4), QSize(1, 2)))
        self.assertEqual(QMoveEvent(QPoint(5, 6), QPoint()).pos(), QPoint(5, 6))   # a copy outlives its event
        menu = QContextMenuEvent(QContextMenuEvent.Keyboard, QPoint(1, 2), QPoint(3, 4))
        self.assertEqual((menu.modifiers(), menu.globalPos(), menu.reason()),
                         (Qt.NoModifier, QPoint(3, 4), QContextMenuEvent.Keyboard))
        self.assertEqual(QHelpEvent(QEvent.ToolTip, QPoint(1, 2), QPoint()).x(), 1)
        shortcut = QShortcutEvent(QKeySequence("Ctrl+S"), 4)
        self.assertEqual((shortcut.key().toString(), shortcut.shortcutId(), shortcut.isAmbiguous()),
                         ("Ctrl+S", 4, False))
        query = QInputMethodQueryEvent(Qt.ImCursorPosition)
        query.setValue(Qt.ImCursorPosition, 3)
        self.assertEqual(query.value(Qt.ImCursorPosition), 3)


class EventPoints(unittest.TestCase):
    def test_default_points(self):
        for point in (QEventPoint(), QEventPoint(4)):
            self.assertIsNone(point.device())
        self.assertEqual(QEventPoint().id(), -1)
        touch = QTouchEvent.TouchPoint()      # QEventPoint's members through the base
        self.assertEqual((touch.id(), touch.device(), touch.state()), (-1, None, QEventPoint.Unknown))

    def test_legacy_accessors_give_the_new_values(self):
        point = QEventPoint(3, QEventPoint.Pressed, QPointF(10, 20), QPointF(30, 40))
        pairs = [("pos", "position"), ("lastPos", "lastPosition"), ("scenePos", "scenePosition"),
                 ("lastScenePos", "sceneLastPosition"), ("screenPos", "globalPosition"),
                 ("lastScreenPos", "globalLastPosition"), ("startPos", "pressPosition"), ("startScenePos", "scenePressPosition"),
                 ("startScreenPos", "globalPressPosition")]
        for old, new in pairs:
            with self.subTest(old):
                self.assertEqual(getattr(point, old)(), getattr(point, new)())
        self.assertEqual((point.scenePosition(), point.globalPosition(), point.state()),
                         (QPointF(10, 20), QPointF(30, 40), QEventPoint.Pressed))

    def test_normalized_positions_need_a_device(self):
        getters = ("normalizedPosition", "normalizedPos", "lastNormalizedPos", "startNormalizedPos")
        for getter in getters:
            with self.subTest(getter):
                with self.assertRaises(RuntimeError):     # Qt would read through the null device
                    getattr(QEventPoint(1), getter)()
        point = QEventPoint(1, QPointingDevice.primaryPointingDevice())
        self.assertEqual([type(getattr(point, g)()) for g in getters], [QPointF] * 4)

    def test_equality_swap_and_accepting(self):
        a, b = QEventPoint(1), QEventPoint(2)
        self.assertTrue(a == QEventPoint(a) and a != b)
        a.swap(b)
        self.assertEqual((a.id(), b.id()), (2, 1))
        a.setAccepted()
        self.assertTrue(a.isAccepted())
        copy = QTouchEvent.TouchPoint(QTouchEvent.TouchPoint())
        self.assertIs(type(copy), QTouchEvent.TouchPoint)
        self.assertTrue(copy == QEventPoint())

    def test_points_of_an_event(self):
        event = press()
        self.assertEqual(event.pointCount(), 1)
        inner = event.point(0)
        inner.setAccepted(True)
        self.assertTrue(event.point(0).isAccepted())         # the event's own point
        self.assertTrue(event.allPointsAccepted())
        points = event.points()
        self.assertEqual(len(points), 1)
        self.assertIsNot(points[0], inner)
        self.assertEqual(points[0].position(), AT)
        self.assertIsNone(event.pointById(12345))
        for i in (1, -1, 2 ** 40):
            with self.subTest(i):
                with self.assertRaises(IndexError):
                    event.point(i)

    def test_points_keep_their_event_alive(self):
        event = press()
        point, by_id = event.point(0), event.pointById(event.point(0).id())
        del event
        gc.collect()
        # Events at other places would take the freed event's memory.
        others = [QMouseEvent(QEvent.MouseMove, QPointF(7, 8), Qt.NoButton, Qt.NoButton, Qt.NoModifier)
                  for _ in range(20)]
        self.assertEqual((point.position(), by_id.position()), (AT, AT))
        point.setAccepted(True)
        self.assertTrue(by_id.isAccepted())                   # still the event's one point
        self.assertEqual([o.point(0).position() for o in others[:2]], [QPointF(7, 8)] * 2)

    def test_points_of_a_lent_event_are_refused_after_its_handler(self):
        keeper = PointKeeper()
        QCoreApplication.postEvent(keeper, press())            # Qt owns it, and deletes it once delivered
        process_until(lambda: keeper.points)
        point = keeper.points[0]
        self.assertEqual(keeper.positions, [AT])               # in the handler, the event's own point
        for use in (point.position, point.isAccepted, point.setAccepted):
            with self.subTest(use), self.assertRaisesRegex(RuntimeError, "refers to a QMouseEvent object"):
                use()
        self.assertFalse(point)
        # A new event's point at that address is a new wrapper, not the refused one.
        event = press()
        self.assertEqual(event.point(0).position(), AT)

    def test_touch_events(self):
        empty = QTouchEvent(QEvent.TouchBegin)
        self.assertEqual((empty.touchPoints(), empty.pointCount(), empty.device()), ((), 0, None))
        with self.assertRaises(IndexError):
            empty.point(0)
        points = [QEventPoint(1, QEventPoint.Pressed, AT, AT), QTouchEvent.TouchPoint()]
        event = QTouchEvent(QEvent.TouchUpdate, None, Qt.NoModifier, points)
        self.assertEqual([p.id() for p in event.touchPoints()], [1, -1])
        self.assertEqual([type(p) for p in event.touchPoints()], [QEventPoint, QEventPoint])
        released = QTouchEvent(QEvent.TouchEnd, None, Qt.NoModifier, [QEventPoint(1, QEventPoint.Released, AT, AT)])
        self.assertEqual((released.isEndEvent(), QTouchEvent(QEvent.TouchEnd).isEndEvent()), (True, False))


class PointKeeper(QObject):
    """Keeps the first point of every mouse event it handles."""

    def __init__(self):
        super().__init__()
        self.points = []
        self.positions = []

    def event(self, e):
        if isinstance(e, QMouseEvent):
            self.points.append(e.point(0))
            self.positions.append(e.point(0).position())
        return QObject.event(self, e)


class InputMethod(unittest.TestCase):
    def test_attribute_fields_and_equality(self):
        Attribute = QInputMethodEvent.Attribute
        a = Attribute(QInputMethodEvent.Cursor, 1, 2)
        self.assertEqual((a.type, a.start, a.length, a.value), (QInputMethodEvent.Cursor, 1, 2, None))
        b = Attribute(QInputMethodEvent.Cursor, 1, 2, None)
        self.assertTrue(a == b and not a != b)
        for field, value in (("type", QInputMethodEvent.Selection), ("start", 5), ("length", 0), ("value", 4)):
            with self.subTest(field):
                changed = Attribute(a.type, a.start, a.length)
                setattr(changed, field, value)
                self.assertEqual(getattr(changed, field), value)
                self.assertTrue(changed != a and not changed == a)

    def test_strings_come_back_as_text(self):
        Attribute = QInputMethodEvent.Attribute
        event = QInputMethodEvent("pre", [Attribute(QInputMethodEvent.Cursor, 3, 1, 7)])
        event.setCommitString("done")
        self.assertEqual((event.preeditString(), event.commitString()), ("pre", "done"))
        self.assertEqual((event.replacementStart(), event.replacementLength()), (0, 0))
        (attribute,) = event.attributes()
        self.assertEqual((attribute.start, attribute.value), (3, 7))


def mime(text):
    data = QMimeData()
    data.setText(text)
    return data


class DragAndDrop(unittest.TestCase):
    def test_default_types(self):
        data = mime("x")
        cases = [
            (QDropEvent(AT, Qt.CopyAction, data, Qt.NoButton, Qt.NoModifier), QEvent.Drop),
            (QDragMoveEvent(QPoint(), Qt.CopyAction, data, Qt.NoButton, Qt.NoModifier), QEvent.DragMove),
            (QDragEnterEvent(QPoint(), Qt.CopyAction, data, Qt.NoButton, Qt.NoModifier), QEvent.DragEnter),
            (QDragLeaveEvent(), QEvent.DragLeave),
        ]
        for event, event_type in cases:
            self.assertEqual(event.type(), event_type)

    def test_answers_with_a_rectangle(self):
        move = QDragEnterEvent(QPoint(1, 1), Qt.CopyAction | Qt.MoveAction, mime("x"), Qt.LeftButton,
                               Qt.ShiftModifier)
        move.accept(QRect(0, 0, 5, 5))
        self.assertEqual((move.isAccepted(), move.answerRect()), (True, QRect(0, 0, 5, 5)))
        move.ignore(QRect(1, 1, 2, 2))
        self.assertEqual((move.isAccepted(), move.answerRect()), (False, QRect(1, 1, 2, 2)))
        move.accept()
        self.assertEqual((move.isAccepted(), move.answerRect()), (True, QRect(1, 1, 2, 2)))
        self.assertEqual((move.modifiers(), move.keyboardModifiers()), (Qt.ShiftModifier, Qt.ShiftModifier))
        self.assertEqual((move.buttons(), move.mouseButtons()), (Qt.LeftButton, Qt.LeftButton))
        move.acceptProposedAction()
        self.assertEqual(move.dropAction(), move.proposedAction())

    def test_positions(self):
        drop = QDropEvent(QPointF(1.6, 2.4), Qt.CopyAction, mime("x"), Qt.NoButton, Qt.NoModifier)
        self.assertEqual((drop.pos(), drop.posF(), drop.position()), (QPoint(2, 2), QPointF(1.6, 2.4),
                                                                      QPointF(1.6, 2.4)))

    def test_events_keep_their_mime_data_alive(self):
        events = [QDropEvent(AT, Qt.CopyAction, mime("drop"), Qt.NoButton, Qt.NoModifier),
                  QDragMoveEvent(QPoint(), Qt.CopyAction, mime("move"), Qt.NoButton, Qt.NoModifier),
                  QDragEnterEvent(QPoint(), Qt.CopyAction, mime("enter"), Qt.NoButton, Qt.NoModifier)]
        copies = [type(e)(e) for e in events]
        target = QDropEvent(AT, Qt.CopyAction, mime("other"), Qt.NoButton, Qt.NoModifier)
        target.operator_assign(QDropEvent(AT, Qt.CopyAction, mime("assigned"), Qt.NoButton, Qt.NoModifier))
        del events
        gc.collect()
        self.assertEqual([c.mimeData().text() for c in copies], ["drop", "move", "enter"])
        self.assertEqual(target.mimeData().text(), "assigned")


class Recorder(QObject):
    def __init__(self):
        super().__init__()
        self.seen = []

    def event(self, e):
        self.seen.append(type(e).__name__)
        return QObject.event(self, e)


class Arrival(unittest.TestCase):
    def test_copies_made_by_qt_arrive_as_their_classes(self):
        events = [press(), QKeyEvent(QEvent.ShortcutOverride, Qt.Key_A, Qt.NoModifier), QFocusEvent(QEvent.FocusOut),
                  QHelpEvent(QEvent.WhatsThis, QPoint(), QPoint()), QDragLeaveEvent(), QTouchEvent(QEvent.TouchEnd),
                  QContextMenuEvent(QContextMenuEvent.Mouse, QPoint())]
        for event in events:
            with self.subTest(type(event).__name__):
                self.assertIs(type(Cpp.clone(event)), type(event))

    def test_types_without_a_row_stay_qevents(self):
        for event in (QTouchEvent(QEvent.TouchCancel),
                      QMouseEvent(QEvent.NonClientAreaMouseMove, AT, Qt.NoButton, Qt.NoButton, Qt.NoModifier),
                      QFocusEvent(QEvent.FocusAboutToChange)):
            with self.subTest(int(event.type())):
                self.assertIs(type(Cpp.clone(event)), QEvent)
        # One Python made and sends arrives as itself.
        recorder = Recorder()
        QCoreApplication.sendEvent(recorder, QFocusEvent(QEvent.FocusAboutToChange))
        self.assertEqual(recorder.seen, ["QFocusEvent"])

    def test_sent_events_reach_python_overrides(self):
        recorder = Recorder()
        for event in (press(), QKeyEvent(QEvent.KeyPress, Qt.Key_A, Qt.NoModifier)):
            QCoreApplication.sendEvent(recorder, event)
        self.assertEqual(recorder.seen, ["QMouseEvent", "QKeyEvent"])


class RecordingWindow(QWindow):
    def __init__(self):
        super().__init__()
        self.arrived = {}

    def event(self, e):
        self.arrived.setdefault(e.type(), type(e).__name__)
        return QWindow.event(self, e)


class WindowEvents(unittest.TestCase):
    def test_events_qt_sends_a_shown_window_arrive_as_their_classes(self):
        window = RecordingWindow()
        window.resize(40, 30)
        window.show()
        self.assertTrue(process_until(window.isExposed))
        window.requestActivate()
        window.setPosition(15, 25)
        window.resize(60, 50)
        expected = {QEvent.PlatformSurface: "QPlatformSurfaceEvent", QEvent.Show: "QShowEvent",
                    QEvent.Expose: "QExposeEvent", QEvent.Resize: "QResizeEvent", QEvent.Move: "QMoveEvent",
                    QEvent.FocusIn: "QFocusEvent"}
        self.assertTrue(process_until(lambda: set(expected) <= set(window.arrived)), window.arrived)
        self.assertEqual({t: window.arrived[t] for t in expected}, expected)
        window.close()


class Devices(unittest.TestCase):
    def test_devices_are_wrapped_as_their_classes(self):
        devices = QInputDevice.devices()
        self.assertTrue(devices)
        for device in devices:
            self.assertIn(type(device), (QInputDevice, QPointingDevice))
            self.assertIsInstance(device.name, str)        # the property
        self.assertIn(QPointingDevice.primaryPointingDevice(), devices)
        self.assertIsInstance(QPointingDevice.primaryPointingDevice(), QPointingDevice)

    def test_devices_made_in_python(self):
        plain = QInputDevice("keys", 3, QInputDevice.DeviceType.Keyboard)
        self.assertEqual((plain.name, plain.systemId, plain.seatName, plain.type),
                         ("keys", 3, "", QInputDevice.DeviceType.Keyboard))
        pen = QPointingDevice("pen", 9, QInputDevice.DeviceType.Stylus, QPointingDevice.PointerType.Pen,
                              QInputDevice.Capability.Pressure, 1, 2)
        self.assertEqual((pen.seatName, pen.uniqueId.numericId(), pen.buttonCount), ("", -1, 2))
        self.assertTrue(pen.hasCapability(QInputDevice.Capability.Pressure))
        self.assertIn("pen", str(pen))

    def test_unique_ids(self):
        self.assertFalse(QPointingDeviceUniqueId())
        five = QPointingDeviceUniqueId.fromNumericId(5)
        self.assertTrue(five)
        self.assertTrue(five == QPointingDeviceUniqueId.fromNumericId(5))
        self.assertFalse(five != QPointingDeviceUniqueId(five))
        self.assertTrue(five != QPointingDeviceUniqueId())

    def test_a_python_device_receives_its_events(self):
        class Device(QPointingDevice):
            def __init__(self):
                super().__init__()
                self.seen = []

            def event(self, e):
                self.seen.append(e.type())
                if e.type() == QEvent.User:
                    raise ValueError("not handled")
                return True

        device = Device()
        self.assertTrue(QCoreApplication.sendEvent(device, QEvent(QEvent.Type(QEvent.User + 1))))
        handled, _ = reported(lambda: QCoreApplication.sendEvent(device, QEvent(QEvent.User)))
        self.assertFalse(handled)
        self.assertEqual(device.seen, [QEvent.User + 1, QEvent.User])


class AccessibleEvents(unittest.TestCase):
    def test_an_event_about_an_object(self):
        target = QObject()
        target.setObjectName("target")
        event = QAccessibleEvent(target, QAccessible.Focus)
        self.assertEqual((event.type(), event.child()), (QAccessible.Focus, -1))
        self.assertIs(event.object(), target)
        event.setChild(3)
        self.assertEqual(event.child(), 3)
        # Not a QEvent: none of its members, and the kind is an accessibility event's.
        self.assertNotIsInstance(event, QEvent)
        self.assertFalse(hasattr(event, "accept") or hasattr(event, "ignore") or hasattr(event, "clone"))
        self.assertIsInstance(event.type(), QAccessible.Event)
        # Qt's debug text, the object's own included.
        self.assertRegex(str(event), r'^QAccessibleEvent\(object=QObject\(0x[0-9a-f]+, name = "target"\)'
                                     r'child=3 event=Focus\) ?$')

        class Announced(QAccessibleEvent):
            pass

        made = Announced(target, QAccessible.NameChanged)
        self.assertEqual((type(made), made.type(), made.child()), (Announced, QAccessible.NameChanged, -1))

    def test_refused_arguments(self):
        target = QObject()
        with self.assertRaisesRegex(ValueError, "wrong arguments"):
            QAccessibleEvent(None, QAccessible.Focus)
        with self.assertRaisesRegex(ValueError, "wrong arguments"):
            QAccessibleEvent(target, QEvent.FocusIn)   # a QEvent type is no accessibility event kind
        # The kinds Qt makes only through subclasses, whose fields its text would read.
        for kind in ("ValueChanged", "StateChanged", "TextCaretMoved", "TextSelectionChanged", "TextInserted",
                     "TextRemoved", "TextUpdated", "TableModelChanged"):
            with self.subTest(kind), self.assertRaisesRegex(ValueError, "made by a subclass"):
                QAccessibleEvent(target, getattr(QAccessible, kind))

    def test_the_object_going_first(self):
        target = QObject()
        event = QAccessibleEvent(target, QAccessible.Focus)
        target.delete()
        for call in (event.child, event.object, event.type, lambda: event.setChild(1)):
            with self.assertRaises(RuntimeError):
                call()
        self.assertFalse(event)
        self.assertTrue(str(event).startswith("QAccessibleEvent ("), str(event))   # not Qt's text of a dead object


if __name__ == "__main__":
    unittest.main()
