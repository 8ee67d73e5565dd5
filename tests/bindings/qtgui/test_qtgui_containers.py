"""Container widgets from Python: scroll areas with their viewport hooks and the widgets they
take over, tab bars with their hooks, tab widgets that take over their pages, corner widgets
and tab bars, the tab style options' shapes, MDI areas and sub-windows, splitters with handles
made in Python, stacked widgets that give removed pages back, group boxes and tool boxes."""
import gc
import unittest

from kept_widgets import Tagged, is_dropped
from reports import reported
from Tarnwick.QtCore import QCoreApplication, QEvent, QObject, QPoint, QPointF, QSize, Qt
from Tarnwick.QtGui import (QAbstractScrollArea, QCloseEvent, QDockWidget, QGroupBox, QIcon, QMainWindow, QMdiArea,
                            QMdiSubWindow, QMenu, QMenuBar, QMouseEvent, QPushButton, QScrollArea, QScrollBar,
                            QSplitter, QSplitterHandle, QStackedWidget, QStatusBar, QStyleOptionGroupBox,
                            QStyleOptionTab, QStyleOptionTabBarBase, QStyleOptionTabWidgetFrame, QTabBar, QTabWidget,
                            QToolBox, QWidget)





class Cycles(unittest.TestCase):
    def test_a_widget_cannot_take_in_itself_or_what_holds_it(self):
        """Qt would walk the cycle forever; a widget it does not hold is taken as before."""
        calls = [(QDockWidget, lambda d, w: d.setWidget(w)), (QDockWidget, lambda d, w: d.setTitleBarWidget(w)),
                 (QScrollArea, lambda a, w: a.setWidget(w)), (QMainWindow, lambda m, w: m.setCentralWidget(w)),
                 (QMainWindow, lambda m, w: m.setMenuWidget(w)), (QAbstractScrollArea, lambda a, w: a.setViewport(w)),
                 (QSplitter, lambda s, w: s.addWidget(w)), (QStackedWidget, lambda s, w: s.addWidget(w)),
                 (QTabWidget, lambda t, w: t.addTab(w, "x")), (QToolBox, lambda b, w: b.addItem(w, "x")),
                 (QAbstractScrollArea, lambda a, w: a.addScrollBarWidget(w, Qt.AlignLeft)),
                 (QMdiArea, lambda a, w: a.addSubWindow(w)), (QMdiSubWindow, lambda s, w: s.setWidget(w)),
                 (QStatusBar, lambda s, w: s.addWidget(w)), (QMenuBar, lambda b, w: b.setCornerWidget(w))]
        for make, call in calls:
            with self.subTest(container=make.__name__):
                container = make()
                with self.assertRaises(ValueError):
                    call(container, container)
                child = QWidget()
                call(container, child)
                self.assertTrue(container.isAncestorOf(child))
        outer, inner = QScrollArea(), QScrollArea()
        outer.setWidget(inner)
        with self.assertRaises(ValueError):
            inner.setWidget(outer)
        # The parent a QObject takes: a widget's is a widget, and no object lies below itself.
        top = QObject()
        below = QObject(top)
        for obj, parent in ((QWidget(), QObject()), (top, below), (top, top)):
            with self.subTest(parent=parent), self.assertRaises(ValueError):
                obj.setParent(parent)
        other = QObject()
        top.setParent(other)
        self.assertEqual(top.parent(), other)


