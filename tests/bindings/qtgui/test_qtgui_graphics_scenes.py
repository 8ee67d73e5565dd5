"""Graphics scenes and views from Python: the scene's factories and queries, the items the
factories made raising once the scene deleted them, the scene a view keeps, a Python scene
receiving the mouse events of a view, the item arrays Python can neither pass nor receive,
graphics widgets and proxies with their three bases, the margins a Python override leaves as
Qt computed them, layouts with Python items and defaults, effects drawing their source,
transforms changing Qt's matrix in place, item animations and the scene events."""
import gc
import unittest
import weakref

from reports import reported
from Tarnwick.QtCore import QEvent, QLineF, QPointF, QRect, QRectF, QSizeF, Qt, QTimeLine
from Tarnwick.QtGui import (QApplication, QBrush, QColor, QFont, QGraphicsAnchor, QGraphicsAnchorLayout,
                            QGraphicsBlurEffect, QGraphicsColorizeEffect, QGraphicsDropShadowEffect, QGraphicsEffect,
                            QGraphicsGridLayout, QGraphicsItem, QGraphicsItemAnimation, QGraphicsLayout,
                            QGraphicsLayoutItem, QGraphicsLinearLayout, QGraphicsOpacityEffect, QGraphicsProxyWidget,
                            QGraphicsRectItem, QGraphicsRotation, QGraphicsScale, QGraphicsScene,
                            QGraphicsSceneContextMenuEvent, QGraphicsSceneDragDropEvent, QGraphicsSceneEvent,
                            QGraphicsSceneHelpEvent, QGraphicsSceneHoverEvent, QGraphicsSceneMouseEvent,
                            QGraphicsSceneMoveEvent, QGraphicsSceneResizeEvent, QGraphicsSceneWheelEvent,
                            QGraphicsTransform, QGraphicsView, QGraphicsWidget, QImage, QMatrix4x4, QMouseEvent,
                            QPainter, QPainterPath, QPen, QPixmap, QPolygonF, QPushButton, QStyleOptionGraphicsItem)

RED, WHITE = QColor(255, 0, 0), QColor(255, 255, 255)


def render(scene, size=20):
    image = QImage(size, size, QImage.Format_ARGB32)
    image.fill(WHITE)
    painter = QPainter(image)
    scene.render(painter, QRectF(0, 0, size, size), QRectF(0, 0, size, size))
    painter.end()
    return image


class Item(QGraphicsLayoutItem):
    """A layout item whose preferred size Python gives."""

    def sizeHint(self, which, constraint=QSizeF()):
        return QSizeF(30, 10)


