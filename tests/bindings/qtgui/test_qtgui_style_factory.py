"""Styles made by name through the factory and by Python style plugins, the application's
style hints and the hint return records, on the offscreen QApplication the tests run in."""
import gc
import unittest

from reports import reported
from Tarnwick import QtGui
from Tarnwick.QtCore import QObject, QPoint, QRect, Qt
from Tarnwick.QtGui import (QApplication, QGuiApplication, QRegion, QStyleFactory, QStyleHintReturn,
                            QStyleHintReturnMask, QStyleHintReturnVariant, QStyleHints, QStylePlugin)


class StyleFactory(unittest.TestCase):
    def test_keys_and_create(self):
        keys = QStyleFactory.keys()
        self.assertIn("Fusion", keys)
        for key in list(keys) + [k.lower() for k in keys]:
            with self.subTest(key):
                style = QStyleFactory.create(key)
                # The class of its meta object, with the members of a QObject and a style.
                self.assertEqual(style.objectName, key.lower())
                self.assertTrue(style.inherits("QStyle"))
                self.assertTrue(style.inherits(type(style).__name__))
        for key in ("", "NoSuchStyle", None):
            with self.subTest(key=key):
                self.assertIsNone(QStyleFactory.create(key))
        # A style the factory made is the caller's: its Python object going away deletes nothing.
        gone = []
        style = QStyleFactory.create("Fusion")
        style.destroyed.connect(lambda: gone.append(True))
        del style
        gc.collect()
        self.assertEqual(gone, [])

    def test_the_factory_is_a_class_python_may_make_and_subclass(self):
        class Factory(QStyleFactory):
            pass
        for factory in (QStyleFactory(), Factory()):
            self.assertEqual(factory.keys(), QStyleFactory.keys())


class Plugin(QStylePlugin):
    def __init__(self, parent=None):
        super().__init__(parent)
        self.keys = []

    def create(self, key):
        self.keys.append(key)
        if key == "text":
            return "not a style"
        if key == "own":
            return QStylePlugin.create(self, key)
        self.made = QStyleFactory.create(key)
        return self.made


class StylePlugin(unittest.TestCase):
    def test_without_a_python_create_every_key_gives_none(self):
        plugin = QStylePlugin()
        self.assertEqual((plugin.create("Fusion"), plugin.py_q_create("Fusion"), QStylePlugin.create(plugin, "x")),
                         (None, None, None))

    def test_a_python_create_answers_cpp_callers(self):
        parent = QObject()
        plugin = Plugin(parent)
        self.assertIs(plugin.parent(), parent)
        # create is pure: the class's slot (py_q_create) makes the virtual call a C++ caller makes.
        for create in (lambda key: QStylePlugin.create(plugin, key), plugin.py_q_create):
            style = create("Windows")
            self.assertIs(style, plugin.made)
            self.assertTrue(style.inherits("QStyle"))
        self.assertIsNone(plugin.py_q_create("NoSuchStyle"))
        self.assertEqual(plugin.keys, ["Windows", "Windows", "NoSuchStyle"])

    def test_failing_creates_give_a_null_style(self):
        plugin = Plugin()
        style, report = reported(lambda: plugin.py_q_create("text"))
        self.assertIsNone(style)
        self.assertIn("Return value 'not a style' can not be converted to expected C++ type 'QStyle' as return "
                      "value of virtual method create", report)
        # Qt has no create of its own: the plugin's reaching for it raises instead of recursing.
        style, report = reported(lambda: plugin.py_q_create("own"))
        self.assertIsNone(style)
        self.assertIn("QStylePlugin::create is pure virtual", report)
        self.assertEqual(plugin.keys, ["text", "own"])

    @unittest.skipUnless(hasattr(QtGui, "QCommonStyle"), "Python styles come with the common style's binding")
    def test_a_style_python_makes_in_create_passes_to_cpp(self):
        events = []

        class Style(QtGui.QCommonStyle):
            pass

        class Maker(QStylePlugin):
            def create(self, key):
                style = Style()
                style.setObjectName(key)
                style.destroyed.connect(lambda: events.append("deleted"))
                return style

        original = QApplication.style().objectName
        # Nothing in Python keeps the style: without the hand-over it would die with the
        # override's last reference, before the caller gets it.
        style = Maker().py_q_create("python")
        gc.collect()
        self.assertEqual((style.objectName, events), ("python", []))
        self.assertIsInstance(style, Style)
        QApplication.setStyle(style)
        del style
        gc.collect()
        self.assertIsInstance(QApplication.style(), Style)
        QApplication.setStyle(QStyleFactory.create(original))
        self.assertEqual(events, ["deleted"])


