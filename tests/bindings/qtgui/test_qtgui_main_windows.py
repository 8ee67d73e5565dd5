"""Main windows and their bars from Python: the popup menu hook with menus made in Python, the
layout state, dock widgets and their style option hook and text form, menus with their
callable actions, truth value and modal calls, menu bars, tool bars, and the status bar that
takes over its widgets."""
import gc
import unittest

from kept_widgets import Tagged, is_dropped
from reports import reported
from Tarnwick.QtCore import QCoreApplication, QEvent, QPoint, QSize, QTimer, Qt
from Tarnwick.QtGui import (QAction, QApplication, QContextMenuEvent, QDockWidget, QIcon, QKeySequence, QMainWindow,
                            QMenu, QMenuBar, QPixmap, QPushButton, QStatusBar, QStyleOptionDockWidget,
                            QStyleOptionMenuItem, QStyleOptionToolBar, QSystemTrayIcon, QToolBar, QToolButton,
                            QWidget)


def icon():
    pixmap = QPixmap(4, 4)
    pixmap.fill(Qt.red)
    return QIcon(pixmap)



def context_menu_over(window, widget):
    """Right-click over a child: QMainWindow asks createPopupMenu for the menu it then shows."""
    window.resize(300, 200)
    window.show()
    QCoreApplication.processEvents()
    pos = widget.mapTo(window, QPoint(2, 2))
    event = QContextMenuEvent(QContextMenuEvent.Mouse, pos, window.mapToGlobal(pos))
    QCoreApplication.sendEvent(window, event)
    return event.isAccepted()


class MainWindows(unittest.TestCase):
    def test_constructors(self):
        parent = QWidget()
        for window, expected_parent in ((QMainWindow(), None), (QMainWindow(parent), parent),
                                        (QMainWindow(parent, Qt.Tool), parent)):
            self.assertIs(window.parentWidget(), expected_parent)
        self.assertEqual(QMainWindow(parent, Qt.Tool).windowType(), Qt.Tool)

    def test_popup_menus_from_python(self):
        """What the override gives decides the tool bar's context menu: None shows none, a
        menu made in Python passes to Qt, which shows it or deletes it when empty."""
        class Window(QMainWindow):
            answer = None

            def createPopupMenu(self):
                Window.asked = True
                kind = self.answer
                if kind == "empty":
                    return QMenu()                       # no other reference: Qt takes it over
                if kind == "full":
                    menu = QMenu()
                    menu.addAction("one")
                    Window.shown = menu
                    return menu
                return kind
        window = Window()
        bar = window.addToolBar("tools")
        for answer in (None, "empty", "full"):
            window.answer = answer
            Window.asked = False
            accepted = context_menu_over(window, bar)
            gc.collect()
            self.assertTrue(Window.asked, answer)
            self.assertEqual(accepted, answer == "full", answer)
        shown = Window.shown
        self.assertTrue(shown.isVisible())
        shown.close()                                    # deletes itself on closing
        QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete)
        with self.assertRaises(ValueError):
            shown.isVisible()
        window.answer = "not a menu"
        accepted, text = reported(lambda: context_menu_over(window, bar))
        self.assertFalse(accepted)
        self.assertIn("AttributeError: Return value 'not a menu' can not be converted to expected C++ type 'QMenu' "
                      "as return value of virtual method createPopupMenu", text)
        window.hide()

    def test_popup_menu_slots(self):
        class Window(QMainWindow):
            def createPopupMenu(self):
                return None
        window = Window()
        window.addToolBar("tools")
        own = QMainWindow.createPopupMenu(window)          # QMainWindow's own: one entry per bar
        self.assertEqual([a.text for a in own.actions()], ["tools"])
        self.assertIsNone(window.createPopupMenu())
        plain = QMainWindow()
        plain.addToolBar("a")
        self.assertEqual(len(plain.createPopupMenu().actions()), 1)

    def test_event_override_reaches_the_class_implementation(self):
        class Window(QMainWindow):
            seen = []

            def event(self, event):
                Window.seen.append(event.type())
                return QMainWindow.event(self, event)
        window = Window()
        window.setWindowTitle("x")
        self.assertIn(QEvent.WindowTitleChange, Window.seen)
        self.assertTrue(window.event(QEvent(QEvent.User)) in (True, False))

    def test_layout_state(self):
        window = QMainWindow()
        bar = window.addToolBar("tools")
        bar.setObjectName("tools")
        dock = QDockWidget("dock")
        dock.setObjectName("dock")
        window.addDockWidget(Qt.LeftDockWidgetArea, dock)
        state = window.saveState()
        window.removeToolBar(bar)
        window.addToolBar(Qt.BottomToolBarArea, bar)
        self.assertEqual(window.toolBarArea(bar), Qt.BottomToolBarArea)
        self.assertFalse(window.restoreState(state, 1))    # saved as version 0
        self.assertFalse(window.restoreState(window.saveState(1)))
        self.assertTrue(window.restoreState(state))
        self.assertEqual(window.toolBarArea(bar), Qt.TopToolBarArea)
        other = QDockWidget("other")
        other.setObjectName("other")
        window.addDockWidget(Qt.LeftDockWidgetArea, other)
        window.tabifyDockWidget(dock, other)
        self.assertEqual(window.tabifiedDockWidgets(dock), (other,))
        window.resizeDocks([dock], [80], Qt.Horizontal)
        options = QMainWindow.AnimatedDocks | QMainWindow.AllowTabbedDocks
        window.setDockOptions(options)
        self.assertEqual(window.dockOptions, options)

    def test_parts_and_none(self):
        window = QMainWindow()
        central, status, bar = QWidget(), QStatusBar(), QMenuBar()
        window.setCentralWidget(central)
        window.setStatusBar(status)
        window.setMenuBar(bar)
        self.assertEqual((window.centralWidget(), window.statusBar(), window.menuBar()), (central, status, bar))
        self.assertIs(window.takeCentralWidget(), central)
        window.setStatusBar(None)                          # no status bar
        window.setCentralWidget(None)
        self.assertIsNone(window.centralWidget())
        with self.assertRaises(ValueError):
            window.addDockWidget(Qt.LeftDockWidgetArea, None)
        window.addToolBarBreak()
        window.addToolBar("after the break")