class Scenes(unittest.TestCase):
    def test_factories_and_queries(self):
        scene = QGraphicsScene(0, 0, 100, 50)
        self.assertEqual((scene.sceneRect, scene.width(), scene.height()), (QRectF(0, 0, 100, 50), 100, 50))
        low = scene.addRect(0, 0, 10, 10)
        high = scene.addEllipse(0, 0, 10, 10)
        high.setZValue(1)
        self.assertEqual((type(low).__name__, type(high).__name__), ("QGraphicsRectItem", "QGraphicsEllipseItem"))
        # Descending stacking order; at a point, in a rectangle; none where nothing is.
        self.assertEqual(scene.items(), (high, low))
        self.assertIs(scene.itemAt(QPointF(5, 5), QGraphicsView().transform()), high)
        self.assertIsNone(scene.itemAt(80, 40, QGraphicsView().transform()))
        self.assertEqual(len(scene.items(QRectF(0, 0, 2, 2))), 2)
        # The factories' items are the scene's: Python letting go of them changes nothing.
        del low, high
        gc.collect()
        self.assertEqual(len(scene.items()), 2)

    def test_a_python_scene_gets_the_mouse_events_of_a_view(self):
        class Scene(QGraphicsScene):
            got = []

            def mousePressEvent(self, event):
                Scene.got.append((type(event), event.scenePos()))
                QGraphicsScene.mousePressEvent(self, event)   # Qt's own, not this method again
        scene = Scene(0, 0, 100, 100)
        view = QGraphicsView(scene)
        self.assertIs(view.scene(), scene)
        view.resize(200, 200)
        view.show()
        point = QPointF(view.mapFromScene(QPointF(10, 20)))
        QApplication.sendEvent(view.viewport(), QMouseEvent(QEvent.MouseButtonPress, point, point, Qt.LeftButton,
                                                             Qt.LeftButton, Qt.NoModifier))
        self.assertEqual(Scene.got, [(QGraphicsSceneMouseEvent, QPointF(10, 20))])

    def test_item_arrays(self):
        """Python passes no array of items; a Python drawItems gets None for it, and the first
        option."""
        class Scene(QGraphicsScene):
            calls = []

            def drawItems(self, painter, count, items, options, widget=None):
                Scene.calls.append((count, items, QRect(options.rect)))   # the lent option's field, copied
        scene = Scene(0, 0, 20, 20)
        scene.addRect(0, 0, 10, 10)
        view = QGraphicsView(scene)
        view.setOptimizationFlag(QGraphicsView.IndirectPainting)
        view.resize(60, 60)
        image = QImage(60, 60, QImage.Format_ARGB32)
        painter = QPainter(image)
        view.render(painter)
        for cls, target in ((QGraphicsScene, scene), (QGraphicsView, view)):
            with self.subTest(cls.__name__), self.assertRaises(ValueError):
                cls.drawItems(target, painter, 0, None, QStyleOptionGraphicsItem())
        painter.end()
        count, items, rect = Scene.calls[0]
        self.assertEqual((count, items), (1, None))
        self.assertFalse(rect.isNull())

    def test_views_map_and_render(self):
        scene = QGraphicsScene(0, 0, 50, 50)
        scene.addRect(0, 0, 50, 50).setBrush(QBrush(RED))
        view = QGraphicsView(scene)
        view.resize(80, 80)
        view.show()
        self.assertEqual(type(view.mapToScene(0, 0, 10, 10)).__name__, "QPolygonF")
        for call in (lambda: view.mapToScene(2**31 - 1, 0, 1, 1), lambda: view.items(0, 2**31 - 1, 1, 1)):
            with self.assertRaises(OverflowError):   # the rectangle Qt makes in int
                call()
        self.assertEqual(view.items(5000, 5000), ())
        self.assertIsNone(view.itemAt(5000, 5000))
        image = QImage(40, 40, QImage.Format_ARGB32)
        image.fill(WHITE)
        painter = QPainter(image)
        view.render(painter)
        painter.end()
        self.assertEqual(image.pixelColor(20, 20), RED)
        # A scene renders only with a painter that paints on something.
        for scene_ in (scene, QGraphicsScene()):
            with self.assertRaises(ValueError):
                scene_.render(QPainter())
        image.fill(WHITE)
        painter = QPainter(image)
        scene.render(painter)
        painter.end()
        self.assertEqual(image.pixelColor(20, 20), RED)

    def test_items_the_factories_made_raise_once_the_scene_deleted_them(self):
        scene = QGraphicsScene()
        pen, brush, font = QPen(RED), QBrush(RED), QFont("Serif", 17)
        made = {
            "rect": scene.addRect(QRectF(0, 0, 5, 5), pen, brush), "rect xywh": scene.addRect(0, 0, 5, 5),
            "ellipse": scene.addEllipse(QRectF(0, 0, 4, 4), pen, brush), "ellipse xywh": scene.addEllipse(0, 0, 4, 4),
            "line": scene.addLine(QLineF(0, 0, 3, 3), pen), "line xyxy": scene.addLine(0, 0, 3, 3),
            "path": scene.addPath(QPainterPath(QPointF(1, 1)), pen, brush),
            "polygon": scene.addPolygon(QPolygonF([QPointF(0, 0), QPointF(2, 0)]), pen, brush),
            "pixmap": scene.addPixmap(QPixmap(2, 2)), "simple text": scene.addSimpleText("t", font),
        }
        # What Qt's own factories set.
        self.assertEqual((made["rect"].rect(), made["rect xywh"].rect()), (QRectF(0, 0, 5, 5),) * 2)
        self.assertEqual((made["line xyxy"].line(), made["pixmap"].pixmap().width()), (QLineF(0, 0, 3, 3), 2))
        self.assertEqual({made[n].pen().color() == RED for n in ("rect", "ellipse", "line", "path", "polygon")}, {True})
        self.assertEqual({made[n].brush().color() == RED for n in ("rect", "ellipse", "path", "polygon")}, {True})
        self.assertEqual((made["simple text"].text(), made["simple text"].font().pointSize()), ("t", 17))
        self.assertEqual(sorted(scene.items(), key=id), sorted(made.values(), key=id))
        scene.clear()
        for name, item in made.items():
            with self.subTest(name), self.assertRaisesRegex(ValueError, "destroyed"):
                item.boundingRect()
        # Also when the scene itself goes.
        scene = QGraphicsScene()
        rect = scene.addRect(0, 0, 1, 1)
        del scene
        gc.collect()
        with self.assertRaisesRegex(ValueError, "destroyed"):
            rect.rect()

    def test_views_keep_their_scene_while_set(self):
        view = QGraphicsView()
        view.setScene(QGraphicsScene(0, 0, 10, 10))
        made = QGraphicsView(QGraphicsScene(0, 0, 20, 20))
        gc.collect()
        self.assertEqual((view.scene().sceneRect, made.scene().sceneRect), (QRectF(0, 0, 10, 10), QRectF(0, 0, 20, 20)))
        first = weakref.ref(view.scene())
        view.setScene(None)
        gc.collect()
        self.assertIsNone(first())


