"""Actions, action groups, widget actions and shortcuts from Python, tool-tip and what's-this
statics, and drags and tray icons (only constructed: neither works headless). Qt properties
(text, shortcut, key, toolTip) hide the slots of the same name on objects."""
import gc
import os
import tempfile
import unittest

from event_loop import process_until
from reports import reported
from Tarnwick.QtCore import QCoreApplication, QEvent, QMimeData, QObject, QPoint, Qt
from Tarnwick.QtGui import (QAction, QActionGroup, QDrag, QFont, QIcon, QKeySequence, QPixmap, QShortcut,
                            QSystemTrayIcon, QToolTip, QWhatsThis, QWidgetAction)


def qt_messages(call):
    """Runs call and returns what Qt's default message handler wrote to the standard error."""
    with tempfile.TemporaryFile() as capture:
        saved = os.dup(2)
        os.dup2(capture.fileno(), 2)
        try:
            call()
        finally:
            os.dup2(saved, 2)
            os.close(saved)
        capture.seek(0)
        return capture.read().decode(errors="replace")


class Actions(unittest.TestCase):
    def test_constructors_without_parent(self):
        icon = QIcon(QPixmap(4, 4))
        for action in (QAction(), QAction("text"), QAction(icon, "text")):
            self.assertIsNone(action.parent())
        self.assertEqual(QAction(icon, "open").text, "open")
        self.assertFalse(QAction("t").showStatusText())   # no object: nothing shows it

    def test_activate_fires_connected_callables(self):
        action = QAction("go")
        fired = []
        action.triggered.connect(lambda checked: fired.append(("triggered", checked)))
        action.hovered.connect(lambda: fired.append("hovered"))
        self.assertEqual((int(QAction.Trigger), int(QAction.Hover)), (0, 1))
        action.activate(QAction.Trigger)
        action.activate(QAction.Hover)
        self.assertEqual(fired, [("triggered", False), "hovered"])

    def test_event_override_and_the_base_handling(self):
        class Swallowing(QAction):
            def __init__(self, forward):
                super().__init__("swallow")
                self.forward, self.seen = forward, []

            def event(self, e):
                self.seen.append(e.type())
                return self.py_q_event(e) if self.forward else True

            def customEvent(self, e):
                self.seen.append("custom")   # what QAction's own handling leads to

        for forward, seen in ((False, [QEvent.User]), (True, [QEvent.User, "custom"])):
            action = Swallowing(forward)
            self.assertTrue(QCoreApplication.sendEvent(action, QEvent(QEvent.User)))
            self.assertEqual(action.seen, seen)

        class Failing(QAction):
            def event(self, e):
                raise RuntimeError("failing")

        self.assertFalse(reported(lambda: QCoreApplication.sendEvent(Failing(), QEvent(QEvent.User)))[0])

    def test_shortcuts_group_and_text_form(self):
        action = QAction("save")
        action.setShortcuts(QKeySequence.Save)
        self.assertEqual(action.shortcut, QKeySequence(QKeySequence.Save))
        action.setShortcuts([QKeySequence("Ctrl+A"), QKeySequence("Ctrl+B")])
        self.assertEqual(list(action.shortcuts()), [QKeySequence("Ctrl+A"), QKeySequence("Ctrl+B")])
        group = QActionGroup(None)
        action.setActionGroup(group)
        self.assertEqual((action.actionGroup(), list(group.actions())), (group, [action]))
        action.setActionGroup(None)   # leaves the group
        self.assertEqual((action.actionGroup(), list(group.actions())), (None, []))
        self.assertIn('QAction(', str(action))
        self.assertIn('text="save"', str(action))

    def test_groups(self):
        self.assertIsNone(QActionGroup(None).parent())
        with self.assertRaisesRegex(ValueError, "wrong number of arguments"):
            QActionGroup()   # Qt has no parentless form
        group = QActionGroup(None)
        first, second = group.addAction("first"), group.addAction(QIcon(), "second")
        self.assertEqual((first.parent(), second.parent(), list(group.actions())), (group, group, [first, second]))
        for action in (first, second):
            action.setCheckable(True)
        first.setChecked(True)
        second.setChecked(True)   # exclusive by default
        self.assertEqual((first.checked, group.checkedAction()), (False, second))
        group.removeAction(first)
        self.assertEqual(list(group.actions()), [second])

    def test_widget_action_routes_create_widget(self):
        class Making(QWidgetAction):
            def __init__(self):
                super().__init__(None)
                self.asked = []

            def createWidget(self, parent):
                self.asked.append(parent)
                return None

        action = Making()
        self.assertIsNone(action.createWidget(None))   # virtual: the Python method runs
        self.assertEqual(action.asked, [None])
        self.assertIsNone(action.py_q_createWidget(None))   # QWidgetAction's own makes none
        self.assertEqual((action.asked, action.defaultWidget(), list(action.createdWidgets())), ([None], None, []))