class DockWidgets(unittest.TestCase):
    def test_constructors_and_text_form(self):
        parent = QWidget()
        cases = ((QDockWidget(), "", None), (QDockWidget("title"), "title", None),
                 (QDockWidget("title", parent), "title", parent), (QDockWidget(parent), "", parent))
        for dock, title, expected_parent in cases:
            self.assertEqual((dock.windowTitle, dock.parentWidget()), (title, expected_parent))
        dock = QDockWidget("t")
        dock.setObjectName("named")
        self.assertRegex(str(dock), r'^QDockWidget\(0x[0-9a-f]+, name="named"\)')
        self.assertTrue(repr(dock).startswith("QDockWidget("))

    def test_style_option_hook(self):
        class Dock(QDockWidget):
            asked = 0

            def initStyleOption(self, option):
                Dock.asked += 1
                QDockWidget.initStyleOption(self, option)
                option.title = "from python"
        window = QMainWindow()
        dock = Dock("qt's")
        window.addDockWidget(Qt.LeftDockWidgetArea, dock)
        window.resize(200, 100)
        window.grab()                                      # Qt paints the docked title
        self.assertGreater(Dock.asked, 0)
        own = QStyleOptionDockWidget()
        dock.py_q_initStyleOption(own)
        self.assertEqual(own.title, "qt's")

    def test_raising_style_option_hook_is_reported(self):
        class Dock(QDockWidget):
            def initStyleOption(self, option):
                raise RuntimeError("stop")
        window = QMainWindow()
        window.addDockWidget(Qt.LeftDockWidgetArea, Dock("title"))
        window.resize(200, 100)
        self.assertIn("RuntimeError: stop", reported(window.grab)[1])

    def test_widgets_and_features(self):
        dock = QDockWidget()
        content, title = QPushButton("c"), QPushButton("t")
        dock.setWidget(content)
        dock.setTitleBarWidget(title)
        self.assertEqual((dock.widget(), dock.titleBarWidget()), (content, title))
        dock.setTitleBarWidget(None)                       # the default title bar again
        self.assertIsNone(dock.titleBarWidget())
        features = QDockWidget.DockWidgetClosable | QDockWidget.DockWidgetFloatable
        dock.setFeatures(features)
        self.assertEqual(dock.features, features)
        self.assertIs(type(dock.toggleViewAction()), QAction)