class Widgets(unittest.TestCase):
    def test_three_bases(self):
        widget = QGraphicsWidget()
        scene = QGraphicsScene()
        scene.addItem(widget)
        widget.setPos(QPointF(1, 2))                   # an item member
        widget.setPreferredSize(QSizeF(30, 20))        # a layout item member
        self.assertEqual((widget.pos, widget.preferredSize), (QPointF(1, 2), QSizeF(30, 20)))
        self.assertIs(QGraphicsRectItem(widget).parentItem(), widget)
        layout = QGraphicsLinearLayout(widget)
        layout.addItem(QGraphicsWidget())
        self.assertIsInstance(layout.itemAt(0), QGraphicsLayoutItem)

    def test_truth_is_not_empty(self):
        class Empty(QGraphicsWidget):
            def isEmpty(self):
                return True
        self.assertTrue(QGraphicsWidget())
        self.assertFalse(Empty())

    def test_margins_hold_qt_values_under_a_python_override(self):
        class Quiet(QGraphicsWidget):
            asked = []

            def getContentsMargins(self, left, top, right, bottom):
                Quiet.asked.append((left, top, right, bottom))
        widget = Quiet()
        widget.resize(100, 50)
        widget.setContentsMargins(1, 2, 3, 4)
        self.assertEqual(widget.contentsRect(), QRectF(1, 2, 96, 44))
        self.assertTrue(Quiet.asked)
        # Python passes no margin of its own, None asks for none.
        plain = QGraphicsWidget()
        self.assertIsNone(plain.getContentsMargins(None, None, None, None))
        with self.assertRaises(ValueError):
            plain.getContentsMargins(1.0, None, None, None)

    def test_overrides_and_what_qt_gets_when_they_fail(self):
        class Custom(QGraphicsWidget):
            geometries = []

            def setGeometry(self, rect):
                Custom.geometries.append(rect)

            def sizeHint(self, which, constraint=QSizeF()):
                return "wide"

            def itemChange(self, change, value):
                return None
        widget = Custom()
        widget.resize(100, 50)            # Qt sets the geometry through the override
        self.assertEqual(Custom.geometries, [QRectF(0, 0, 100, 50)])
        hint, text = reported(lambda: widget.effectiveSizeHint(Qt.PreferredSize))
        self.assertIn("virtual method sizeHint", text)
        self.assertEqual(QGraphicsWidget.sizeHint(widget, Qt.MinimumSize), QSizeF(0, 0))
        scene = QGraphicsScene()
        scene.addItem(widget)
        self.assertIs(widget.scene(), scene)

    def test_proxy(self):
        class Proxy(QGraphicsProxyWidget):
            def type(self):
                return QGraphicsItem.UserType
        proxy = Proxy()
        self.assertEqual((proxy.type(), proxy.py_q_type(), QGraphicsProxyWidget.Type), (QGraphicsItem.UserType, 12, 12))
        proxy.setWidget(QPushButton("b"))
        gc.collect()
        self.assertEqual(proxy.widget().text, "b")
        self.assertEqual(proxy.py_q_sizeHint(Qt.PreferredSize), proxy.py_q_sizeHint(Qt.PreferredSize, QSizeF()))

    def test_a_layout_set_through_the_property_is_the_widgets(self):
        widget = QGraphicsWidget()
        widget.layout = QGraphicsLinearLayout()   # the Qt property, not the setLayout slot
        gc.collect()
        self.assertIsNotNone(widget.layout)
        del widget
        gc.collect()


