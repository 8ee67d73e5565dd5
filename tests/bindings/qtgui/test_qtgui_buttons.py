"""Buttons from Python: the constructors the runtime's chain order picks, Python subclasses that
paint, hit-test and step their check state, the base implementations reached from an override
(the abstract button's paintEvent has none), the style option hook, a Python proxy style
drawing a push button, check boxes with their tristate default, command link and tool buttons,
and button groups with their automatic ids."""
import unittest

from reports import reported
from Tarnwick.QtCore import QCoreApplication, QEvent, QPoint, QPointF, QSignalMapper, QSize, Qt
from Tarnwick.QtGui import (QAbstractButton, QButtonGroup, QCheckBox, QColor, QCommandLinkButton, QIcon,
                            QKeySequence, QMouseEvent, QPainter, QPixmap, QProxyStyle, QPushButton, QRadioButton,
                            QStyle, QStyleOptionButton, QToolButton, QWidget)

SIZE = QSize(60, 24)


def click(button, x, y):
    """A left click at (x, y), pressed and released there."""
    for kind, buttons in ((QEvent.MouseButtonPress, Qt.LeftButton), (QEvent.MouseButtonRelease, Qt.NoButton)):
        QCoreApplication.sendEvent(button, QMouseEvent(kind, QPointF(x, y), Qt.LeftButton, buttons, Qt.NoModifier))


def colours(widget):
    """The colours of the widget's pixels, painted offscreen."""
    image = widget.grab().toImage()
    return {image.pixelColor(x, y).name() for x in range(image.width()) for y in range(image.height())}


class Painted(QAbstractButton):
    """Paints itself red, and records the events it got."""

    def __init__(self, *args):
        super().__init__(*args)
        self.events = []

    def paintEvent(self, e):
        self.events.append(type(e).__name__)
        p = QPainter(self)
        p.fillRect(self.rect, QColor(255, 0, 0))
        p.end()
        return "ignored"


class Construction(unittest.TestCase):
    def test_constructors_in_the_runtimes_order(self):
        """The runtime tries the first constructor, then the others from the last back: one
        widget is a parent, one or two texts are a text (and a description), a text and a
        widget are a text and a parent."""
        w = QWidget()
        icon = QIcon(QPixmap(4, 4))
        cases = [
            (QPushButton(), "", None),
            (QPushButton("go"), "go", None),
            (QPushButton(w), "", w),
            (QPushButton("go", w), "go", w),
            (QPushButton(icon, "go"), "go", None),
            (QPushButton(icon, "go", w), "go", w),
            (QCheckBox("tick"), "tick", None),
            (QRadioButton("pick", w), "pick", w),
            (QCommandLinkButton(), "", None),
            (QCommandLinkButton("link"), "link", None),
            (QCommandLinkButton("link", w), "link", w),
            (QToolButton(w), "", w),
            (QAbstractButton(), "", None),
        ]
        for button, text, parent in cases:
            with self.subTest(type(button).__name__ + repr(text)):
                self.assertEqual((button.text, button.parent()), (text, parent))
        self.assertFalse(cases[4][0].icon.isNull())
        self.assertEqual([(b.text, b.description) for b in (QCommandLinkButton("a", "b"), QCommandLinkButton("a", w))],
                         [("a", "b"), ("a", "")])
        link = QCommandLinkButton("a", "b", w)
        link.setDescription("c")
        self.assertEqual((link.description, link.parent()), ("c", w))
        self.assertIsNone(QButtonGroup().parent())
        self.assertIs(QButtonGroup(w).parent(), w)

    def test_qt_properties_hide_their_getters(self):
        b = QPushButton("go")
        b.setCheckable(True)
        self.assertEqual((b.text, b.checkable, b.flat), ("go", True, False))
        self.assertEqual((b.isCheckable(), QPushButton.isFlat(b)), (True, False))   # the other accessors


