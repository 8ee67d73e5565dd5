"""Sliders from Python: constructors, the re-declared action and change enums, Python
subclasses told of every slider change (the protected change kind travels as an int of its
values), the base implementations an override reaches, the style option hook and the tick
position of the slider's style option, dials and scroll bars."""
import unittest

from reports import reported
from Tarnwick.QtCore import QCoreApplication, QEvent, QSize, Qt
from Tarnwick.QtGui import (QAbstractSlider, QDial, QKeyEvent, QScrollBar, QSlider, QStyleOptionSlider, QWidget)

Change = QAbstractSlider.SliderChange
Action = QAbstractSlider.SliderAction


def key(widget, code):
    QCoreApplication.sendEvent(widget, QKeyEvent(QEvent.KeyPress, code, Qt.NoModifier))


class Recording(QSlider):
    """Records the slider changes, which QAbstractSlider then handles as usual."""

    def __init__(self, *args):
        super().__init__(*args)
        self.changes = []

    def sliderChange(self, change):
        self.changes.append(change)
        QSlider.sliderChange(self, change)


class Construction(unittest.TestCase):
    def test_constructors(self):
        w = QWidget()
        horizontal, vertical = Qt.Orientation.Horizontal, Qt.Orientation.Vertical
        cases = [
            (QSlider(), vertical, None), (QSlider(horizontal), horizontal, None), (QSlider(horizontal, w), horizontal, w),
            (QSlider(w), vertical, w), (QScrollBar(), vertical, None), (QScrollBar(horizontal, w), horizontal, w),
            (QDial(), horizontal, None), (QDial(w), horizontal, w), (QAbstractSlider(), horizontal, None),
        ]
        for slider, orientation, parent in cases:
            with self.subTest(type(slider).__name__):
                self.assertEqual((slider.orientation, slider.parent()), (orientation, parent))

    def test_enums(self):
        self.assertEqual([int(Action.SliderNoAction), int(Action.SliderToMaximum), int(Action.SliderMove)], [0, 6, 7])
        self.assertEqual([int(c) for c in (Change.SliderRangeChange, Change.SliderOrientationChange,
                                           Change.SliderStepsChange, Change.SliderValueChange)], [0, 1, 2, 3])
        self.assertIs(QSlider.SliderChange, Change)    # inherited by the subclasses

    def test_qt_properties_hide_their_getters(self):
        s = QSlider()
        s.setTickInterval(5)
        s.setTickPosition(QSlider.TickPosition.TicksBelow)
        self.assertEqual((s.tickInterval, s.tickPosition), (5, QSlider.TickPosition.TicksBelow))
        s.tickInterval = 7
        self.assertEqual(s.tickInterval, 7)


class SliderChanges(unittest.TestCase):
    def test_every_change_reaches_the_override(self):
        s = Recording(Qt.Orientation.Horizontal)
        s.setRange(0, 50)
        s.setSingleStep(3)
        s.setValue(9)
        self.assertEqual(s.changes, [Change.SliderRangeChange, Change.SliderStepsChange, Change.SliderValueChange])
        self.assertIsInstance(s.changes[0], Change)
        key(s, Qt.Key_Up)                      # QAbstractSlider's key handling steps the value
        self.assertEqual((s.value, s.changes[-1]), (12, Change.SliderValueChange))

    def test_int_change_slots(self):
        s = Recording()
        s.sliderChange(Change.SliderValueChange)     # the Python method itself
        QAbstractSlider.sliderChange(s, 3)            # QAbstractSlider's, past the override
        s.py_q_sliderChange(int(Change.SliderStepsChange))
        self.assertEqual(s.changes, [Change.SliderValueChange])
        for slider, call in ((s, QAbstractSlider.sliderChange), (QDial(), QDial.sliderChange),
                             (QScrollBar(), QScrollBar.sliderChange)):
            for bad in (-1, 4, 2 ** 31 - 1):
                with self.subTest((type(slider).__name__, bad)), self.assertRaises(ValueError):
                    call(slider, bad)

    def test_raising_override_stops_the_change_there(self):
        class Refusing(QDial):
            def sliderChange(self, change):
                raise RuntimeError("no change")
        d = Refusing()
        _, text = reported(lambda: d.setValue(10))
        self.assertIn("RuntimeError: no change", text)
        self.assertEqual(d.value, 10)

    def test_repeat_action_defaults(self):
        class Repeating(QAbstractSlider):
            pass
        s = Repeating()
        s.setRepeatAction(Action.SliderPageStepAdd)             # thresholdTime 500, repeatTime 50
        self.assertEqual(s.repeatAction(), Action.SliderPageStepAdd)
        s.setRepeatAction(Action.SliderNoAction, 10)
        self.assertEqual(s.repeatAction(), Action.SliderNoAction)
        s.triggerAction(Action.SliderToMaximum)
        self.assertEqual(s.value, s.maximum)

    def test_key_override_reaches_the_abstract_sliders_handling(self):
        class Keys(QSlider):
            def keyPressEvent(self, e):
                if e.key() == Qt.Key_Up:
                    QSlider.keyPressEvent(self, e)    # QAbstractSlider's, not QWidget's
        s = Keys()
        key(s, Qt.Key_Up)
        key(s, Qt.Key_PageUp)
        self.assertEqual(s.value, 1)


class StyleOptions(unittest.TestCase):
    def test_tick_position_field(self):
        option = QStyleOptionSlider()
        self.assertEqual(option.tickPosition, QSlider.TickPosition.NoTicks)
        option.tickPosition = QSlider.TickPosition.TicksAbove
        self.assertEqual(option.tickPosition, QSlider.TickPosition.TicksAbove)

    def test_style_option_hook(self):
        class Ticked(QSlider):
            seen = []

            def initStyleOption(self, option):
                Ticked.seen.append(type(option).__name__)
                QSlider.initStyleOption(self, option)
                option.tickPosition = QSlider.TickPosition.TicksBothSides
        s = Ticked()
        s.setRange(0, 40)
        s.resize(QSize(30, 120))
        s.grab()                                 # Qt's painting asks for the option
        self.assertIn("QStyleOptionSlider", Ticked.seen)
        option = QStyleOptionSlider()
        s.initStyleOption(option)
        self.assertEqual((option.tickPosition, option.maximum), (QSlider.TickPosition.TicksBothSides, 40))
        s.py_q_initStyleOption(option)          # QSlider's own
        self.assertEqual(option.tickPosition, QSlider.TickPosition.NoTicks)
        dial = QDial()
        dial.setWrapping(True)
        dial.py_q_initStyleOption(option)
        self.assertTrue(option.dialWrapping)


class DialsAndScrollBars(unittest.TestCase):
    def test_dial_accessors(self):
        d = QDial()
        d.setNotchTarget(12.5)
        d.setNotchesVisible(True)
        self.assertEqual((d.notchTarget, d.notchesVisible, d.wrapping), (12.5, True, False))
        self.assertGreater(d.notchSize, 0)

    def test_scroll_bar_size_hint_past_the_override(self):
        class Huge(QScrollBar):
            def sizeHint(self):
                return QSize(500, 500)
        s = Huge(Qt.Orientation.Horizontal)
        self.assertEqual(s.sizeHint(), QSize(500, 500))
        self.assertEqual(s.py_q_sizeHint(), QScrollBar(Qt.Orientation.Horizontal).sizeHint)


if __name__ == "__main__":
    unittest.main()