class Layouts(unittest.TestCase):
    def test_python_items_and_defaults(self):
        self.assertEqual(QGraphicsLayoutItem().py_q_sizeHint(Qt.PreferredSize), QSizeF(-1, -1))
        empty = QGraphicsLayout()
        self.assertEqual((empty.count(), empty.itemAt(0)), (0, None))
        empty.removeAt(0)
        widget = QGraphicsWidget()
        layout = QGraphicsLinearLayout(Qt.Vertical, widget)
        first, second = Item(), Item()
        layout.addItem(first)
        layout.addStretch()
        layout.insertItem(0, second)
        widget.resize(200, 300)
        layout.activate()
        self.assertEqual(layout.count(), 2)          # a stretch is no item
        self.assertIs(layout.itemAt(0), second)
        self.assertEqual((first.preferredSize(), first.geometry().height()), (QSizeF(30, 10), 10))

    def test_items_pass_to_the_layout_and_back(self):
        layout = QGraphicsLinearLayout()
        item = Item()
        watched = weakref.ref(item)
        layout.addItem(item)
        del item
        gc.collect()
        self.assertIsNotNone(watched())
        layout.removeItem(watched())
        gc.collect()
        self.assertIsNone(watched())
        # The grid's removal keeps the item's owner.
        grid = QGraphicsGridLayout()
        item = Item()
        grid.addItem(item, 0, 1)
        self.assertIs(grid.itemAt(0, 1), item)
        self.assertIs(grid.itemAt(0), item)
        watched = weakref.ref(item)
        grid.removeItem(item)
        del item
        gc.collect()
        self.assertIsNotNone(watched())

    def test_parents_of_layouts(self):
        """An item points to its parent, which it keeps alive; a widget given as the parent
        owns the layout. Qt takes a layout's parent for a layout or a widget, and an item that
        says it is a layout for one."""
        for make in (lambda p: QGraphicsLinearLayout(p), lambda p: QGraphicsGridLayout(p),
                     lambda p: QGraphicsAnchorLayout(p), lambda p: QGraphicsLayoutItem(p)):
            child = make(QGraphicsLinearLayout())
            gc.collect()
            self.assertIsNotNone(child.parentLayoutItem())
            child.updateGeometry()
            if child.isLayout():
                with self.assertRaises(ValueError):
                    make(QGraphicsLayoutItem())
                with self.assertRaises(ValueError):
                    child.setParentLayoutItem(QGraphicsLayoutItem())
        with self.assertRaises(ValueError):
            QGraphicsLayoutItem(None, True)
        widget = QGraphicsWidget()
        layout = QGraphicsLinearLayout(widget)
        watched = weakref.ref(widget)
        del layout
        gc.collect()
        self.assertIsNotNone(widget.layout)
        del widget
        gc.collect()
        self.assertIsNone(watched())

    def test_rows_and_columns_out_of_range_are_refused(self):
        grid, linear = QGraphicsGridLayout(), QGraphicsLinearLayout()
        for call in (lambda: grid.setRowSpacing(-1, 1.0), lambda: grid.setColumnStretchFactor(-1, 1),
                     lambda: grid.setRowMinimumHeight(1 << 20, 1.0), lambda: linear.setItemSpacing(-1, 1.0),
                     lambda: linear.setOrientation(Qt.Orientation(0)), lambda: QGraphicsLinearLayout(Qt.Orientation(0))):
            with self.assertRaises(ValueError):
                call()
        grid.setRowSpacing(3, 2.0)                  # rows to come are set up beforehand
        self.assertEqual(grid.rowSpacing(3), 2.0)

    def test_truth_and_margins(self):
        class Hollow(QGraphicsLayoutItem):
            def isEmpty(self):
                return True
        self.assertFalse(Hollow())
        self.assertTrue(QGraphicsLayoutItem())
        self.assertIsNone(QGraphicsLinearLayout().getContentsMargins(None, None, None, None))

    def test_anchors(self):
        layout = QGraphicsAnchorLayout()
        a, b = QGraphicsWidget(), QGraphicsWidget()
        layout.addAnchors(a, b)
        for edge in (Qt.AnchorLeft, Qt.AnchorTop):
            anchor = layout.anchor(a, edge, b, edge)
            self.assertIsInstance(anchor, QGraphicsAnchor)
        anchor.setSpacing(4)
        self.assertEqual(anchor.spacing, 4)
        with self.assertRaisesRegex(ValueError, "No constructors available for QGraphicsAnchor"):
            QGraphicsAnchor()

    def test_instant_invalidate_propagation(self):
        before = QGraphicsLayout.instantInvalidatePropagation()
        QGraphicsLayout.setInstantInvalidatePropagation(not before)
        self.assertEqual(QGraphicsLayout.instantInvalidatePropagation(), not before)
        QGraphicsLayout.setInstantInvalidatePropagation(before)


