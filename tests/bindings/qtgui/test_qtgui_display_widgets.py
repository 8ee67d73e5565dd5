"""Display widgets from Python: frames, labels, LCD numbers, progress bars, focus frames, rubber
bands, size grips and splash screens, with the constructors the runtime's order picks, their
own virtuals (style options, a progress bar's text, a splash screen's contents) and their
class-level calls, the rubber band's geometry slots, and the style options and style painter
that name widgets."""
import gc
import unittest

from reports import reported
from Tarnwick.QtCore import QCoreApplication, QEvent, QPoint, QPointF, QRect, QSize, Qt
from Tarnwick.QtGui import (QApplication, QColor, QFocusFrame, QFrame, QImage, QLabel, QLCDNumber, QMouseEvent,
                            QMoveEvent, QPixmap, QProgressBar, QProxyStyle, QRubberBand, QSizeGrip, QSplashScreen,
                            QStyle, QStyleOption, QStyleOptionFrame, QStyleOptionFocusRect, QStyleOptionProgressBar,
                            QStyleOptionRubberBand, QStylePainter, QWidget)


def press(widget):
    return QCoreApplication.sendEvent(widget, QMouseEvent(QEvent.MouseButtonPress, QPointF(1, 1), Qt.LeftButton,
                                                          Qt.LeftButton, Qt.NoModifier))


class Constructors(unittest.TestCase):
    def test_chain_order_picks_the_constructor(self):
        parent = QWidget()
        label = QLabel("hi")                     # a text before a parent
        self.assertEqual((label.text, label.parentWidget()), ("hi", None))
        label = QLabel(parent)
        self.assertIs(label.parentWidget(), parent)
        label = QLabel("there", parent, Qt.Window)
        self.assertEqual((label.text, label.isWindow()), ("there", True))
        lcd = QLCDNumber(7)                      # a digit count before a parent
        self.assertEqual((lcd.digitCount, lcd.parentWidget()), (7, None))
        lcd = QLCDNumber(3, parent)
        self.assertEqual((lcd.digitCount, lcd.parentWidget()), (3, parent))
        self.assertIs(QLCDNumber(parent).parentWidget(), parent)
        self.assertEqual(QLCDNumber().digitCount, 5)
        for cls in (QFrame, QProgressBar, QFocusFrame):
            self.assertIsNone(cls().parentWidget(), cls)
            self.assertIs(cls(parent).parentWidget(), parent, cls)

    def test_classes_without_a_default(self):
        for call in (QRubberBand, QSizeGrip):
            with self.assertRaises(ValueError):
                call()
        self.assertIsNone(QSizeGrip(None).parentWidget())
        band = QRubberBand(QRubberBand.Rectangle)
        self.assertEqual(band.shape(), QRubberBand.Shape.Rectangle)
        parent = QWidget()
        self.assertEqual(QRubberBand(QRubberBand.Line, parent).shape(), QRubberBand.Line)

    def test_enums(self):
        self.assertEqual((int(QFrame.Shape_Mask), int(QFrame.Shadow_Mask)), (0x0f, 0xf0))
        self.assertEqual((int(QRubberBand.Line), int(QRubberBand.Rectangle)), (0, 1))
        frame = QFrame()
        frame.setFrameShape(QFrame.Box)
        frame.setFrameShadow(QFrame.Sunken)
        self.assertEqual(frame.frameStyle() & QFrame.Shape_Mask, int(QFrame.Box))