class ScrollAreas(unittest.TestCase):
    def test_viewport_hook_results(self):
        class Area(QAbstractScrollArea):
            answer = None
            hint = "x"

            def viewportEvent(self, event):
                return self.answer

            def viewportSizeHint(self):
                return self.hint
        class Viewport(QWidget):
            def customEvent(self, event):
                self.reached = True
        area = Area()
        area.setViewport(Viewport())
        for answer, reached in ((None, True), (True, False)):   # None: not handled, and nothing reported
            area.answer = answer
            area.viewport().reached = False
            QCoreApplication.sendEvent(area.viewport(), QEvent(QEvent.User))
            self.assertEqual(area.viewport().reached, reached, answer)
        area.setSizeAdjustPolicy(QAbstractScrollArea.AdjustToContents)
        hint, text = reported(lambda: area.property("sizeHint"))
        self.assertIn("AttributeError: Return value 'x' can not be converted to expected C++ type 'QSize' as "
                      "return value of virtual method viewportSizeHint", text)
        area.hint = QSize(40, 30)
        self.assertNotEqual(area.property("sizeHint"), hint)

    def test_scroll_contents_hook(self):
        class Area(QScrollArea):
            own = False
            moves = []

            def scrollContentsBy(self, dx, dy):
                Area.moves.append((dx, dy))
                if self.own:
                    QScrollArea.scrollContentsBy(self, dx, dy)
        area = Area()
        area.resize(100, 100)
        content = QWidget()
        content.resize(400, 400)
        area.setWidget(content)
        area.show()
        QCoreApplication.processEvents()
        start = content.pos
        area.horizontalScrollBar().setValue(30)
        self.assertEqual((Area.moves, content.pos), ([(-30, 0)], start))
        area.own = True
        area.horizontalScrollBar().setValue(50)
        self.assertEqual(content.pos, start - QPoint(50, 0))   # where the bar's value puts it
        area.hide()

    def test_parts_pass_to_the_area(self):
        area = QAbstractScrollArea()
        area.setViewport(Tagged("viewport"))
        area.setCornerWidget(Tagged("corner"))

        class Bar(QScrollBar):
            tag = "scroll bar"
        area.setHorizontalScrollBar(Bar(Qt.Horizontal))
        area.addScrollBarWidget(Tagged("bar widget"), Qt.AlignLeft)
        gc.collect()
        self.assertEqual((area.viewport().tag, area.cornerWidget().tag, area.horizontalScrollBar().tag),
                         ("viewport", "corner", "scroll bar"))
        self.assertEqual([w.tag for w in area.scrollBarWidgets(Qt.AlignLeft)], ["bar widget"])
        self.assertEqual(area.scrollBarWidgets(Qt.AlignRight), ())
        area.setViewport(None)                             # a plain viewport of the area's own
        self.assertIs(type(area.viewport()), QWidget)
        area.setCornerWidget(None)
        self.assertIsNone(area.cornerWidget())
        bar = area.verticalScrollBar()
        area.setVerticalScrollBar(None)                    # Qt keeps its bar: it cannot do without one
        self.assertIs(area.verticalScrollBar(), bar)

    def test_content_widget(self):
        area = QScrollArea()
        area.setWidget(Tagged("content"))
        gc.collect()
        content = area.widget()
        self.assertEqual(content.tag, "content")
        self.assertIs(area.takeWidget(), content)
        self.assertIsNone(area.widget())
        self.assertIsNone(content.parentWidget())
        held = [content]
        del content
        self.assertTrue(is_dropped(held))                  # taken back without a parent: Python's
        area.ensureVisible(10, 10)
        area.ensureVisible(10, 10, 5)
        area.ensureWidgetVisible(area.viewport(), 1)


class SizedBar(QTabBar):
    """Tabs of 50 x 20 on top of nothing: QTabBar's own hint is asked from the override."""
    wrong = False

    def tabSizeHint(self, index):
        if self.wrong:
            return "abc"
        own = QTabBar.tabSizeHint(self, index)           # the class's own, not this override again
        return QSize(50, 20) if own.isValid() else own