class StyleHints(unittest.TestCase):
    def setUp(self):
        self.hints = QGuiApplication.styleHints()

    def test_the_applications_object(self):
        self.assertIsInstance(self.hints, QStyleHints)
        self.assertIs(self.hints, QGuiApplication.styleHints())
        with self.assertRaisesRegex(ValueError, "No constructors available for QStyleHints"):
            QStyleHints()
        # Qt 6.4 has none of these.
        for name in ("accessibility", "colorScheme", "setColorScheme", "unsetColorScheme", "contextMenuTrigger",
                     "setContextMenuTrigger", "keyboardAutoRepeatRateF", "menuSelectionWraps",
                     "colorSchemeChanged"):
            self.assertFalse(hasattr(QStyleHints, name), name)

    def test_properties_hide_the_getters_on_instances(self):
        h = self.hints
        for name, kind in (("cursorFlashTime", int), ("fontSmoothingGamma", float), ("keyboardAutoRepeatRate", int),
                           ("mouseDoubleClickDistance", int), ("passwordMaskDelay", int),
                           ("setFocusOnTouchRelease", bool), ("showIsFullScreen", bool), ("startDragVelocity", int),
                           ("touchDoubleTapDistance", int), ("useRtlExtensions", bool), ("singleClickActivation", bool)):
            with self.subTest(name):
                self.assertIsInstance(getattr(h, name), kind)
        self.assertEqual(Qt.TabFocusBehavior(h.tabFocusBehavior), Qt.TabFocusAllControls)

    def test_setters_and_their_signals(self):
        h = self.hints
        cases = [  # setter, property, signal, value
            ("setCursorFlashTime", "cursorFlashTime", "cursorFlashTimeChanged", 777),
            ("setKeyboardInputInterval", "keyboardInputInterval", "keyboardInputIntervalChanged", 444),
            ("setMouseDoubleClickInterval", "mouseDoubleClickInterval", "mouseDoubleClickIntervalChanged", 321),
            ("setMousePressAndHoldInterval", "mousePressAndHoldInterval", "mousePressAndHoldIntervalChanged", 654),
            ("setMouseQuickSelectionThreshold", "mouseQuickSelectionThreshold", "mouseQuickSelectionThresholdChanged",
             17),
            ("setShowShortcutsInContextMenus", "showShortcutsInContextMenus", "showShortcutsInContextMenusChanged",
             not h.showShortcutsInContextMenus),
            ("setStartDragDistance", "startDragDistance", "startDragDistanceChanged", 23),
            ("setStartDragTime", "startDragTime", "startDragTimeChanged", 987),
            ("setTabFocusBehavior", "tabFocusBehavior", "tabFocusBehaviorChanged", Qt.TabFocusTextControls),
            ("setUseHoverEffects", "useHoverEffects", "useHoverEffectsChanged", not h.useHoverEffects),
            ("setWheelScrollLines", "wheelScrollLines", "wheelScrollLinesChanged", 7),
        ]
        for setter, prop, signal, value in cases:
            with self.subTest(setter):
                original = getattr(h, prop)
                seen = []
                getattr(h, signal).connect(seen.append)
                try:
                    getattr(h, setter)(value)
                    self.assertEqual(getattr(h, prop), value)
                    self.assertEqual(seen, [value])
                finally:
                    getattr(h, signal).disconnect(seen.append)
                    getattr(h, setter)(original)
        with self.assertRaisesRegex(ValueError, "wrong arguments"):
            h.setStartDragDistance("far")


