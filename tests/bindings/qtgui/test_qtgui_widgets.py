"""Widgets from Python: the widget shell's overrides as Qt calls them (through the widget and
through its paint device part), their lenient and failing results, the class-level calls that
run the class's own implementation, the widget wrapper's slots with their defaults, ownership
markers, copies and int rectangle checks, and widgets reaching Python as their classes."""
import gc
import threading
import unittest

from event_loop import process_until
from reports import reported
from Tarnwick.QtCore import (Property, QCoreApplication, QEvent, QObject, QPoint, QPointF, QRect, QSize,
                             QVariantAnimation, Qt)
from Tarnwick.QtGui import (QAction, QApplication, QColor, QImage, QKeySequence, QMouseEvent, QPaintDevice,
                            QPainter, QPalette, QSizePolicy, QWidget, QWidgetAction)

PDM = QPaintDevice.PaintDeviceMetric


def click(widget, kind=QEvent.MouseButtonPress):
    return QCoreApplication.sendEvent(widget, QMouseEvent(kind, QPointF(2, 3), Qt.LeftButton, Qt.LeftButton,
                                                          Qt.NoModifier))


class Painted(QWidget):
    """Paints itself red, answers its own size hint and logical resolution."""

    def __init__(self, parent=None):
        super().__init__(parent)
        self.events = []

    def paintEvent(self, event):
        self.events.append(type(event).__name__)
        painter = QPainter(self)
        painter.fillRect(self.rect, QColor(255, 0, 0))
        painter.end()

    def sizeHint(self):
        return QSize(31, 17)

    def metric(self, metric):
        if metric == PDM.PdmDpiX:
            return 123
        return QWidget.metric(self, metric)


