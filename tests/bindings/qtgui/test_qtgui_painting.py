"""Painting from Python: the painter on images and raster windows with its defaults, copies of
its state and guarded fragment count; painters on widgets ended with their paint event; paths
and margins with their operators; gradients as their own kinds with (position, colour) stops;
Python paint devices answering metric; floating-point polygons with checked positions; tile
rules as attributes."""
import sys
import unittest

from event_loop import process_until
from reports import reported
from Tarnwick.QtCore import QLineF, QMarginsF, QPoint, QPointF, QRect, QRectF, QSize, Qt
from Tarnwick.QtGui import (QBackingStore, QBrush, QColor, QConicalGradient, QGradient, QImage, QLinearGradient,
                            QMargins, QPaintDevice, QPainter, QPainterPath, QPainterPathStroker, QPen, QPixmap,
                            QPolygon, QPolygonF, QRadialGradient, QRasterWindow, QRegion, QTileRules, QTransform,
                            QWindow, QGraphicsView, QStylePainter, QWidget)


def image(width=20, height=20):
    img = QImage(width, height, QImage.Format_ARGB32)
    img.fill(QColor(0, 0, 0, 0))
    return img


def pixel(img, x, y):
    return QColor(img.pixel(x, y)).name()


class Painter(unittest.TestCase):
    def test_brush_from_brush_colour_and_global_colour(self):
        img = image()
        p = QPainter(img)
        p.setPen(Qt.NoPen)
        for brush, x, expected in ((QBrush(QColor("#ff0000")), 0, "#ff0000"), (QColor("#00ff00"), 5, "#00ff00"),
                                   (Qt.blue, 10, "#0000ff")):
            with self.subTest(expected):
                p.setBrush(brush)
                self.assertEqual(p.brush().color().name(), expected)
                p.drawRect(x, 0, 5, 5)
        p.end()
        self.assertEqual([pixel(img, x, 2) for x in (2, 7, 12)], ["#ff0000", "#00ff00", "#0000ff"])

    def test_a_style_reaches_the_style_overloads(self):
        # A style's number is never read as the Qt::GlobalColor of another overload.
        p = QPainter(image())
        for style in (Qt.NoBrush, Qt.Dense3Pattern):
            with self.subTest(style):
                p.setBrush(style)
                self.assertEqual((p.brush().style(), p.brush().color().name()), (style, "#000000"))
                self.assertEqual(QBrush(style).style(), style)
        self.assertEqual(QPen(Qt.DashLine).style(), Qt.DashLine)
        p.end()
        img = image()
        p = QPainter(img)
        p.fillRect(QRect(0, 0, 4, 4), Qt.Dense3Pattern)
        # A value of an enum no overload takes is refused, not read as a colour.
        with self.assertRaises(ValueError):
            p.fillRect(QRect(0, 0, 4, 4), Qt.DashLine)
        p.end()
        self.assertEqual({img.pixelColor(x, y).alpha() for x in range(4) for y in range(4)}, {0, 255})

    def test_state_getters_are_copies(self):
        p = QPainter(image())
        p.save()
        p.setBrush(QColor("#123456"))
        p.setPen(QPen(QColor("#654321"), 3))
        p.translate(5, 7)
        brush, pen, font, transform, world, background = (p.brush(), p.pen(), p.font(), p.transform(),
                                                           p.worldTransform(), p.background())
        p.restore()
        p.end()
        del p
        # The restored and ended state is gone; the copies stay whole and apart from it.
        self.assertEqual((brush.color().name(), pen.color().name(), pen.width()), ("#123456", "#654321", 3))
        self.assertEqual((transform.dx(), world.dy()), (5.0, 7.0))
        self.assertTrue(font.family() is not None and background.style() is not None)
        q = QPainter(image())
        b = q.brush()
        b.setColor(QColor("#ffffff"))
        self.assertNotEqual(q.brush().color().name(), "#ffffff")
        q.end()

    def test_draw_text_fills_the_out_rectangle(self):
        img = image(200, 40)
        p = QPainter(img)
        for rect, out in ((QRect(0, 0, 200, 40), QRect()), (QRectF(0, 0, 200, 40), QRectF())):
            with self.subTest(type(rect).__name__):
                p.drawText(rect, int(Qt.AlignLeft), "Tarnwick", out)
                self.assertGreater(out.width(), 0)
                p.drawText(rect, int(Qt.AlignLeft), "Tarnwick")      # without it: null, nothing written
        out = QRect()
        p.drawText(0, 0, 200, 40, int(Qt.AlignLeft), "Tarnwick", out)
        self.assertGreater(out.height(), 0)
        p.end()

    def test_default_arguments(self):
        img = image()
        p = QPainter(img)
        p.setClipRect(QRect(0, 0, 4, 4))               # replaces: clipping on
        self.assertTrue(p.hasClipping())
        self.assertEqual(p.clipBoundingRect(), QRectF(0, 0, 4, 4))
        p.setClipping(False)
        p.setRenderHint(QPainter.Antialiasing)         # on
        self.assertTrue(p.testRenderHint(QPainter.Antialiasing))
        p.setTransform(QTransform().translate(1, 1))
        p.setWorldTransform(QTransform().translate(2, 0))   # not combined
        self.assertEqual((p.worldTransform().dx(), p.worldTransform().dy()), (2.0, 0.0))
        p.resetTransform()
        red = QImage(3, 3, QImage.Format_ARGB32)
        red.fill(QColor("#ff0000"))
        p.drawImage(10, 10, red)                        # whole image, automatic conversion
        p.drawPolygon(QPolygonF([QPointF(0, 10), QPointF(5, 10), QPointF(0, 15)]))
        p.drawLines([QLineF(0, 19, 19, 19)])
        p.drawPoints(QPolygonF([QPointF(19, 0)]))
        p.end()
        self.assertEqual(pixel(img, 12, 12), "#ff0000")

    def test_int_rectangles_that_leave_int_are_refused(self):
        img = image()
        p = QPainter(img)
        calls = [
            lambda: p.drawRect(2 ** 31 - 1, 1, 1, 1), lambda: p.drawEllipse(QPoint(), -2 ** 31, 1),
            lambda: p.fillRect(1, 2 ** 31 - 1, 1, 1, QColor("red")), lambda: p.setWindow(2 ** 31 - 1, 1, 1, 1),
            lambda: p.boundingRect(2 ** 31 - 1, 1, 1, 1, 0, "x"),
            # The far edge (x + w - 1) leaves int although x + w does not.
            lambda: p.drawRect(0, 0, -2 ** 31, 1), lambda: p.eraseRect(1, -2 ** 31, 1, -1),
            lambda: p.drawEllipse(QPoint(-2 ** 31, 0), 0, 0),
        ]
        for call in calls:
            with self.assertRaises(OverflowError):
                call()
        p.drawRect(2 ** 31 - 2, 1, 1, 1)     # the last position that fits
        p.end()
        with self.assertRaises(ValueError):
            QPainterPath().addText(QPointF(), p.font(), "a" * (2 ** 16 + 1))

    def test_pixmap_fragments_never_read_past_the_one_given(self):
        pm = QPixmap(4, 4)
        pm.fill(QColor("#00ff00"))
        img = image()
        p = QPainter(img)
        fragment = QPainter.PixmapFragment()
        self.assertEqual([getattr(fragment, f) for f in ("x", "y", "scaleX", "opacity")], [0.0, 0.0, 0.0, 0.0])
        fragment.x, fragment.y, fragment.width, fragment.height = 2.0, 2.0, 4.0, 4.0
        fragment.scaleX = fragment.scaleY = fragment.opacity = 1.0
        for count in (2, 100, -1):
            with self.subTest(count), self.assertRaises(ValueError):
                p.drawPixmapFragments(fragment, count, pm)
        p.drawPixmapFragments(fragment, 1, pm)
        p.end()
        self.assertEqual(pixel(img, 2, 2), "#00ff00")

    def test_fragment_create_passes_the_defaults(self):
        made = QPainter.PixmapFragment.create(QPointF(1, 2), QRectF(3, 4, 5, 6))
        self.assertEqual([getattr(made, f) for f in ("x", "y", "sourceLeft", "sourceTop", "width", "height",
                                                     "scaleX", "scaleY", "rotation", "opacity")],
                         [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 1.0, 1.0, 0.0, 1.0])
        copy = QPainter.PixmapFragment(made)
        copy.x = 9.0
        self.assertEqual(made.x, 1.0)

    def test_the_painter_keeps_its_device(self):
        p = QPainter(image(7, 9))
        self.assertTrue(p.isActive())
        self.assertEqual((p.device().width(), p.device().height()), (7, 9))
        p.end()
        q = QPainter()
        self.assertFalse(q.isActive())
        self.assertTrue(q.begin(image(3, 3)))
        self.assertEqual(q.device().width(), 3)
        q.end()

    def test_a_device_being_painted_is_not_deleted(self):
        for device in (image(4, 4), QPixmap(4, 4)):
            with self.subTest(type(device).__name__):
                p = QPainter(device)
                with self.assertRaisesRegex(RuntimeError, "while a painter paints on it: end the painter first"):
                    device.delete()
                p.fillRect(0, 0, 4, 4, QColor("#336699"))
                p.end()
                self.assertEqual(pixel(device.toImage() if isinstance(device, QPixmap) else device, 1, 1), "#336699")
                device.delete()
                del p