class TabBars(unittest.TestCase):
    def test_size_hint_hook(self):
        bar = SizedBar()
        bar.setExpanding(False)
        for text in ("a", "b"):
            bar.addTab(text)
        bar.resize(400, 40)
        self.assertEqual(bar.tabRect(1).size(), QSize(50, 20))
        self.assertEqual(bar.tabSizeHint(0), QSize(50, 20))
        self.assertNotEqual(bar.py_q_tabSizeHint(0), QSize(50, 20))
        bar.wrong = True
        text = reported(lambda: bar.addTab("c"))[1]
        self.assertIn("AttributeError: Return value 'abc' can not be converted to expected C++ type 'QSize' as "
                      "return value of virtual method tabSizeHint", text)

    def test_tab_hooks(self):
        class Bar(QTabBar):
            seen = []

            def tabInserted(self, index):
                Bar.seen.append(("inserted", index))
                if index == 1:
                    raise KeyError("second")

            def tabRemoved(self, index):
                Bar.seen.append(("removed", index))

            def tabLayoutChange(self):
                Bar.seen.append("layout")
        bar = Bar()
        bar.addTab("a")
        self.assertIn("KeyError", reported(lambda: bar.insertTab(1, "b"))[1])
        self.assertEqual(bar.count, 2)                     # inserted all the same; the property, not the slot
        bar.removeTab(0)
        self.assertEqual([e for e in Bar.seen if e != "layout"], [("inserted", 0), ("inserted", 1), ("removed", 0)])
        bar.resize(300, 30)
        bar.show()
        QCoreApplication.processEvents()
        self.assertIn("layout", Bar.seen)
        bar.hide()

    def test_enums_data_and_buttons(self):
        self.assertEqual((QTabBar.LeftSide, QTabBar.RightSide), (0, 1))
        self.assertEqual((QTabBar.SelectLeftTab, QTabBar.SelectRightTab, QTabBar.SelectPreviousTab), (0, 1, 2))
        bar = QTabBar(None)
        self.assertIsNone(bar.parentWidget())
        bar.addTab("a")
        bar.setSelectionBehaviorOnRemove(QTabBar.SelectPreviousTab)
        self.assertEqual(bar.selectionBehaviorOnRemove, QTabBar.SelectPreviousTab)   # the property
        bar.setTabData(0, {"key": (1, "two")})
        self.assertEqual(bar.tabData(0), {"key": (1, "two")})
        button = QPushButton("x")
        bar.setTabButton(0, QTabBar.RightSide, button)
        self.assertEqual((bar.tabButton(0, QTabBar.RightSide), bar.tabButton(0, QTabBar.LeftSide)), (button, None))
        bar.setTabButton(0, QTabBar.RightSide, None)
        self.assertIsNone(bar.tabButton(0, QTabBar.RightSide))
        self.assertTrue(bar.minimumTabSizeHint(0).isValid())
        for index in (-1, 1):                              # Qt reads the tab without testing the index
            with self.assertRaises(IndexError):
                bar.minimumTabSizeHint(index)

    def test_style_option_hook(self):
        class Bar(QTabBar):
            shapes = []

            def initStyleOption(self, option, index):
                QTabBar.initStyleOption(self, option, index)
                Bar.shapes.append((index, option.shape))
        bar = Bar()
        bar.setShape(QTabBar.RoundedSouth)
        bar.addTab("a")
        bar.resize(100, 30)
        bar.grab()
        self.assertIn((0, QTabBar.RoundedSouth), Bar.shapes)

    def test_style_option_shapes(self):
        for option_class in (QStyleOptionTab, QStyleOptionTabBarBase, QStyleOptionTabWidgetFrame):
            option = option_class()
            self.assertEqual(option.shape, QTabBar.RoundedNorth)
            option.shape = QTabBar.TriangularWest
            self.assertEqual(option.shape, QTabBar.TriangularWest)