class AbstractButtonInPython(unittest.TestCase):
    def test_plain_abstract_button_paints_nothing(self):
        plain, painted, background = QAbstractButton(), Painted(), QWidget()
        for w in (plain, painted, background):
            w.resize(SIZE)
        self.assertEqual(colours(plain), colours(background))
        self.assertEqual(colours(painted), {"#ff0000"})
        self.assertEqual(painted.events, ["QPaintEvent"])
        # Its mouse handling is the abstract button's: a click on it clicks.
        clicks = []
        plain.clicked.connect(lambda checked: clicks.append(checked))
        click(plain, 5, 5)
        self.assertEqual(clicks, [False])

    def test_base_paint_event_from_the_override(self):
        """The abstract button has no painting of its own: called from the override, the class's
        paintEvent comes back once and is refused there (reported), painting nothing; a push
        button's paints as the push button, without coming back."""
        class Delegating(Painted):
            def paintEvent(self, e):
                self.events.append("paint")
                QAbstractButton.paintEvent(self, e)
        b, background = Delegating(), QWidget()
        for w in (b, background):
            w.resize(SIZE)
        found, text = reported(lambda: colours(b))
        self.assertEqual((found, b.events), (colours(background), ["paint", "paint"]))
        self.assertIn("RuntimeError: QAbstractButton::paintEvent is pure virtual", text)

        class Framed(QPushButton):
            painted = 0

            def paintEvent(self, e):
                Framed.painted += 1
                QPushButton.paintEvent(self, e)
        framed, plain = Framed("go"), QPushButton("go")
        for w in (framed, plain):
            w.resize(SIZE)
        self.assertEqual((colours(framed), Framed.painted), (colours(plain), 1))

    def test_hit_button_decides_clicks(self):
        class LeftHalf(QPushButton):
            def hitButton(self, pos):
                return pos.x() < 30

        b = LeftHalf("go")
        b.resize(SIZE)
        clicks = []
        b.clicked.connect(lambda checked: clicks.append(checked))
        click(b, 40, 5)
        click(b, 10, 5)
        self.assertEqual(len(clicks), 1)
        self.assertEqual((b.hitButton(QPoint(40, 5)), b.py_q_hitButton(QPoint(40, 5))), (False, True))
        self.assertTrue(QAbstractButton.hitButton(b, QPoint(40, 5)))   # QPushButton's, past the override

        class Broken(QPushButton):
            class Undecided:
                def __bool__(self):
                    raise ValueError("undecided")

            def hitButton(self, pos):
                return self.Undecided()
        broken = Broken("go")
        broken.resize(SIZE)
        broken.clicked.connect(lambda checked: clicks.append(checked))
        _, text = reported(lambda: click(broken, 10, 5))
        self.assertIn("can not be converted to expected C++ type 'bool' as return value of virtual method hitButton",
                      text)
        self.assertEqual(len(clicks), 1)   # counts as a miss

    def test_next_check_state_and_check_state_set_replace_qts(self):
        class Counting(QAbstractButton):
            def __init__(self):
                super().__init__()
                self.seen = []
                self.toggles = False

            def nextCheckState(self):
                self.seen.append("next")
                if self.toggles:
                    QAbstractButton.nextCheckState(self)   # Qt's toggle, which sets the state

            def checkStateSet(self):
                self.seen.append("set")
        b = Counting()
        b.setCheckable(True)
        b.click()
        self.assertEqual((b.isChecked(), b.seen), (False, ["next"]))
        b.toggles = True
        b.click()
        self.assertEqual((b.isChecked(), b.seen), (True, ["next", "next", "set"]))
        b.setChecked(False)
        b.py_q_nextCheckState()                   # QAbstractButton's own, past the override
        self.assertEqual((b.isChecked(), b.seen[3:]), (True, ["set", "set"]))

    def test_deleted_button_refuses_calls(self):
        b = Painted()
        b.delete()
        with self.assertRaises(ValueError):
            b.setText("x")


