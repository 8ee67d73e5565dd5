"""Wrapped classes and their Python subclasses behave as Python classes do: isinstance and
issubclass follow the C++ class relations, super() reaches the base class's implementation
through any number of Python subclasses, a Python widget handed to a Qt container keeps its
Python part while Qt keeps the widget, a widget a container hands back goes with its last
Python reference, and an item given to a group stays in it."""
import gc
import unittest
import weakref

from kept_widgets import is_dropped
from Tarnwick.QtCore import QCoreApplication, QEvent, QObject, QPointF, QSize, QTimer, Qt
from Tarnwick.QtGui import (QAbstractSlider, QDockWidget, QGraphicsItem, QGraphicsItemGroup, QGraphicsObject,
                            QGraphicsRectItem, QLabel, QListView, QMainWindow, QMdiArea, QMenuBar, QMouseEvent,
                            QPaintDevice, QPushButton, QScrollArea, QScrollBar, QSplitter, QStatusBar,
                            QStringListModel, QStyledItemDelegate, QToolBar, QWidget)


class Canvas(QWidget):
    def __init__(self, parent=None):
        super().__init__(parent)
        self.calls = []
        self.tag = "canvas"

    def paintEvent(self, event):
        self.calls.append("paint")
        super().paintEvent(event)

    def resizeEvent(self, event):
        self.calls.append("resize")
        super().resizeEvent(event)

    def mousePressEvent(self, event):
        self.calls.append("press")
        super().mousePressEvent(event)

    def metric(self, metric):
        # Through super() the widget's own answer, not this override again.
        answer = super().metric(metric)
        return answer + 1 if metric == QPaintDevice.PdmDepth else answer


class Deeper(Canvas):
    def paintEvent(self, event):
        self.calls.append("deeper paint")
        super().paintEvent(event)


class Plain:
    pass


class Relations(unittest.TestCase):
    def test_isinstance_follows_the_cpp_classes(self):
        area = QScrollArea()
        made_by_qt = area.verticalScrollBar()      # Qt made it: wrapped as its own class
        window = QMainWindow()
        QPushButton("child", window)
        found = window.findChildren(QWidget)
        cases = [
            (QPushButton(), QWidget, True), (QPushButton(), QObject, True), (Canvas(), QObject, True),
            (Deeper(), QWidget, True), (Deeper(), Canvas, True), (made_by_qt, QAbstractSlider, True),
            (made_by_qt, QObject, True), (QGraphicsObject(), QGraphicsItem, True), (QGraphicsObject(), QObject, True),
            (QGraphicsRectItem(), QGraphicsItem, True),
            (QWidget(), Canvas, False), (Canvas(), Deeper, False), (QWidget(), QPushButton, False),
            (QTimer(), QWidget, False), (QGraphicsRectItem(), QObject, False), (Plain(), QObject, False),
            (5, QObject, False), (None, QWidget, False),
        ]
        for obj, cls, expected in cases:
            with self.subTest(obj=type(obj).__name__, cls=cls.__name__):
                self.assertIs(isinstance(obj, cls), expected)
        self.assertTrue(any(isinstance(w, QPushButton) for w in found))
        self.assertTrue(all(isinstance(w, QObject) for w in found))
        self.assertTrue(isinstance(made_by_qt, (Plain, QWidget)))
        self.assertTrue(isinstance(Plain(), Plain))

    def test_issubclass_follows_the_cpp_classes(self):
        cases = [(QPushButton, QWidget, True), (QPushButton, QObject, True), (Deeper, QObject, True),
                 (QScrollBar, QAbstractSlider, True), (QGraphicsObject, QGraphicsItem, True),
                 (QWidget, QPushButton, False), (QWidget, Canvas, False), (QTimer, QWidget, False),
                 (Plain, QObject, False), (int, QObject, False)]
        for derived, cls, expected in cases:
            with self.subTest(derived=derived.__name__, cls=cls.__name__):
                self.assertIs(issubclass(derived, cls), expected)
        with self.assertRaises(TypeError):
            issubclass(QWidget(), QObject)
        # The metatype's hooks are no class attributes of the classes.
        self.assertNotIn("__instancecheck__", QWidget.__dict__)


