"""Graphics items from Python: the item classes with their constants and numeric forms, Python
overrides of the item virtuals and what Qt gets when they fail, the parent and scene Qt always
gets from itemChange, base implementations through the class and through py_q_ slots, the
refused null painter, painting into an image, items that come back from C++ as the objects
Python made, graphics objects with their properties and signals, and items C++ deletes."""
import contextlib
import gc
import io
import weakref
import unittest

from graphics_item_changes import check_item_changes
from reports import reported
from Tarnwick.TestFixtures import TestFixtureReports
from Tarnwick.QtCore import QCoreApplication, QEvent, QLineF, QPointF, QRectF, Qt, Signal
from Tarnwick.QtGui import (QAbstractGraphicsShapeItem, QBrush, QColor, QGraphicsBlurEffect, QGraphicsEllipseItem,
                            QGraphicsItem, QGraphicsItemGroup, QGraphicsLineItem, QGraphicsObject, QGraphicsPathItem,
                            QGraphicsPixmapItem, QGraphicsPolygonItem, QGraphicsProxyWidget, QGraphicsRectItem,
                            QGraphicsScene, QGraphicsSimpleTextItem, QGraphicsTextItem, QGraphicsWidget, QImage,
                            QPainter, QPainterPath, QPen, QStyleOptionGraphicsItem, QTextCursor, QTextDocument,
                            QWidget)

RED = QColor(255, 0, 0)


def render(scene, size=20):
    """The scene drawn into an image of size x size, white where nothing is painted."""
    image = QImage(size, size, QImage.Format_ARGB32)
    image.fill(QColor(255, 255, 255))
    painter = QPainter(image)
    scene.render(painter, QRectF(0, 0, size, size), QRectF(0, 0, size, size))
    painter.end()
    return image


class Square(QGraphicsItem):
    """An item that measures and paints itself in Python."""

    def boundingRect(self):
        return QRectF(0, 0, 10, 10)

    def paint(self, painter, option, widget=None):
        painter.fillRect(QRectF(0, 0, 10, 10), RED)


class ItemClasses(unittest.TestCase):
    def test_type_constants(self):
        for cls, value in ((QGraphicsItem, 1), (QGraphicsPathItem, 2), (QGraphicsRectItem, 3),
                           (QGraphicsEllipseItem, 4), (QGraphicsPolygonItem, 5), (QGraphicsLineItem, 6),
                           (QGraphicsPixmapItem, 7), (QGraphicsTextItem, 8), (QGraphicsSimpleTextItem, 9),
                           (QGraphicsItemGroup, 10), (QGraphicsWidget, 11), (QGraphicsProxyWidget, 12)):
            with self.subTest(cls.__name__):
                self.assertEqual(cls.Type, value)
                if cls is not QGraphicsItem:
                    self.assertEqual(cls().type(), value)
        self.assertEqual(QGraphicsItem.UserType, 65536)
        # Qt's own item answers UserType; the unnamed enum says 1.
        self.assertEqual(QGraphicsItem().type(), QGraphicsItem.UserType)

    def test_numeric_forms(self):
        cases = [
            (QGraphicsRectItem(), lambda i: i.setRect(1, 2, 3, 4), lambda i: i.rect(), QRectF(1, 2, 3, 4)),
            (QGraphicsEllipseItem(), lambda i: i.setRect(1, 2, 3, 4), lambda i: i.rect(), QRectF(1, 2, 3, 4)),
            (QGraphicsLineItem(), lambda i: i.setLine(1, 2, 3, 4), lambda i: i.line(), QLineF(1, 2, 3, 4)),
            (QGraphicsPixmapItem(), lambda i: i.setOffset(5, 6), lambda i: i.offset(), QPointF(5, 6)),
        ]
        for item, set_numbers, get, expected in cases:
            with self.subTest(type(item).__name__):
                set_numbers(item)
                self.assertEqual(get(item), expected)
        self.assertEqual(QGraphicsRectItem(1, 2, 3, 4).rect(), QRectF(1, 2, 3, 4))
        self.assertEqual(QGraphicsLineItem(1, 2, 3, 4).line(), QLineF(1, 2, 3, 4))
        ellipse = QGraphicsEllipseItem(0, 0, 5, 5)
        ellipse.setStartAngle(16)
        ellipse.setSpanAngle(32)
        self.assertEqual((ellipse.startAngle(), ellipse.spanAngle()), (16, 32))
        self.assertEqual(QGraphicsPixmapItem.HeuristicMaskShape, 2)

    def test_shape_items_share_pen_and_brush(self):
        for item in (QAbstractGraphicsShapeItem(), QGraphicsRectItem(), QGraphicsSimpleTextItem("a")):
            item.setPen(QPen(RED))
            item.setBrush(QBrush(RED))
            self.assertEqual((item.pen(), item.brush()), (QPen(RED), QBrush(RED)))
        # The line item has a pen of its own and no brush.
        line = QGraphicsLineItem()
        line.setPen(QPen(RED))
        self.assertEqual(line.pen(), QPen(RED))
        self.assertFalse(hasattr(line, "setBrush"))

    def test_text_item_shows_the_document_it_is_given(self):
        item = QGraphicsTextItem("old")
        item.setDocument(QTextDocument("given"))   # kept alive by the item, not taken over
        gc.collect()
        self.assertEqual((item.toPlainText(), item.document().toPlainText()), ("given", "given"))
        cursor = item.textCursor()
        cursor.movePosition(QTextCursor.End)
        cursor.insertText("!")
        self.assertEqual(item.toPlainText(), "given!")
        self.assertGreater(item.boundingRect().width(), 0)

    def test_text_forms(self):
        self.assertTrue(str(QGraphicsRectItem(0, 0, 1, 1)).startswith("QGraphicsItem(0x"))
        self.assertTrue(str(QGraphicsObject()).startswith("QGraphicsObject(0x"))
        self.assertTrue(str(QGraphicsTextItem("t")).startswith("QGraphicsTextItem(0x"))


