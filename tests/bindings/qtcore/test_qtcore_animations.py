"""Animations, animation groups, time lines and easing curves: the shells' defaults, Python
overrides driven by Qt, the groups' ownership of their animations, and curve values."""
import unittest

from reports import reported
from Tarnwick.QtCore import (QAbstractAnimation, QAnimationGroup, QEasingCurve, QObject, QParallelAnimationGroup,
                             QPauseAnimation, QPointF, Property, QPropertyAnimation, QSequentialAnimationGroup,
                             QTimeLine, QVariantAnimation)
from Tarnwick.TestFixtures import TestFixtureReports


class Fixed(QAbstractAnimation):
    def __init__(self, length):
        super().__init__()
        self.length = length
        self.times = []

    def duration(self):
        return self.length

    def updateCurrentTime(self, time):
        self.times.append(time)


class Midpoint(QVariantAnimation):
    """Qt's interpolation replaced; updateCurrentValue stays QVariantAnimation's."""

    def __init__(self):
        super().__init__()
        self.progress = []

    def interpolated(self, start, end, progress):
        self.progress.append(progress)
        return start + (end - start) * progress * 2


class Animations(unittest.TestCase):
    def test_abstract_animation_without_python_methods(self):
        animation = QAbstractAnimation()
        self.assertEqual((animation.duration, animation.totalDuration()), (0, 0))
        self.assertIsNone(animation.updateCurrentTime(10))
        self.assertEqual(QAbstractAnimation().totalDuration(), 0)

    def test_python_duration_and_time_reach_qt(self):
        animation = Fixed(500)
        animation.setLoopCount(2)
        self.assertEqual(animation.totalDuration(), 1000)
        animation.setCurrentTime(700)                 # a Qt slot: Qt calls updateCurrentTime
        self.assertEqual((animation.times, animation.currentLoop), ([200], 1))

    def test_unconvertible_duration_is_reported_and_zero(self):
        total, report = reported(lambda: Fixed("long").totalDuration())
        self.assertEqual(total, 0)
        self.assertIn("duration", report)

    def test_python_interpolation_with_qts_value_update(self):
        animation = Midpoint()
        changes = []
        animation.valueChanged.connect(changes.append)
        animation.setStartValue(0.0)
        animation.setEndValue(10.0)
        animation.setDuration(100)
        animation.setCurrentTime(25)
        self.assertEqual(animation.progress[-1], 0.25)
        self.assertEqual((animation.currentValue, changes[-1]), (5.0, 5.0))

    def test_key_values_and_easing_curve_are_copies(self):
        animation = QVariantAnimation()
        animation.setKeyValues([(0.0, 1), (1.0, 3)])
        animation.setKeyValueAt(0.5, 2)
        self.assertEqual(list(animation.keyValues()), [(0.0, 1), (0.5, 2), (1.0, 3)])
        self.assertEqual(animation.keyValueAt(0.5), 2)
        curve = animation.easingCurve
        curve.setType(QEasingCurve.OutBounce)
        self.assertEqual(animation.easingCurve.type(), QEasingCurve.Linear)

    def test_constructors(self):
        target = QObject()
        pause = QPauseAnimation(250)
        self.assertEqual((pause.duration, pause.parent()), (250, None))
        animation = QPropertyAnimation(target, b"objectName")
        self.assertEqual((animation.parent(), animation.targetObject, str(animation.propertyName)),
                         (None, target, "b'objectName'"))
        self.assertIs(QPauseAnimation(target).parent(), target)

    def test_write_only_python_property_is_read_quietly(self):
        class Target(QObject):
            def __init__(self):
                super().__init__()
                self.values = []

            def setLevel(self, value):
                self.values.append(value)
            level = Property(float, fset=setLevel)

        target = Target()
        animation = QPropertyAnimation(target, b"level")
        animation.setDuration(100)
        animation.setEndValue(1.0)
        animation.start()   # reads the start value
        animation.setCurrentTime(100)
        animation.stop()
        self.assertEqual(target.values[-1], 1.0)
        self.assertEqual(target.property("level"), 0.0)   # the type's empty value
        self.assertFalse(TestFixtureReports.take(), "Qt's reads report nothing")
        with self.assertRaisesRegex(TypeError, "write only"):
            target.level