class Menus(unittest.TestCase):
    def test_truth_value(self):
        menu = QMenu()
        self.assertFalse(menu)
        action = menu.addAction("a", lambda: None)
        self.assertTrue(menu)
        action.setVisible(False)
        self.assertFalse(menu)                             # only hidden actions
        action.setVisible(True)
        menu.clear()
        self.assertFalse(menu)
        menu.addAction("b", lambda: None)
        menu.delete()
        self.assertFalse(menu)

    def test_callable_forms(self):
        calls = []
        shortcut = QKeySequence("Ctrl+K")
        cases = [
            (("text", lambda: calls.append("none")), "none", False, QKeySequence()),
            (("text", lambda checked: calls.append(checked), shortcut), False, False, shortcut),
            ((icon(), "text", lambda: calls.append("icon")), "icon", True, QKeySequence()),
            ((icon(), "text", lambda *args: calls.append(args), shortcut), (False,), True, shortcut),
        ]
        menu = QMenu()
        for args, call, has_icon, keys in cases:
            with self.subTest(len(args)):
                calls.clear()
                action = menu.addAction(*args)
                self.assertIs(action.parent(), menu)
                self.assertEqual((action.text, action.icon.isNull(), action.shortcut), ("text", not has_icon, keys))
                action.trigger()
                action.trigger()
                self.assertEqual(calls, [call, call])
        self.assertEqual(len(menu.actions()), 4)

    def test_bound_methods_and_checked_actions(self):
        class Handler:
            def __init__(self):
                self.seen = []

            def plain(self):
                self.seen.append("plain")

            def checked(self, on):
                self.seen.append(on)
        handler, menu = Handler(), QMenu()
        menu.addAction("p", handler.plain).trigger()
        toggle = menu.addAction("c", handler.checked)
        toggle.setCheckable(True)
        toggle.trigger()
        toggle.trigger()
        self.assertEqual(handler.seen, ["plain", True, False])

    def test_a_second_argument_is_the_handler(self):
        """A text and one more argument always make the callable form: a shortcut given there
        is the handler, and each trigger reports that it cannot be called."""
        menu = QMenu()
        action = menu.addAction("Quit", "Ctrl+Q")
        self.assertTrue(action.shortcut.isEmpty())
        self.assertIn("TypeError", reported(action.trigger)[1])
        for handler in (None, 3):
            self.assertIn("TypeError", reported(menu.addAction("x", handler).trigger)[1])
        raising = menu.addAction("r", lambda: 1 / 0)
        self.assertIn("ZeroDivisionError", reported(raising.trigger)[1])
        self.assertIn("ZeroDivisionError", reported(raising.trigger)[1])   # still connected

    def test_same_handler_twice_and_the_inherited_forms(self):
        calls = []
        menu = QMenu()
        first, second = menu.addAction("a", calls.append), menu.addAction("a", calls.append)
        first.trigger()
        second.trigger()
        self.assertEqual(calls, [False, False])
        plain = menu.addAction("plain")                    # QWidget's forms connect nothing
        with_icon = menu.addAction(icon(), "icon")
        self.assertEqual((plain.text, with_icon.icon.isNull()), ("plain", False))
        receiver = QPushButton()
        menu.addAction("receiver", receiver, b"1click()", QKeySequence("Ctrl+R"))

    def test_modal_calls_closed_by_a_timer(self):
        menu = QMenu()
        menu.addAction("a")
        for call in (lambda: menu.exec(), lambda: menu.exec(QPoint(5, 5)),
                     lambda: menu.exec(QPoint(5, 5), menu.actions()[0])):
            QTimer.singleShot(0, menu.close)
            self.assertIsNone(call())
        actions = [QAction("x"), QAction("y")]
        QTimer.singleShot(0, lambda: QApplication.activePopupWidget().close())
        self.assertIsNone(QMenu.exec(actions, QPoint(1, 1)))      # the class's own, on a menu of its own
        menu.popup(QPoint(3, 3))
        self.assertTrue(menu.isVisible())
        menu.close()

    def test_menu_in_action(self):
        menu, sub = QMenu(), QMenu("sub")
        menu.addMenu(sub)
        self.assertIs(QMenu.menuInAction(sub.menuAction()), sub)
        self.assertIsNone(QMenu.menuInAction(menu.addAction("a", print)))
        with self.assertRaises(ValueError):
            QMenu.menuInAction(None)

    def test_style_option_hook(self):
        class Menu(QMenu):
            texts = []

            def initStyleOption(self, option, action):
                QMenu.initStyleOption(self, option, action)
                Menu.texts.append(option.text)
        menu = Menu()
        menu.addAction("painted")
        menu.grab()
        self.assertIn("painted", Menu.texts)
        option = QStyleOptionMenuItem()
        menu.py_q_initStyleOption(option, menu.actions()[0])
        self.assertEqual(option.text, "painted")

    def test_menus_of_buttons_and_the_tray(self):
        menu = QMenu()
        for button in (QPushButton(), QToolButton()):
            button.setMenu(menu)
            self.assertIs(button.menu(), menu)
            button.setMenu(None)
            self.assertIsNone(button.menu())
        tray = QSystemTrayIcon()
        tray.setContextMenu(menu)
        self.assertIs(tray.contextMenu(), menu)


