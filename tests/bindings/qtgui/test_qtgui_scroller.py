"""Kinetic scrolling from Python: a scroller on a Python object, driven by handleInput, sends it
the prepare and scroll events Qt makes; scroller properties compare and carry their metrics;
scroll events built and subclassed in Python."""
import unittest

from event_loop import process_until
from Tarnwick.QtCore import QCoreApplication, QEvent, QObject, QPointF, QRectF, QSizeF, Qt
from Tarnwick.QtGui import QScrollEvent, QScroller, QScrollerProperties, QScrollPrepareEvent


class Scrolled(QObject):
    """Offers a 100 x 100 viewport on content 1000 high, and records the scroll events it gets."""

    def __init__(self):
        super().__init__()
        self.events = []

    def event(self, e):
        if e.type() == QEvent.ScrollPrepare:
            self.events.append((type(e).__name__, e.startPos()))
            e.setViewportSize(QSizeF(100, 100))
            e.setContentPosRange(QRectF(0, 0, 0, 900))
            e.setContentPos(QPointF(0, 0))
            e.accept()
            return True
        if e.type() == QEvent.Scroll:
            self.events.append((type(e).__name__, e.scrollState()))
            return True
        return QObject.event(self, e)


class Scrollers(unittest.TestCase):
    def test_python_never_makes_a_scroller(self):
        with self.assertRaisesRegex(ValueError, "No constructors available for QScroller"):
            QScroller()

    def test_a_target_gets_one_scroller(self):
        target = QObject()
        self.assertFalse(QScroller.hasScroller(target))
        scroller = QScroller.scroller(target)
        self.assertTrue(QScroller.hasScroller(target))
        self.assertIs(QScroller.scroller(target), scroller)
        self.assertIs(scroller.target(), target)
        self.assertEqual(scroller.state, QScroller.Inactive)
        self.assertEqual(scroller.velocity(), QPointF())
        self.assertEqual(QScroller.activeScrollers(), ())

    def test_grab_gesture_on_a_plain_object(self):
        target = QObject()
        gesture_type = QScroller.grabGesture(target)   # a touch gesture
        self.assertGreaterEqual(int(gesture_type), int(Qt.CustomGesture))
        self.assertEqual(QScroller.grabbedGesture(target), gesture_type)
        mouse = QScroller.grabGesture(target, QScroller.LeftMouseButtonGesture)   # replaces the first
        self.assertEqual(QScroller.grabbedGesture(target), mouse)
        QScroller.ungrabGesture(target)

    def test_input_sends_qts_events_as_their_classes(self):
        target = Scrolled()
        scroller = QScroller.scroller(target)
        scroller.handleInput(QScroller.InputPress, QPointF(50, 50))   # timestamp 0
        self.assertEqual(target.events, [("QScrollPrepareEvent", QPointF(50, 50))])
        self.assertEqual(scroller.state, QScroller.Pressed)
        for i in range(1, 6):
            scroller.handleInput(QScroller.InputMove, QPointF(50, 50 - 20 * i), 20 * i)
        self.assertEqual(scroller.state, QScroller.Dragging)
        # The scroller moves the content on its frame timer.
        self.assertTrue(process_until(lambda: ("QScrollEvent", QScrollEvent.ScrollStarted) in target.events))
        scroller.stop()
        self.assertEqual(scroller.state, QScroller.Inactive)
        self.assertEqual(target.events[-1], ("QScrollEvent", QScrollEvent.ScrollFinished))

    def test_snap_positions_take_a_list_or_a_step(self):
        target = QObject()   # its scroller lives as long as it
        scroller = QScroller.scroller(target)
        scroller.setSnapPositionsX([0.0, 50.0, 100.0])
        scroller.setSnapPositionsY(0.0, 25.0)
        self.assertEqual(scroller.finalPosition(), QPointF())


class Properties(unittest.TestCase):
    def test_equality_follows_the_metrics(self):
        first, second = QScrollerProperties(), QScrollerProperties()
        self.assertTrue(first == second)
        self.assertFalse(first != second)
        first.setScrollMetric(QScrollerProperties.DragStartDistance, 0.01)
        self.assertEqual(first.scrollMetric(QScrollerProperties.DragStartDistance), 0.01)
        self.assertTrue(first != second)
        self.assertFalse(first == second)
        copy = QScrollerProperties(first)
        self.assertTrue(copy == first)
        second.operator_assign(first)
        self.assertTrue(second == first)

    def test_scroller_and_default_properties(self):
        target = QObject()
        props = QScroller.scroller(target).scrollerProperties
        self.assertIsInstance(props, QScrollerProperties)
        self.assertTrue(props == QScrollerProperties())
        props.setScrollMetric(QScrollerProperties.FrameRate, QScrollerProperties.Fps30)
        try:
            QScrollerProperties.setDefaultScrollerProperties(props)
            self.assertTrue(QScrollerProperties() == props)
        finally:
            QScrollerProperties.unsetDefaultScrollerProperties()
        self.assertFalse(QScrollerProperties() == props)


class ScrollEvents(unittest.TestCase):
    def test_built_from_python(self):
        scroll = QScrollEvent(QPointF(1, 2), QPointF(3, 4), QScrollEvent.ScrollUpdated)
        self.assertEqual((scroll.type(), scroll.contentPos(), scroll.overshootDistance(), scroll.scrollState()),
                         (QEvent.Scroll, QPointF(1, 2), QPointF(3, 4), QScrollEvent.ScrollUpdated))
        prepare = QScrollPrepareEvent(QPointF(5, 6))
        prepare.setViewportSize(QSizeF(10, 20))
        prepare.setContentPosRange(QRectF(0, 0, 30, 40))
        prepare.setContentPos(QPointF(7, 8))
        self.assertEqual((prepare.type(), prepare.startPos(), prepare.viewportSize(), prepare.contentPosRange(),
                          prepare.contentPos()),
                         (QEvent.ScrollPrepare, QPointF(5, 6), QSizeF(10, 20), QRectF(0, 0, 30, 40), QPointF(7, 8)))
        copy = QScrollPrepareEvent(prepare)
        self.assertEqual((copy.contentPos(), copy.viewportSize()), (QPointF(7, 8), QSizeF(10, 20)))
        other = QScrollEvent(QPointF(), QPointF(), QScrollEvent.ScrollStarted)
        self.assertIs(other.operator_assign(scroll), other)
        self.assertEqual(other.contentPos(), QPointF(1, 2))

    def test_clone_of_the_class_is_qts_copy(self):
        class Scroll(QScrollEvent):
            def clone(self):
                raise AssertionError("not asked")
        event = Scroll(QPointF(1, 2), QPointF(), QScrollEvent.ScrollFinished)
        copy = QScrollEvent.clone(event)
        self.assertIs(type(copy), QScrollEvent)
        self.assertEqual((copy.contentPos(), copy.scrollState()), (QPointF(1, 2), QScrollEvent.ScrollFinished))
        copy.delete()

    def test_python_events_reach_python_handlers(self):
        target = Scrolled()
        prepare = QScrollPrepareEvent(QPointF(3, 3))
        QCoreApplication.sendEvent(target, prepare)
        self.assertEqual(target.events, [("QScrollPrepareEvent", QPointF(3, 3))])
        self.assertEqual(prepare.viewportSize(), QSizeF(100, 100))


if __name__ == "__main__":
    unittest.main()
