"""Styles written in Python: common and proxy styles whose overrides C++ and Python reach,
the class-level calls that give the implementation an override replaces, the style's static
geometry functions, the style painter's refusals while it has no widget's style, options and
hint returns whose type and version name a class they are not, and a style's own metrics,
hints and elements beyond Qt's."""
import gc
import unittest
import weakref

from reports import reported
from Tarnwick.QtCore import QEvent, QPoint, QRect, QSize, Qt
from Tarnwick.QtGui import (QApplication, QColor, QCommonStyle, QIcon, QImage, QPainter, QPalette, QPixmap,
                            QProxyStyle, QSizePolicy, QStyle, QStyleHintReturn, QStyleHintReturnMask, QStyleOption,
                            QStyleOptionButton, QStyleOptionHeader, QStyleOptionSlider, QStylePainter)

PM = QStyle.PixelMetric
SH = QStyle.StyleHint
CT = QSizePolicy.ControlType


class Metric(QCommonStyle):
    """Answers one metric itself and leaves the others to QCommonStyle."""

    def __init__(self):
        super().__init__()
        self.asked = []

    def pixelMetric(self, metric, option=None, widget=None):
        self.asked.append(metric)
        if metric == PM.PM_ButtonMargin:
            return 77
        return QCommonStyle.pixelMetric(self, metric, option, widget)


class Polished(QCommonStyle):
    def __init__(self):
        super().__init__()
        self.seen = []

    def polish(self, target):
        self.seen.append(type(target).__name__)
        if isinstance(target, QPalette):
            target.setColor(QPalette.ColorRole.Window, QColor(1, 2, 3))


class Spacing(QCommonStyle):
    def layoutSpacing(self, control1, control2, orientation, option=None, widget=None):
        return {CT.PushButton: 5, CT.CheckBox: 9}.get(control1, 1)


class Hints(QProxyStyle):
    """A proxy that answers one hint and one metric, the rest through QProxyStyle."""

    def __init__(self, *base):
        super().__init__(*base)
        self.hints = []

    def styleHint(self, hint, option=None, widget=None, data=None):
        self.hints.append(hint)
        if hint == SH.SH_DitherDisabledText:
            return 1
        return QProxyStyle.styleHint(self, hint, option, widget, data)

    def pixelMetric(self, metric, option=None, widget=None):
        if metric == PM.PM_SmallIconSize:
            return 3
        return QProxyStyle.pixelMetric(self, metric, option, widget)


class Panel(QProxyStyle):
    """Records the primitives and sub-controls the base style asks its proxy for."""

    def __init__(self, *base):
        super().__init__(*base)
        self.seen = []

    def drawPrimitive(self, element, option, painter, widget=None):
        self.seen.append((element, type(option).__name__, type(painter).__name__, widget))
        QProxyStyle.drawPrimitive(self, element, option, painter, widget)

    def subControlRect(self, control, option, sub, widget=None):
        self.seen.append((control, type(option).__name__))
        return QRect(1, 2, 3, 4)


def button_option():
    option = QStyleOptionButton()
    option.rect = QRect(0, 0, 40, 20)
    return option


def paint(draw):
    image = QImage(40, 20, QImage.Format.Format_ARGB32)
    image.fill(0)
    p = QPainter(image)
    draw(p)
    p.end()
    return image