class MenuBars(unittest.TestCase):
    def test_truth_value_and_callable_form(self):
        bar = QMenuBar()
        self.assertTrue(bar)                               # no truth slot: true while it lives
        calls = []
        action = bar.addAction("top", lambda: calls.append(1))
        self.assertEqual((action.parent(), action.text, action.icon.isNull(), action.shortcut.isEmpty()),
                         (bar, "top", True, True))
        action.trigger()
        self.assertEqual(calls, [1])
        self.assertIn("TypeError", reported(bar.addAction("t", "Ctrl+T").trigger)[1])
        bar.delete()
        self.assertFalse(bar)

    def test_menus_and_corner_widgets(self):
        bar = QMenuBar()
        file_menu = bar.addMenu("File")
        self.assertIs(type(file_menu), QMenu)
        corner = QPushButton("c")
        bar.setCornerWidget(corner)
        self.assertEqual((bar.cornerWidget(), bar.cornerWidget(Qt.TopRightCorner)), (corner, corner))
        bar.setCornerWidget(None, Qt.TopLeftCorner)
        self.assertIsNone(bar.cornerWidget(Qt.TopLeftCorner))


class ToolBars(unittest.TestCase):
    def test_callable_forms(self):
        bar = QToolBar("tools")
        calls = []
        plain = bar.addAction("a", lambda: calls.append("a"))
        pictured = bar.addAction(icon(), "b", lambda on: calls.append(on))
        self.assertEqual(bar.actions(), (plain, pictured))
        self.assertEqual((plain.icon.isNull(), pictured.icon.isNull()), (True, False))
        plain.trigger()
        pictured.trigger()
        self.assertEqual(calls, ["a", False])
        self.assertIn("TypeError", reported(bar.addAction("s", "Ctrl+S").trigger)[1])
        self.assertEqual(bar.addAction("text only").text, "text only")   # QWidget's form

    def test_style_option_hook(self):
        class Bar(QToolBar):
            asked = 0

            def initStyleOption(self, option):
                Bar.asked += 1
                QToolBar.initStyleOption(self, option)
        bar = Bar()
        bar.addAction("x")
        bar.resize(100, 30)
        bar.grab()
        self.assertGreater(Bar.asked, 0)
        option = QStyleOptionToolBar()
        bar.py_q_initStyleOption(option)

    def test_widgets_stay_with_their_bar(self):
        bar = QToolBar()
        action = bar.addWidget(Tagged("w"))
        gc.collect()
        widget = bar.widgetForAction(action)
        self.assertIsNotNone(widget)                       # kept by the bar, a Qt widget from now on
        self.assertIs(widget.parentWidget(), bar)


class StatusBars(unittest.TestCase):
    def test_widgets_pass_to_the_bar(self):
        bar = QStatusBar()
        bar.addWidget(QPushButton("kept"))
        bar.addPermanentWidget(Tagged("permanent"), 2)
        gc.collect()
        children = {type(c).__name__: c for c in bar.findChildren(QWidget) if isinstance(c, (QPushButton, Tagged))}
        self.assertEqual(children["QPushButton"].text, "kept")
        tagged = children["Tagged"]
        self.assertEqual((tagged.tag, tagged.property("sizeHint")), ("permanent", QSize(7, 3)))
        destroyed = []
        tagged.destroyed.connect(lambda: destroyed.append(True))
        bar.delete()
        self.assertEqual(destroyed, [True])

    def test_insertion_none_and_removal(self):
        bar = QStatusBar()
        first, second = QPushButton("1"), QPushButton("2")
        bar.addWidget(first)
        self.assertEqual(bar.insertWidget(0, second), 0)
        self.assertEqual(bar.insertPermanentWidget(2, QPushButton("p"), 1), 2)
        bar.addWidget(None)                                # adds nothing
        bar.addPermanentWidget(None, 1)
        bar.show()
        bar.removeWidget(second)
        self.assertTrue(second.isHidden())
        self.assertIs(second.parentWidget(), bar)
        del second                                         # still the bar's
        gc.collect()
        self.assertEqual(sorted(c.text for c in bar.findChildren(QPushButton)), ["1", "2", "p"])
        bar.hide()

    def test_messages(self):
        bar = QStatusBar()
        messages = []
        bar.messageChanged.connect(messages.append)
        bar.showMessage("hello", 10000)
        self.assertEqual(bar.currentMessage(), "hello")
        bar.clearMessage()
        self.assertEqual(bar.currentMessage(), "")
        self.assertEqual(messages, ["hello", ""])
        bar.reformat()
        bar.hideOrShow()


if __name__ == "__main__":
    unittest.main()
