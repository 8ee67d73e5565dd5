"""Quick items, painted items, views, windows and widgets from Python on the software scene
graph: the item override set, a Python paint that draws the window's pixels, a node tree a
Python updatePaintNode hands to Qt, the slots' defaults, and the value classes of rendering."""
import gc
import unittest

from event_loop import process_until
from Tarnwick.QtCore import (QCoreApplication, QEvent, QPoint, QPointF, QRectF, QSignalMapper, QSize, QSizeF,
                             QTimerEvent, QUrl, Qt)
from Tarnwick.QtGui import QColor, QImage, QMouseEvent
from Tarnwick.QtQml import QQmlComponent, QQmlEngine, QQmlError, QQmlProperty
from Tarnwick.QtQuick import (QQuickGraphicsConfiguration, QQuickItem, QQuickPaintedItem, QQuickRenderControl,
                              QQuickRenderTarget, QQuickTextDocument, QQuickView, QQuickWidget, QQuickWindow, QSGNode,
                              QSGRendererInterface)
from Tarnwick.TestFixtures import TestFixtureReports


class Red(QQuickPaintedItem):
    def __init__(self, parent=None):
        super().__init__(parent)
        self.painted = 0

    def paint(self, painter):
        self.painted += 1
        painter.fillRect(0, 0, int(self.width), int(self.height), QColor(255, 0, 0))


def shown_window(size=QSize(40, 30)):
    window = QQuickWindow()
    window.resize(size)
    window.show()
    return window


class Items(unittest.TestCase):
    def test_override_set_reaches_python_and_skips_the_rest(self):
        class Item(QQuickItem):
            def __init__(self):
                super().__init__()
                self.calls = []

            def mousePressEvent(self, event):
                self.calls.append("press")
                event.accept()

            def timerEvent(self, event):
                self.calls.append("timer")

            def boundingRect(self):
                return QRectF(0, 0, 5, 5)

        item = Item()
        item.setAcceptedMouseButtons(Qt.LeftButton)
        item.killTimer(item.startTimer(0))
        QCoreApplication.sendEvent(item, QTimerEvent(1))
        self.assertNotIn("timer", item.calls)   # QObject's timerEvent stays C++
        self.assertEqual(item.boundingRect(), QRectF(0, 0, 5, 5))
        self.assertEqual(item.py_q_boundingRect(), QRectF(0, 0, 0, 0))
        window = shown_window()
        item.setParentItem(window.contentItem)
        item.setSize(QSizeF(10, 10))
        QCoreApplication.sendEvent(window, QMouseEvent(QEvent.MouseButtonPress, QPointF(2, 2), QPointF(2, 2),
                                                   Qt.LeftButton, Qt.LeftButton, Qt.NoModifier))
        self.assertEqual(item.calls, ["press"])

    def test_defaults_and_flags(self):
        item = QQuickItem()
        self.assertIsNone(item.parentItem())
        child = QQuickItem(item)
        self.assertIs(child.parentItem(), item)
        item.setFlag(QQuickItem.ItemHasContents)
        self.assertTrue(item.flags() & QQuickItem.ItemHasContents)
        item.updateInputMethod()
        self.assertIs(item.nextItemInFocusChain(), item.nextItemInFocusChain(True))

    def test_text_is_qts_debug_text(self):
        item = QQuickItem()
        item.setObjectName("box")
        item.setPosition(QPointF(3, 4))
        item.setSize(QSizeF(30, 20))
        item.setZ(2)
        child = QQuickItem(item)
        text = str(item)
        self.assertRegex(text, r'^QQuickItem\(0x[0-9a-f]+, name="box", parent=0x0, geometry=3,4 30x20, z=2\) ?$')
        address = text[len("QQuickItem("):text.index(",")]
        self.assertRegex(str(child), r"^QQuickItem\(0x[0-9a-f]+, parent=%s, geometry=0,0 0x0\) ?$" % address)
        self.assertEqual(repr(child), str(child))
        # A subclass has the text of the item classes above it: Qt names the C++ class.
        self.assertTrue(str(Red()).startswith("QQuickPaintedItem(0x"), str(Red()))

    def test_calls_qt_would_misuse(self):
        item = QQuickItem()
        with self.assertRaises(RuntimeError):
            item.grabTouchPoints([1])   # in no window
        for name in ("mapFromItem", "mapToItem", "mapFromGlobal", "mapToGlobal"):
            with self.subTest(name):
                with self.assertRaises(TypeError):
                    getattr(item, name)(None)   # the form only QML calls
        self.assertEqual(item.mapToItem(None, QPointF(1, 2)), QPointF(1, 2))   # the scene's
        self.assertEqual(item.mapFromItem(None, QPointF(1, 2)), QPointF(1, 2))
        with self.assertRaises(ValueError):
            QQuickTextDocument(QQuickItem())   # made for a text edit only

    def test_python_paint_draws_the_window(self):
        window = shown_window()
        red = Red(window.contentItem)
        red.setSize(QSizeF(40, 30))
        red.update()   # the null rectangle: all of it
        image = window.grabWindow()
        self.assertGreater(red.painted, 0)
        self.assertEqual(image.pixelColor(5, 5), QColor(255, 0, 0))

    def test_painted_item_without_paint_draws_nothing(self):
        window = shown_window()
        background = window.grabWindow()
        item = QQuickPaintedItem(window.contentItem)
        item.setSize(QSizeF(10, 10))
        item.setPerformanceHint(QQuickPaintedItem.FastFBOResizing)
        # No Python paint: the item's region shows the window as it was, and nothing is reported.
        image = window.grabWindow()
        self.assertEqual(image.pixelColor(5, 5), QColor(255, 255, 255))
        self.assertTrue(image == background)
        self.assertFalse(TestFixtureReports.take())

    def test_update_paint_node_hands_its_nodes_to_qt(self):
        class Noded(QQuickItem):
            made = []

            def __init__(self, parent):
                super().__init__(parent)
                self.setFlag(QQuickItem.ItemHasContents)

            def updatePaintNode(self, old, data):
                if old is None:
                    old = QSGNode()
                    old.appendChildNode(QSGNode())
                    Noded.made.append(old)
                return old

        window = shown_window()
        item = Noded(window.contentItem)
        item.setSize(QSizeF(10, 10))
        window.grabWindow()
        self.assertEqual(len(Noded.made), 1)
        node = Noded.made.pop()
        self.assertTrue(node)
        gc.collect()
        window.delete()   # Qt deletes the item's nodes, once
        process_until(lambda: not node, 1000)
        self.assertFalse(node)