class StyleClass(unittest.TestCase):
    def test_style_cannot_be_made(self):
        with self.assertRaises(ValueError) as caught:
            QStyle()
        self.assertEqual(str(caught.exception), "No constructors available for QStyle")

    def test_styles_from_qt_wrap_as_their_meta_class(self):
        app_style = QApplication.style()   # the offscreen platform's default
        self.assertEqual((type(app_style).__name__, app_style.name()), ("QFusionStyle", "fusion"))
        self.assertGreater(app_style.pixelMetric(PM.PM_SmallIconSize), 0)
        base = QCommonStyle()
        proxy = QProxyStyle(base)
        self.assertIs(proxy.baseStyle(), base)
        self.assertIs(base.proxy(), proxy)
        self.assertIs(type(QProxyStyle().baseStyle()), type(app_style))   # the default style by name

    def test_statics(self):
        ltr, rtl = Qt.LayoutDirection.LeftToRight, Qt.LayoutDirection.RightToLeft
        box = QRect(0, 0, 100, 50)
        cases = [
            (QStyle.sliderPositionFromValue(0, 100, 50, 200), 100),   # upsideDown false
            (QStyle.sliderPositionFromValue(0, 100, 25, 200), 50),
            (QStyle.sliderPositionFromValue(0, 100, 25, 200, True), 150),
            (QStyle.sliderValueFromPosition(0, 100, 50, 200), 25),
            (QStyle.sliderValueFromPosition(0, 100, 50, 200, True), 75),
            (QStyle.visualRect(rtl, box, QRect(0, 0, 10, 10)), QRect(90, 0, 10, 10)),
            (QStyle.visualRect(ltr, box, QRect(0, 0, 10, 10)), QRect(0, 0, 10, 10)),
            (QStyle.visualPos(rtl, box, QPoint(10, 5)), QPoint(89, 5)),
            (QStyle.alignedRect(ltr, Qt.AlignmentFlag.AlignCenter, QSize(10, 10), box), QRect(45, 20, 10, 10)),
            (QStyle.alignedRect(rtl, Qt.AlignmentFlag.AlignLeft, QSize(10, 10), box).x(), 90),
            (int(QStyle.visualAlignment(rtl, Qt.AlignmentFlag.AlignLeft)),
             int(Qt.AlignmentFlag.AlignRight | Qt.AlignmentFlag.AlignAbsolute)),
        ]
        for got, expected in cases:
            self.assertEqual(got, expected)

    def test_redeclared_flags_combine(self):
        state = QStyle.StateFlag.State_Enabled | QStyle.StateFlag.State_HasFocus
        self.assertEqual(int(state), 0x101)
        self.assertIsInstance(state, QStyle.State)
        self.assertEqual(int(QStyle.SubControl.SC_All), -1)
        self.assertEqual(int(QStyle.SubControl.SC_SpinBoxUp), int(QStyle.SubControl.SC_SliderGroove))
        self.assertIsInstance(QStyle.SubControl.SC_SliderGroove | QStyle.SubControl.SC_SliderHandle,
                              QStyle.SubControls)

    def test_item_slots_and_defaults(self):
        s = QCommonStyle()
        self.assertEqual(s.itemPixmapRect(QRect(0, 0, 20, 20), int(Qt.AlignmentFlag.AlignCenter), QPixmap(4, 4)),
                         QRect(8, 8, 4, 4))
        self.assertEqual(s.pixelMetric(PM.PM_ButtonMargin), QCommonStyle.pixelMetric(s, PM.PM_ButtonMargin))
        self.assertEqual(s.styleHint(SH.SH_DitherDisabledText), 0)
        self.assertFalse(s.standardIcon(QStyle.StandardPixmap.SP_DialogOkButton).isNull())
        self.assertIsInstance(s.standardPalette(), QPalette)
        # No textRole: QPalette.NoRole keeps the painter's pen.
        red = QPalette()
        red.setColor(QPalette.ColorRole.WindowText, QColor(255, 0, 0))
        white = QPalette()
        white.setColor(QPalette.ColorRole.WindowText, QColor(255, 255, 255))

        def draw(role):
            def text(p):
                p.setPen(QColor(0, 0, 255))
                p.fillRect(QRect(0, 0, 40, 20), QColor(0, 0, 0))
                args = (p, QRect(0, 0, 40, 20), int(Qt.AlignmentFlag.AlignCenter), white, True, "MMMM")
                s.drawItemText(*args, *role)
            image = paint(text)
            return {image.pixelColor(x, y).name() for x in range(40) for y in range(20)}
        self.assertIn("#0000ff", draw(()))
        self.assertNotIn("#ffffff", draw(()))
        self.assertIn("#ffffff", draw((QPalette.ColorRole.WindowText,)))


