"""Gestures from Python: the standard gestures' accessors, gesture events built from Python,
recognisers written in Python that Qt registers, asks and deletes, and the objects that pass
to Qt on the way (the recogniser, the gestures a Python create makes); native gesture events."""
import gc
import unittest
import weakref

from reports import reported
from Tarnwick import QtGui
from Tarnwick.QtCore import QCoreApplication, QEvent, QObject, QPoint, QPointF, Qt
from Tarnwick.QtGui import (QGesture, QGestureEvent, QGestureRecognizer, QNativeGestureEvent, QPanGesture,
                            QPinchGesture, QSwipeGesture, QTapAndHoldGesture, QTapGesture)
from Tarnwick.TestFixtures import TestFixtureGestures

GESTURES = [(QPanGesture, Qt.PanGesture), (QPinchGesture, Qt.PinchGesture), (QSwipeGesture, Qt.SwipeGesture),
            (QTapGesture, Qt.TapGesture), (QTapAndHoldGesture, Qt.TapAndHoldGesture)]


class StandardGestures(unittest.TestCase):
    def test_made_with_and_without_parent(self):
        holder = QObject()
        for cls, gesture_type in GESTURES:
            with self.subTest(cls.__name__):
                alone, child = cls(), cls(holder)
                self.assertEqual((alone.parent(), child.parent()), (None, holder))
                self.assertEqual(alone.gestureType, gesture_type)
                self.assertEqual(alone.state, Qt.NoGesture)

    def test_setters_and_accessors(self):
        # (class, setter, value, what the accessor gives back); the accessors are Qt properties.
        cases = [
            (QPanGesture, "setOffset", QPointF(3, 4), "offset"),
            (QPanGesture, "setLastOffset", QPointF(1, 1), "lastOffset"),
            (QPanGesture, "setAcceleration", 2.5, "acceleration"),
            (QPinchGesture, "setCenterPoint", QPointF(5, 6), "centerPoint"),
            (QPinchGesture, "setStartCenterPoint", QPointF(1, 2), "startCenterPoint"),
            (QPinchGesture, "setLastCenterPoint", QPointF(3, 3), "lastCenterPoint"),
            (QPinchGesture, "setScaleFactor", 1.5, "scaleFactor"),
            (QPinchGesture, "setLastScaleFactor", 1.25, "lastScaleFactor"),
            (QPinchGesture, "setTotalScaleFactor", 3.0, "totalScaleFactor"),
            (QPinchGesture, "setRotationAngle", 30.0, "rotationAngle"),
            (QPinchGesture, "setLastRotationAngle", 15.0, "lastRotationAngle"),
            (QPinchGesture, "setTotalRotationAngle", 90.0, "totalRotationAngle"),
            (QSwipeGesture, "setSwipeAngle", 45.0, "swipeAngle"),
            (QTapGesture, "setPosition", QPointF(7, 8), "position"),
            (QTapAndHoldGesture, "setPosition", QPointF(9, 1), "position"),
        ]
        for cls, setter, value, getter in cases:
            with self.subTest(cls=cls.__name__, getter=getter):
                gesture = cls()
                getattr(gesture, setter)(value)
                self.assertEqual(getattr(gesture, getter), value)

    def test_derived_values(self):
        pan = QPanGesture()
        pan.setOffset(QPointF(3, 4))
        pan.setLastOffset(QPointF(1, 1))
        self.assertEqual(pan.delta, QPointF(2, 3))
        # Angles count counter-clockwise from the right.
        for angle, horizontal, vertical in [(30, QSwipeGesture.Right, QSwipeGesture.Up),
                                            (200, QSwipeGesture.Left, QSwipeGesture.Down),
                                            (90, QSwipeGesture.NoDirection, QSwipeGesture.Up)]:
            swipe = QSwipeGesture()
            swipe.setSwipeAngle(angle)
            self.assertEqual((swipe.horizontalDirection, swipe.verticalDirection), (horizontal, vertical), angle)

    def test_pinch_change_flags_combine(self):
        # Read through Qt's properties, whose type Qt names QFlags<QPinchGesture::ChangeFlag>.
        pinch = QPinchGesture()
        every = QPinchGesture.ScaleFactorChanged | QPinchGesture.RotationAngleChanged | \
            QPinchGesture.CenterPointChanged
        pinch.setChangeFlags(every)
        pinch.setTotalChangeFlags(QPinchGesture.RotationAngleChanged)
        self.assertEqual(int(pinch.changeFlags), 7)
        self.assertEqual(int(pinch.totalChangeFlags), 2)

    def test_hot_spot_and_cancel_policy(self):
        gesture = QGesture()
        self.assertFalse(gesture.hasHotSpot)
        gesture.setHotSpot(QPointF(4, 2))
        self.assertEqual((gesture.hasHotSpot, gesture.hotSpot), (True, QPointF(4, 2)))
        gesture.unsetHotSpot()
        self.assertFalse(gesture.hasHotSpot)
        gesture.setGestureCancelPolicy(QGesture.CancelAllInContext)
        self.assertEqual(gesture.gestureCancelPolicy, QGesture.CancelAllInContext)
        self.assertIn("gesture(state=NoGesture", str(gesture))   # Qt's text

    def test_tap_and_hold_timeout_is_class_wide(self):
        before = QTapAndHoldGesture.timeout()
        try:
            QTapAndHoldGesture.setTimeout(1234)
            self.assertEqual(QTapAndHoldGesture.timeout(), 1234)
        finally:
            QTapAndHoldGesture.setTimeout(before)


