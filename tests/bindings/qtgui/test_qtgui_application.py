"""The application object, its statics, the input method, screens, the clipboard and the
desktop services, on the offscreen QApplication the tests run in."""
import gc
import unittest

from Tarnwick.QtCore import QCoreApplication, QMimeData, QObject, QRectF, QSize, Qt, QUrl, Slot
from Tarnwick.QtGui import (QApplication, QClipboard, QDesktopServices, QFont, QGuiApplication, QInputMethod,
                            QScreen, QWindow)


class Application(unittest.TestCase):
    def test_the_hosts_application_object(self):
        app = QCoreApplication.instance()
        self.assertIs(type(app), QApplication)
        self.assertTrue(app.inherits("QGuiApplication"))
        # On the class, statics answer where the object has a property of the same name.
        self.assertEqual((QGuiApplication.platformName(), app.platformName), ("offscreen", "offscreen"))
        self.assertIs(QGuiApplication.primaryScreen(), app.primaryScreen)
        QApplication.setCursorFlashTime(1234)
        self.assertEqual((QApplication.cursorFlashTime(), app.cursorFlashTime), (1234, 1234))
        for cls in (QGuiApplication, QApplication):
            with self.subTest(cls.__name__), self.assertRaisesRegex(ValueError, "No constructors"):
                cls()

    def test_layout_direction(self):
        for direction, ltr in ((Qt.RightToLeft, False), (Qt.LeftToRight, True)):
            QGuiApplication.setLayoutDirection(direction)
            self.assertEqual((QGuiApplication.isLeftToRight(), QGuiApplication.isRightToLeft()), (ltr, not ltr))

    def test_font_without_class_name(self):
        original = QApplication.font()
        try:
            for args in ((), (None,)):
                with self.subTest(args=args):
                    font = QFont("Serif", 31 + len(args))
                    # None is no class name at all: the application's own font changes.
                    QApplication.setFont(font, *args)
                    self.assertEqual(QApplication.font().pointSize(), font.pointSize())
        finally:
            QApplication.setFont(original)

    def test_defaults_of_statics(self):
        QApplication.setEffectEnabled(Qt.UI_General)   # no effect is on without it
        QApplication.setEffectEnabled(Qt.UI_AnimateTooltip, False)
        self.assertFalse(QApplication.isEffectEnabled(Qt.UI_AnimateTooltip))
        QApplication.setEffectEnabled(Qt.UI_AnimateTooltip)   # enable defaults to true
        self.assertTrue(QApplication.isEffectEnabled(Qt.UI_AnimateTooltip))
        self.assertIsNone(QApplication.setStyle("no such style"))

    def test_protected_native_interfaces_answer_null_for_unknown_names(self):
        for obj in (QCoreApplication.instance(), QWindow(), QGuiApplication.primaryScreen()):
            with self.subTest(type(obj).__name__):
                self.assertIn(obj.resolveInterface("QNativeInterface::Nothing", 1), (None, 0))

    def test_objects_qt_owns_survive_their_python_references(self):
        getters = (QGuiApplication.clipboard, QGuiApplication.inputMethod, QGuiApplication.primaryScreen)
        first = [getter() for getter in getters]
        self.assertEqual([type(o) for o in first], [QClipboard, QInputMethod, QScreen])
        del first
        gc.collect()
        self.assertEqual([bool(getter()) for getter in getters], [True] * 3)
        self.assertFalse(QGuiApplication.inputMethod().isAnimating())

    def test_the_application_and_what_it_owns_are_not_pythons_to_delete(self):
        # Each would be deleted again by the host or the application's destructor at exit.
        owned = {"application": QCoreApplication.instance(), "clipboard": QGuiApplication.clipboard(),
                 "input method": QGuiApplication.inputMethod(), "style hints": QGuiApplication.styleHints(),
                 "screen": QGuiApplication.primaryScreen()}
        for what, obj in owned.items():
            with self.subTest(what):
                with self.assertRaisesRegex(RuntimeError, "delete\\(\\): the Q\\w+ (is the host's application|belongs "
                                            "to the application).*Python may not delete it"):
                    obj.delete()
                self.assertTrue(obj)
                # A parent would delete it when Python drops the parent.
                parent = QObject()
                with self.assertRaisesRegex(ValueError, "setParent.*(host's application|belongs to the application)"):
                    obj.setParent(parent)
                del parent
                gc.collect()
                self.assertTrue(obj)
        # Objects Python made still go with delete(), and still take a parent.
        made = QObject()
        made.setParent(QCoreApplication.instance())
        made.delete()
        self.assertFalse(made)