class CommonStyleInPython(unittest.TestCase):
    def test_one_metric_overridden(self):
        s, plain = Metric(), QCommonStyle()
        self.assertEqual(s.pixelMetric(PM.PM_ButtonMargin), 77)
        self.assertEqual(QStyle.pixelMetric(s, PM.PM_ButtonMargin), 77)   # pure: reaches the override
        self.assertEqual(QCommonStyle.pixelMetric(s, PM.PM_ButtonMargin), plain.pixelMetric(PM.PM_ButtonMargin))
        self.assertEqual(s.pixelMetric(PM.PM_SmallIconSize), plain.pixelMetric(PM.PM_SmallIconSize))
        self.assertEqual(s.styleHint(SH.SH_DitherDisabledText), plain.styleHint(SH.SH_DitherDisabledText))
        # C++ reaches it too: a proxy over the Python style asks its base.
        self.assertEqual(QProxyStyle(s).pixelMetric(PM.PM_ButtonMargin), 77)

    def test_unconvertible_or_raising_override_gives_the_default(self):
        class Broken(QCommonStyle):
            def pixelMetric(self, metric, option=None, widget=None):
                return "wide"

            def styleHint(self, hint, option=None, widget=None, data=None):
                raise KeyError("nope")

            def standardPixmap(self, sp, option=None, widget=None):
                return QPixmap(3, 2)

            def standardIcon(self, sp, option=None, widget=None):
                return QIcon(QPixmap(5, 5))
        s = Broken()
        # Through the shell (the class-level call of a pure function is virtual).
        result, text = reported(lambda: QStyle.pixelMetric(s, PM.PM_ButtonMargin))
        self.assertEqual(result, 0)
        self.assertIn("Return value 'wide' can not be converted to expected C++ type 'int' as return value of "
                      "virtual method pixelMetric", text)
        result, text = reported(lambda: QStyle.styleHint(s, SH.SH_DitherDisabledText))
        self.assertEqual((result, "KeyError" in text), (0, True))
        self.assertEqual(QStyle.standardPixmap(s, QStyle.StandardPixmap.SP_TitleBarMenuButton).size(), QSize(3, 2))
        self.assertEqual(QStyle.standardIcon(s, QStyle.StandardPixmap.SP_DialogOkButton).availableSizes(),
                         (QSize(5, 5),))

    def test_pure_function_called_from_its_own_override_does_not_recurse(self):
        class Loop(QCommonStyle):
            calls = 0

            def pixelMetric(self, metric, option=None, widget=None):
                Loop.calls += 1
                return QStyle.pixelMetric(self, metric, option, widget)   # no implementation of QStyle's own
        s = Loop()
        # The class-level call on an object in its override is refused (RuntimeError), at once
        # when that call entered the override, else the second time round; the shell reports
        # the error and gives the default.
        for call, calls in ((lambda: QStyle.pixelMetric(s, PM.PM_ButtonMargin), 1),
                            (lambda: s.pixelMetric(PM.PM_ButtonMargin), 2)):
            Loop.calls = 0
            result, text = reported(call)
            self.assertEqual((result, Loop.calls), (0, calls))
            self.assertIn("RuntimeError: QStyle::pixelMetric is pure virtual", text)
        # Outside an override the class-level call reaches it.
        self.assertEqual(QStyle.pixelMetric(Metric(), PM.PM_ButtonMargin), 77)

    def test_polish_overloads_reach_one_method(self):
        s = Polished()
        palette = QPalette()
        s.polish(palette)
        self.assertEqual(palette.color(QPalette.ColorRole.Window), QColor(1, 2, 3))   # the live palette
        s.polish(QApplication.instance())
        self.assertEqual(s.seen, ["QPalette", type(QApplication.instance()).__name__])
        # QCommonStyle's own polish leaves the palette as it is.
        QCommonStyle.polish(s, palette)
        self.assertEqual(palette.color(QPalette.ColorRole.Window), QColor(1, 2, 3))
        self.assertEqual(len(s.seen), 2)

    def test_combined_spacing_asks_the_override_per_pair(self):
        s = Spacing()
        both = CT.PushButton | CT.CheckBox
        self.assertEqual(s.combinedLayoutSpacing(both, CT.Label, Qt.Orientation.Vertical), 9)
        self.assertEqual(s.combinedLayoutSpacing(CT.PushButton, CT.Label, Qt.Orientation.Vertical), 5)
        self.assertEqual(QCommonStyle().combinedLayoutSpacing(both, CT.Label, Qt.Orientation.Vertical), -1)

    def test_options_arrive_as_their_class(self):
        class Drawing(QCommonStyle):
            seen = []

            def drawControl(self, element, option, painter, widget=None):
                Drawing.seen.append(type(option).__name__)
        s = Drawing()
        for option in (button_option(), QStyleOption(), QStyleOptionSlider()):
            paint(lambda p: QStyle.drawControl(s, QStyle.ControlElement.CE_PushButton, option, p))
        self.assertEqual(Drawing.seen, ["QStyleOptionButton", "QStyleOption", "QStyleOptionSlider"])

    def test_item_text_rect_is_not_offered(self):
        self.assertFalse(hasattr(QCommonStyle(), "itemTextRect"))
        self.assertTrue(hasattr(QProxyStyle(), "itemTextRect"))


