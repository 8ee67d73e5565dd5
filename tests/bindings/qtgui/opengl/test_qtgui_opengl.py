"""OpenGL from Python with a real context (run under Xvfb with Mesa's software renderer, see
tests/CMakeLists.txt): contexts made current, shader programs linked through a Python `link`,
uniform arrays held to the one object Python passes, textures, buffers, framebuffer objects,
vertex arrays, timer queries and time monitors, painting on an OpenGL paint device, and Python
OpenGL windows and widgets whose GL hooks Qt calls."""
import gc
import unittest

from event_loop import process_until
from reports import reported
from Tarnwick.QtCore import QRect, QRectF, QSize
from Tarnwick.QtGui import (QColor, QImage, QMatrix4x4, QOffscreenSurface, QOpenGLBuffer, QOpenGLContext,
                            QOpenGLContextGroup, QOpenGLFramebufferObject, QOpenGLPaintDevice, QOpenGLShader,
                            QOpenGLShaderProgram, QOpenGLTexture, QOpenGLTextureBlitter, QOpenGLTimeMonitor,
                            QOpenGLTimerQuery, QOpenGLVertexArrayObject, QOpenGLWidget, QOpenGLWindow, QPainter,
                            QVector2D, QVector3D, QVector4D)

VERTEX = "attribute vec4 position; void main() { gl_Position = position; }"
FRAGMENT = "uniform vec4 colour; uniform vec3 offsets[2]; void main() { gl_FragColor = colour + vec4(offsets[1], 0.0); }"


class CurrentContext(unittest.TestCase):
    """Each test runs with a context of its own made current on an offscreen surface."""

    def setUp(self):
        self.context = QOpenGLContext()
        self.assertFalse(self.context)                       # not created yet
        self.assertTrue(self.context.create())
        self.surface = QOffscreenSurface()
        self.surface.create()
        self.assertTrue(self.context.makeCurrent(self.surface))

    def tearDown(self):
        self.context.doneCurrent()


class Contexts(CurrentContext):
    def test_current_context(self):
        self.assertTrue(self.context)
        self.assertIs(QOpenGLContext.currentContext(), self.context)
        self.assertIs(self.context.surface(), self.surface)
        self.assertGreaterEqual(self.context.format().majorVersion(), 2)
        self.assertTrue(str(self.context).startswith("QOpenGLContext("))
        group = self.context.shareGroup()
        self.assertIs(QOpenGLContextGroup.currentContextGroup(), group)
        self.assertIn(self.context, group.shares())
        self.assertTrue(QOpenGLContext.areSharing(self.context, self.context))

    def test_extensions(self):
        extensions = self.context.extensions()             # a set: a tuple in ascending order
        names = [str(e) for e in extensions]                 # "b'GL_...'"
        self.assertTrue(names)
        self.assertEqual(names, sorted(names))
        self.assertTrue(all(self.context.hasExtension(e) for e in extensions[:5]))
        self.assertFalse(self.context.hasExtension(b"GL_no_such_extension"))

    def test_done_current(self):
        self.context.doneCurrent()
        self.assertIsNone(QOpenGLContext.currentContext())


class LinkCounting(QOpenGLShaderProgram):
    def __init__(self, answer):
        super().__init__()
        self.answer, self.calls = answer, 0

    def link(self):
        self.calls += 1
        return self.answer(self)


class Shaders(CurrentContext):
    def program(self, answer):
        program = LinkCounting(answer)
        self.assertTrue(program.addShaderFromSourceCode(QOpenGLShader.Vertex, VERTEX))
        self.assertTrue(program.addShaderFromSourceCode(QOpenGLShader.Fragment, FRAGMENT))
        return program

    def test_python_link_links_the_qt_way(self):
        program = self.program(lambda p: p.py_q_link())
        self.assertTrue(program.bind())                      # bind() links through the override
        self.assertEqual(program.calls, 1)
        self.assertTrue(program.isLinked())
        self.assertGreaterEqual(program.uniformLocation("colour"), 0)
        self.assertEqual(program.attributeLocation("position"), 0)
        self.assertEqual(len(program.shaders()), 2)
        program.release()

    def test_python_link_replaces_the_link_step(self):
        program = self.program(lambda p: True)
        self.assertTrue(program.link())
        self.assertEqual((program.calls, program.isLinked()), (1, False))
        self.assertFalse(self.program(lambda p: None).link())          # converted by its truth

    def test_failed_compile_reaches_python(self):
        shader = QOpenGLShader(QOpenGLShader.Fragment)
        self.assertFalse(shader.compileSourceCode("void main() { this is not GLSL }"))
        self.assertFalse(shader.isCompiled())
        self.assertTrue(shader.log())

    def test_uniform_arrays_hold_one_object(self):
        program = self.program(lambda p: p.py_q_link())
        self.assertTrue(program.bind())
        location = program.uniformLocation("offsets")
        for values in (QVector2D(1, 2), QVector3D(1, 2, 3), QVector4D(1, 2, 3, 4), QMatrix4x4()):
            with self.subTest(type(values).__name__):
                program.setUniformValueArray(location, values, 1)
                program.setUniformValueArray("offsets", values, 0)
                for count in (2, -1):
                    # Qt would read count objects where Python passed one.
                    with self.assertRaises(ValueError):
                        program.setUniformValueArray(location, values, count)
                    with self.assertRaises(ValueError):
                        program.setUniformValueArray("offsets", values, count)
        program.setUniformValue("colour", QColor(255, 0, 0))
        program.setUniformValue(program.uniformLocation("colour"), QVector4D(1, 0, 0, 1))
        program.release()