class OwnVirtuals(unittest.TestCase):
    def test_frame_style_option_override_and_base_call(self):
        class Framed(QFrame):
            def initStyleOption(self, option):
                if self.base:
                    QFrame.initStyleOption(self, option)
                option.lineWidth = 9
        frame = Framed()
        frame.setLineWidth(3)
        frame.setFrameShape(QFrame.Panel)
        for base, shape in ((False, QFrame.NoFrame), (True, QFrame.Panel)):
            frame.base = base
            option = QStyleOptionFrame()
            frame.initStyleOption(option)
            self.assertEqual((option.lineWidth, option.frameShape), (9, shape))
        option = QStyleOptionFrame()
        frame.py_q_initStyleOption(option)
        self.assertEqual(option.lineWidth, 3)
        frame.resize(20, 20)
        frame.grab()                              # Qt's paintEvent asks the override

    def test_progress_bar_text_from_python(self):
        class Counting(QProgressBar):
            answer = "halfway"

            def text(self):
                if self.answer is None:
                    return QProgressBar.text(self) + "!"
                if self.answer == "raise":
                    raise ValueError("no text")
                return self.answer
        bar = Counting()
        bar.setRange(0, 10)
        bar.setValue(5)
        option = QStyleOptionProgressBar()
        bar.initStyleOption(option)               # QProgressBar's own filling asks text()
        self.assertEqual(option.text, "halfway")
        self.assertEqual(bar.property("text"), "halfway")
        bar.answer = None
        self.assertEqual(bar.property("text"), "50%!")
        bar.answer = QWidget()
        text, report = reported(lambda: bar.property("text"))
        self.assertEqual(text, "")
        self.assertIn("can not be converted to expected C++ type 'QString' as return value of "
                      "virtual method text", report)
        bar.answer = "raise"
        self.assertEqual(reported(lambda: bar.property("text"))[0], "")
        plain = QProgressBar()
        plain.setRange(0, 4)
        plain.setValue(1)
        self.assertEqual(plain.property("text"), "25%")

    def test_label_size_hint_through_its_class(self):
        class Wider(QLabel):
            def sizeHint(self):
                return QLabel.sizeHint(self) + QSize(10, 0)
        label = Wider("text")
        plain = QLabel("text")
        self.assertEqual(label.property("sizeHint"), plain.property("sizeHint") + QSize(10, 0))
        self.assertEqual(label.py_q_sizeHint(), plain.property("sizeHint"))

    def test_unconvertible_size_hint_of_a_grip(self):
        class Grip(QSizeGrip):
            def sizeHint(self):
                return "abc"
        grip = Grip(None)
        hint, text = reported(lambda: grip.property("sizeHint"))
        self.assertEqual(hint, QSize(-1, -1))
        self.assertIn("'abc' can not be converted to expected C++ type 'QSize' as return value of virtual method "
                      "sizeHint", text)
        self.assertEqual(grip.py_q_sizeHint(), QSizeGrip(None).property("sizeHint"))

    def test_class_level_event_handlers_run_once(self):
        class Focused(QFocusFrame):
            painted = 0

            def paintEvent(self, event):
                Focused.painted += 1
                QFocusFrame.paintEvent(self, event)

        class Band(QRubberBand):
            moved = []

            def moveEvent(self, event):
                Band.moved.append(event.pos())
                QRubberBand.moveEvent(self, event)
        container = QWidget()
        target = QWidget(container)
        target.resize(30, 30)
        frame = Focused(container)
        frame.setWidget(target)
        self.assertIs(frame.widget(), target)
        frame.grab()
        self.assertEqual(Focused.painted, 1)
        band = Band(QRubberBand.Rectangle)
        band.move(4, 5)
        QCoreApplication.sendEvent(band, QMoveEvent(QPoint(4, 5), QPoint(0, 0)))
        self.assertEqual(Band.moved[-1], QPoint(4, 5))

    def test_lcd_number_needs_a_digit(self):
        for digits in (0, 2 ** 31, 2 ** 32 - 1):      # Qt writes its last digit unchecked
            with self.assertRaises(ValueError):
                QLCDNumber(digits)
        self.assertEqual(QLCDNumber(500).digitCount, 99)
        lcd = QLCDNumber(1)
        lcd.setDigitCount(0)
        self.assertEqual(lcd.digitCount, 0)

    def test_lcd_number_overflow_overloads(self):
        lcd = QLCDNumber(3)
        self.assertTrue(lcd.checkOverflow(12345.5))     # a float takes the double overload
        self.assertFalse(lcd.checkOverflow(123))
        lcd.display(42)
        self.assertEqual(lcd.intValue, 42)

    def test_splash_screen_contents_and_clicks(self):
        class Splash(QSplashScreen):
            drawn, clicks = [], 0

            def drawContents(self, painter):
                Splash.drawn.append(type(painter).__name__)
                QSplashScreen.drawContents(self, painter)

            def mousePressEvent(self, event):
                Splash.clicks += 1
        pixmap = QPixmap(20, 10)
        pixmap.fill(QColor(0, 0, 200))
        splash = Splash(pixmap)
        splash.show()
        splash.showMessage("loading")
        splash.grab()
        self.assertIn("QPainter", Splash.drawn)
        press(splash)
        self.assertEqual((Splash.clicks, splash.isVisible()), (1, True))   # the override keeps it shown
        plain = QSplashScreen(pixmap)
        plain.show()
        press(plain)
        self.assertFalse(plain.isVisible())                                   # Qt's hides it
        self.assertTrue(QSplashScreen().pixmap().isNull())
        on_screen = QSplashScreen(QApplication.primaryScreen())
        self.assertTrue(on_screen.pixmap().isNull())
        self.assertEqual(QSplashScreen(QApplication.primaryScreen(), pixmap).pixmap().size(), QSize(20, 10))
        splash.close()