def with_fields(option, **fields):
    for name, value in fields.items():
        setattr(option, name, value)
    return option


class OptionFields(unittest.TestCase):
    """Styles take an option for the class its type and version name (a hint return for the
    one its type names): one made from Python is refused where it would be taken for a class it
    is not, since Qt would read and write the larger object. Making and filling stay free."""

    def test_options_naming_another_class_are_refused(self):
        style = QCommonStyle()
        CE, CC = QStyle.ControlElement, QStyle.ComplexControl
        cases = [
            ("type and version given", QStyleOption(1, QStyleOption.SO_Button), "QStyleOptionButton",
             lambda o, p: style.drawControl(CE.CE_PushButton, o, p)),
            ("type written", with_fields(QStyleOption(), type=QStyleOption.SO_Button), "QStyleOptionButton",
             lambda o, p: style.drawControl(CE.CE_PushButton, o, p)),
            ("version of a larger class", with_fields(QStyleOptionHeader(), version=2), "QStyleOptionHeaderV2",
             lambda o, p: style.drawControl(CE.CE_Header, o, p)),
            ("another complex option", with_fields(QStyleOptionSlider(), type=QStyleOption.SO_SpinBox),
             "QStyleOptionSpinBox", lambda o, p: style.drawComplexControl(CC.CC_Slider, o, p)),
            ("any complex type", QStyleOption(1, QStyleOption.SO_Complex + 0x100), "QStyleOptionComplex",
             lambda o, p: style.pixelMetric(PM.PM_ButtonMargin, o)),
            ("through the style painter's style", QStyleOption(1, QStyleOption.SO_Button), "QStyleOptionButton",
             lambda o, p: QStyle.drawPrimitive(style, QStyle.PrimitiveElement.PE_PanelButtonCommand, o, p)),
            ("hint return", QStyleHintReturn(1, QStyleHintReturn.SH_Mask), "QStyleHintReturnMask",
             lambda o, p: style.styleHint(SH.SH_FocusFrame_Mask, QStyleOption(), None, o)),
        ]
        for name, option, named, call in cases:
            with self.subTest(name):
                with self.assertRaises(RuntimeError) as raised:
                    paint(lambda p: call(option, p))
                made = type(option).__name__
                self.assertIn("this %s has the fields of a %s" % (made, named), str(raised.exception))

    def test_options_of_their_own_class_pass(self):
        style = QCommonStyle()
        mask = QStyleHintReturnMask()
        self.assertEqual(style.styleHint(SH.SH_FocusFrame_Mask, QStyleOption(), None, mask), 1)
        newer = with_fields(button_option(), version=5)      # a later version is still a button
        paint(lambda p: style.drawControl(QStyle.ControlElement.CE_PushButton, newer, p))
        self.assertEqual((QStyleOption(5, 3).version, QStyleOption(5, 3).type), (5, 3))
        plain = with_fields(QStyleOption(1, QStyleOption.SO_Button), type=QStyleOption.SO_Default)
        paint(lambda p: style.drawControl(QStyle.ControlElement.CE_PushButton, plain, p))