class Shortcuts(unittest.TestCase):
    def setUp(self):
        self.parent = QObject()
        meta = QShortcut(self.parent).metaObject()
        self.activated = meta.method(meta.indexOfSignal("activated()"))

    def test_constructors(self):
        plain = QShortcut(QKeySequence("Ctrl+S"), self.parent)
        self.assertEqual((plain.key, plain.context, plain.parent()),
                         (QKeySequence("Ctrl+S"), Qt.WindowShortcut, self.parent))
        self.assertEqual(QShortcut(QKeySequence.Copy, self.parent).key, QKeySequence(QKeySequence.Copy))
        self.assertTrue(QShortcut(self.parent).key.isEmpty())
        keys = QShortcut(self.parent)
        keys.setKeys(QKeySequence.Paste)
        self.assertEqual(list(keys.keys()), list(QKeySequence.keyBindings(QKeySequence.Paste)))
        keys.setKeys([QKeySequence("F1"), QKeySequence("F2")])
        self.assertEqual(list(keys.keys()), [QKeySequence("F1"), QKeySequence("F2")])

    def test_member_signatures(self):
        connected = QShortcut(QKeySequence("F3"), self.parent, b"1deleteLater()")
        self.assertTrue(connected.isSignalConnected(self.activated))
        # None is the null member: no connection, and nothing for Qt to warn about.
        for make in (lambda: QShortcut(QKeySequence("F4"), self.parent, None),
                     lambda: QShortcut(QKeySequence("F4"), self.parent, None, None, Qt.ApplicationShortcut),
                     lambda: QShortcut(QKeySequence.Save, self.parent, None, None)):
            made = []
            self.assertEqual(qt_messages(lambda: made.append(make())), "")
            self.assertFalse(made[0].isSignalConnected(self.activated))
        # The text "None" names no member: Qt warns about it.
        self.assertIn("QObject::connect", qt_messages(lambda: QShortcut(QKeySequence("F5"), self.parent, "None")))


class ToolTipsAndWhatsThis(unittest.TestCase):
    def test_tool_tip_statics(self):
        QToolTip.showText(QPoint(10, 10), "tip")
        self.assertEqual((QToolTip.isVisible(), QToolTip.text()), (True, "tip"))
        QToolTip.hideText()   # Qt hides the tip after a short delay
        self.assertTrue(process_until(lambda: not QToolTip.isVisible()))
        font = QFont("Serif", 17)
        QToolTip.setFont(font)
        self.assertEqual(QToolTip.font().pointSize(), 17)
        QToolTip.setPalette(QToolTip.palette())
        for cls in (QToolTip, QWhatsThis):
            with self.assertRaisesRegex(ValueError, "No constructors"):
                cls()

    def test_whats_this_statics(self):
        QWhatsThis.enterWhatsThisMode()
        self.assertTrue(QWhatsThis.inWhatsThisMode())
        QWhatsThis.leaveWhatsThisMode()
        self.assertFalse(QWhatsThis.inWhatsThisMode())
        QWhatsThis.showText(QPoint(5, 5), "what")
        QWhatsThis.hideText()
        owner = QObject()
        for parent in (None, owner):
            action = QWhatsThis.createAction(parent)
            self.assertTrue(action.inherits("QAction"))
            destroyed = []
            action.destroyed.connect(lambda: destroyed.append(True))
            del action   # not Python's to delete
            gc.collect()
            self.assertEqual(destroyed, [])


class DragsAndTrayIcons(unittest.TestCase):
    def test_drag_takes_its_mime_data(self):
        source = QObject()
        drag = QDrag(source)
        data = QMimeData()
        data.setText("dragged")
        drag.setMimeData(data)
        del data
        gc.collect()
        self.assertEqual(drag.mimeData().text(), "dragged")
        first = drag.mimeData()
        drag.setMimeData(QMimeData())   # the drag deletes the first
        with self.assertRaisesRegex(ValueError, "destroyed"):
            first.text()
        # What another drag owns is not handed over a second time.
        with self.assertRaises(ValueError):
            QDrag(None).setMimeData(drag.mimeData())
        self.assertIsNone(QDrag(None).source())

    def test_drag_settings(self):
        drag = QDrag(None)
        drag.setHotSpot(QPoint(3, 4))
        drag.setDragCursor(QPixmap(8, 8), Qt.CopyAction)
        self.assertEqual((drag.hotSpot(), drag.dragCursor(Qt.CopyAction).width(), drag.dragCursor(Qt.MoveAction).isNull()),
                         (QPoint(3, 4), 8, True))
        QDrag.cancel()   # no drag in progress: nothing happens

    def test_tray_icon(self):
        icon = QIcon(QPixmap(4, 4))
        for tray in (QSystemTrayIcon(), QSystemTrayIcon(icon)):
            self.assertIsNone(tray.parent())
        self.assertIsInstance(QSystemTrayIcon.isSystemTrayAvailable(), bool)
        self.assertIsInstance(QSystemTrayIcon.supportsMessages(), bool)
        self.assertEqual((int(QSystemTrayIcon.DoubleClick), int(QSystemTrayIcon.Information)), (2, 1))
        tray = QSystemTrayIcon(icon)
        tray.setToolTip("tray")
        tray.setContextMenu(None)
        self.assertEqual((tray.toolTip, tray.contextMenu(), tray.icon.isNull()), ("tray", None, False))


if __name__ == "__main__":
    unittest.main()