class Effects(unittest.TestCase):
    def scene_with(self, effect):
        scene = QGraphicsScene(0, 0, 20, 20)
        rect = scene.addRect(0, 0, 20, 20)
        rect.setBrush(QBrush(RED))
        rect.setGraphicsEffect(effect)
        return scene

    def test_plain_effect_draws_nothing(self):
        self.assertEqual(render(self.scene_with(QGraphicsEffect())).pixelColor(10, 10), WHITE)

    def test_python_effects_draw_their_source(self):
        class Through(QGraphicsEffect):
            def draw(self, painter):
                self.drawSource(painter)
        self.assertEqual(render(self.scene_with(Through())).pixelColor(10, 10), RED)

        class Tinted(QGraphicsColorizeEffect):
            def draw(self, painter):
                QGraphicsColorizeEffect.draw(self, painter)   # Qt's colouring
        tinted = Tinted()
        tinted.setColor(QColor(0, 0, 255))
        self.assertNotEqual(render(self.scene_with(tinted)).pixelColor(10, 10), RED)

    def test_the_pure_draw_is_the_python_one(self):
        class Counting(QGraphicsEffect):
            calls = 0

            def draw(self, painter):
                Counting.calls += 1
                if Counting.calls == 1:
                    QGraphicsEffect.draw(self, painter)   # no C++ draw: refused, not recursed
        effect = Counting()
        image = QImage(4, 4, QImage.Format_ARGB32)
        painter = QPainter(image)
        _, text = reported(lambda: effect.py_q_draw(painter))
        painter.end()
        self.assertIn("draw is pure virtual", text)
        self.assertEqual(Counting.calls, 1)

    def test_getters(self):
        shadow = QGraphicsDropShadowEffect()
        shadow.setOffset(QPointF(3, 4))
        self.assertEqual((shadow.xOffset, shadow.yOffset), (3, 4))
        self.assertTrue(QGraphicsEffect().sourcePixmap().isNull())
        self.assertEqual(QGraphicsEffect().sourceBoundingRect(), QRectF())
        self.assertEqual(QGraphicsOpacityEffect().opacity, 0.7)
        self.assertEqual(QGraphicsBlurEffect().blurHints, QGraphicsBlurEffect.PerformanceHint)


class Transforms(unittest.TestCase):
    def test_matrices_change_in_place(self):
        matrix = QMatrix4x4()
        self.assertIsNone(QGraphicsTransform().applyTo(matrix))
        self.assertTrue(matrix.isIdentity())
        rotation = QGraphicsRotation()
        rotation.setAngle(90)
        rotation.applyTo(matrix)
        self.assertEqual(matrix.map(QPointF(1, 0)), QPointF(0, 1))

    def test_python_transforms_reach_qt(self):
        class Stretch(QGraphicsTransform):
            def applyTo(self, matrix):
                matrix.scale(2, 3)
        item = QGraphicsRectItem(0, 0, 1, 1)
        stretch = Stretch()
        item.setTransformations([stretch])
        self.assertEqual(item.sceneTransform().map(QPointF(1, 1)), QPointF(2, 3))

        class Unturned(QGraphicsRotation):
            def applyTo(self, matrix):
                pass
        unturned = Unturned()
        unturned.setAngle(90)
        matrix = QMatrix4x4()
        unturned.applyTo(matrix)
        self.assertTrue(matrix.isIdentity())
        QGraphicsRotation.applyTo(unturned, matrix)   # Qt's rotation
        self.assertFalse(matrix.isIdentity())
        scale = QGraphicsScale()
        scale.setXScale(5)
        self.assertEqual(scale.xScale, 5)

    def test_item_animation(self):
        class Stepping(QGraphicsItemAnimation):
            steps = []

            def beforeAnimationStep(self, step):
                Stepping.steps.append(step)
        animation = Stepping()
        item = QGraphicsRectItem()
        animation.setItem(item)
        animation.setTimeLine(QTimeLine(100))
        gc.collect()
        animation.setPosAt(0.5, QPointF(4, 2))
        animation.setRotationAt(0.25, 30)
        self.assertEqual(animation.posList(), ((0.5, QPointF(4, 2)),))
        self.assertEqual(animation.rotationList(), ((0.25, 30.0),))
        animation.setStep(0.5)
        self.assertEqual((Stepping.steps, item.pos()), ([0.5], QPointF(4, 2)))
        del item
        gc.collect()
        animation.setStep(1.0)                      # the animation keeps its item
        with self.assertRaises(ValueError):
            animation.setItem(None)                 # Qt reads the item it is given
        animation.setTimeLine(QTimeLine(50))        # deleting the one it had
        self.assertEqual(animation.timeLine().duration, 50)