class TabWidgets(unittest.TestCase):
    def test_pages_pass_to_the_tab_widget(self):
        tabs = QTabWidget()
        self.assertEqual(tabs.addTab(Tagged("first"), "one"), 0)
        self.assertEqual(tabs.insertTab(0, QWidget(), "zero"), 0)
        gc.collect()
        page = tabs.widget(1)
        self.assertEqual((type(page), page.tag, page.property("sizeHint")), (Tagged, "first", QSize(7, 3)))
        self.assertEqual(tabs.count, 2)
        held = [tabs.widget(0)]
        tabs.removeTab(0)                                  # no ownership back
        self.assertFalse(is_dropped(held))
        destroyed = []
        page.destroyed.connect(lambda: destroyed.append(True))
        del page
        tabs.delete()
        self.assertEqual(destroyed, [True])

    def test_corner_widget(self):
        tabs = QTabWidget()
        corner = Tagged("corner")
        tabs.setCornerWidget(corner)
        self.assertIs(tabs.cornerWidget(), corner)
        self.assertIs(tabs.cornerWidget(Qt.TopRightCorner), corner)
        del corner
        gc.collect()
        self.assertEqual(tabs.cornerWidget().tag, "corner")
        tabs.setCornerWidget(None, Qt.TopLeftCorner)
        self.assertIsNone(tabs.cornerWidget(Qt.TopLeftCorner))

    def test_python_tab_bar(self):
        tabs = QTabWidget()
        own = tabs.tabBar()
        self.assertIs(type(own), QTabBar)
        self.assertIs(tabs.tabBar(), own)
        tabs.setTabBar(SizedBar())                         # Qt deletes the bar it made
        with self.assertRaises(ValueError):
            own.count
        gc.collect()
        bar = tabs.tabBar()
        self.assertIs(type(bar), SizedBar)
        self.assertIs(tabs.tabBar(), bar)
        bar.setExpanding(False)
        tabs.addTab(QWidget(), "a")
        tabs.resize(300, 200)
        tabs.show()
        QCoreApplication.processEvents()
        self.assertEqual(bar.tabRect(0).size(), QSize(50, 20))
        tabs.hide()
        with self.assertRaises(ValueError):
            tabs.setTabBar(None)

    def test_tab_hooks(self):
        class Tabs(QTabWidget):
            seen = []

            def tabInserted(self, index):
                Tabs.seen.append(("inserted", index))
                QTabWidget.tabInserted(self, index)

            def tabRemoved(self, index):
                Tabs.seen.append(("removed", index))
        tabs = Tabs()
        tabs.addTab(QWidget(), "a")
        tabs.insertTab(0, QWidget(), "b")
        tabs.removeTab(1)
        self.assertEqual(Tabs.seen, [("inserted", 0), ("inserted", 0), ("removed", 1)])


class MdiSubWindows(unittest.TestCase):
    def test_options_and_parts(self):
        window = QMdiSubWindow()
        self.assertIsNone(window.parentWidget())
        self.assertEqual((window.widget(), window.mdiArea()), (None, None))
        area = QMdiArea()
        area.addSubWindow(window)
        self.assertIs(window.mdiArea(), area)
        window.setOption(QMdiSubWindow.RubberBandResize)
        self.assertTrue(window.testOption(QMdiSubWindow.RubberBandResize))
        window.setOption(QMdiSubWindow.RubberBandResize, False)
        self.assertFalse(window.testOption(QMdiSubWindow.RubberBandResize))
        held = [QWidget()]
        held[0].setObjectName("content")
        window.setWidget(held[0])
        self.assertFalse(is_dropped(held))                 # the sub-window's now
        self.assertEqual(window.widget().objectName, "content")

    def test_replaced_system_menu_is_gone(self):
        window = QMdiSubWindow()
        first = window.systemMenu()
        second = QMenu()
        window.setSystemMenu(second)
        self.assertIs(window.systemMenu(), second)
        with self.assertRaises(ValueError):
            first.actions()

    def test_close_event_override(self):
        class Window(QMdiSubWindow):
            refuse = True

            def closeEvent(self, event):
                if self.refuse:
                    event.ignore()
                else:
                    QMdiSubWindow.closeEvent(self, event)

            def sizeHint(self):
                return QSize(1, 1)
        window = Window()
        window.show()
        self.assertFalse(window.close())
        window.refuse = False
        self.assertTrue(window.close())
        self.assertNotEqual(window.py_q_sizeHint(), QSize(1, 1))
        QCoreApplication.sendEvent(window, QCloseEvent())


class MdiAreas(unittest.TestCase):
    def test_sub_windows(self):
        area = QMdiArea()
        self.assertEqual((area.subWindowList(), area.activeSubWindow(), area.currentSubWindow()), ((), None, None))
        held = [QWidget()]
        held[0].setObjectName("first")
        first = area.addSubWindow(held[0])
        second = area.addSubWindow(QWidget(), Qt.Tool)
        self.assertFalse(is_dropped(held))                 # the sub-window's content now
        self.assertEqual(area.subWindowList(), (first, second))
        self.assertEqual(area.subWindowList(QMdiArea.CreationOrder), (first, second))
        self.assertEqual(first.widget().objectName, "first")
        held = [first]
        del first
        self.assertFalse(is_dropped(held))                 # a child of the area
        area.removeSubWindow(second)
        self.assertEqual(len(area.subWindowList()), 1)

    def test_options_and_own_implementations(self):
        class Area(QMdiArea):
            def sizeHint(self):
                return QSize(1, 1)
        area = Area()
        area.setOption(QMdiArea.DontMaximizeSubWindowOnActivation)
        self.assertTrue(area.testOption(QMdiArea.DontMaximizeSubWindowOnActivation))
        self.assertNotEqual(area.py_q_sizeHint(), QSize(1, 1))
        self.assertEqual(area.property("sizeHint"), QSize(1, 1))