class Super(unittest.TestCase):
    def test_overrides_reach_the_base_implementation(self):
        for cls, expected in ((Canvas, ["paint"]), (Deeper, ["deeper paint", "paint"])):
            with self.subTest(cls.__name__):
                widget = cls()
                widget.resize(20, 10)
                widget.grab()
                self.assertEqual([call for call in widget.calls if call != "resize"], expected)
                self.assertEqual(widget.depth(), QWidget().depth() + 1)   # metric through super()
                widget.resize(30, 10)
                widget.grab()
                self.assertIn("resize", widget.calls)
                press = QMouseEvent(QEvent.MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt.LeftButton,
                                    Qt.LeftButton, Qt.NoModifier)
                QCoreApplication.sendEvent(widget, press)
                self.assertIn("press", widget.calls)
                self.assertFalse(press.isAccepted())   # the widget's own handler ignores it

    def test_what_super_gives_is_what_the_class_attribute_calls(self):
        class Button(QPushButton):
            def sizeHint(self):
                return super().sizeHint() + QSize(100, 0)

            def texts(self):
                return super().text(), super().text

        button = Button("go")
        self.assertEqual(button.sizeHint(), QPushButton.sizeHint(button) + QSize(100, 0))
        text, bound = button.texts()
        self.assertEqual(text, "go")
        self.assertEqual(bound(), "go")
        with self.assertRaises(AttributeError):
            super(Button, button).noSuchMember
        # Reading members on objects and classes is unchanged by the entries super() reads.
        self.assertEqual(QPushButton("x").text, "x")
        self.assertEqual(type(QPushButton.sizeHint).__name__, type(QLabel.sizeHint).__name__)
        self.assertEqual(button.text, "go")

    def test_item_change_and_delegate_paint(self):
        class Item(QGraphicsRectItem):
            def __init__(self):
                super().__init__(0, 0, 5, 5)
                self.changes = []
                self.setFlag(QGraphicsItem.ItemSendsGeometryChanges)

            def itemChange(self, change, value):
                self.changes.append(change)
                return super().itemChange(change, value)

        item = Item()
        item.setPos(QPointF(1, 2))
        self.assertIn(QGraphicsItem.ItemPositionChange, item.changes)
        self.assertEqual(item.pos(), QPointF(1, 2))

        class Delegate(QStyledItemDelegate):
            painted = 0

            def paint(self, painter, option, index):
                Delegate.painted += 1
                super().paint(painter, option, index)

        model = QStringListModel(["a", "b"])
        view = QListView()
        delegate = Delegate()
        view.setModel(model)
        view.setItemDelegate(delegate)
        view.resize(60, 60)
        view.grab()
        self.assertGreaterEqual(Delegate.painted, 2)


class Bar(QToolBar):
    def __init__(self):
        super().__init__()
        self.tag = "bar"


class Menus(QMenuBar):
    def __init__(self):
        super().__init__()
        self.tag = "menus"


class Status(QStatusBar):
    def __init__(self):
        super().__init__()
        self.tag = "status"


class HandedToQt(unittest.TestCase):
    def test_python_part_stays_with_the_widget(self):
        window = QMainWindow()
        dock = QDockWidget()
        area = QMdiArea()
        holder = QWidget()
        cases = [
            ("setCentralWidget", Canvas, window.setCentralWidget, window.centralWidget),
            ("setMenuBar", Menus, window.setMenuBar, window.menuBar),
            ("setStatusBar", Status, window.setStatusBar, window.statusBar),
            ("addToolBar", Bar, window.addToolBar, lambda: window.findChild(QToolBar)),
            ("dock setWidget", Deeper, dock.setWidget, dock.widget),
            ("addSubWindow", Canvas, area.addSubWindow, lambda: area.subWindowList()[0].widget()),
            ("setParent", Canvas, lambda w: w.setParent(holder), lambda: holder.findChildren(QWidget)[0]),
        ]
        for name, cls, give, fetch in cases:
            with self.subTest(name):
                given = cls()
                given.me = given            # a cycle: the collector finds it too
                give(given)
                del given
                gc.collect()
                kept = fetch()
                self.assertIsInstance(kept, cls)
                self.assertEqual(kept.tag, cls().tag)
        central = window.centralWidget()
        central.calls.clear()
        window.resize(100, 100)
        window.grab()
        self.assertIn("paint", central.calls)   # its override is still called

    def test_handed_back_and_given_again(self):
        first, second = QMainWindow(), QMainWindow()
        first.setCentralWidget(Canvas())
        gc.collect()
        moved = first.takeCentralWidget()
        self.assertIsInstance(moved, Canvas)
        second.setCentralWidget(moved)
        del moved
        gc.collect()
        self.assertIsInstance(second.centralWidget(), Canvas)
        # Once Qt deletes the widget, its Python part goes too.
        probe = weakref.ref(second.centralWidget())
        second.delete()
        gc.collect()
        self.assertIsNone(probe())

    def test_objects_of_wrapped_classes_are_unchanged(self):
        window = QMainWindow()
        window.setCentralWidget(QLabel("plain"))
        gc.collect()
        self.assertIs(type(window.centralWidget()), QLabel)
        self.assertEqual(window.centralWidget().text, "plain")


class HandedBack(unittest.TestCase):
    def test_widget_a_container_gives_back_goes_with_python(self):
        area = QScrollArea()
        window = QMainWindow()
        splitter = QSplitter()
        splitter.addWidget(QLabel("old"))
        cases = [
            ("takeWidget", lambda: (area.setWidget(QLabel()), area.takeWidget())[1]),
            ("takeCentralWidget", lambda: (window.setCentralWidget(QLabel()), window.takeCentralWidget())[1]),
            ("replaceWidget", lambda: splitter.replaceWidget(0, QLabel("new"))),
        ]
        for name, hand_back in cases:
            with self.subTest(name):
                held = [hand_back()]
                self.assertIsNone(held[0].parent())
                self.assertTrue(is_dropped(held))


class Groups(unittest.TestCase):
    def test_an_item_given_to_a_group_stays_in_it(self):
        class Dot(QGraphicsRectItem):
            tag = None

        group = QGraphicsItemGroup()
        group.addToGroup(QGraphicsRectItem(0, 0, 5, 5))
        dot = Dot(0, 0, 2, 2)
        dot.tag = "dot"
        group.addToGroup(dot)
        del dot
        gc.collect()
        children = group.childItems()
        self.assertEqual(len(children), 2)
        self.assertEqual([c.tag for c in children if isinstance(c, Dot)], ["dot"])


if __name__ == "__main__":
    unittest.main()