class GestureEvents(unittest.TestCase):
    def test_event_built_from_python_hands_back_its_gestures(self):
        pan, tap = QPanGesture(), QTapGesture()
        event = QGestureEvent([pan, tap])
        self.assertEqual(event.type(), QEvent.Gesture)
        self.assertEqual(event.gestures(), (pan, tap))
        self.assertEqual(event.activeGestures(), (pan, tap))
        self.assertEqual(event.canceledGestures(), ())
        self.assertIs(event.gesture(Qt.PanGesture), pan)
        self.assertIsNone(event.gesture(Qt.SwipeGesture))
        self.assertIsNone(event.widget())
        self.assertEqual(event.mapToGraphicsScene(QPointF(1, 1)), QPointF())   # no view behind it
        self.assertIn("QGestureEvent(", str(event))

    def test_event_keeps_its_gestures(self):
        gestures = [QPanGesture(), QTapGesture()]
        alive = [weakref.ref(g) for g in gestures]
        event = QGestureEvent(gestures)
        gestures.clear()   # the event still points to both
        gc.collect()
        self.assertEqual([type(g).__name__ for g in event.gestures()], ["QPanGesture", "QTapGesture"])
        del event
        gc.collect()
        self.assertEqual([r() for r in alive], [None, None])

    def test_accept_by_gesture_or_by_type(self):
        pan, tap = QPanGesture(), QTapGesture()
        event = QGestureEvent([pan, tap])
        event.ignore(pan)
        event.accept(Qt.TapGesture)
        self.assertEqual((event.isAccepted(pan), event.isAccepted(Qt.TapGesture)), (False, True))
        event.setAccepted(pan, True)
        event.setAccepted(Qt.TapGesture, False)
        self.assertEqual((event.isAccepted(Qt.PanGesture), event.isAccepted(tap)), (True, False))
        # The event-wide forms are QEvent's.
        event.ignore()
        self.assertFalse(event.isAccepted())
        event.accept()
        self.assertTrue(event.isAccepted())


class Bare(QGestureRecognizer):
    """Has no recognize: Qt's is pure."""


class Custom(QGesture):
    """A gesture of a new type, whose Python part Qt keeps while it holds the gesture."""


class Tapping(QGestureRecognizer):
    """Makes gestures of a new type for its target; a press triggers the gesture, the release
    finishes it."""

    def __init__(self):
        super().__init__()
        self.calls, self.made = [], []

    def create(self, target):
        gesture = Custom()
        self.made.append(weakref.ref(gesture))
        self.calls.append("create")
        return gesture

    def recognize(self, state, watched, event):
        self.calls.append(("recognize", event.type()))
        if event.type() == QEvent.MouseButtonPress:
            return QGestureRecognizer.TriggerGesture
        if event.type() == QEvent.MouseButtonRelease:
            return QGestureRecognizer.FinishGesture
        return QGestureRecognizer.Ignore

    def reset(self, state):
        self.calls.append("reset")
        QGestureRecognizer.reset(self, state)