class CustomStyleValues(unittest.TestCase):
    """The style's enums are open: a style's own elements, metrics, hints and pixmaps from
    their CustomBase on reach Qt and Python overrides."""

    def test_values_beyond_qt_reach_the_style(self):
        class Custom(QCommonStyle):
            def pixelMetric(self, metric, option=None, widget=None):
                return 42 if metric == PM.PM_CustomBase + 1 else QCommonStyle.pixelMetric(self, metric, option, widget)

            def styleHint(self, hint, option=None, widget=None, data=None):
                return 7 if hint == SH.SH_CustomBase + 2 else QCommonStyle.styleHint(self, hint, option, widget, data)
        custom, common = Custom(), QCommonStyle()
        cases = [
            ("metric answered by Python", lambda: custom.pixelMetric(PM.PM_CustomBase + 1), 42),
            ("metric Qt does not know", lambda: common.pixelMetric(PM.PM_CustomBase + 1), 0),
            ("hint answered by Python", lambda: custom.styleHint(SH.SH_CustomBase + 2), 7),
            ("hint Qt does not know", lambda: common.styleHint(SH.SH_CustomBase + 2), 0),
            ("pixmap Qt does not know", lambda: common.standardIcon(QStyle.SP_CustomBase + 1).isNull(), True),
            ("size Qt does not know",
             lambda: common.sizeFromContents(QStyle.CT_CustomBase + 1, QStyleOption(), QSize(3, 4)), QSize(3, 4)),
        ]
        for name, call, expected in cases:
            with self.subTest(name):
                self.assertEqual(call(), expected)
        for draw in (lambda p: common.drawPrimitive(QStyle.PE_CustomBase + 1, QStyleOption(), p),
                     lambda p: common.drawControl(QStyle.CE_CustomBase + 1, QStyleOption(), p),
                     lambda p: common.drawComplexControl(QStyle.CC_CustomBase + 1, QStyleOptionSlider(), p)):
            paint(draw)


