"""The QtSvg package from Python: a renderer whose truth value is that its document is valid,
loading from bytes, a file or an XML stream reader; a generator that is a paint device at the
same address, writes SVG to a file or device and asks a Python metric for its size; a widget
whose Python paintEvent and sizeHint Qt calls, with the py_q_ calls reaching Qt's own; a graphics
item that draws its document in a scene, belongs to the parent item it is made with, keeps a
renderer it shares alive, reports type 13, and whose Python itemChange cannot substitute another
parent or scene for the one Qt offers."""
import gc
import os
import tempfile
import unittest

from graphics_item_changes import check_item_changes
from qtcore_fixtures import as_bytes
from reports import reported
from Tarnwick.QtCore import QBuffer, QIODevice, QRect, QRectF, QSize, Qt
from Tarnwick.QtGui import (QColor, QGraphicsItem, QGraphicsRectItem, QGraphicsScene, QImage, QPaintDevice,
                            QPainter)
from Tarnwick.QtSvg import QGraphicsSvgItem, QSvgGenerator, QSvgRenderer, QSvgWidget
from Tarnwick.QtXml import QXmlStreamReader

SVG = (b"<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20' viewBox='0 0 40 20'>"
       b"<rect id='box' x='10' y='5' width='20' height='10' fill='#ff0000'/></svg>")


def svg_file(test):
    handle, path = tempfile.mkstemp(suffix=".svg")
    os.write(handle, SVG)
    os.close(handle)
    test.addCleanup(os.remove, path)
    return path


class Renderer(unittest.TestCase):
    def test_truth_is_validity(self):
        for renderer, valid in [(QSvgRenderer(), False), (QSvgRenderer(SVG), True), (QSvgRenderer(b"<svg"), False),
                                (QSvgRenderer(svg_file(self)), True), (QSvgRenderer("/nonexistent.svg"), False),
                                (QSvgRenderer(QXmlStreamReader(SVG.decode())), True)]:
            with self.subTest(valid=valid):
                self.assertIs(bool(renderer), valid)
                self.assertIs(renderer.isValid(), valid)

    def test_animation_needs_a_document(self):
        """Qt reads the animation of a renderer without a document from a null pointer."""
        renderer = QSvgRenderer()
        for call in (renderer.animationDuration, lambda: renderer.currentFrame, lambda: renderer.setCurrentFrame(1),
                     lambda: setattr(renderer, "currentFrame", 1)):
            with self.subTest(call=call), self.assertRaises(RuntimeError):
                call()
        self.assertFalse(renderer.load(None))       # no reader: the file of the empty name
        self.assertTrue(renderer.load(SVG))
        self.assertEqual(renderer.animationDuration(), 0)
        # A document without animation has no frames: Qt computes its current frame from the
        # time its clock ran over a duration of 0, which gives -2147483648 or 0 right after the load.
        self.assertIn(renderer.currentFrame, (0, -2147483648))

    def test_document_queries_and_rendering(self):
        renderer = QSvgRenderer(SVG)
        # The property viewBox hides the method of that name.
        self.assertEqual((renderer.defaultSize(), renderer.viewBox, renderer.viewBoxF()),
                         (QSize(40, 20), QRectF(0, 0, 40, 20), QRectF(0, 0, 40, 20)))
        self.assertEqual((renderer.elementExists("box"), renderer.elementExists("none")), (True, False))
        self.assertEqual(renderer.boundsOnElement("box"), QRectF(10, 5, 20, 10))
        self.assertTrue(renderer.transformForElement("box").isIdentity())
        self.assertEqual((renderer.animated(), renderer.aspectRatioMode), (False, Qt.IgnoreAspectRatio))
        renderer.setViewBox(QRectF(10, 5, 20, 10))
        image = QImage(20, 10, QImage.Format_ARGB32)
        image.fill(0)
        painter = QPainter(image)
        renderer.render(painter)
        painter.end()
        self.assertEqual(QColor(image.pixel(10, 5)), QColor(255, 0, 0))

    def test_render_refuses_a_painter_qt_cannot_draw_with(self):
        """render is a Qt slot whose painter Qt draws with at once: its wrapper slot refuses None
        and a painter that did not begin."""
        for painter, says in ((None, r"\brender\("), (QPainter(), "not active")):
            for call in (lambda r: r.render(painter), lambda r: r.render(painter, QRectF(0, 0, 4, 4))):
                with self.subTest(says), self.assertRaisesRegex(ValueError, says):
                    call(QSvgRenderer(SVG))