def begun(device):
    p = QPainter()
    p.begin(device)
    return p


def painter_left_by(error):
    """The painter the paint event that raised error held when it raised."""
    traceback = error.__traceback__
    while traceback.tb_next:
        traceback = traceback.tb_next
    return traceback.tb_frame.f_locals["p"]


def forget_last_error():
    sys.last_exc = sys.last_value = sys.last_traceback = sys.last_type = None


class PaintersOfAPaintEvent(unittest.TestCase):
    """Qt paints a widget only inside its paint event, into what the event lends (the pixmap
    grab() renders into), freed right after it: a painter the event leaves behind ends with it."""

    def test_a_painter_the_traceback_keeps_ends_with_the_event(self):
        cases = [
            ("QPainter", QWidget, QPainter),
            ("begin", QWidget, begun),
            ("style painter", QWidget, QStylePainter),
            ("style painter on a device", QWidget, lambda w: QStylePainter(w, w)),
            ("a view's viewport", QGraphicsView, lambda v: QPainter(v.viewport())),
        ]
        for name, base, paint in cases:
            with self.subTest(name):
                class Failing(base):
                    def paintEvent(self, event):
                        p = paint(self)  # noqa: F841 (the traceback keeps it)
                        raise RuntimeError("paint failed")

                # The pixmap goes with the call: only the traceback keeps the painter.
                size, report = reported(lambda: Failing().grab().size())
                self.assertIn("paint failed", report)
                p = painter_left_by(sys.last_exc)
                self.assertFalse(p.isActive())
                self.assertTrue(size.width() > 0)
                del p
                forget_last_error()   # the painter goes now, after its device

    def test_a_painter_the_widget_keeps(self):
        class Keeping(QWidget):
            def paintEvent(self, event):
                self.on_widget = QPainter(self)
                self.on_image = QPainter(self.image)

        w = Keeping()
        w.resize(8, 8)
        w.image = image(4, 4)
        w.grab()
        # Ended with the event; the painter on the image goes on painting.
        self.assertFalse(w.on_widget.isActive())
        self.assertTrue(w.on_image.isActive())
        w.on_image.fillRect(0, 0, 4, 4, QColor("#336699"))
        w.on_image.end()
        self.assertEqual(pixel(w.image, 1, 1), "#336699")
        w.on_widget = None
        w.grab()   # painted again: the widget is free to paint


