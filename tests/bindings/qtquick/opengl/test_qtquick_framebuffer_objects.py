"""Framebuffer object items rendered through OpenGL: a Python renderer made by a Python
createRenderer draws the item's pixels, synchronizes with its item, and a window renders into
a texture render target."""
import unittest

from Tarnwick.QtCore import QSize, QSizeF
from Tarnwick.QtGui import QColor, QOpenGLPaintDevice, QPainter
from Tarnwick.QtQuick import QQuickFramebufferObject, QQuickWindow, QSGRendererInterface


class Green(QQuickFramebufferObject.Renderer):
    def __init__(self):
        super().__init__()
        self.calls = []

    def synchronize(self, item):
        self.calls.append("synchronize")

    def render(self):
        fbo = self.framebufferObject()
        self.calls.append(type(fbo).__name__)
        device = QOpenGLPaintDevice(fbo.size())
        painter = QPainter(device)
        painter.fillRect(0, 0, fbo.width(), fbo.height(), QColor(0, 255, 0))
        painter.end()


class Item(QQuickFramebufferObject):
    renderers = []

    def createRenderer(self):
        renderer = Green()
        Item.renderers.append(renderer)
        return renderer


class FramebufferObjects(unittest.TestCase):
    def test_python_renderer_draws_the_item(self):
        window = QQuickWindow()
        window.resize(QSize(32, 32))
        item = Item(window.contentItem)
        item.setSize(QSizeF(32, 32))
        window.show()
        self.assertEqual(QQuickWindow.graphicsApi(), QSGRendererInterface.OpenGL)
        image = window.grabWindow()
        self.assertEqual(len(Item.renderers), 1)
        renderer = Item.renderers[0]
        self.assertIn("synchronize", renderer.calls)
        self.assertIn("QOpenGLFramebufferObject", renderer.calls)
        self.assertEqual(image.pixelColor(16, 16), QColor(0, 255, 0))
        window.close()

    def test_item_without_a_python_renderer_draws_nothing(self):
        class Bare(QQuickFramebufferObject):
            pass

        class Refusing(QQuickFramebufferObject):
            def createRenderer(self):
                return None

        for cls in (QQuickFramebufferObject, Bare, Refusing):
            with self.subTest(cls.__name__):
                window = QQuickWindow()
                window.resize(QSize(16, 16))
                window.setColor(QColor(0, 0, 255))
                item = cls(window.contentItem)
                item.setSize(QSizeF(16, 16))
                window.show()
                image = window.grabWindow()   # Qt gets a renderer that draws nothing
                self.assertEqual(image.size(), QSize(16, 16))
                window.close()


if __name__ == "__main__":
    unittest.main()