class HintReturns(unittest.TestCase):
    def test_versions_types_and_enums(self):
        cases = [  # made, version, type
            (QStyleHintReturn(), 1, 0xf000),
            (QStyleHintReturn(2), 2, QStyleHintReturn.SH_Default),
            (QStyleHintReturn(3, QStyleHintReturn.SH_Variant), 3, 0xf002),
            (QStyleHintReturnMask(), QStyleHintReturnMask.Version, QStyleHintReturnMask.Type),
            (QStyleHintReturnVariant(), 1, QStyleHintReturn.SH_Variant),
        ]
        for made, version, type_ in cases:
            with self.subTest(type(made).__name__):
                self.assertEqual((made.version, made.type), (version, type_))
                # Nothing checks the fields against the class.
                made.version, made.type = -4, 12345
                self.assertEqual((made.version, made.type), (-4, 12345))
        self.assertEqual((QStyleHintReturn.SH_Default, QStyleHintReturn.SH_Mask, QStyleHintReturn.SH_Variant),
                         (0xf000, 0xf001, 0xf002))
        self.assertEqual((QStyleHintReturn.Type, QStyleHintReturnMask.Type, QStyleHintReturnVariant.Type),
                         (0xf000, 0xf001, 0xf002))

    def test_fields_are_the_hint_returns_own(self):
        mask = QStyleHintReturnMask()
        self.assertTrue(mask.region.isEmpty())
        mask.region = QRegion(QRect(0, 0, 5, 5))
        read = mask.region
        read.translate(10, 10)
        self.assertEqual(mask.region, QRegion(QRect(10, 10, 5, 5)))
        self.assertTrue(mask.region.contains(QPoint(14, 14)))
        variant = QStyleHintReturnVariant()
        self.assertIsNone(variant.variant)
        for value in (7, "text", (1, "two"), QRect(1, 2, 3, 4)):
            with self.subTest(value=value):
                variant.variant = value
                self.assertEqual(variant.variant, value)

    @unittest.skipUnless(hasattr(QtGui, "QCommonStyle"), "Python styles come with the common style's binding")
    def test_a_python_style_answers_into_the_callers_record(self):
        class Style(QtGui.QCommonStyle):
            def styleHint(self, hint, option=None, widget=None, data=None):
                if hint == QtGui.QStyle.SH_FocusFrame_Mask and data.type == QStyleHintReturn.SH_Mask:
                    data.region = QRegion(QRect(1, 2, 3, 4))
                    return 1
                return QtGui.QCommonStyle.styleHint(self, hint, option, widget, data)

        # The proxy is a C++ caller: the record reaches Python as the object the test made.
        base = Style()
        proxy = QtGui.QProxyStyle(base)
        mask, variant = QStyleHintReturnMask(), QStyleHintReturnVariant()
        for data in (mask, variant):
            self.assertEqual(proxy.styleHint(QtGui.QStyle.SH_FocusFrame_Mask, None, None, data), 1)
        self.assertEqual((mask.region, variant.variant), (QRegion(QRect(1, 2, 3, 4)), None))

    def test_python_subclasses_and_deletion(self):
        class Mask(QStyleHintReturnMask):
            pass
        for cls in (QStyleHintReturn, QStyleHintReturnMask, QStyleHintReturnVariant, Mask):
            with self.subTest(cls.__name__):
                made = cls()
                made.version = 5
                self.assertEqual(made.version, 5)
                made.delete()
        m = Mask()
        m.region = QRegion(QRect(1, 1, 2, 2))
        self.assertEqual((m.version, m.type, m.region.boundingRect()), (1, 0xf001, QRect(1, 1, 2, 2)))


if __name__ == "__main__":
    unittest.main()
