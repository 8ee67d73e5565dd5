"""Paint engines, engine states, icon engines and image format handlers and plugins written
in Python: which calls reach the Python methods, what the pure functions answer without
them, the pointer-and-count calls, and the objects a Python override makes that Qt keeps."""
import gc
import unittest
import weakref

from qtcore_fixtures import as_bytes
from reports import reported
from Tarnwick.QtCore import QBuffer, QLineF, QPoint, QPointF, QRect, QRectF, QSize
from Tarnwick.QtGui import (QColor, QIcon, QIconEngine, QImage, QImageIOHandler, QImageIOPlugin, QPaintEngine,
                            QPaintEngineState, QPixmap)
from Tarnwick.TestFixtures import TestFixtureReports


class Bare(QPaintEngine):
    pass


class Recorder(QPaintEngine):
    """Records the draw calls that reach Python."""

    def __init__(self, *features):
        super().__init__(*features)
        self.calls = []

    def drawRects(self, rects, count):
        # The rectangle lives in Qt's array only for the call: keep a copy.
        self.calls.append(("drawRects", type(rects).__name__, QRectF(rects), count))

    def drawPolygon(self, points, count, mode):
        self.calls.append(("drawPolygon", QPointF(points), count, mode))

    def begin(self, device):
        return True

    def type(self):
        return QPaintEngine.Type.User


class PaintEngines(unittest.TestCase):
    def test_engine_without_methods_answers_the_pure_defaults(self):
        e = Bare()
        for slots, args in ((e, ()), (QPaintEngine, (e,))):   # plain slots, then the py_q_ forms
            self.assertFalse(slots.end(*args))
            self.assertEqual(slots.type(*args), QPaintEngine.Type.X11)
            self.assertIsNone(slots.drawPixmap(*args, QRectF(0, 0, 2, 2), QPixmap(2, 2), QRectF(0, 0, 2, 2)))
            self.assertIsNone(slots.updateState(*args, QPaintEngineState()))
        self.assertEqual(e.coordinateOffset(), QPoint(0, 0))
        self.assertTrue(e.createPixmap(QSize(3, 2)).size() == QSize(3, 2))
        # No features unless given.
        self.assertFalse(e.hasFeature(QPaintEngine.PaintEngineFeature.AlphaBlend))
        blending = Bare(QPaintEngine.PaintEngineFeature.AlphaBlend)
        self.assertTrue(blending.hasFeature(QPaintEngine.PaintEngineFeature.AlphaBlend))
        self.assertFalse(blending.hasFeature(QPaintEngine.PaintEngineFeature.PorterDuff))

    def test_cpp_implementations_call_the_python_methods(self):
        e = Recorder()
        # QPaintEngine's own drawRects hands each int rectangle on as a floating one, virtually,
        # and draws a floating one as a convex polygon of its 4 corners.
        e.py_q_drawRects(QRect(1, 2, 3, 4), 1)
        QPaintEngine.drawRects(e, QRectF(0.5, 0, 1, 1), 1)
        self.assertEqual(e.calls, [("drawRects", "QRectF", QRectF(1, 2, 3, 4), 1),
                                   ("drawPolygon", QPointF(0.5, 0), 4, QPaintEngine.PolygonDrawMode.ConvexMode)])

    def test_counts_beyond_the_one_object_python_passes_are_refused(self):
        e = Recorder()
        calls = [
            lambda n: e.py_q_drawRects(QRect(0, 0, 1, 1), n),
            lambda n: e.py_q_drawRects(QRectF(0, 0, 1, 1), n),
            lambda n: e.py_q_drawLines(QLineF(0, 0, 1, 1), n),
            lambda n: e.py_q_drawPoints(QPointF(1, 1), n),
            lambda n: e.py_q_drawPoints(QPoint(1, 1), n),
            lambda n: e.py_q_drawPolygon(QPointF(1, 1), n, QPaintEngine.PolygonDrawMode.OddEvenMode),
            lambda n: QPaintEngine.drawRects(e, QRectF(0, 0, 1, 1), n),
        ]
        for i, call in enumerate(calls):
            with self.subTest(i):
                for n in (2, 1000000, -1):
                    with self.assertRaises(ValueError):
                        call(n)
                call(0)
                call(1)

    def test_shapes_without_a_python_polygon_draw_nothing(self):
        # Qt draws them as polygons, and each polygon overload as the other: without a Python
        # drawPolygon the calls end there, calling no Python method and reporting nothing.
        calls = []

        class NoPolygon(QPaintEngine):
            # The other methods Qt's shapes could reach.
            def drawPath(self, path):
                calls.append("drawPath")

            def drawLines(self, lines, count):
                calls.append("drawLines")

            def drawPoints(self, points, count):
                calls.append("drawPoints")

        for e in (QPaintEngine(), Bare(), NoPolygon()):
            with self.subTest(type(e).__name__):
                self.assertIsNone(e.drawEllipse(QRectF(0, 0, 4, 4)))
                self.assertIsNone(e.drawEllipse(QRect()))
                self.assertIsNone(e.drawRects(QRect(0, 0, 2, 2), 1))
                self.assertIsNone(e.drawPolygon(QPoint(1, 1), 1, QPaintEngine.PolygonDrawMode.WindingMode))
                self.assertFalse(TestFixtureReports.take())
        self.assertEqual(calls, [])

    def test_state_calls_need_a_painter(self):
        e = Bare()
        self.assertIsNone(e.painter())
        for call in (lambda: e.setDirty(QPaintEngine.DirtyFlag.DirtyPen), e.syncState,
                     lambda: e.clearDirty(QPaintEngine.DirtyFlag.AllDirty),
                     lambda: e.testDirty(QPaintEngine.DirtyFlag.DirtyBrush)):
            with self.assertRaises(RuntimeError):
                call()

    def test_unconvertible_results_give_the_defaults(self):
        class Wrong(QPaintEngine):
            def type(self):
                return "raster"

            def begin(self, device):
                return object()

        e = Wrong()
        result, report = reported(lambda: QPaintEngine.type(e))
        self.assertEqual(result, QPaintEngine.Type.X11)
        self.assertIn("virtual method type", report)

    def test_engine_state_made_from_python_has_only_its_dirty_flags(self):
        state = QPaintEngineState()
        self.assertEqual(state.state(), 0)
        for name in ("backgroundBrush", "backgroundMode", "brush", "brushNeedsResolving", "brushOrigin",
                     "clipOperation", "clipPath", "clipRegion", "compositionMode", "font", "isClipEnabled",
                     "opacity", "painter", "pen", "penNeedsResolving", "renderHints", "transform"):
            with self.subTest(name), self.assertRaises(RuntimeError):
                getattr(state, name)()