class Paths(unittest.TestCase):
    def test_operators(self):
        a, b = QPainterPath(), QPainterPath()
        a.addRect(0, 0, 10, 10)
        b.addRect(5, 5, 10, 10)
        self.assertFalse(QPainterPath())
        self.assertTrue(a)
        keep = a
        union = a + b
        self.assertEqual(a.boundingRect(), QRectF(0, 0, 10, 10))     # unchanged
        self.assertEqual(union.boundingRect(), QRectF(0, 0, 15, 15))
        a += b
        self.assertIs(a, keep)
        self.assertEqual(a.boundingRect(), QRectF(0, 0, 15, 15))
        a &= b
        a -= QPainterPath()
        a |= b
        self.assertIs(a, keep)
        self.assertEqual(a.boundingRect(), b.boundingRect())
        self.assertTrue(b == QPainterPath(b))
        self.assertTrue(a != QPainterPath())
        moved = b * QTransform().translate(10, 0)
        self.assertEqual(moved.boundingRect(), QRectF(15, 5, 10, 10))
        self.assertEqual(b.boundingRect(), QRectF(5, 5, 10, 10))
        self.assertEqual((b & QPainterPath()).isEmpty(), True)
        self.assertTrue(str(b).startswith("QPainterPath: Element count=5"))     # Qt's debug text

    def test_elements(self):
        e = QPainterPath.Element()
        self.assertEqual((e.x, e.y, e.type, e.isMoveTo()), (0.0, 0.0, QPainterPath.MoveToElement, True))
        path = QPainterPath(QPointF(1, 2))
        path.lineTo(3, 4)
        copy = path.elementAt(1)
        self.assertEqual((copy.x, copy.y, copy.isLineTo()), (3.0, 4.0, True))
        self.assertEqual(copy.operator_cast_QPointF(), QPointF(3, 4))
        # Taken for a point, as Qt converts it in C++.
        self.assertEqual((QLineF(path.elementAt(0), copy).length(), QPointF(copy)), (2 * 2 ** 0.5, QPointF(3, 4)))
        copy.x = 9.0                                    # a copy: the path keeps its element
        self.assertEqual(path.elementAt(1).x, 3.0)
        path.setElementPositionAt(1, 9, 9)
        self.assertEqual(path.elementAt(1), QPainterPath.Element(path.elementAt(1)))
        for i in (2, -1):
            with self.subTest(i), self.assertRaises(IndexError):
                path.elementAt(i)
        with self.assertRaises(IndexError):
            path.setElementPositionAt(5, 0, 0)

    def test_polygons_and_stroker(self):
        path = QPainterPath()
        path.addRect(0, 0, 4, 4)
        path.addRect(10, 10, 2, 2)
        polygons = path.toFillPolygons()                # through the QList<QPolygonF> converter
        self.assertEqual([type(p).__name__ for p in polygons], ["QPolygonF", "QPolygonF"])
        self.assertEqual(polygons[0].boundingRect(), QRectF(0, 0, 4, 4))
        self.assertEqual(path.toFillPolygon().toList(), path.toFillPolygon(QTransform()).toList())
        stroker = QPainterPathStroker(QPen(QColor("black")))
        stroker.setWidth(2)
        stroker.setDashPattern([1.0, 2.0])
        self.assertEqual(list(stroker.dashPattern()), [1.0, 2.0])
        self.assertFalse(stroker.createStroke(path).isEmpty())


