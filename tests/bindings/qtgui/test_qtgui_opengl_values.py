"""The OpenGL classes as far as they work without a context: the paint device's metrics through
its paint device part and its own device type, enum names kept as Qt spells them, GL scalar
types as plain numbers, version profiles and framebuffer formats as values, shader type flags,
the calls refused because they would reach GL without a context, and windows and widgets that
are not shown yet. opengl/test_qtgui_opengl.py (run under Xvfb) renders."""
import unittest

from Tarnwick.QtCore import QSize
from Tarnwick.QtGui import (QOpenGLContext, QOpenGLFramebufferObject, QOpenGLFramebufferObjectFormat,
                            QOpenGLPaintDevice, QOpenGLShader, QOpenGLShaderProgram, QOpenGLTexture,
                            QOpenGLTextureBlitter, QOpenGLTimeMonitor, QOpenGLTimerQuery, QOpenGLVersionProfile,
                            QOpenGLWidget, QOpenGLWindow, QPaintDevice, QSurfaceFormat)

GL_TEXTURE_2D, GL_RGBA8 = 3553, 0x8058


class Typed(QOpenGLPaintDevice):
    def devType(self):
        return 12


class PaintDevice(unittest.TestCase):
    def test_metrics_through_the_paint_device_part(self):
        for device in (QOpenGLPaintDevice(640, 480), QOpenGLPaintDevice(QSize(640, 480))):
            self.assertEqual((device.width(), QPaintDevice.height(device)), (640, 480))
            self.assertEqual(device.size(), QSize(640, 480))
        device = QOpenGLPaintDevice()
        device.setSize(QSize(32, 16))
        device.setDevicePixelRatio(2.0)
        device.setDotsPerMeterX(1000)
        self.assertEqual((device.width(), device.devicePixelRatio(), device.dotsPerMeterX()), (32, 2.0, 1000.0))
        self.assertEqual(device.logicalDpiX(), 25)                     # 1000 dots per metre
        device.setPaintFlipped(True)
        self.assertTrue(device.paintFlipped())
        self.assertIsNone(device.context())

    def test_device_type(self):
        self.assertEqual((QOpenGLPaintDevice().devType(), QOpenGLPaintDevice().py_q_devType()), (11, 11))
        # The class's own answer stays 11 beside an override (test_qtgui_opengl.py paints with
        # one); QPaintDevice's own is 0.
        typed = Typed()
        self.assertEqual((typed.devType(), typed.py_q_devType(), QOpenGLPaintDevice.devType(typed)), (12, 11, 11))
        self.assertEqual(QPaintDevice.devType(typed), 0)


class Names(unittest.TestCase):
    def test_names_kept_as_spelled(self):
        self.assertEqual(int(QOpenGLTexture.CommpareNotEqual), 517)
        self.assertEqual(QOpenGLTexture.CommpareNotEqual, QOpenGLTexture.CompareNotEqual)
        self.assertEqual(QOpenGLTexture(QOpenGLTexture.Target2D).levelofDetailBias(), 0.0)
        self.assertEqual(int(QOpenGLFramebufferObject.RestoreFrameBufferBinding), 2)
        self.assertEqual(int(QOpenGLTexture.Features(QOpenGLTexture.Texture3D | QOpenGLTexture.Swizzle)), 0x110)

    def test_gl_scalar_types_are_numbers(self):
        fmt = QOpenGLFramebufferObjectFormat()
        self.assertEqual((fmt.textureTarget(), fmt.internalTextureFormat()), (GL_TEXTURE_2D, GL_RGBA8))
        fmt.setTextureTarget(0x84F5)                                  # GLenum
        self.assertEqual(fmt.textureTarget(), 0x84F5)
        with self.assertRaises(ValueError):
            fmt.setTextureTarget(-1)                                   # not an unsigned int
        texture = QOpenGLTexture(QOpenGLTexture.Target2D)
        self.assertEqual((texture.textureId(), texture.isCreated()), (0, False))   # GLuint, no context
        self.assertEqual(QOpenGLTexture.boundTextureId(QOpenGLTexture.BindingTarget2D), 0)