class PushButtons(unittest.TestCase):
    def test_style_option_hook(self):
        class Labelled(QPushButton):
            seen = []

            def initStyleOption(self, option):
                Labelled.seen.append(type(option).__name__)
                QPushButton.initStyleOption(self, option)
                option.text = "styled"
        b = Labelled("plain")
        b.resize(SIZE)
        colours(b)                              # Qt's painting asks for the option
        self.assertIn("QStyleOptionButton", Labelled.seen)
        option = QStyleOptionButton()
        b.initStyleOption(option)               # the instance slot reaches the override
        self.assertEqual(option.text, "styled")
        b.py_q_initStyleOption(option)          # QPushButton's own
        self.assertEqual(option.text, "plain")
        self.assertEqual(QCheckBox("box").py_q_minimumSizeHint(), QCheckBox("box").minimumSizeHint)

    def test_python_proxy_style_draws_a_push_button(self):
        class Recording(QProxyStyle):
            def __init__(self):
                super().__init__("Fusion")
                self.seen = []

            def drawControl(self, element, option, painter, widget=None):
                self.seen.append((element, type(option).__name__, option.text, widget))
                QProxyStyle.drawControl(self, element, option, painter, widget)
        style = Recording()
        b = QPushButton("go")
        b.setStyle(style)
        b.resize(SIZE)
        colours(b)
        self.assertIn((QStyle.ControlElement.CE_PushButton, "QStyleOptionButton", "go", b), style.seen)

    def test_menu_setter_takes_none(self):
        for button in (QPushButton(), QToolButton()):
            button.setMenu(None)
            self.assertIsNone(button.menu())

    def test_check_box_tristate(self):
        box = QCheckBox("x")
        box.setTristate()                       # the default argument turns it on
        self.assertTrue(box.isTristate())
        states = []
        for _ in range(3):
            box.click()
            states.append(box.checkState())
        self.assertEqual(states, [Qt.CheckState.PartiallyChecked, Qt.CheckState.Checked, Qt.CheckState.Unchecked])
        box.setTristate(False)
        self.assertFalse(box.isTristate())

    def test_command_link_height_for_width(self):
        class Tall(QCommandLinkButton):
            def heightForWidth(self, width):
                return 999
        b = Tall("link", "a longer description that wraps")
        self.assertEqual(b.heightForWidth(200), 999)
        self.assertEqual(b.py_q_heightForWidth(200), QCommandLinkButton("link", "a longer description that wraps")
                         .heightForWidth(200))

    def test_tool_button_accessors(self):
        b = QToolButton()
        b.setArrowType(Qt.ArrowType.LeftArrow)
        b.setAutoRaise(True)
        b.setPopupMode(QToolButton.ToolButtonPopupMode.InstantPopup)
        self.assertEqual((b.arrowType, b.autoRaise, b.popupMode, b.defaultAction(), b.toolButtonStyle),
                         (Qt.ArrowType.LeftArrow, True, QToolButton.ToolButtonPopupMode.InstantPopup, None,
                          Qt.ToolButtonStyle.ToolButtonIconOnly))
        b.setShortcut(QKeySequence("Ctrl+K"))
        self.assertEqual(b.shortcut.toString(), "Ctrl+K")


class ButtonsMapped(unittest.TestCase):
    def test_a_signal_mapper_maps_the_clicked_button(self):
        # map() reads Qt's sender(): the clicked signal is delivered to it by Qt.
        mapper, mapped = QSignalMapper(), []
        mapper.mappedInt.connect(mapped.append)
        buttons = [QPushButton(str(i)) for i in range(2)]
        for i, button in enumerate(buttons):
            mapper.setMapping(button, i + 3)
            button.clicked.connect(mapper.map)
        buttons[1].click()
        buttons[0].click()
        self.assertEqual(mapped, [4, 3])


class ButtonGroups(unittest.TestCase):
    def test_ids_and_exclusive_checking(self):
        group = QButtonGroup()
        a, b, c = QRadioButton("a"), QRadioButton("b"), QCheckBox("c")
        group.addButton(a)                      # the id -1 asks Qt for one: -2, -3, ...
        group.addButton(b, -1)
        group.addButton(c, 7)
        self.assertEqual([group.id(x) for x in (a, b, c)], [-2, -3, 7])
        self.assertEqual((group.button(7), group.buttons(), a.group()), (c, (a, b, c), group))
        b.click()
        self.assertEqual((group.checkedButton(), group.checkedId(), group.exclusive), (b, -3, True))
        c.click()
        self.assertEqual((b.isChecked(), group.checkedId()), (False, 7))
        group.setId(a, 3)
        group.removeButton(c)
        self.assertEqual((group.id(a), group.id(c), c.group(), group.buttons()), (3, -1, None, (a, b)))
        with self.assertRaises(ValueError):
            group.addButton(None)

    def test_python_group_events(self):
        class Counting(QButtonGroup):
            def __init__(self):
                super().__init__()
                self.events = []

            def event(self, e):
                self.events.append(e.type())
                return None if e.type() == QEvent.User else [1]
        group = Counting()
        self.assertFalse(QCoreApplication.sendEvent(group, QEvent(QEvent.User)))
        self.assertTrue(QCoreApplication.sendEvent(group, QEvent(QEvent.Type(QEvent.User + 1))))
        self.assertEqual(group.events, [QEvent.User, QEvent.User + 1])


if __name__ == "__main__":
    unittest.main()