class Gradients(unittest.TestCase):
    def test_gradients_reach_python_as_their_kind(self):
        cases = [(QLinearGradient(QPointF(0, 0), QPointF(10, 0)), QLinearGradient, lambda g: g.finalStop()),
                 (QRadialGradient(QPointF(5, 5), 3.0), QRadialGradient, lambda g: g.radius()),
                 (QConicalGradient(1.0, 2.0, 30.0), QConicalGradient, lambda g: g.angle()),
                 (QGradient(QGradient.PlumPlate), QLinearGradient, lambda g: g.type())]   # a preset is linear
        for gradient, cls, member in cases:
            with self.subTest(cls.__name__):
                back = QBrush(gradient).gradient()
                self.assertIs(type(back), cls)
                self.assertEqual(member(back), member(gradient))
        self.assertEqual(QGradient().type(), QGradient.NoGradient)
        self.assertIsNone(QBrush(QColor("red")).gradient())

    def test_stops_and_comparison(self):
        g = QLinearGradient(0, 0, 1, 1)
        g.setStops([(0.0, QColor("red")), (1.0, QColor("blue"))])
        g.setColorAt(0.5, QColor("green"))
        stops = g.stops()
        self.assertEqual([(pos, c.name()) for pos, c in stops], [(0.0, "#ff0000"), (0.5, "#008000"),
                                                                 (1.0, "#0000ff")])
        other = QLinearGradient(g)
        self.assertTrue(other == g)
        other.setColorAt(0.25, QColor("white"))
        self.assertTrue(other != g)
        self.assertEqual((QGradient.SaintPetersburg, QGradient.PlumPlate), (26, 28))
        self.assertNotEqual(QGradient(QGradient.PlumPlate).stops(), ())