class Resources(CurrentContext):
    def test_texture(self):
        texture = QOpenGLTexture(QImage(8, 4, QImage.Format_RGB32))
        self.assertTrue(texture.isCreated())
        self.assertNotEqual(texture.textureId(), 0)
        self.assertEqual((texture.width(), texture.height(), texture.depth()), (8, 4, 1))
        self.assertTrue(str(texture).startswith("QOpenGLTexture("))
        texture.bind(0)
        self.assertTrue(texture.isBound(0))
        self.assertEqual(QOpenGLTexture.boundTextureId(0, QOpenGLTexture.BindingTarget2D), texture.textureId())
        texture.release(0)
        texture.setBorderColor(QColor(0, 0, 255))
        self.assertEqual(texture.borderColor(), QColor(0, 0, 255))
        self.assertEqual(texture.minMagFilters(), (int(QOpenGLTexture.Nearest), int(QOpenGLTexture.Nearest)))
        self.assertEqual(texture.mipLevelRange(), (0, 1000))
        texture.setLevelofDetailBias(0.5)                    # Qt's spelling
        self.assertEqual(texture.levelofDetailBias(), 0.5)
        sized = QOpenGLTexture(QOpenGLTexture.Target2D)
        sized.setSize(16)
        self.assertEqual((sized.width(), sized.height(), sized.depth()), (16, 1, 1))

    def test_out_pointers_refuse_none(self):
        # Qt writes four components through the pointer, or count bytes through read's.
        texture = QOpenGLTexture(QImage(4, 4, QImage.Format_RGB32))
        buffer = QOpenGLBuffer()
        self.assertTrue(buffer.create() and buffer.bind())
        buffer.allocate(16)
        for call in (lambda: texture.borderColor(None), lambda: buffer.read(0, None, 4),
                     lambda: buffer.write(0, None, 4)):
            with self.assertRaises(ValueError):
                call()
        buffer.allocate(None, 16)                   # OpenGL makes a buffer without contents of null
        self.assertEqual(buffer.size(), 16)
        buffer.release()

    def test_buffers(self):
        first, second = QOpenGLBuffer(), QOpenGLBuffer(QOpenGLBuffer.IndexBuffer)
        self.assertTrue(first.create() and second.create())
        ids = (first.bufferId(), second.bufferId())
        self.assertTrue(first.bind())
        first.allocate(64)
        self.assertEqual(first.size(), 64)
        first.release()
        first.swap(second)
        self.assertEqual((first.bufferId(), second.bufferId()), ids[::-1])
        self.assertEqual((first.type(), second.type()), (QOpenGLBuffer.IndexBuffer, QOpenGLBuffer.VertexBuffer))
        third = QOpenGLBuffer()
        self.assertIs(third.operator_assign(first), third)
        self.assertEqual(third.bufferId(), first.bufferId())

    def test_framebuffer_and_paint_device(self):
        fbo = QOpenGLFramebufferObject(QSize(16, 16))
        self.assertTrue(fbo)
        self.assertTrue(fbo.bind())
        targets = []

        class Device(QOpenGLPaintDevice):
            def ensureActiveTarget(self):
                targets.append(self)
                fbo.bind()

            def devType(self):
                targets.append("devType")
                return QOpenGLPaintDevice.devType(self)   # the class's own, 11

        device = Device(fbo.size())
        painter = QPainter(device)
        painter.fillRect(QRect(0, 0, 16, 16), QColor(255, 0, 0))
        painter.end()
        self.assertIn(device, targets)                       # the paint engine asked the overrides
        self.assertIn("devType", targets)
        image = fbo.toImage()
        self.assertEqual((image.size(), QColor(image.pixel(3, 3))), (QSize(16, 16), QColor(255, 0, 0)))
        copy = QOpenGLFramebufferObject(16, 16)
        QOpenGLFramebufferObject.blitFramebuffer(copy, fbo)  # the colour buffer, nearest filter
        self.assertEqual(QColor(copy.toImage().pixel(15, 15)), QColor(255, 0, 0))
        self.assertTrue(QOpenGLFramebufferObject.bindDefault())

    def test_texture_blitter(self):
        blitter = QOpenGLTextureBlitter()
        self.assertTrue(blitter.create())
        texture = QOpenGLTexture(QImage(8, 8, QImage.Format_RGB32))
        fbo = QOpenGLFramebufferObject(8, 8)
        fbo.bind()
        blitter.bind()
        blitter.blit(texture.textureId(), QOpenGLTextureBlitter.targetTransform(QRectF(0, 0, 8, 8), QRect(0, 0, 8, 8)),
                     QOpenGLTextureBlitter.OriginTopLeft)
        blitter.release()
        blitter.destroy()
        self.assertFalse(blitter.isCreated())

    def test_vertex_array(self):
        vao = QOpenGLVertexArrayObject()
        self.assertTrue(vao.create())
        self.assertNotEqual(vao.objectId(), 0)
        vao.bind()
        vao.release()

    def test_timer_queries(self):
        if not (self.context.hasExtension(b"GL_ARB_timer_query") or
                self.context.hasExtension(b"GL_EXT_disjoint_timer_query")):
            self.skipTest("the OpenGL implementation has no timer queries")
        query = QOpenGLTimerQuery()                            # created in the current context
        self.assertTrue(query.isCreated() and query.create())
        self.assertIsNotNone(query.parent())                 # kept for the process's life
        query.begin()
        query.end()
        self.assertIsInstance(query.waitForResult(), int)      # GLuint64
        query.recordTimestamp()
        self.assertGreater(query.waitForTimestamp(), 0)
        monitor = QOpenGLTimeMonitor()
        monitor.setSampleCount(3)
        self.assertTrue(monitor.create())
        self.assertEqual([monitor.recordSample() for _ in range(3)], [0, 1, 2])
        samples, intervals = monitor.waitForSamples(), monitor.waitForIntervals()
        self.assertEqual((len(samples), len(intervals), len(monitor.objectIds())), (3, 2, 3))
        self.assertEqual(list(intervals), [samples[1] - samples[0], samples[2] - samples[1]])
        query.destroy()
        self.assertFalse(query.isCreated())

    def test_timers_outlive_their_context(self):
        # Qt 6.4 reads through a null context when a timer is destroyed while no context (or
        # another one, for one never created) is current: they are kept instead.
        query, monitor, idle = QOpenGLTimerQuery(), QOpenGLTimeMonitor(), QOpenGLTimeMonitor()
        self.assertTrue(query.create() and monitor.create())
        self.context.doneCurrent()
        del query, monitor
        gc.collect()
        self.assertTrue(self.context.makeCurrent(self.surface))
        del idle
        gc.collect()