# An item whose parent QML binds to one of two others, as the flag says.
BOUND_PARENT = b"""
import QtQuick
Item {
  id: root
  property bool flag: false
  Item { id: a; objectName: "a" }
  Item { id: b; objectName: "b" }
  Item { objectName: "c" }
  Item { objectName: "child"; parent: root.flag ? a : b }
}
"""


class PropertyRoutes(unittest.TestCase):
    def test_a_qml_write_through_the_setter_drops_the_binding_as_qt_does(self):
        # QQmlProperty's write of an item's parent is its setParentItem() call, and drops the
        # binding QML holds on the property, as Qt's own write does; QMetaProperty's write and
        # setProperty() leave it, as in C++.
        def meta(child):
            return child.metaObject().property(child.metaObject().indexOfProperty("parent"))
        routes = [
            (lambda child, c: QQmlProperty.write(child, "parent", c), "c"),
            (lambda child, c: QQmlProperty(child, "parent").write(c), "c"),
            (lambda child, c: meta(child).write(child, c), "a"),
            (lambda child, c: child.setProperty("parent", c), "a"),
        ]
        engine = QQmlEngine()
        component = QQmlComponent(engine)
        component.setData(BOUND_PARENT, QUrl.fromLocalFile("/nonexistent/parents.qml"))
        for n, (write, after_flag) in enumerate(routes):
            with self.subTest(n):
                root = component.create()
                child = root.findChild(QQuickItem, "child")
                self.assertTrue(write(child, root.findChild(QQuickItem, "c")))
                self.assertEqual(QQmlProperty.read(child, "parent").objectName, "c")
                root.setProperty("flag", True)
                self.assertEqual(QQmlProperty(child, "parent").read().objectName, after_flag)
                root.delete()


    def test_a_notify_connection_deleting_the_new_parent_leaves_it_none_to_later_handlers(self):
        # Qt calls the mapper's slot connected to the notify signal itself, before the Python
        # handler: the handler's guard of the new parent is taken ahead of it, by either form.
        for connect in (lambda prop, mapper: prop.connectNotifySignal(mapper, "1map()"),
                        lambda prop, mapper: prop.connectNotifySignal(mapper, mapper.metaObject().indexOfSlot("map()"))):
            child, parent, mapper, got, deleted = QQuickItem(), QQuickItem(), QSignalMapper(), [], []
            self.assertTrue(connect(QQmlProperty(child, "parent"), mapper))
            mapper.setMapping(child, parent)
            mapper.mappedObject.connect(lambda obj, deleted=deleted: deleted or (deleted.append(1), obj.delete()))
            child.parentChanged.connect(got.append)
            child.setParentItem(parent)
            self.assertEqual((got, bool(parent)), ([None, None], False))