class Values(unittest.TestCase):
    def test_version_profile(self):
        a, b = QOpenGLVersionProfile(), QOpenGLVersionProfile()
        self.assertFalse(a)
        a.setVersion(3, 3)
        a.setProfile(QSurfaceFormat.CoreProfile)
        self.assertTrue(a)
        self.assertEqual((a.version(), a.hasProfiles(), a.isLegacyVersion()), ((3, 3), True, False))
        self.assertIs(b.operator_assign(a), b)
        self.assertTrue(a == b)
        b.setVersion(3, 2)
        self.assertTrue(a != b)
        self.assertIn("QOpenGLVersionProfile", str(a))
        fmt = QSurfaceFormat()
        fmt.setVersion(2, 1)
        self.assertEqual(QOpenGLVersionProfile(fmt).version(), (2, 1))

    def test_framebuffer_format(self):
        a, b = QOpenGLFramebufferObjectFormat(), QOpenGLFramebufferObjectFormat()
        self.assertTrue(a == b)
        self.assertFalse(a != b)
        b.setSamples(4)
        b.setAttachment(QOpenGLFramebufferObject.CombinedDepthStencil)
        self.assertTrue(a != b)
        self.assertIs(a.operator_assign(b), a)
        self.assertEqual((a.samples(), a.attachment()), (4, QOpenGLFramebufferObject.CombinedDepthStencil))

    def test_shader_type_flags(self):
        both = QOpenGLShader.Vertex | QOpenGLShader.Fragment
        self.assertIsInstance(both, QOpenGLShader.ShaderType)
        self.assertEqual(int(both), 3)
        shader = QOpenGLShader(both)
        self.assertEqual((int(shader.shaderType()), shader.isCompiled(), shader.parent()), (3, False, None))


class WithoutContext(unittest.TestCase):
    """Qt reaches GL through a current context without testing there is one: refused."""

    def test_calls_needing_a_context_are_refused(self):
        texture, program = QOpenGLTexture(QOpenGLTexture.Target2D), QOpenGLShaderProgram()
        for call, reason in [
            (lambda: texture.setLevelofDetailBias(0.5), "no current OpenGL context to create the texture in"),
            (lambda: texture.setSize(16), "no current OpenGL context to create the texture in"),
            (texture.bind, "not allowed while isCreated\\(\\) is false"),
            (lambda: program.setUniformValue(0, 1.0), "no current OpenGL context to create the program in"),
            (program.release, "no current OpenGL context to create the program in"),
            (lambda: QOpenGLFramebufferObject(QSize(4, 4)), "no current OpenGL context"),
            (QOpenGLTimerQuery, "needs a current desktop OpenGL 3.3 context"),
            (QOpenGLTimeMonitor().recordSample, "not allowed while isCreated\\(\\) is false"),
            (QOpenGLTextureBlitter().bind, "not allowed while isCreated\\(\\) is false"),
        ]:
            with self.subTest(reason):
                with self.assertRaisesRegex(RuntimeError, reason):
                    call()
        with self.assertRaisesRegex(ValueError, "the context is not created"):
            QOpenGLShaderProgram.hasOpenGLShaderPrograms(QOpenGLContext())
        self.assertFalse(QOpenGLShaderProgram.hasOpenGLShaderPrograms())   # none current: false, as Qt says
        self.assertEqual((texture.width(), texture.isCreated(), program.isLinked()), (1, False, False))

    def test_texture_text_without_a_context(self):
        # Qt's debug text asks the current context whether the texture is bound: the generic text.
        texture = QOpenGLTexture(QOpenGLTexture.Target2D)
        self.assertTrue(repr(texture).startswith("QOpenGLTexture (C++ object at: "), repr(texture))
        self.assertTrue(str(texture).startswith("QOpenGLTexture (C++ Object "), str(texture))

    def test_monitors_are_kept(self):
        # Qt 6.4 destroys one only while its own context is current: never, from Python.
        monitor = QOpenGLTimeMonitor()
        self.assertFalse(monitor.create())                  # no context
        self.assertIsNotNone(monitor.parent())


class NotShown(unittest.TestCase):
    def test_windows_and_widgets(self):
        window = QOpenGLWindow()
        self.assertEqual(window.updateBehavior(), QOpenGLWindow.NoPartialUpdate)
        self.assertFalse(window)                                       # isValid: not initialised
        self.assertEqual(QOpenGLWindow(QOpenGLWindow.PartialUpdateBlit).updateBehavior(),
                         QOpenGLWindow.PartialUpdateBlit)
        widget = QOpenGLWidget()
        self.assertFalse(widget)
        widget.setUpdateBehavior(QOpenGLWidget.PartialUpdate)          # re-declared: no Q_ENUM in Qt
        self.assertEqual(int(widget.updateBehavior()), 1)
        self.assertIsNone(widget.context())
        self.assertFalse(QOpenGLContext())


if __name__ == "__main__":
    unittest.main()