class Raising(QGestureRecognizer):
    def recognize(self, state, watched, event):
        raise ValueError("no answer")


class Unconvertible(QGestureRecognizer):
    def recognize(self, state, watched, event):
        return "trigger"


class GestureFilter(QObject):
    """Records the gesture events a widget is sent."""

    def __init__(self):
        super().__init__()
        self.seen = []

    def eventFilter(self, watched, event):
        if event.type() in (QEvent.Gesture, QEvent.GestureOverride):
            self.seen.append((event.type(), type(event).__name__,
                              [(type(g).__name__, g.state) for g in event.gestures()]))
        return False


class Recognizers(unittest.TestCase):
    def ask(self, recognizer):
        """What the shell answers C++ (on the class, Python finds the slot that asks the shell)."""
        return QGestureRecognizer.recognize(recognizer, QGesture(), QObject(), QEvent(QEvent.None_))

    def test_answer_0_without_a_python_recognize(self):
        for recognizer in (QGestureRecognizer(), Bare()):
            with self.subTest(type(recognizer).__name__):
                self.assertEqual(int(self.ask(recognizer)), 0)
                self.assertEqual(int(recognizer.recognize(QGesture(), QObject(), QEvent(QEvent.None_))), 0)

    def test_failing_recognize_answers_0(self):
        result, report = reported(lambda: self.ask(Raising()))
        self.assertEqual((int(result), "no answer" in report), (0, True))
        result, report = reported(lambda: self.ask(Unconvertible()))
        self.assertEqual(int(result), 0)
        self.assertIn("can not be converted to expected C++ type 'QGestureRecognizer::Result' as return value "
                      "of virtual method recognize", report)

    def test_base_create_makes_a_plain_gesture(self):
        recognizer, holder = Tapping(), QObject()
        gesture = QGestureRecognizer.create(recognizer, holder)   # Qt's own, not the Python create
        self.assertEqual((type(gesture), recognizer.calls), (QGesture, []))
        gesture.setParent(holder)   # nobody else deletes it

    def test_registered_recognizer_and_what_it_makes_belong_to_qt(self):
        recognizer = Tapping()
        alive = weakref.ref(recognizer)
        gesture_type = QGestureRecognizer.registerRecognizer(recognizer)
        # Qt asked for a gesture to learn its type (a new one for a custom gesture) and deleted
        # it: the Python object went with it, and nothing else deletes it again.
        self.assertGreaterEqual(int(gesture_type), int(Qt.CustomGesture))
        self.assertEqual(recognizer.calls, ["create"])
        gc.collect()
        self.assertIsNone(recognizer.made[0]())
        with self.assertRaises(ValueError):   # Qt already holds it: it would delete it twice
            QGestureRecognizer.registerRecognizer(recognizer)
        del recognizer
        gc.collect()
        self.assertIsNotNone(alive())
        QGestureRecognizer.unregisterRecognizer(gesture_type)

    def test_qt_drives_a_python_recognizer(self):
        recognizer = Tapping()
        gesture_type = QGestureRecognizer.registerRecognizer(recognizer)
        target, spy = TestFixtureGestures.target(int(gesture_type)), GestureFilter()
        target.installEventFilter(spy)
        TestFixtureGestures.click(target)
        # Asked about the clicks (and about the gesture events too, which also reach the widget).
        self.assertEqual(recognizer.calls[:2], ["create", "create"])
        self.assertEqual([c for c in recognizer.calls if isinstance(c, tuple) and c[1] < QEvent.Gesture],
                         [("recognize", QEvent.MouseButtonPress), ("recognize", QEvent.MouseButtonRelease)])
        # The gesture the Python create made belongs to Qt, and reaches the widget in Qt's
        # gesture events, which arrive as their class.
        gc.collect()
        self.assertIsNotNone(recognizer.made[1]())
        self.assertIn((QEvent.Gesture, "QGestureEvent", [("Custom", Qt.GestureStarted)]), spy.seen)
        self.assertIn((QEvent.Gesture, "QGestureEvent", [("Custom", Qt.GestureFinished)]), spy.seen)
        TestFixtureGestures.destroy(target)
        QGestureRecognizer.unregisterRecognizer(gesture_type)