class Solid(QIconEngine):
    """Gives pixmaps of one colour; records its paint calls and clones."""

    clones = []

    def __init__(self, color, painted=None):
        super().__init__()
        self.color, self.painted = QColor(color), painted

    def pixmap(self, size, mode, state):
        if self.painted is not None:
            return self.py_q_pixmap(size, mode, state)   # QIconEngine's own: asks paint
        pm = QPixmap(size)
        pm.fill(self.color)
        return pm

    def paint(self, painter, rect, mode, state):
        self.painted.append((rect, mode, state))

    def clone(self):
        copy = Solid(self.color)
        Solid.clones.append(weakref.ref(copy))
        return copy

    def key(self):
        return "solid"

    def availableSizes(self, mode, state):
        return [QSize(int(mode) + 1, int(state) + 1)]


def colour_at(pixmap):
    return pixmap.toImage().pixelColor(0, 0)


class IconEngines(unittest.TestCase):
    def test_icon_draws_through_the_python_engine_and_its_copies(self):
        icon = QIcon(Solid("red"))
        gc.collect()
        self.assertEqual(colour_at(icon.pixmap(QSize(4, 4))), QColor("red"))
        copy = QIcon(icon)
        del icon
        gc.collect()
        self.assertEqual(colour_at(copy.pixmap(QSize(4, 4))), QColor("red"))
        # Changing a shared icon detaches it: Qt keeps the engine a Python clone made.
        Solid.clones.clear()
        other = QIcon(copy)
        other.addPixmap(QPixmap(2, 2))
        gc.collect()
        self.assertEqual(len(Solid.clones), 1)
        self.assertIsNotNone(Solid.clones[0]())   # alive while the icon holds it
        self.assertEqual(colour_at(other.pixmap(QSize(4, 4))), QColor("red"))
        self.assertEqual(colour_at(copy.pixmap(QSize(4, 4))), QColor("red"))
        del other
        gc.collect()
        self.assertIsNone(Solid.clones[0]())      # the icon deleted it

    def test_engine_qt_deleted_raises_instead_of_crashing(self):
        engine = Solid("blue")
        icon = QIcon(engine)
        self.assertEqual(engine.key(), "solid")
        del icon
        gc.collect()
        with self.assertRaises(ValueError):
            QIconEngine.actualSize(engine, QSize(1, 1), QIcon.Mode.Normal, QIcon.State.Off)

    def test_qt_default_pixmap_asks_python_paint(self):
        painted = []
        pm = QIcon(Solid("red", painted)).pixmap(QSize(5, 3))
        self.assertEqual(pm.size(), QSize(5, 3))
        self.assertEqual(painted, [(QRect(0, 0, 5, 3), QIcon.Mode.Normal, QIcon.State.Off)])

    def test_defaults_without_paint_and_clone(self):
        class Empty(QIconEngine):
            pass

        e = Empty()
        self.assertIsNone(e.clone())
        self.assertIsNone(e.py_q_clone())
        self.assertFalse(e.pixmap(QSize(2, 2), QIcon.Mode.Normal, QIcon.State.Off).isNull())   # nothing drawn
        self.assertEqual(bool(e), not e.isNull())

        class Null(QIconEngine):
            def isNull(self):
                return True

        self.assertFalse(Null())
        # The icon asks Python for the sizes of Normal and Off unless told otherwise.
        icon = QIcon(Solid("red"))
        self.assertEqual(list(icon.availableSizes()), [QSize(1, 2)])   # Off is 1
        self.assertEqual(list(icon.availableSizes(QIcon.Mode.Disabled, QIcon.State.On)), [QSize(2, 1)])


