"""Windows and surfaces from Python: the events Qt sends to a shown window reach Python
overrides, QSurface's members work on windows through the second base, a window's truth
follows its C++ object, and C++ calls reach the virtuals of a Python surface."""
import unittest

from event_loop import process_until
from reports import reported
from Tarnwick import QtGui
from Tarnwick.QtCore import QEvent, QObject, QSize
from Tarnwick.QtGui import QOffscreenSurface, QSurface, QSurfaceFormat, QWindow

# What Qt sends a window that is shown: its platform window is made, it is shown, exposed.
SHOWING = [(QEvent.PlatformSurface, "QPlatformSurfaceEvent"), (QEvent.Show, "QShowEvent"),
           (QEvent.Expose, "QExposeEvent")]


class RecordingWindow(QWindow):
    def __init__(self, *args):
        super().__init__(*args)
        self.events = []
        self.handled = []

    def event(self, e):
        self.events.append((e.type(), type(e).__name__))
        return QWindow.event(self, e)

    def showEvent(self, e):
        self.handled.append(("showEvent", type(e).__name__))

    def exposeEvent(self, e):
        self.handled.append(("exposeEvent", type(e).__name__))
        QWindow.exposeEvent(self, e)


def shown(window):
    window.resize(40, 30)
    window.show()
    assert process_until(window.isExposed), "the window was never exposed"
    return window


class WindowEvents(unittest.TestCase):
    def test_showing_a_python_window_sends_it_qts_events(self):
        window = shown(RecordingWindow())
        types = [t for t, _ in window.events]
        for event_type, _ in SHOWING:
            self.assertIn(event_type, types)
        self.assertLess(types.index(QEvent.PlatformSurface), types.index(QEvent.Show))
        window.close()

    def test_events_arrive_as_their_classes(self):
        window = shown(RecordingWindow())
        arrived = {t: name for t, name in window.events}
        self.assertEqual([(t, arrived[t]) for t, _ in SHOWING], SHOWING)
        self.assertIn(("showEvent", "QShowEvent"), window.handled)
        self.assertIn(("exposeEvent", "QExposeEvent"), window.handled)
        window.close()


class WindowLife(unittest.TestCase):
    def test_truth_follows_the_cpp_window(self):
        for cls in (QWindow, RecordingWindow):
            with self.subTest(cls.__name__):
                parent = QWindow()
                child = cls(parent)
                self.assertTrue(parent)
                self.assertTrue(child)
                self.assertIs(child.parent(), parent)
                parent.delete()   # Qt deletes the child with its parent
                self.assertFalse(parent)
                self.assertFalse(child)
                with self.assertRaisesRegex(ValueError, "destroyed"):
                    child.winId()

    def test_a_window_never_becomes_its_own_ancestor(self):
        top, child = QWindow(), QWindow()
        child.setParent(top)
        for parent in (top, child):
            with self.subTest(parent=parent is top and "itself" or "its child"), self.assertRaises(ValueError):
                top.setParent(parent)
        self.assertIsNone(top.parent())
        child.setParent(None)
        self.assertIsNone(child.parent())
        top.delete()
        self.assertTrue(child)

    def test_ancestry_defaults(self):
        owner, dialog = QWindow(), QWindow()
        dialog.setTransientParent(owner)
        # isAncestorOf counts transient parents unless asked not to; parent() ignores them unless asked.
        self.assertTrue(owner.isAncestorOf(dialog))
        self.assertFalse(owner.isAncestorOf(dialog, QWindow.ExcludeTransients))
        self.assertIsNone(dialog.parent())
        self.assertIs(dialog.parent(QWindow.IncludeTransients), owner)

    def test_text_form_names_the_window(self):
        window = QWindow()
        window.setObjectName("tarnwick")
        self.assertRegex(str(window), r'^QWindow\(0x[0-9a-f]+, name="tarnwick"\)')


class SurfaceOfWindow(QWindow):
    def __init__(self, size):
        super().__init__()
        self.given = size

    def size(self):
        return self.given


class SurfaceBase(unittest.TestCase):
    def test_windows_and_offscreen_surfaces_are_surfaces(self):
        window, offscreen = QWindow(), QOffscreenSurface()
        # Read at the QSurface part of the object: a wrong offset reads some other member.
        self.assertEqual((window.surfaceClass(), offscreen.surfaceClass()), (QSurface.Window, QSurface.Offscreen))
        self.assertEqual(QSurface.surfaceClass(window), QSurface.Window)
        window.setSurfaceType(QSurface.OpenGLSurface)
        self.assertEqual(window.surfaceType(), QSurface.OpenGLSurface)
        self.assertTrue(window.supportsOpenGL())
        requested = QSurfaceFormat()
        requested.setDepthBufferSize(16)
        window.setFormat(requested)
        self.assertEqual(window.requestedFormat().depthBufferSize(), 16)
        self.assertIsInstance(window.format(), QSurfaceFormat)

    def test_surface_calls_reach_python_overrides(self):
        window = SurfaceOfWindow(QSize(7, 9))
        self.assertEqual(QSurface.size(window), QSize(7, 9))
        self.assertEqual(window.py_q_size(), window.geometry().size())
        window.given = "not a size"
        size, report = reported(lambda: QSurface.size(window))
        self.assertEqual(size, QSize(-1, -1))
        self.assertIn("size", report)

    def test_offscreen_surface(self):
        offscreen = QOffscreenSurface()
        self.assertFalse(offscreen)
        offscreen.create()
        self.assertTrue(offscreen)
        self.assertIs(offscreen.screen(), QtGui.QGuiApplication.primaryScreen())
        offscreen.destroy()
        self.assertFalse(offscreen)


class PythonSurface(QSurface):
    def __init__(self, surface_type):
        super().__init__(QSurface.Offscreen)
        self.surface_type = surface_type

    def surfaceType(self):
        return self.surface_type

    def format(self):
        f = QSurfaceFormat()
        f.setSamples(4)
        return f

    def size(self):
        return QSize(3, 4)


class SubclassedSurface(unittest.TestCase):
    def test_cpp_reaches_the_python_virtuals(self):
        # supportsOpenGL asks the virtual surfaceType.
        cases = {QSurface.OpenGLSurface: True, QSurface.RasterGLSurface: True, QSurface.RasterSurface: False}
        for surface_type, opengl in cases.items():
            with self.subTest(surface_type):
                surface = PythonSurface(surface_type)
                self.assertEqual(surface.supportsOpenGL(), opengl)
                self.assertEqual((surface.surfaceClass(), QSurface.format(surface).samples(),
                                  QSurface.size(surface)), (QSurface.Offscreen, 4, QSize(3, 4)))

    def test_a_failing_override_gives_the_default(self):
        surface = PythonSurface(QObject())
        opengl, report = reported(surface.supportsOpenGL)
        self.assertFalse(opengl)   # RasterSurface
        self.assertIn("surfaceType", report)

    def test_without_overrides_the_pure_virtuals_give_defaults(self):
        surface = QSurface(QSurface.Window)
        self.assertEqual((surface.surfaceType(), surface.size(), surface.format()),
                         (QSurface.RasterSurface, QSize(), QSurfaceFormat()))


if __name__ == "__main__":
    unittest.main()