class GLHooks:
    """initializeGL, resizeGL and paintGL recorded in the order Qt calls them."""

    def initializeGL(self):
        self.calls.append(("initializeGL", QOpenGLContext.currentContext() is self.context()))

    def resizeGL(self, w, h):
        self.calls.append(("resizeGL", w, h))

    def paintGL(self):
        self.calls.append("paintGL")


class Window(GLHooks, QOpenGLWindow):
    pass


class Widget(GLHooks, QOpenGLWidget):
    pass


class PythonSurfaces(unittest.TestCase):
    def test_window_hooks(self):
        window = Window()
        window.calls = []
        window.resize(64, 48)
        window.show()
        self.assertTrue(process_until(lambda: "paintGL" in window.calls))
        self.assertEqual(window.calls[:2], [("initializeGL", True), ("resizeGL", 64, 48)])
        self.assertTrue(window)
        self.assertEqual(window.grabFramebuffer().size(), QSize(64, 48))
        window.close()

    def test_widget_hooks(self):
        widget = Widget()
        widget.calls = []
        widget.resize(32, 24)
        self.assertEqual(widget.grabFramebuffer().size(), QSize(32, 24))
        self.assertEqual(widget.calls[0], ("initializeGL", True))
        self.assertIn("paintGL", widget.calls)
        self.assertTrue(widget)
        widget.calls.clear()
        widget.show()
        self.assertTrue(process_until(lambda: "paintGL" in widget.calls))
        self.assertIn(("resizeGL", 32, 24), widget.calls)
        widget.close()

    def test_own_hooks_without_overrides(self):
        window = QOpenGLWindow()
        window.resize(16, 16)
        window.show()
        self.assertTrue(process_until(lambda: window.isValid()))
        window.makeCurrent()
        QOpenGLWindow.paintGL(window)                          # the class's own, without override
        window.py_q_resizeGL(16, 16)
        self.assertIsNotNone(window.context())
        window.close()

    def test_a_failing_hook_is_reported(self):
        class Failing(QOpenGLWidget):
            def paintGL(self):
                raise RuntimeError("paintGL failed")
        widget = Failing()
        widget.resize(8, 8)
        image, report = reported(widget.grabFramebuffer)
        self.assertEqual(image.size(), QSize(8, 8))
        self.assertIn("paintGL failed", report)


if __name__ == "__main__":
    unittest.main()