class WidgetShell(unittest.TestCase):
    def test_plain_widget_never_enters_python(self):
        asked = []
        QWidget.metric = lambda self, metric: asked.append(metric) or 999
        try:
            plain = QWidget()
            self.assertNotEqual(plain.logicalDpiX(), 999)
            self.assertEqual(asked, [])

            class Derived(QWidget):
                pass
            self.assertEqual(Derived().logicalDpiX(), 999)      # an object of a Python class asks
        finally:
            del QWidget.metric

    def test_overrides_reach_python_through_the_widget_and_its_paint_device(self):
        w = Painted()
        w.resize(8, 6)
        image = w.grab().toImage()
        self.assertEqual(w.events, ["QPaintEvent"])
        self.assertEqual(image.pixelColor(4, 3), QColor(255, 0, 0))
        # Qt reads the size hint through the widget, the metric through QPaintDevice (offset 16).
        self.assertEqual(w.property("sizeHint"), QSize(31, 17))
        w.adjustSize()
        self.assertEqual(w.size, QSize(31, 17))
        self.assertEqual(w.logicalDpiX(), 123)
        self.assertEqual(QPaintDevice.logicalDpiX(w), 123)
        self.assertNotEqual(w.logicalDpiY(), 123)         # QWidget's own metric answers the others

    def test_class_attribute_runs_the_class_implementation(self):
        class Hinted(QWidget):
            def sizeHint(self):
                return QWidget.sizeHint(self) + QSize(1, 1)   # a property and a method: the py_q_ slot

            def focusNextPrevChild(self, forward):
                self.asked = forward
                return False
        w = Hinted()
        self.assertEqual(w.property("sizeHint"), QSize(0, 0))
        self.assertEqual(QWidget.sizeHint(w), QSize(-1, -1))
        w.focusNextChild()
        self.assertIs(w.asked, True)
        w.focusPreviousChild()
        self.assertIs(w.asked, False)

        class Longer(QVariantAnimation):
            def duration(self):
                return QVariantAnimation.duration(self) + 5
        animation = Longer()
        animation.setDuration(10)
        self.assertEqual(animation.property("duration"), 15)

    def test_unconvertible_size_hint_is_reported_and_changes_nothing(self):
        class Wrong(QWidget):
            def sizeHint(self):
                return "abc"
        w = Wrong()
        w.resize(20, 10)
        hint, text = reported(lambda: w.property("sizeHint"))
        self.assertEqual(hint, QSize(-1, -1))
        self.assertIn("AttributeError: Return value 'abc' can not be converted to expected C++ type 'QSize' as "
                      "return value of virtual method sizeHint", text)
        reported(w.adjustSize)
        self.assertEqual(w.size, QSize(20, 10))

    def test_event_results_convert_leniently(self):
        class Answering(QWidget):
            answer = None

            def event(self, event):
                return self.answer
        w = Answering()
        for answer, handled in ((None, False), (0, False), (2, True), ("", False), ("x", True), (True, True)):
            w.answer = answer
            self.assertIs(QCoreApplication.sendEvent(w, QEvent(QEvent.User)), handled, answer)
        w.answer = QObject()
        handled, text = reported(lambda: QCoreApplication.sendEvent(w, QEvent(QEvent.User)))
        self.assertFalse(handled)
        self.assertIn("as return value of virtual method event", text)

    def test_overrides_get_the_leading_arguments_they_declare(self):
        class Clicked(QWidget):
            seen = []

            def mousePressEvent(self):
                Clicked.seen.append("press")

            def mouseReleaseEvent(self, *args):
                Clicked.seen.append([type(a).__name__ for a in args])

            def metric(self, metric):
                return 2 ** 40
        w = Clicked()
        click(w)
        click(w, QEvent.MouseButtonRelease)
        self.assertEqual(Clicked.seen, ["press", ["QMouseEvent"]])
        # A result out of int's range is reported, and the default answers.
        self.assertEqual(reported(w.logicalDpiX)[0], 0)

    def test_raising_override_gives_the_default_without_the_fallback(self):
        class Raising(QWidget):
            def event(self, event):
                raise KeyError("no")
        w = Raising()
        handled, text = reported(lambda: QCoreApplication.sendEvent(w, QEvent(QEvent.Show)))
        self.assertFalse(handled)
        self.assertIn("KeyError", text)

    def test_python_property_read_through_the_meta_call(self):
        class Valued(QWidget):
            def getValue(self):
                return 42
            val = Property(int, getValue)
        w = Valued()
        self.assertEqual(w.property("val"), 42)
        self.assertEqual(w.property("windowTitle"), "")   # QWidget's own properties still answer

    def test_paint_device_result_made_in_the_override_passes_to_cpp(self):
        class Redirected(QWidget):
            def redirected(self, offset):
                image = QImage(4, 4, QImage.Format_ARGB32)
                image.fill(QColor(0, 0, 255))
                Redirected.target = image        # a second reference, given up below
                return image
        w = Redirected()
        painter = QPainter(w)                    # paints on the image the override returned
        Redirected.target = None
        gc.collect()
        self.assertTrue(painter.isActive())
        painter.fillRect(QRect(0, 0, 2, 2), QColor(0, 255, 0))
        painter.end()

    def test_pure_virtual_called_from_its_override_does_not_recurse(self):
        class Device(QPaintDevice):
            calls = 0

            def paintEngine(self):
                Device.calls += 1
                return QPaintDevice.paintEngine(self)        # no implementation of QPaintDevice's own
        painter = QPainter()
        begun, text = reported(lambda: painter.begin(Device()))
        # Refused the second time round (the guard's RuntimeError), reported, and answered with null.
        self.assertEqual((begun, Device.calls), (False, 2))
        self.assertIn("RuntimeError: QPaintDevice::paintEngine is pure virtual", text)

    def test_overrides_run_on_other_threads_with_thread_support(self):
        w = Painted()
        hints = []
        thread = threading.Thread(target=lambda: hints.append(w.property("sizeHint")))
        thread.start()
        thread.join()
        self.assertEqual(hints, [QSize(31, 17)])