class SceneEvents(unittest.TestCase):
    def test_types_and_values(self):
        for cls, kind in ((QGraphicsSceneMouseEvent, QEvent.None_), (QGraphicsSceneContextMenuEvent, QEvent.None_),
                          (QGraphicsSceneDragDropEvent, QEvent.None_), (QGraphicsSceneHelpEvent, QEvent.None_),
                          (QGraphicsSceneHoverEvent, QEvent.None_), (QGraphicsSceneWheelEvent, QEvent.None_),
                          (QGraphicsSceneMoveEvent, QEvent.GraphicsSceneMove),
                          (QGraphicsSceneResizeEvent, QEvent.GraphicsSceneResize)):
            with self.subTest(cls.__name__):
                self.assertEqual(cls().type(), kind)
        with self.assertRaises(ValueError):
            QGraphicsSceneEvent()
        drop = QGraphicsSceneDragDropEvent(QEvent.GraphicsSceneDrop)   # actions Qt leaves unset
        self.assertEqual((drop.dropAction(), drop.proposedAction()), (Qt.IgnoreAction, Qt.IgnoreAction))
        for event, setter, getter, value in (
                (QGraphicsSceneMouseEvent(), "setScenePos", "scenePos", QPointF(1, 2)),
                (QGraphicsSceneContextMenuEvent(), "setReason", "reason", QGraphicsSceneContextMenuEvent.Keyboard),
                (QGraphicsSceneWheelEvent(), "setDelta", "delta", 120),
                (QGraphicsSceneMoveEvent(), "setNewPos", "newPos", QPointF(3, 4)),
                (QGraphicsSceneResizeEvent(), "setOldSize", "oldSize", QSizeF(5, 6)),
                (QGraphicsSceneEvent(QEvent.GraphicsSceneHelp), "setTimestamp", "timestamp", 42)):
            with self.subTest(getter):
                getattr(event, setter)(value)
                self.assertEqual(getattr(event, getter)(), value)
        self.assertEqual(str(QGraphicsSceneMouseEvent(QEvent.GraphicsSceneMousePress))[:40],
                         "QGraphicsSceneMouseEvent(GraphicsSceneMo")

    def test_events_reach_items_as_their_classes(self):
        class Watcher(QGraphicsRectItem):
            got = []

            def sceneEvent(self, event):
                Watcher.got.append(type(event).__name__)
                return QGraphicsRectItem.sceneEvent(self, event)
        scene = QGraphicsScene()
        watcher = Watcher(0, 0, 10, 10)
        scene.addItem(watcher)
        for kind in (QEvent.GraphicsSceneHoverLeave, QEvent.GraphicsSceneDrop, QEvent.GraphicsSceneLeave):
            scene.sendEvent(watcher, QGraphicsSceneEvent(kind))
        # An event is its class only when it is one: the plain scene event of a hover type stays one.
        scene.sendEvent(watcher, QGraphicsSceneHoverEvent(QEvent.GraphicsSceneHoverLeave))
        self.assertEqual(Watcher.got, ["QGraphicsSceneEvent"] * 3 + ["QGraphicsSceneHoverEvent"])


if __name__ == "__main__":
    unittest.main()
