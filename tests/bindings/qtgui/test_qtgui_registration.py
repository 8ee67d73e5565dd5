"""The QtGui init from Python: its classes in the packages, events presented as their own
class only when the object is of that class (QtGui's handler after QtCore's), the event
classes a window receives, and a second run of the init."""
import ctypes
import unittest

import Tarnwick.Qt
import Tarnwick.QtCore
import Tarnwick.QtGui
from event_loop import process_until
from qtcore_fixtures import Names
from Tarnwick.QtCore import QChildEvent, QCoreApplication, QEvent, QObject, Qt, QTimerEvent
from Tarnwick.QtGui import QExposeEvent, QPlatformSurfaceEvent, QRegion, QShowEvent

EVENT_CLASSES = ["QExposeEvent", "QPlatformSurfaceEvent", "QShowEvent"]


def event_cases():
    """(event, the class a pointer to it must reach Python as): events of their own class,
    and plain QEvents whose type numbers name a larger class."""
    owner = QObject()
    return [
        (QShowEvent(), QShowEvent),
        (QExposeEvent(QRegion(0, 0, 4, 4)), QExposeEvent),
        (QPlatformSurfaceEvent(QPlatformSurfaceEvent.SurfaceAboutToBeDestroyed), QPlatformSurfaceEvent),
        (QTimerEvent(7), QTimerEvent),                       # QtCore's handler, asked first
        (QChildEvent(QEvent.ChildAdded, owner), QChildEvent),
        (QEvent(QEvent.Type.Show), QEvent),                  # QtGui's types on a plain QEvent
        (QEvent(QEvent.Type.Expose), QEvent),
        (QEvent(QEvent.Type.PlatformSurface), QEvent),
        (QEvent(QEvent.Type.Timer), QEvent),                 # QtCore's types too
        (QEvent(QEvent.Type.ChildAdded), QEvent),
        (QEvent(QEvent.Type.MouseButtonPress), QEvent),      # a class not bound yet
        (QEvent(QEvent.Type.Leave), QEvent),                 # no handler answers
    ], owner


class Receiver(QObject):
    def __init__(self):
        super().__init__()
        self.events = []

    def event(self, e):
        self.events.append((type(e), int(e.type())))
        return True


class Registration(unittest.TestCase):
    def test_classes_in_the_packages(self):
        for name in EVENT_CLASSES:
            with self.subTest(name):
                cls = getattr(Tarnwick.QtGui, name)
                self.assertIs(getattr(Tarnwick.Qt, name), cls)
                self.assertFalse(hasattr(Tarnwick.QtCore, name))
        self.assertFalse(hasattr(Tarnwick.QtGui, "QtGui"))   # no module-level enums, no namespace class

    def test_nested_classes_are_in_the_union_package_from_the_start(self):
        # Read before any of them is used: "Qt" names each nested class under its full name, the
        # class its outer class holds; the package module does not.
        listed = set(dir(Tarnwick.Qt))
        for name in ["QTextEdit::ExtraSelection", "QPainterPath::Element", "QPainter::PixmapFragment",
                     "QAbstractTextDocumentLayout::PaintContext", "QTextLayout::FormatRange"]:
            outer, inner = name.split("::")
            with self.subTest(name):
                self.assertTrue(name in listed, name)
                self.assertIs(getattr(Tarnwick.Qt, name), getattr(getattr(Tarnwick.Qt, outer), inner))
                self.assertNotIn(name, dir(Tarnwick.QtGui))

    def test_event_classes(self):
        show = QShowEvent()
        self.assertEqual((show.type(), show.isAccepted()), (QEvent.Type.Show, True))   # QEvent's members
        copy = QShowEvent(show)
        self.assertIsInstance(copy, QShowEvent)
        expose = QExposeEvent(QRegion(0, 0, 4, 4))
        self.assertEqual(expose.type(), QEvent.Type.Expose)
        self.assertEqual(expose.region(), QRegion(0, 0, 4, 4))
        surface = QPlatformSurfaceEvent(QPlatformSurfaceEvent.SurfaceCreated)
        self.assertEqual(surface.type(), QEvent.Type.PlatformSurface)
        self.assertIs(type(surface.surfaceEventType()), QPlatformSurfaceEvent.SurfaceEventType)
        self.assertEqual(int(QPlatformSurfaceEvent(QPlatformSurfaceEvent.SurfaceAboutToBeDestroyed)
                             .surfaceEventType()), 1)


class DownCasts(unittest.TestCase):
    def test_clone_reaches_python_as_the_class_of_the_object(self):
        # clone() returns a new C++ event that Python has not seen: the handlers name its
        # class. A plain QEvent whose type number belongs to a larger class stays QEvent,
        # rather than being read as the larger object it is not.
        cases, owner = event_cases()
        for event, expected in cases:
            with self.subTest(event=type(event).__name__, type=int(event.type())):
                clone = event.clone()
                self.assertIs(type(clone), expected)
                self.assertEqual(clone.type(), event.type())
        self.assertEqual(cases[1][0].clone().region(), QRegion(0, 0, 4, 4))
        self.assertEqual(cases[3][0].clone().timerId(), 7)

    def test_posted_events_reach_event_overrides_as_their_class(self):
        receiver = Receiver()
        cases, owner = event_cases()
        for event, _ in cases:
            QCoreApplication.postEvent(receiver, event)   # Qt takes it: Python forgets the pointer
        expected = [(cls, int(event.type())) for event, cls in cases]
        del event, cases
        self.assertTrue(process_until(lambda: len(receiver.events) == len(expected)))
        self.assertEqual(receiver.events, expected)


class SecondRun(unittest.TestCase):
    def test_second_run_of_the_init(self):
        classes = {name: getattr(Tarnwick.QtGui, name) for name in EVENT_CLASSES}
        # The exported C++ function void Tarnwick_init_QtGui(PyObject*), by its Itanium name;
        # PyDLL keeps the interpreter lock, as inits run.
        init = getattr(ctypes.PyDLL(None), "_Z19Tarnwick_init_QtGuiP7_object")
        init.argtypes, init.restype = [ctypes.c_void_p], None
        init(None)
        # The classes stay as they were; the handlers, bases, aliases and converters come again
        # and answer as before.
        for name, cls in classes.items():
            self.assertIs(getattr(Tarnwick.QtGui, name), cls)
            self.assertIs(getattr(Tarnwick.Qt, name), cls)
        cases, owner = event_cases()
        self.assertEqual([type(event.clone()) for event, _ in cases], [cls for _, cls in cases])
        show = QShowEvent()
        show.ignore()
        self.assertFalse(show.isAccepted())
        model = Names(["alpha", "beta"])
        self.assertEqual([i.row() for i in model.match(model.index(0, 0), Qt.DisplayRole, "beta", -1)], [1])


if __name__ == "__main__":
    unittest.main()