class Overrides(unittest.TestCase):
    def test_abstract_items_without_overrides(self):
        """The items without C++ geometry measure nothing and paint nothing."""
        for item in (QGraphicsItem(), QAbstractGraphicsShapeItem(), QGraphicsObject()):
            with self.subTest(type(item).__name__):
                self.assertEqual(item.boundingRect(), QRectF())
                scene = QGraphicsScene()
                scene.addItem(item)
                self.assertEqual(render(scene).pixelColor(5, 5), QColor(255, 255, 255))

    def test_python_geometry_and_painting(self):
        scene = QGraphicsScene()
        scene.addItem(Square())
        self.assertEqual(render(scene).pixelColor(5, 5), RED)

        class Filled(QGraphicsRectItem):   # measured by Python, painted by Qt
            def boundingRect(self):
                return QRectF(0, 0, 10, 10)
        scene = QGraphicsScene()
        filled = Filled(0, 0, 10, 10)
        filled.setBrush(QBrush(RED))
        scene.addItem(filled)
        self.assertEqual(render(scene).pixelColor(5, 5), RED)

    def test_failing_overrides_give_defaults(self):
        class Broken(QGraphicsEllipseItem):
            def boundingRect(self):
                return "not a rectangle"

            def shape(self):
                raise ValueError("no shape")

            def sceneEvent(self, event):
                return None
        item = Broken(0, 0, 10, 10)
        scene = QGraphicsScene()
        scene.addItem(item)
        # C++ asks the overrides: an empty rectangle, not the ellipse's own; an empty shape.
        rect, text = reported(item.sceneBoundingRect)
        self.assertEqual(rect, QRectF())
        self.assertIn("as return value of virtual method boundingRect", text)
        inside, text = reported(lambda: item.contains(QPointF(5, 5)))
        self.assertIs(inside, False)
        self.assertIn("no shape", text)
        # None is no answer: the event counts as unhandled.
        self.assertIs(scene.sendEvent(item, QEvent(QEvent.User)), False)

    def test_raising_item_change_with_its_scene_let_go(self):
        # Each report keeps its traceback, whose frames hold the scene, until the next one: the
        # scene must not go while Qt polishes its items in the middle of that next report.
        class Refusing(QGraphicsRectItem):
            def itemChange(self, change, value):
                raise RuntimeError("refused")

        def add():
            scene = QGraphicsScene()
            scene.addItem(Refusing(0, 0, 5, 5))
            return [type(item) for item in scene.items()]

        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            kinds = add()
            gc.collect()
            QCoreApplication.processEvents()
            QCoreApplication.processEvents()
        TestFixtureReports.take()
        # Qt gets the scene it offered whatever the override does: the item joined the scene.
        self.assertEqual(kinds, [Refusing])
        self.assertIn("RuntimeError: refused", err.getvalue())

    def test_type_through_instance_class_and_base(self):
        class Tagged(QGraphicsRectItem):
            def type(self):
                return QGraphicsItem.UserType + 7
        item = Tagged()
        self.assertEqual(item.type(), QGraphicsItem.UserType + 7)
        self.assertEqual(QGraphicsRectItem.type(item), 3)          # the class's own, through py_q_type
        self.assertEqual(item.py_q_type(), 3)
        self.assertEqual(QGraphicsItem.type(item), QGraphicsItem.UserType)

    def test_parent_and_scene_changes_reach_qt_as_offered(self):
        check_item_changes(self, QGraphicsRectItem)

    def test_base_calls_of_the_pure_virtuals_are_refused(self):
        """QGraphicsItem has no boundingRect or paint of its own: a Python override asking for
        the base gets an error instead of itself again."""
        class Recursive(QGraphicsItem):
            def boundingRect(self):
                return QGraphicsItem.boundingRect(self)

            def paint(self, painter, option, widget=None):
                QGraphicsItem.paint(self, painter, option, widget)
        item = Recursive()
        rect, text = reported(item.boundingRect)
        self.assertEqual(rect, QRectF())
        self.assertIn("boundingRect is pure virtual", text)
        image = QImage(4, 4, QImage.Format_ARGB32)
        painter = QPainter(image)
        _, text = reported(lambda: item.paint(painter, QStyleOptionGraphicsItem()))
        painter.end()
        self.assertIn("paint is pure virtual", text)

    def test_paint_refuses_a_null_painter_or_option(self):
        image = QImage(4, 4, QImage.Format_ARGB32)
        painter = QPainter(image)
        for item in (QGraphicsRectItem(0, 0, 2, 2), QGraphicsPixmapItem()):
            for args in ((None, QStyleOptionGraphicsItem()), (painter, None)):
                with self.subTest(type(item).__name__, args=args), self.assertRaises(ValueError):
                    item.paint(*args)
                with self.assertRaises(ValueError):
                    type(item).paint(item, *args, None)
        painter.end()

    def test_extensions_take_any_user_number(self):
        class Extended(QGraphicsRectItem):
            def supportsExtension(self, extension):
                return extension == QGraphicsItem.UserExtension + 1
        item = Extended()
        self.assertTrue(item.supportsExtension(QGraphicsItem.UserExtension + 1))
        self.assertFalse(item.supportsExtension(QGraphicsItem.UserExtension))
        self.assertFalse(QGraphicsRectItem.supportsExtension(item, QGraphicsItem.UserExtension + 1))