class ProxyStyleInPython(unittest.TestCase):
    def test_constructors(self):
        base = QCommonStyle()
        self.assertIs(Hints(base).baseStyle(), base)
        by_name = Hints("Fusion")
        self.assertEqual(by_name.baseStyle().name(), "fusion")
        self.assertIsNotNone(Hints().baseStyle())
        # The base style is the proxy's: it goes with it, and its wrapper says so.
        base_of_temporary = Hints("Fusion").baseStyle()
        with self.assertRaises(ValueError):
            base_of_temporary.name()

    def test_overrides_and_their_base_calls(self):
        base = QCommonStyle()
        proxy = Hints(base)
        self.assertEqual(proxy.pixelMetric(PM.PM_SmallIconSize), 3)
        self.assertEqual(QStyle.pixelMetric(proxy, PM.PM_SmallIconSize), 3)
        self.assertEqual(QProxyStyle.pixelMetric(proxy, PM.PM_SmallIconSize), base.pixelMetric(PM.PM_SmallIconSize))
        self.assertEqual(proxy.pixelMetric(PM.PM_ButtonMargin), base.pixelMetric(PM.PM_ButtonMargin))
        # The base style draws disabled text after asking its proxy whether to dither it.
        proxy.hints.clear()
        paint(lambda p: proxy.drawItemText(p, QRect(0, 0, 40, 20), 0, QPalette(), False, "x"))
        self.assertIn(SH.SH_DitherDisabledText, proxy.hints)
        proxy.hints.clear()
        paint(lambda p: QProxyStyle.drawItemText(proxy, p, QRect(0, 0, 40, 20), 0, QPalette(), False, "x"))
        self.assertIn(SH.SH_DitherDisabledText, proxy.hints)

    def test_python_base_style_lives_with_its_proxy(self):
        by_constructor = QProxyStyle(Metric())
        by_setter = QProxyStyle()
        base = Metric()
        by_setter.setBaseStyle(base)
        watch = weakref.ref(base)
        del base
        gc.collect()
        for proxy in (by_constructor, by_setter):
            self.assertIsInstance(proxy.baseStyle(), Metric)
            self.assertEqual(proxy.pixelMetric(PM.PM_ButtonMargin), 77)
        del by_setter, proxy
        gc.collect()
        self.assertIsNone(watch())   # gone with the proxy that owned it

    def test_base_style_draws_through_the_python_proxy(self):
        proxy = Panel(QCommonStyle())
        # QCommonStyle draws a button's bevel as a primitive of its proxy, with the button's option.
        paint(lambda p: proxy.drawControl(QStyle.ControlElement.CE_PushButton, button_option(), p))
        self.assertIn((QStyle.PrimitiveElement.PE_PanelButtonCommand, "QStyleOptionButton", "QPainter", None),
                      proxy.seen)
        proxy.seen.clear()
        rect = QStyle.subControlRect(proxy, QStyle.ComplexControl.CC_Slider, QStyleOptionSlider(),
                                     QStyle.SubControl.SC_SliderHandle)
        self.assertEqual((rect, proxy.seen), (QRect(1, 2, 3, 4), [(QStyle.ComplexControl.CC_Slider,
                                                                    "QStyleOptionSlider")]))

    def test_base_style_changes_hands(self):
        proxy = QProxyStyle()
        first, second = QCommonStyle(), QCommonStyle()
        proxy.setBaseStyle(first)
        proxy.setBaseStyle(second)
        self.assertIs(proxy.baseStyle(), second)
        proxy.setBaseStyle(None)   # back to the application's default style
        self.assertIsNotNone(proxy.baseStyle())
        # No proxy becomes its own base, directly or through the proxies under it.
        outer = QProxyStyle(QProxyStyle(proxy))
        for base, above in ((proxy, proxy), (outer, proxy), (outer.baseStyle(), proxy)):
            with self.assertRaises(ValueError):
                above.setBaseStyle(base)
        self.assertEqual(proxy.pixelMetric(PM.PM_ButtonMargin), QApplication.style().pixelMetric(PM.PM_ButtonMargin))

        class Eventful(QProxyStyle):
            def event(self, e):
                return "python's"
        own = QProxyStyle.event(QProxyStyle(), QEvent(QEvent.Type.User))
        self.assertIs(QProxyStyle.event(Eventful(), QEvent(QEvent.Type.User)), own)


class StylePainter(unittest.TestCase):
    def test_refused_without_a_widget_or_style(self):
        sp = QStylePainter()
        self.assertIsNone(sp.style())
        for call in (lambda: sp.drawItemText(QRect(0, 0, 5, 5), 0, QPalette(), True, "x"),
                     lambda: sp.drawItemText(QRect(0, 0, 5, 5), 0, QPalette(), True, "x", QPalette.ColorRole.Text),
                     lambda: sp.drawItemPixmap(QRect(0, 0, 5, 5), 0, QPixmap(2, 2)),
                     lambda: QStylePainter(None), lambda: sp.begin(None)):
            with self.assertRaises(ValueError):
                call()
        for call in (lambda: sp.drawPrimitive(QStyle.PrimitiveElement.PE_FrameFocusRect, QStyleOption()),
                     lambda: sp.drawControl(QStyle.ControlElement.CE_PushButton, button_option()),
                     lambda: sp.drawComplexControl(QStyle.ComplexControl.CC_Slider, QStyleOptionSlider())):
            with self.assertRaises(ValueError):
                call()
        # Painting on an image as a plain painter begins no style either.
        image = QImage(4, 4, QImage.Format.Format_ARGB32)
        self.assertTrue(sp.begin(image))
        self.assertTrue(sp.isActive())
        with self.assertRaises(ValueError):
            sp.drawItemPixmap(QRect(0, 0, 5, 5), 0, QPixmap(2, 2))
        sp.end()


if __name__ == "__main__":
    unittest.main()