class Groups(unittest.TestCase):
    def test_group_keeps_a_python_subclass_alive_and_calls_it(self):
        group = QSequentialAnimationGroup()
        animation = Midpoint()
        animation.setStartValue(0.0)
        animation.setEndValue(1.0)
        animation.setDuration(100)
        group.addAnimation(animation)
        del animation                               # the group holds the only reference
        group.setCurrentTime(50)
        self.assertEqual(group.animationAt(0).progress[-1], 0.5)

    def test_removed_and_taken_animations_return_to_python(self):
        group = QParallelAnimationGroup()
        kept, removed = QPauseAnimation(10), QPauseAnimation(20)
        group.addAnimation(kept)
        group.addAnimation(removed)
        group.insertAnimation(0, QPauseAnimation(30))
        self.assertEqual((group.animationCount(), group.duration, group.indexOfAnimation(removed)), (3, 30, 2))
        destroyed = []
        removed.destroyed.connect(lambda: destroyed.append("removed"))
        group.removeAnimation(removed)
        del removed
        taken = group.takeAnimation(0)
        taken.destroyed.connect(lambda: destroyed.append("taken"))
        self.assertEqual(group.animationCount(), 1)
        del taken
        self.assertEqual(destroyed, ["removed", "taken"])
        del kept                                    # still the group's
        self.assertEqual(group.animationAt(0).duration, 10)

    def test_pauses_belong_to_the_group(self):
        group = QSequentialAnimationGroup()
        pause = group.addPause(100)
        self.assertIsInstance(pause, QPauseAnimation)
        del pause
        group.insertPause(0, 50)
        self.assertEqual((group.animationCount(), group.duration), (2, 150))

    def test_cleared_members_are_gone(self):
        group = QSequentialAnimationGroup()
        member = group.addPause(100)
        group.clear()
        with self.assertRaisesRegex(ValueError, "destroyed"):
            member.setDuration(5)

    def test_groups_never_contain_themselves(self):
        outer, inner = QSequentialAnimationGroup(), QParallelAnimationGroup()
        outer.addAnimation(inner)
        for call in (lambda: outer.addAnimation(outer), lambda: inner.addAnimation(outer),
                     lambda: inner.insertAnimation(0, outer)):
            with self.assertRaises(ValueError):
                call()
        self.assertEqual((outer.animationCount(), inner.animationCount(), outer.duration), (1, 0, 0))

    def test_abstract_group_without_python_methods(self):
        group = QAnimationGroup()
        group.addAnimation(QPauseAnimation(100))
        self.assertEqual((group.duration, group.totalDuration()), (0, 0))


class Ramp(QTimeLine):
    def valueForTime(self, msec):
        return 2 * msec / self.duration


class Broken(QTimeLine):
    def valueForTime(self, msec):
        return "half"


class TimeLines(unittest.TestCase):
    def test_constructors(self):
        self.assertEqual(QTimeLine().duration, 1000)
        line = QTimeLine(500)
        self.assertEqual((line.duration, line.parent()), (500, None))

    def test_python_value_for_time(self):
        line = Ramp(1000)
        line.setCurrentTime(250)
        self.assertEqual(line.currentValue(), 0.5)                  # Qt asks Python
        self.assertEqual(QTimeLine.valueForTime(line, 250), QTimeLine(1000).valueForTime(250))  # Qt's own
        broken = Broken(1000)
        value, report = reported(lambda: (broken.setCurrentTime(250), broken.currentValue())[1])
        self.assertEqual(value, 0.0)
        self.assertIn("valueForTime", report)

    def test_frames(self):
        line = QTimeLine(1000)
        line.setEasingCurve(QEasingCurve())
        line.setFrameRange(0, 100)
        self.assertEqual((line.frameForTime(500), line.startFrame(), line.endFrame()), (50, 0, 100))

    def test_easing_curve_is_a_copy(self):
        line = QTimeLine()
        curve = line.easingCurve
        curve.setType(QEasingCurve.OutBounce)
        self.assertEqual(line.easingCurve.type(), QEasingCurve.InOutSine)
        line.setEasingCurve(curve)
        self.assertEqual(line.easingCurve, curve)


class EasingCurves(unittest.TestCase):
    def test_values_compare(self):
        self.assertEqual(QEasingCurve().type(), QEasingCurve.Linear)
        self.assertTrue(QEasingCurve() == QEasingCurve())
        self.assertFalse(QEasingCurve() != QEasingCurve())
        self.assertNotEqual(QEasingCurve(QEasingCurve.InQuad), QEasingCurve())
        self.assertEqual(QEasingCurve(QEasingCurve(QEasingCurve.InQuad)).type(), QEasingCurve.InQuad)
        self.assertEqual(QEasingCurve.NCurveTypes, 48)

    def test_swap_and_assign_change_the_objects_themselves(self):
        linear, bounce = QEasingCurve(), QEasingCurve(QEasingCurve.OutBounce)
        linear.swap(bounce)
        self.assertEqual((linear.type(), bounce.type()), (QEasingCurve.OutBounce, QEasingCurve.Linear))
        target, source = QEasingCurve(), QEasingCurve(QEasingCurve.InOutQuad)
        self.assertIs(target.operator_assign(source), target)
        self.assertEqual((target.type(), source.type()), (QEasingCurve.InOutQuad, QEasingCurve.InOutQuad))
        target.setType(QEasingCurve.Linear)
        self.assertEqual(source.type(), QEasingCurve.InOutQuad)

    def test_curve_values_and_text(self):
        curve = QEasingCurve(QEasingCurve.InQuad)
        self.assertAlmostEqual(curve.valueForProgress(0.5), 0.25)
        self.assertIn("InQuad", str(curve))
        spline = QEasingCurve(QEasingCurve.BezierSpline)
        spline.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0))
        self.assertEqual(len(spline.toCubicSpline()), 3)


if __name__ == "__main__":
    unittest.main()