class Generator(unittest.TestCase):
    def test_a_paint_device_writing_a_file(self):
        path = os.path.join(tempfile.mkdtemp(), "out.svg")
        self.addCleanup(os.rmdir, os.path.dirname(path))
        self.addCleanup(os.remove, path)
        generator = QSvgGenerator()
        self.assertTrue(generator.inherits("QPaintDevice"))
        generator.setFileName(path)
        generator.setSize(QSize(30, 10))
        generator.setViewBox(QRect(0, 0, 30, 10))
        generator.setTitle("drawing")
        generator.setDescription("a bar")
        # QPaintDevice's members reach the generator at the same address.
        self.assertEqual((generator.width(), generator.height(), generator.devType()), (30, 10, 0))
        painter = QPainter(generator)
        self.assertTrue(painter.isActive())
        painter.fillRect(QRect(0, 0, 30, 10), QColor(0, 0, 255))
        painter.end()
        self.assertEqual((generator.title(), generator.fileName(), generator.viewBoxF()),
                         ("drawing", path, QRectF(0, 0, 30, 10)))
        rendered = QSvgRenderer(path)
        self.assertTrue(rendered)
        self.assertEqual(rendered.viewBox, QRectF(0, 0, 30, 10))
        with open(path, encoding="utf-8") as written:
            self.assertIn("<title>drawing</title>", written.read())

    def test_output_device_is_kept(self):
        generator = QSvgGenerator()
        device = QBuffer()
        device.open(QIODevice.WriteOnly)
        generator.setOutputDevice(device)
        del device
        gc.collect()
        painter = QPainter(generator)
        painter.drawLine(0, 0, 5, 5)
        painter.end()
        self.assertIn(b"<svg", as_bytes(generator.outputDevice().data()))

    def test_python_metric_and_device_type(self):
        class Sized(QSvgGenerator):
            asked = []

            def metric(self, metric):
                self.asked.append(metric)
                if metric == QPaintDevice.PdmWidth:
                    return 123
                if metric == QPaintDevice.PdmHeight:
                    return "tall"
                return self.py_q_metric(metric)

        generator = Sized()
        self.assertEqual((generator.width(), generator.devType()), (123, 0))
        self.assertIn(QPaintDevice.PdmWidth, Sized.asked)
        height, report = reported(generator.height)
        self.assertEqual(height, 0)
        self.assertIn("metric", report)
        self.assertEqual(generator.py_q_metric(QPaintDevice.PdmWidth), generator.size().width())

    def test_py_q_paint_engine_is_qts_own(self):
        class NoEngine(QSvgGenerator):
            def paintEngine(self):
                return None

        generator = NoEngine()
        self.assertIsNone(generator.paintEngine())
        self.assertIsNotNone(generator.py_q_paintEngine())