class ItemsBackFromCpp(unittest.TestCase):
    def test_items_come_back_as_their_objects(self):
        class Obj(QGraphicsObject):
            def boundingRect(self):
                return QRectF(0, 0, 1, 1)
        scene = QGraphicsScene()
        made = [Square(), Obj(), QGraphicsTextItem("t"), QGraphicsWidget(), QGraphicsRectItem(0, 0, 1, 1)]
        for item in made:
            scene.addItem(item)
        text = scene.addText("factory")   # the scene's own, at its QObject start
        ellipse = scene.addEllipse(0, 0, 1, 1)
        proxy = scene.addWidget(QWidget())
        items = scene.items()
        for item in made + [text, ellipse, proxy]:
            with self.subTest(type(item).__name__):
                self.assertTrue(any(i is item for i in items))
        # Children read back through their parent, and parents through their children.
        for parent in made:
            with self.subTest(type(parent).__name__):
                child = QGraphicsRectItem(parent)
                self.assertIs(child.parentItem(), parent)
                self.assertTrue(any(c is child for c in parent.childItems()))

    def test_cpp_made_items_come_back_as_their_classes(self):
        scene = QGraphicsScene()
        scene.addText("t")
        scene.addSimpleText("s")
        scene.addWidget(QWidget())
        scene.addLine(0, 0, 1, 1)
        scene.addPath(QPainterPath())
        gc.collect()
        names = sorted(type(i).__name__ for i in scene.items())
        self.assertEqual(names, ["QGraphicsLineItem", "QGraphicsPathItem", "QGraphicsProxyWidget",
                                 "QGraphicsSimpleTextItem", "QGraphicsTextItem"])

    def test_graphics_object(self):
        class Mover(QGraphicsObject):
            moved = Signal(int)
            events = []

            def boundingRect(self):
                return QRectF(0, 0, 1, 1)

            def event(self, event):
                Mover.events.append(event.type())
                return QGraphicsObject.event(self, event)
        mover = Mover()
        got = []
        mover.moved.connect(got.append)
        mover.moved.emit(5)
        self.assertEqual(got, [5])
        # The item slots act on the item part; the properties win over same-named slots.
        mover.setPos(QPointF(3, 4))
        self.assertEqual((mover.pos, mover.opacity), (QPointF(3, 4), 1.0))
        self.assertEqual(QGraphicsItem.pos(mover), QPointF(3, 4))
        self.assertTrue(mover.inherits("QGraphicsItem"))
        # The base event handling runs once, without recursion.
        QCoreApplication.sendEvent(mover, QEvent(QEvent.User))
        self.assertEqual(Mover.events, [QEvent.User])