class Windows(unittest.TestCase):
    def test_window_slots_and_text(self):
        window = QQuickWindow()
        window.setColor(QColor(0, 0, 255))
        self.assertEqual(window.color, QColor(0, 0, 255))
        window.setTitle("Main")
        # Qt's debug text of a Quick window, which says more than a plain window's.
        self.assertRegex(str(window), r'^QQuickWindow\(0x[0-9a-f]+, visibility=QWindow::Hidden, '
                                      r'flags=QFlags<Qt::WindowType>\(Window\), title="Main", geometry=0,0 0x0\) ?$')
        self.assertEqual(int(QQuickWindow.TextureIsOpaque), 0x10)
        self.assertEqual(int(QQuickWindow.NoStage), 5)
        self.assertEqual(QQuickWindow.sceneGraphBackend(), "software")
        info = QQuickWindow.GraphicsStateInfo()
        self.assertEqual((info.currentFrameSlot, info.framesInFlight), (0, 0))
        info.currentFrameSlot = 2
        self.assertEqual((info.currentFrameSlot, info.framesInFlight), (2, 0))

    def test_expose_override_replaces_qt_handling(self):
        class Quiet(QQuickWindow):
            exposed = 0

            def exposeEvent(self, event):
                Quiet.exposed += 1

        window = Quiet()
        window.resize(QSize(10, 10))
        window.show()
        process_until(lambda: Quiet.exposed, 2000)
        self.assertGreater(Quiet.exposed, 0)

    def test_view_loads_and_reports_errors(self):
        view = QQuickView()
        view.setSource(QUrl.fromLocalFile("/nonexistent/missing.qml"))
        self.assertEqual(view.status, QQuickView.Error)
        errors = view.errors()
        self.assertTrue(errors and all(isinstance(e, QQmlError) for e in errors))
        self.assertIsNone(view.rootObject())

    def test_widget_shows_a_scene(self):
        widget = QQuickWidget()
        self.assertIsNone(widget.parentWidget())
        self.assertTrue(widget.quickWindow().inherits("QQuickWindow"))
        widget.setSource(QUrl.fromLocalFile("/nonexistent/missing.qml"))
        self.assertTrue(widget.errors())

    def test_render_values(self):
        self.assertFalse(QQuickRenderTarget())
        self.assertTrue(QQuickRenderTarget() == QQuickRenderTarget())
        self.assertFalse(QQuickRenderTarget() != QQuickRenderTarget())
        image = QImage(4, 4, QImage.Format_ARGB32_Premultiplied)
        target = QQuickRenderTarget.fromPaintDevice(image)
        self.assertTrue(target)
        self.assertTrue(target != QQuickRenderTarget())
        config = QQuickGraphicsConfiguration()
        config.setDepthBufferFor2D(False)
        self.assertFalse(config.isDepthBufferEnabledFor2D())
        self.assertTrue(str(config))
        control = QQuickRenderControl()
        self.assertIsNone(control.py_q_renderWindow(QPoint(1, 2)))


if __name__ == "__main__":
    unittest.main()