class Handle(QSplitterHandle):
    tag = "python handle"


class Splitters(unittest.TestCase):
    def test_constructors_and_defaults(self):
        for splitter, orientation in ((QSplitter(), Qt.Horizontal), (QSplitter(Qt.Vertical), Qt.Vertical)):
            self.assertEqual((splitter.parentWidget(), splitter.orientation), (None, orientation))
        splitter = QSplitter()
        splitter.setOpaqueResize(False)
        splitter.setOpaqueResize()
        self.assertTrue(splitter.opaqueResize)
        self.assertEqual(splitter.sizes(), ())
        splitter.addWidget(Tagged("a"))
        splitter.insertWidget(0, QWidget())
        gc.collect()
        self.assertEqual(splitter.widget(1).tag, "a")
        splitter.resize(200, 50)
        sizes = splitter.sizes()
        with self.assertRaises(ValueError):
            splitter.setSizes([10, "x"])
        self.assertEqual(splitter.sizes(), sizes)
        splitter.setSizes((150, 50))
        self.assertTrue(splitter.restoreState(splitter.saveState()))
        replaced = splitter.replaceWidget(0, QWidget())
        self.assertIsNone(replaced.parentWidget())

    def test_handles_made_in_python(self):
        class Splitter(QSplitter):
            def createHandle(self):
                return Handle(self.orientation, self)
        splitter = Splitter()
        for _ in range(2):
            splitter.addWidget(QWidget())
        gc.collect()
        handle = splitter.handle(1)
        self.assertEqual((type(handle), handle.tag, handle.splitter()), (Handle, "python handle", splitter))
        self.assertIs(type(splitter.py_q_createHandle()), QSplitterHandle)
        self.assertIs(type(QSplitter().py_q_createHandle()), QSplitterHandle)

    def test_unusable_handles_fall_back_to_the_splitter_own(self):
        """The splitter never gets a null handle: what Python gives that is none makes it use
        its own, and an error or a wrong object is reported."""
        class Splitter(QSplitter):
            answer = None

            def createHandle(self):
                if self.answer == "raise":
                    raise KeyError("no handle")
                return self.answer
        splitter = Splitter()
        splitter.addWidget(QWidget())
        for answer, report in ((None, None), (0, None), ("raise", "KeyError"), (QWidget(), "QSplitterHandle"),
                               ("text", "QSplitterHandle")):
            splitter.answer = answer
            if report is None:
                splitter.addWidget(QWidget())
            else:
                self.assertIn(report, reported(lambda: splitter.addWidget(QWidget()))[1])
            handle = splitter.handle(splitter.count() - 1)
            self.assertIs(type(handle), QSplitterHandle, answer)
        splitter.resize(300, 40)
        splitter.grab()                                    # every handle lays out and paints

    def test_handle_needs_its_splitter(self):
        splitter = QSplitter()
        handle = QSplitterHandle(Qt.Horizontal, splitter)
        self.assertEqual((handle.splitter(), handle.orientation()), (splitter, Qt.Horizontal))
        handle.moveSplitter(0)
        self.assertEqual(handle.closestLegalPosition(5), 0)
        splitter.addWidget(QWidget())
        splitter.moveSplitter(0, 0)
        for index in (-1, splitter.count()):               # Qt reads the widget without testing the index
            with self.assertRaises(IndexError):
                splitter.moveSplitter(0, index)
        for args in ((Qt.Horizontal,), (Qt.Horizontal, None)):
            with self.assertRaises(ValueError):
                QSplitterHandle(*args)

    def test_handle_painting_reaches_the_class_implementation(self):
        class Painted(QSplitterHandle):
            painted = 0

            def paintEvent(self, event):
                Painted.painted += 1
                QSplitterHandle.paintEvent(self, event)

        class Splitter(QSplitter):
            def createHandle(self):
                return Painted(self.orientation, self)
        splitter = Splitter()
        splitter.addWidget(QWidget())
        splitter.addWidget(QWidget())
        splitter.resize(100, 40)
        splitter.grab()
        self.assertGreater(Painted.painted, 0)