class Receiver(QObject):
    def __init__(self):
        super().__init__()
        self.seen = []

    def event(self, e):
        if e.type() == QEvent.NativeGesture:
            self.seen.append((type(e).__name__, e.gestureType(), e.value()))
            return True
        return QObject.event(self, e)


class NativeGestureEvents(unittest.TestCase):
    def zoom(self, *sequence):
        """A zoom by 1.5 with two fingers at (1, 2), (3, 4) in the scene, (5, 6) on the screen."""
        return QNativeGestureEvent(Qt.ZoomNativeGesture, TestFixtureGestures.device(), 2, QPointF(1, 2),
                                   QPointF(3, 4), QPointF(5, 6), 1.5, QPointF(0.5, 0.25), *sequence)

    def test_constructors_by_argument_types(self):
        # (type, device, fingers, three positions, value, delta[, sequence id]) against
        # (type, device, three positions, value, sequence id, integer argument).
        event = self.zoom()
        self.assertEqual((event.gestureType(), event.fingerCount(), event.value(), event.delta()),
                         (Qt.ZoomNativeGesture, 2, 1.5, QPointF(0.5, 0.25)))
        self.assertEqual((event.localPos(), event.windowPos(), event.screenPos(), event.pos(), event.globalPos()),
                         (QPointF(1, 2), QPointF(3, 4), QPointF(5, 6), QPoint(1, 2), QPoint(5, 6)))
        self.assertEqual(self.zoom(7).fingerCount(), 2)
        older = QNativeGestureEvent(Qt.RotateNativeGesture, TestFixtureGestures.device(), QPointF(1, 1),
                                    QPointF(2, 2), QPointF(3, 3), 45.0, 9, 0)
        self.assertEqual((older.gestureType(), older.localPos(), older.screenPos(), older.value(), older.delta()),
                         (Qt.RotateNativeGesture, QPointF(1, 1), QPointF(3, 3), 45.0, QPointF()))

    def test_copies(self):
        event = self.zoom()
        copy = QNativeGestureEvent(event)
        self.assertEqual((copy.gestureType(), copy.value(), copy.delta()),
                         (Qt.ZoomNativeGesture, 1.5, QPointF(0.5, 0.25)))
        other = QNativeGestureEvent(Qt.BeginNativeGesture, TestFixtureGestures.device(), 1, QPointF(), QPointF(),
                                    QPointF(), 0.0, QPointF())
        self.assertIs(other.operator_assign(event), other)
        self.assertEqual(other.gestureType(), Qt.ZoomNativeGesture)

    @unittest.skipUnless(hasattr(QtGui, "QSinglePointEvent"), "QEvent's members come through the bound base")
    def test_events_qt_makes_arrive_as_their_class(self):
        receiver, event = Receiver(), self.zoom()
        clone = QNativeGestureEvent.clone(event)   # Qt's copy, not a Python object's
        QCoreApplication.sendEvent(receiver, clone)
        QCoreApplication.sendEvent(receiver, event)
        self.assertEqual(receiver.seen, [("QNativeGestureEvent", Qt.ZoomNativeGesture, 1.5)] * 2)
        clone.delete()

    def test_a_device_is_required(self):
        with self.assertRaises(ValueError):
            QNativeGestureEvent(Qt.ZoomNativeGesture, None, 2, QPointF(), QPointF(), QPointF(), 1.0, QPointF())

    def test_an_event_keeps_the_device_it_was_made_with(self):
        from Tarnwick.QtGui import QPointingDevice
        event = QNativeGestureEvent(Qt.ZoomNativeGesture, QPointingDevice(), 2, QPointF(), QPointF(), QPointF(),
                                    1.0, QPointF())
        copy = QNativeGestureEvent(event)
        del event
        self.assertEqual(copy.device().name, "unknown")     # the temporary device is still there


if __name__ == "__main__":
    unittest.main()