class Handler(QImageIOHandler):
    """Decodes any data as a 2x1 image of one colour."""

    def canRead(self):
        return True

    def read(self, image):
        image.swap(QImage(2, 1, QImage.Format.Format_RGB32))
        image.fill(QColor("green"))
        return True

    def loopCount(self):
        return 5



class Plugin(QImageIOPlugin):
    def __init__(self):
        super().__init__()
        self.asked = []

    def capabilities(self, device, format):
        return QImageIOPlugin.Capability.CanRead

    def create(self, device, format):
        self.asked.append(as_bytes(format))
        handler = Handler()
        handler.setDevice(device)
        self.made = weakref.ref(handler)
        return handler


class ImageHandlers(unittest.TestCase):
    def test_handler_without_methods_answers_false(self):
        class Bare(QImageIOHandler):
            pass

        class OnlyRead(QImageIOHandler):
            def read(self, image):
                return True

        image = QImage()
        for h in (Bare(), OnlyRead()):
            self.assertFalse(QImageIOHandler.canRead(h))
        self.assertFalse(QImageIOHandler.read(Bare(), image))
        self.assertTrue(OnlyRead().py_q_read(image))   # pure: the Python method

    def test_python_handler_fills_the_callers_image(self):
        h = Handler()
        image = QImage()
        self.assertTrue(QImageIOHandler.read(h, image))
        self.assertEqual((image.size(), image.pixelColor(1, 0)), (QSize(2, 1), QColor("green")))
        self.assertEqual((h.loopCount(), h.py_q_loopCount()), (5, 0))   # QImageIOHandler's own: 0

    def test_handler_a_python_create_makes_passes_to_cpp(self):
        plugin = Plugin()
        buffer = QBuffer()
        handler = QImageIOPlugin.create(plugin, buffer)
        gc.collect()
        self.assertEqual(plugin.asked, [b""])   # the short form passes an empty format
        self.assertIs(handler, plugin.made())   # alive: C++ owns it now
        self.assertIs(handler.device(), buffer)
        self.assertEqual(QImageIOPlugin.capabilities(plugin, buffer, b"x"),
                         QImageIOPlugin.Capability.CanRead)

    def test_plugin_without_create_gives_none(self):
        class Bare(QImageIOPlugin):
            pass

        p = Bare()
        self.assertIsNone(QImageIOPlugin.create(p, QBuffer(), b"png"))
        self.assertEqual(int(QImageIOPlugin.capabilities(p, QBuffer(), b"")), 0)


if __name__ == "__main__":
    unittest.main()