class RubberBandGeometry(unittest.TestCase):
    def test_slots_end_in_its_own_set_geometry(self):
        band = QRubberBand(QRubberBand.Rectangle)
        band.setGeometry(QRect(0, 0, 100, 50))
        for call, expected in ((lambda: band.move(10, 20), QRect(10, 20, 100, 50)),
                               (lambda: band.move(QPoint(1, 2)), QRect(1, 2, 100, 50)),
                               (lambda: band.resize(30, 40), QRect(1, 2, 30, 40)),
                               (lambda: band.resize(QSize(5, 6)), QRect(1, 2, 5, 6)),
                               (lambda: band.setGeometry(1, 2, 3, 4), QRect(1, 2, 3, 4))):
            call()
            self.assertEqual(band.geometry, expected)
        band.setGeometry(1, 2, 0, -3)
        self.assertEqual(band.geometry.width(), 0)

    def test_rectangles_that_leave_int_raise(self):
        band = QRubberBand(QRubberBand.Line)
        band.setGeometry(QRect(0, 0, 100, 100))
        big = 2 ** 31 - 60
        for call in (lambda: band.move(big, 0), lambda: band.move(QPoint(0, big)),
                     lambda: band.setGeometry(big, 0, 100, 1)):
            with self.assertRaises(OverflowError):
                call()
        band.setGeometry(QRect(big, 0, 10, 10))
        for call in (lambda: band.resize(100, 1), lambda: band.resize(QSize(100, 1))):
            with self.assertRaises(OverflowError):
                call()
        self.assertEqual(band.geometry, QRect(big, 0, 10, 10))
        band.setGeometry(QRect(0, 0, 0, 0))
        # The far edge x + w - 1 below int.
        for call in (lambda: band.resize(-2 ** 31, 1), lambda: band.move(-2 ** 31, 0),
                     lambda: band.setGeometry(0, 0, 1, -2 ** 31)):
            with self.assertRaises(OverflowError):
                call()


class StyleOptionsAndPainters(unittest.TestCase):
    def test_widget_enum_fields_and_init_from(self):
        frame = QStyleOptionFrame()
        frame.frameShape = QFrame.StyledPanel
        self.assertEqual(frame.frameShape, QFrame.Shape.StyledPanel)
        band = QStyleOptionRubberBand()
        band.shape = QRubberBand.Line
        self.assertEqual(band.shape, QRubberBand.Shape.Line)
        widget = QWidget()
        widget.resize(12, 7)
        widget.setLayoutDirection(Qt.RightToLeft)
        option = QStyleOption()
        option.initFrom(widget)
        self.assertEqual((option.rect, option.direction), (QRect(0, 0, 12, 7), Qt.RightToLeft))

    def test_style_painter_keeps_its_device_and_widget(self):
        image = QImage(10, 10, QImage.Format_ARGB32)

        def begun():
            widget = QWidget()
            widget.destroyed.connect(lambda: gone.append("widget"))
            return QStylePainter(image, widget)
        gone = []
        first = begun()
        gc.collect()
        self.assertEqual(gone, [])                      # the painter keeps its widget
        first.drawPrimitive(QStyle.PE_FrameFocusRect, QStyleOptionFocusRect())
        first.end()
        painter = QStylePainter()

        def begin():
            widget = QWidget()
            widget.destroyed.connect(lambda: gone.append("begun"))
            self.assertTrue(painter.begin(QImage(4, 4, QImage.Format_ARGB32), widget))
        begin()
        gc.collect()
        self.assertEqual(gone, [])
        painter.end()
        del painter, first
        gc.collect()
        self.assertEqual(sorted(gone), ["begun", "widget"])

    def test_style_painter_on_a_widget_reaches_a_python_style(self):
        class Drawing(QProxyStyle):
            seen = []

            def drawPrimitive(self, element, option, painter, widget=None):
                Drawing.seen.append((element, type(option).__name__, widget))
        widget = QWidget()
        style = Drawing()
        widget.setStyle(style)
        painter = QStylePainter(QImage(5, 5, QImage.Format_ARGB32), widget)
        painter.drawPrimitive(QStyle.PE_FrameFocusRect, QStyleOptionFocusRect())
        painter.end()
        self.assertEqual(Drawing.seen, [(QStyle.PE_FrameFocusRect, "QStyleOptionFocusRect", widget)])


if __name__ == "__main__":
    unittest.main()