class PythonDevice(QPaintDevice):
    ANSWERS = {QPaintDevice.PdmWidth: 11, QPaintDevice.PdmHeight: 12, QPaintDevice.PdmDepth: 32,
               QPaintDevice.PdmDpiX: 96, QPaintDevice.PdmDevicePixelRatio: 3}

    def metric(self, m):
        return self.ANSWERS.get(m, 1)


class BadDevice(QPaintDevice):
    def metric(self, m):
        return "wide"


class PaintDevices(unittest.TestCase):
    def test_a_python_device_answers_metric(self):
        d = PythonDevice()
        self.assertEqual((d.width(), d.height(), d.depth(), d.logicalDpiX(), d.widthMM()), (11, 12, 32, 96, 1))
        self.assertEqual((d.devType(), d.paintEngine(), d.paintingActive()), (0, None, False))
        # QPaintDevice's own answer, not the override's.
        self.assertEqual(QPaintDevice.metric(d, QPaintDevice.PdmDevicePixelRatio), 1)
        self.assertEqual(d.py_q_metric(QPaintDevice.PdmDevicePixelRatio), 1)
        self.assertEqual(QPaintDevice.devicePixelRatioFScale(), 65536.0)

    def test_an_unconvertible_metric_gives_zero(self):
        width, report = reported(BadDevice().width)
        self.assertEqual(width, 0)
        self.assertIn("Return value 'wide' can not be converted to expected C++ type 'int' as return value of "
                      "virtual method metric", report)

    def test_images_and_pixmaps_are_paint_devices(self):
        for device in (image(5, 6), QPixmap(5, 6)):
            with self.subTest(type(device).__name__):
                self.assertEqual((QPaintDevice.width(device), QPaintDevice.heightMM(device) >= 0), (5, True))
                self.assertGreater(device.depth(), 0)
                self.assertFalse(device.paintingActive())
                self.assertNotEqual(device.devType(), QPaintDevice.devType(device))   # QPaintDevice's own: 0
                self.assertEqual(QPaintDevice.devType(device), 0)


class PaintingWindow(QRasterWindow):
    def __init__(self, fail=False):
        super().__init__()
        self.painted = []
        self.fail = fail

    def paintEvent(self, event):
        if self.fail:
            self.fail = False
            raise RuntimeError("no paint")
        p = QPainter(self)
        p.fillRect(0, 0, 10, 10, QColor("#336699"))
        self.painted.append(p.isActive())
        p.end()


class RasterWindows(unittest.TestCase):
    def test_a_subclass_paints_after_show(self):
        w = PaintingWindow()
        w.resize(30, 20)
        w.show()
        self.assertTrue(process_until(lambda: w.painted))
        self.assertTrue(w.painted[0])
        self.assertEqual((w.devType(), QPaintDevice.width(w) > 0), (0, True))   # the QPaintDevice further base
        w.close()

    def test_a_failing_paint_event_is_reported(self):
        w = PaintingWindow(fail=True)
        w.resize(30, 20)

        def show():
            w.show()
            process_until(lambda: not w.fail)
        reported(show)
        w.update()
        self.assertTrue(process_until(lambda: w.painted))
        w.close()

    def test_a_painter_the_traceback_keeps_ends_with_the_event(self):
        class Failing(QRasterWindow):
            def paintEvent(self, event):
                p = QPainter(self)
                self.painter_active = p.isActive()
                raise RuntimeError("paint failed")

        w = Failing()
        w.resize(30, 20)
        reported(lambda: (w.show(), process_until(lambda: hasattr(w, "painter_active"))))
        self.assertTrue(w.painter_active)
        p = painter_left_by(sys.last_exc)
        self.assertFalse(p.isActive())
        w.delete()   # the window and its backing store go before the painter
        del p
        forget_last_error()

    def test_backing_store_paints_into_a_window(self):
        w = QWindow()
        w.resize(20, 20)
        w.show()
        process_until(w.isExposed)
        store = QBackingStore(w)
        store.resize(QSize(20, 20))
        store.beginPaint(QRegion(0, 0, 20, 20))
        p = QPainter(store.paintDevice())
        p.fillRect(0, 0, 20, 20, QColor("red"))
        p.end()
        store.endPaint()
        store.flush(QRegion(0, 0, 20, 20))              # no window given: the store's own
        self.assertEqual((store.size(), store.window()), (QSize(20, 20), w))
        w.close()