class Ownership(unittest.TestCase):
    def test_items_python_made_and_cpp_deleted_raise(self):
        scene = QGraphicsScene()
        rect, group = QGraphicsRectItem(0, 0, 1, 1), QGraphicsItemGroup()
        child = QGraphicsLineItem(rect)
        scene.addItem(rect)
        scene.addItem(group)
        scene.destroyItemGroup(group)
        with self.assertRaisesRegex(ValueError, "destroyed QGraphicsItemGroup"):
            group.boundingRect()
        del scene
        gc.collect()
        for item in (rect, child):
            with self.assertRaisesRegex(ValueError, "destroyed"):
                item.boundingRect()

    def test_scene_and_parent_keep_what_python_hands_them(self):
        scene, parent = QGraphicsScene(), QGraphicsRectItem()
        kept, child = Square(), Square()
        watched = [weakref.ref(kept), weakref.ref(child), weakref.ref(Square(parent))]
        scene.addItem(kept)
        child.setParentItem(parent)
        del kept, child
        gc.collect()
        self.assertTrue(all(w() is not None for w in watched))
        self.assertEqual(len(parent.childItems()), 2)
        # Taken back, they are Python's again.
        scene.removeItem(watched[0]())
        watched[1]().setParentItem(None)
        watched[2]().setParentItem(None)
        gc.collect()
        self.assertTrue(all(w() is None for w in watched))

    def test_remove_refuses_an_item_of_another_scene(self):
        scene, other = QGraphicsScene(), QGraphicsScene()
        item = other.addRect(0, 0, 1, 1)
        with self.assertRaises(ValueError):
            scene.removeItem(item)
        self.assertIs(item.scene(), other)

    def test_an_effect_given_away_lives_with_its_owner(self):
        for owner in (QGraphicsRectItem(), QWidget()):
            with self.subTest(type(owner).__name__):
                owner.setGraphicsEffect(QGraphicsBlurEffect())
                gc.collect()
                self.assertIsInstance(owner.graphicsEffect(), QGraphicsBlurEffect)
                owner.setGraphicsEffect(None)
                self.assertIsNone(owner.graphicsEffect())


if __name__ == "__main__":
    unittest.main()