class WidgetWrapper(unittest.TestCase):
    def test_constructors_and_parents(self):
        parent = QWidget()
        self.assertIsNone(QWidget().parentWidget())
        child = QWidget(parent)
        self.assertIs(child.parentWidget(), parent)
        window = QWidget(parent, Qt.Window)
        self.assertTrue(window.isWindow())
        self.assertIs(parent.childAt(0, 0), child)

    def test_default_arguments(self):
        w = QWidget()
        w.resize(5, 4)
        self.assertEqual(w.grab().size(), QSize(5, 4))            # the whole widget
        w.setAttribute(Qt.WA_StyledBackground)
        self.assertTrue(w.testAttribute(Qt.WA_StyledBackground))
        w.setWindowFlag(Qt.FramelessWindowHint)
        self.assertTrue(w.windowFlags() & Qt.FramelessWindowHint)
        target = QImage(5, 4, QImage.Format_ARGB32)
        target.fill(0)
        w.setAutoFillBackground(True)
        w.setPalette(QPalette(QColor(0, 128, 0)))
        w.render(target)                                            # offset 0, whole region, background
        self.assertEqual(target.pixelColor(4, 3), QColor(0, 128, 0))
        receiver = QObject()
        action = w.addAction("go", receiver, b"deleteLater()")
        self.assertEqual(type(action), QAction)
        id_ = w.grabShortcut(QKeySequence("Ctrl+K"))
        w.setShortcutEnabled(id_)
        w.setShortcutAutoRepeat(id_)
        w.releaseShortcut(id_)
        w.grabGesture(Qt.PanGesture, Qt.ReceivePartialGestures | Qt.IgnoredGesturesPropagateToParent)
        w.ungrabGesture(Qt.PanGesture)

    def test_size_policy_from_two_policies(self):
        w = QWidget()
        w.setSizePolicy(QSizePolicy.Expanding, QSizePolicy.Fixed)
        self.assertEqual(w.sizePolicy, QSizePolicy(QSizePolicy.Expanding, QSizePolicy.Fixed))

    def test_font_geometry_and_palette_are_copies(self):
        w = QWidget()
        w.setGeometry(1, 2, 30, 40)
        font, geometry, palette = w.font, w.geometry, w.palette
        font.setPointSize(77)
        geometry.setWidth(1)
        palette.setColor(QPalette.Window, QColor(1, 2, 3))
        self.assertNotEqual(w.font.pointSize(), 77)
        self.assertEqual(w.geometry, QRect(1, 2, 30, 40))
        self.assertNotEqual(w.palette.color(QPalette.Window), QColor(1, 2, 3))

    def test_int_rectangles_that_leave_int_raise(self):
        w = QWidget()
        big = 2 ** 31 - 10
        for call in (lambda: w.setGeometry(big, 0, 100, 1), lambda: w.update(0, big, 1, 100),
                     lambda: w.repaint(-big, 0, -100, 1), lambda: w.update(0, 0, -2 ** 31, 1)):
            with self.assertRaises(OverflowError):
                call()
        w.setGeometry(big - 100, 0, 100, 1)                        # the far edge still fits
        w.update(0, 0, 10, 10)

    def test_ownership_follows_parent_and_layout(self):
        parent = QWidget()
        child = QWidget()
        child.setObjectName("kept")
        child.setParent(parent)
        del child
        gc.collect()
        self.assertEqual([c.objectName for c in parent.children()], ["kept"])   # the parent owns it
        kept = parent.children()[0]
        destroyed = []
        kept.destroyed.connect(lambda: destroyed.append(True))
        kept.setParent(None)
        del kept
        gc.collect()
        self.assertEqual(destroyed, [True])                        # Python's again, and gone with it
        # A widget never becomes its own ancestor.
        child = QWidget(parent)
        for ancestor in (parent, child):
            with self.assertRaises(ValueError):
                parent.setParent(ancestor)
            with self.assertRaises(ValueError):
                parent.setParent(ancestor, Qt.Window)
        self.assertIsNone(parent.parentWidget())

    def test_text_form_and_deleted_widget(self):
        w = QWidget()
        self.assertRegex(str(w), r"^QWidget\(0x[0-9a-f]+\)")
        w.setObjectName("named")
        self.assertIn('name="named"', str(w))
        w.delete()
        with self.assertRaises(ValueError):
            w.resize(1, 1)


class WidgetsAsTheirClasses(unittest.TestCase):
    def test_application_gives_widgets_as_their_classes(self):
        w = Painted()
        w.setGeometry(10, 10, 40, 30)
        w.setFocusPolicy(Qt.StrongFocus)
        w.show()
        w.activateWindow()
        w.setFocus()
        self.assertTrue(process_until(lambda: QApplication.focusWidget() is w))
        self.assertIn(w, QApplication.topLevelWidgets())
        self.assertIs(QApplication.widgetAt(w.mapToGlobal(QPoint(5, 5))), w)
        w.hide()

    def test_python_widget_action_creates_and_deletes_widgets(self):
        class Action(QWidgetAction):
            made, dropped = [], []

            def createWidget(self, parent):
                widget = Painted(parent)
                Action.made.append(widget)
                return widget

            def deleteWidget(self, widget):
                Action.dropped.append(widget)
                QWidgetAction.deleteWidget(self, widget)
        container = QWidget()
        action = Action(None)
        widget = action.requestWidget(container)
        self.assertIs(widget, Action.made[0])
        self.assertIsInstance(widget, Painted)
        self.assertEqual(action.createdWidgets(), (widget,))
        action.releaseWidget(widget)
        self.assertEqual(Action.dropped, [widget])


if __name__ == "__main__":
    unittest.main()