class PolygonsF(unittest.TestCase):
    def polygon(self):
        return QPolygonF([QPointF(0, 0), QPointF(1, 1), QPointF(2, 2), QPointF(3, 3)])

    def test_list_members(self):
        p = self.polygon()
        self.assertTrue(p)
        self.assertFalse(QPolygonF())
        self.assertEqual(p.value(10), QPointF())
        self.assertEqual(p.mid(1), p.mid(1, -1))
        first = p.first()
        first.setX(7)                                   # a copy
        self.assertEqual((p.first(), p.constLast(), p.last()), (QPointF(0, 0), QPointF(3, 3), QPointF(3, 3)))
        p.remove(2)
        self.assertEqual(list(p.toList()), [QPointF(0, 0), QPointF(1, 1), QPointF(3, 3)])
        self.assertEqual(p.takeAt(0), QPointF(0, 0))
        mapped = p * QTransform().translate(1, 0)
        self.assertEqual((mapped.first(), p.first()), (QPointF(2, 1), QPointF(1, 1)))
        other = QPolygonF([QPointF(9, 9)])
        p.swap(other)
        self.assertEqual((p.count(), other.count()), (1, 2))
        self.assertEqual(str(QPolygonF([QPointF(1, 2)])), "QPolygonF(QPointF(1,2)) ")   # Qt's debug text, its space too
        self.assertEqual(QPolygonF(QRectF(0, 0, 1, 1)).count(), 5)

    def test_in_place_add_keeps_the_polygon(self):
        p = self.polygon()
        keep = p
        p += [QPointF(1, 2)]
        self.assertIs(p, keep)
        self.assertEqual(p.count(), 5)
        p += QPointF(4, 4)                              # one point, as C++ takes it
        self.assertIs(p, keep)
        self.assertEqual(p.last(), QPointF(4, 4))

    def test_members_taking_one_point(self):
        # (polygon class, point class): both take one point wherever QList takes an element.
        for polygon, point in ((QPolygonF, QPointF), (QPolygon, QPoint)):
            with self.subTest(polygon.__name__):
                p = polygon([point(1, 1)])
                p.append(point(2, 2))
                p.append([point(3, 3)])                  # the list form stays
                p.prepend(point(0, 0))
                p.push_back(point(4, 4))
                p.push_front(point(-1, -1))
                p.replace(1, point(9, 9))
                self.assertEqual(list(p.toList()), [point(-1, -1), point(9, 9), point(1, 1), point(2, 2),
                                                    point(3, 3), point(4, 4)])
                self.assertTrue(p.startsWith(point(-1, -1)) and p.endsWith(point(4, 4)))
                self.assertEqual(p.value(10, point(5, 5)), point(5, 5))
                p.fill(point(7, 7), 2)
                self.assertEqual(list(p.toList()), [point(7, 7)] * 2)
                p.resize(3, point(8, 8))
                self.assertEqual(p.last(), point(8, 8))
                with self.assertRaises(IndexError):
                    p.replace(3, point(0, 0))
                with self.assertRaises(ValueError):
                    p.fill(point(0, 0), -2)
                self.assertEqual(p.count(), 3)

    def test_bad_positions_raise_index_error(self):
        calls = [
            ("takeAt", (4,)), ("takeAt", (-1,)), ("removeAt", (4,)), ("remove", (3, 2)), ("remove", (-1,)),
            ("move", (0, 4)), ("swapItemsAt", (4, 0)), ("sliced", (5,)), ("sliced", (1, 4)), ("first", (5,)),
            ("last", (-1,)),
        ]
        for name, args in calls:
            with self.subTest(name=name, args=args), self.assertRaises(IndexError):
                getattr(self.polygon(), name)(*args)
        for name in ("first", "last", "constFirst", "constLast", "pop_back", "pop_front", "removeFirst",
                     "removeLast"):
            with self.subTest(name), self.assertRaises(IndexError):
                getattr(QPolygonF(), name)()
        self.assertEqual(QPolygonF().value(0), QPointF())
        with self.assertRaises(OverflowError):
            QPolygonF([QPointF(1e12, 0)]).toPolygon()