class Widget(unittest.TestCase):
    def test_python_paint_event_and_size_hint(self):
        class Framed(QSvgWidget):
            painted = 0

            def paintEvent(self, event):
                Framed.painted += 1
                self.py_q_paintEvent(event)

        widget = Framed()
        widget.load(SVG)
        self.assertTrue(widget.renderer())
        self.assertEqual(widget.sizeHint, QSize(40, 20))
        widget.resize(40, 20)
        image = widget.grab().toImage()
        self.assertGreater(Framed.painted, 0)
        self.assertEqual(QColor(image.pixel(20, 10)), QColor(255, 0, 0))
        self.assertNotEqual(QColor(image.pixel(2, 2)), QColor(255, 0, 0))
        from_file = QSvgWidget(svg_file(self))
        self.assertEqual(from_file.renderer().defaultSize(), QSize(40, 20))

    def test_size_hint_that_does_not_convert(self):
        class Wrong(QSvgWidget):
            def sizeHint(self):
                return "big"

        widget = Wrong()
        widget.load(SVG)
        hint, report = reported(lambda: widget.property("sizeHint"))
        self.assertEqual(hint, QSize(-1, -1))
        self.assertIn("sizeHint", report)
        self.assertEqual(widget.py_q_sizeHint(), QSize(40, 20))


class Item(unittest.TestCase):
    def test_draws_a_shared_renderer_in_a_scene(self):
        item = QGraphicsSvgItem()
        item.setSharedRenderer(QSvgRenderer(SVG))    # kept alive with the item
        gc.collect()
        self.assertEqual(item.boundingRect(), QRectF(0, 0, 40, 20))
        item.setElementId("box")
        self.assertEqual((item.elementId, item.boundingRect()), ("box", QRectF(0, 0, 20, 10)))   # the element alone, at the origin
        item.setElementId("")
        scene = QGraphicsScene()
        scene.addItem(item)
        image = QImage(40, 20, QImage.Format_ARGB32)
        image.fill(0)
        painter = QPainter(image)
        scene.render(painter, QRectF(0, 0, 40, 20), QRectF(0, 0, 40, 20))
        painter.end()
        self.assertEqual(QColor(image.pixel(20, 10)), QColor(255, 0, 0))
        self.assertNotEqual(QColor(image.pixel(2, 2)), QColor(255, 0, 0))
        self.assertEqual(QGraphicsSvgItem(svg_file(self)).boundingRect(), QRectF(0, 0, 40, 20))

    def test_shared_renderer_is_not_deleted_while_an_item_draws_it(self):
        renderer = QSvgRenderer(SVG)
        items = [QGraphicsSvgItem(), QGraphicsSvgItem()]
        for item in items:
            item.setSharedRenderer(renderer)
        for holder in items:
            with self.assertRaisesRegex(RuntimeError, "QGraphicsSvgItem uses it"):
                renderer.delete()
            self.assertEqual(items[-1].boundingRect(), QRectF(0, 0, 40, 20))
            holder.setSharedRenderer(QSvgRenderer(SVG))   # lets go of the shared one
        renderer.delete()
        self.assertFalse(renderer)
        generator, device = QSvgGenerator(), QBuffer()
        generator.setOutputDevice(device)
        with self.assertRaisesRegex(RuntimeError, "QSvgGenerator uses it"):
            device.delete()

    def test_type_and_parent(self):
        parent = QGraphicsRectItem()
        child = QGraphicsSvgItem(parent)
        del child
        gc.collect()
        self.assertEqual([c.type() for c in parent.childItems()], [13])   # the parent keeps it

        class Typed(QGraphicsSvgItem):
            def type(self):
                return QGraphicsItem.UserType + 1

        self.assertEqual((QGraphicsSvgItem.Type, QGraphicsSvgItem().type()), (13, 13))
        typed = Typed()
        self.assertEqual((typed.type(), typed.py_q_type()), (QGraphicsItem.UserType + 1, 13))

    def test_item_change_keeps_the_offered_parent_and_scene(self):
        check_item_changes(self, QGraphicsSvgItem, position=lambda item: item.pos)

    def test_bounding_rect_that_does_not_convert(self):
        class Wrong(QGraphicsSvgItem):
            def boundingRect(self):
                return "wide"

        scene = QGraphicsScene()
        scene.addItem(Wrong())
        rect, report = reported(lambda: scene.itemsBoundingRect())
        self.assertEqual(rect, QRectF())
        self.assertIn("boundingRect", report)


if __name__ == "__main__":
    unittest.main()