class InputMethod(unittest.TestCase):
    def test_item_rectangle(self):
        method = QGuiApplication.inputMethod()
        self.assertFalse(method.isVisible())
        method.setInputItemRectangle(QRectF(1, 2, 3, 4))
        self.assertEqual(method.inputItemRectangle(), QRectF(1, 2, 3, 4))


class Screens(unittest.TestCase):
    def test_primary_screen(self):
        screen = QGuiApplication.primaryScreen()
        self.assertIn(screen, QGuiApplication.screens())
        self.assertIn(screen, screen.virtualSiblings())
        self.assertFalse(screen.geometry.isEmpty())
        self.assertIs(QGuiApplication.screenAt(screen.geometry.center()), screen)
        self.assertIs(screen.virtualSiblingAt(screen.geometry.topLeft()), screen)
        self.assertRegex(str(screen), r"^QScreen\(0x[0-9a-f]+")

    def test_grab_window_defaults(self):
        screen = QGuiApplication.primaryScreen()
        # Window 0 is the whole screen; w and h of -1 reach its edges.
        whole = screen.grabWindow()
        self.assertEqual(whole.size(), screen.geometry.size())
        self.assertEqual(screen.grabWindow(0, 0, 0, 10, 5).size(), QSize(10, 5))
        self.assertEqual(screen.grabWindow(0, 0, 0).size(), whole.size())


class MimeCounter(QMimeData):
    """A mime data object whose C++ deletion is seen from Python."""


class Clipboard(unittest.TestCase):
    def setUp(self):
        self.clipboard = QGuiApplication.clipboard()

    def test_modes(self):
        self.assertEqual((int(QClipboard.Clipboard), int(QClipboard.FindBuffer), int(QClipboard.LastMode)), (0, 2, 2))
        self.clipboard.setText("plain words")
        self.assertEqual(self.clipboard.text(), "plain words")
        self.assertEqual(self.clipboard.text(QClipboard.Clipboard), "plain words")
        # With a subtype only the text comes back.
        self.assertEqual(self.clipboard.text("plain"), "plain words")

    def test_the_clipboard_owns_the_mime_data_it_is_given(self):
        for cls in (QMimeData, MimeCounter):
            with self.subTest(cls.__name__):
                data = cls()
                data.setText("handed over")
                self.clipboard.setMimeData(data)
                del data
                gc.collect()
                self.assertEqual(self.clipboard.mimeData().text(), "handed over")
        kept = MimeCounter()
        self.clipboard.setMimeData(kept)
        self.clipboard.setText("replaced")   # the clipboard deletes the data it held
        with self.assertRaisesRegex(ValueError, "destroyed QMimeData"):
            kept.text()
        self.assertEqual(self.clipboard.text(), "replaced")


class UrlHandler(QObject):
    def __init__(self):
        super().__init__()
        self.opened = []

    @Slot(QUrl)
    def openIt(self, url):
        self.opened.append(url.toString())


class DesktopServices(unittest.TestCase):
    def test_an_object_serves_nothing_but_is_released_as_made(self):
        # No virtual destructor: the object made as a shell is released as one.
        services = QDesktopServices()
        services.delete()
        self.assertFalse(services)

    def test_url_handler_is_a_python_slot(self):
        handler = UrlHandler()
        QDesktopServices.setUrlHandler("tarnwick-test", handler, "openIt")
        try:
            self.assertTrue(QDesktopServices.openUrl(QUrl("tarnwick-test:first")))
            self.assertTrue(QDesktopServices.openUrl(QUrl("TARNWICK-TEST:second")))
            self.assertEqual(handler.opened, ["tarnwick-test:first", "tarnwick-test:second"])
        finally:
            QDesktopServices.unsetUrlHandler("tarnwick-test")

    def test_a_removed_handler_is_not_asked(self):
        removals = {
            "unsetUrlHandler": lambda handler: QDesktopServices.unsetUrlHandler("tarnwick-gone"),
            "no receiver": lambda handler: QDesktopServices.setUrlHandler("tarnwick-gone", None, "openIt"),
            "receiver deleted": lambda handler: handler.delete(),
        }
        for name, remove in removals.items():
            with self.subTest(name):
                handler = UrlHandler()
                QDesktopServices.setUrlHandler("tarnwick-gone", handler, "openIt")
                remove(handler)
                # The offscreen platform opens nothing itself.
                self.assertFalse(QDesktopServices.openUrl(QUrl("tarnwick-gone:x")))
                if name != "receiver deleted":
                    self.assertEqual(handler.opened, [])


if __name__ == "__main__":
    unittest.main()