class Margins(unittest.TestCase):
    def test_arithmetic(self):
        m = QMargins(1, 2, 3, 4)
        cases = [
            (m + QMargins(1, 1, 1, 1), QMargins(2, 3, 4, 5)), (m + 1, QMargins(2, 3, 4, 5)),
            (m - 1, QMargins(0, 1, 2, 3)), (m * 2, QMargins(2, 4, 6, 8)), (2 * m, QMargins(2, 4, 6, 8)),
            (m * 1.5, QMargins(2, 3, 5, 6)), (QMargins(3, 3, 3, 3) / 2, QMargins(1, 1, 1, 1)),
            (QMargins(3, 3, 3, 3) / 2.0, QMargins(2, 2, 2, 2)), (-m, QMargins(-1, -2, -3, -4)),
            (QMargins(1, 5, 1, 1) | QMargins(2, 2, 2, 2), QMargins(2, 5, 2, 2)),
            (m / 0, QMargins()), (m / 0.0, QMargins()),
        ]
        for result, expected in cases:
            with self.subTest(expected=str(expected)):
                self.assertEqual(result, expected)
        plus = +m
        self.assertEqual(plus, m)
        self.assertIsNot(plus, m)
        self.assertEqual(m + QRect(10, 10, 5, 5), QRect(QPoint(9, 8), QPoint(17, 18)))
        with self.assertRaises(ArithmeticError):
            1 + m
        with self.assertRaises(ValueError):
            m / float("nan")                           # Qt asserts on it
        self.assertEqual(m, QMargins(1, 2, 3, 4))      # none of the above changed it

    def test_in_place_forms_keep_the_object(self):
        m = QMargins(4, 4, 8, 8)
        keep = m
        m += 1
        m -= QMargins(1, 1, 1, 1)
        m *= 2
        m /= 2
        self.assertIs(m, keep)
        self.assertEqual(m, QMargins(4, 4, 8, 8))
        m /= 0
        self.assertIs(m, keep)
        self.assertEqual(m, QMargins())
        n = QMargins(1, 1, 1, 1)
        n /= 0.0
        self.assertEqual(n, QMargins())
        with self.assertRaises(OverflowError):
            QMargins(1, 1, 1, 1) / 1e-300

    def test_truth_comparison_and_text(self):
        self.assertFalse(QMargins())
        self.assertTrue(QMargins(0, 0, 0, 1))
        self.assertTrue(QMargins(1, 1, 1, 1) == QMarginsF(1.0, 1.0, 1.0, 1.0))
        self.assertTrue(QMargins(1, 1, 1, 1) != QMarginsF(1.5, 1.0, 1.0, 1.0))
        self.assertEqual(str(QMargins(1, 2, 3, 4)), "QMargins(1, 2, 3, 4) ")


class TileRules(unittest.TestCase):
    def test_fields_are_attributes(self):
        self.assertEqual((QTileRules().horizontal, QTileRules().vertical), (Qt.StretchTile, Qt.StretchTile))
        rules = QTileRules(Qt.RoundTile)
        self.assertEqual((rules.horizontal, rules.vertical), (Qt.RoundTile, Qt.RoundTile))
        rules = QTileRules(Qt.RepeatTile, Qt.RoundTile)
        rules.vertical = Qt.StretchTile
        self.assertEqual((rules.horizontal, rules.vertical), (Qt.RepeatTile, Qt.StretchTile))


if __name__ == "__main__":
    unittest.main()