class StackedWidgets(unittest.TestCase):
    def test_pages_change_hands(self):
        stack = QStackedWidget()
        self.assertIsNone(stack.parentWidget())
        self.assertEqual(stack.addWidget(Tagged("page")), 0)
        self.assertEqual(stack.insertWidget(0, QWidget()), 0)
        gc.collect()
        page = stack.widget(1)
        self.assertEqual((page.tag, stack.currentWidget()), ("page", page))
        stack.removeWidget(page)                           # Python's again
        page.setParent(None)
        held = [page]
        del page
        self.assertTrue(is_dropped(held))
        holder = QWidget()
        held = [QWidget(holder)]
        stack.removeWidget(held[0])                        # handed back, but its parent keeps it
        self.assertFalse(is_dropped(held))
        with self.assertRaises(ValueError):
            stack.addWidget(None)


class ToolBoxes(unittest.TestCase):
    def test_items_and_hooks(self):
        class Box(QToolBox):
            seen = []

            def itemInserted(self, index):
                Box.seen.append(("inserted", index))

            def itemRemoved(self):
                Box.seen.append("removed")
        box = Box()
        self.assertEqual(box.addItem(Tagged("item"), "a"), 0)
        self.assertEqual(box.insertItem(0, QWidget(), QIcon(), "b"), 0)
        self.assertEqual(box.addItem(None, "none"), -1)
        gc.collect()
        self.assertEqual((box.count, box.widget(1).tag, box.itemText(1)), (2, "item", "a"))
        box.removeItem(0)
        self.assertEqual(Box.seen, [("inserted", 0), ("inserted", 0), "removed"])

    def test_constructors(self):
        parent = QWidget()
        for box, expected_parent in ((QToolBox(), None), (QToolBox(parent), parent),
                                     (QToolBox(parent, Qt.Tool), parent)):
            self.assertIs(box.parentWidget(), expected_parent)
        plain = QToolBox()
        plain.addItem(QWidget(), "x")
        plain.itemInserted(0)                              # the class's own hook, no recursion


class GroupBoxes(unittest.TestCase):
    def test_constructors_and_properties(self):
        parent = QWidget()
        for box, title, expected_parent in ((QGroupBox(), "", None), (QGroupBox("t"), "t", None),
                                            (QGroupBox(parent), "", parent), (QGroupBox("t", parent), "t", parent)):
            self.assertEqual((box.title, box.parentWidget()), (title, expected_parent))
        box = QGroupBox("t")
        box.setAlignment(int(Qt.AlignRight))
        self.assertEqual(box.alignment, Qt.AlignRight)

    def test_style_option_hook(self):
        class Box(QGroupBox):
            titles = []

            def initStyleOption(self, option):
                self.py_q_initStyleOption(option)
                Box.titles.append(option.text)
        box = Box("painted")
        box.resize(100, 60)
        box.grab()
        self.assertIn("painted", Box.titles)
        option = QStyleOptionGroupBox()
        QGroupBox.initStyleOption(box, option)
        self.assertEqual(option.text, "painted")

    def test_handler_override_replaces_the_class_handling(self):
        class Box(QGroupBox):
            own = False

            def mouseReleaseEvent(self, event):
                if self.own:
                    QGroupBox.mouseReleaseEvent(self, event)
        box = Box("check")
        box.setCheckable(True)
        box.resize(100, 60)
        box.show()
        QCoreApplication.processEvents()
        title = QPointF(10, 8)                             # on the check box of the title
        for own, checked in ((False, True), (True, False)):
            box.own = own
            for kind in (QEvent.MouseButtonPress, QEvent.MouseButtonRelease):
                QCoreApplication.sendEvent(box, QMouseEvent(kind, title, Qt.LeftButton, Qt.LeftButton, Qt.NoModifier))
            self.assertEqual(box.isChecked(), checked, own)
        box.hide()


if __name__ == "__main__":
    unittest.main()
