"""Pointer arguments from Python: None and deleted objects reach Qt only where Qt accepts a
null pointer, an object whose __init__ never called its base class's nowhere, and objects that
keep a pointer to an argument keep its Python object alive."""
import gc
import unittest
import weakref

from qtcore_fixtures import as_bytes, wrapped_bytes
from Tarnwick.QtCore import (QBuffer, QCborStreamReader, QCborStreamWriter, QChildEvent,
                             QCoreApplication, QCryptographicHash, QEvent, QIODevice,
                             QMessageLogContext, QObject, QPoint, QProcess, QPropertyAnimation, QReadLocker,
                             QReadWriteLock, QRect, QRunnable, QSequentialAnimationGroup, QSignalBlocker, QSize,
                             QTextStream, QThreadPool, QTimer, QWriteLocker)
from Tarnwick.QtGui import QAction, QGraphicsRectItem, QGraphicsScene, QIcon, QWidget


def deleted_object():
    o = QObject()
    o.delete()
    return o


def open_buffer(data=b"", mode=QIODevice.ReadOnly):
    buffer = QBuffer()
    buffer.setData(data)
    buffer.open(mode)
    return buffer


class NoneWhereQtDereferences(unittest.TestCase):
    def test_refused_without_an_overload_that_takes_it(self):
        obj = QObject()
        cases = [
            ("event", lambda: QObject().event(None)),
            ("event(0)", lambda: QObject().event(0)),
            ("sendEvent", lambda: QCoreApplication.sendEvent(obj, None)),
            ("sendEvent to a deleted object", lambda: QCoreApplication.sendEvent(deleted_object(), QEvent(QEvent.User))),
            ("postEvent", lambda: QCoreApplication.postEvent(obj, None)),
            ("addAnimation", lambda: QSequentialAnimationGroup().addAnimation(None)),
            ("addAnimation of a deleted animation", lambda: QSequentialAnimationGroup().addAnimation(
                self._deleted_animation())),
            ("setStandardOutputProcess", lambda: QProcess().setStandardOutputProcess(None)),
        ] + [
            # Texts Qt reads: None is never a null pointer there.
            ("QMetaObject." + name, lambda name=name: getattr(QObject().metaObject(), name)(None))
            for name in ("indexOfProperty", "indexOfMethod", "indexOfSignal", "indexOfSlot", "indexOfConstructor",
                         "indexOfEnumerator", "indexOfClassInfo")
        ]
        for name, call in cases:
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    call()
        self.assertFalse(obj.signalsBlocked())   # nothing ran

    @staticmethod
    def _deleted_animation():
        a = QPropertyAnimation()
        a.delete()
        return a

    def test_another_overload_takes_none(self):
        # QBuffer(QByteArray*, parent) refuses it; QBuffer(parent) makes a buffer of its own.
        buffer = QBuffer(None)
        self.assertTrue(buffer.open(QIODevice.WriteOnly))
        self.assertEqual(buffer.write(b"qt"), 2)
        self.assertEqual(as_bytes(buffer.data()), b"qt")
        # QIcon(QIconEngine*) refuses it; the file name form reads it as text.
        self.assertIsInstance(QIcon(None), QIcon)
        # addData(QIODevice*) refuses it; addData(QByteArrayView) takes it as no bytes.
        hashed = QCryptographicHash(QCryptographicHash.Sha1)
        hashed.addData(None)
        self.assertEqual(as_bytes(hashed.result()), as_bytes(QCryptographicHash.hash(b"", QCryptographicHash.Sha1)))

    def test_accepted_where_qt_takes_null(self):
        # A QObject's parent, a null default, a setter Qt clears with null, and the parameters the
        # description lists, whose null Qt tests.
        self.assertIsNone(QObject(None).parent())
        self.assertIsNone(QTimer(None).parent())
        self.assertEqual(QCoreApplication.translate("context", "text", None), "text")
        stream = QTextStream(open_buffer(b"x"))
        stream.setDevice(None)
        self.assertIsNone(stream.device())
        self.assertEqual(stream.readAll(), "")
        buffer = QBuffer()
        buffer.setBuffer(None)
        self.assertTrue(buffer.open(QIODevice.ReadWrite))
        QCoreApplication.removePostedEvents(None)   # the events of every object
        animation = QPropertyAnimation(None, b"pos")
        animation.setTargetObject(None)
        self.assertIsNone(animation.targetObject)   # the property
        watched = QObject()
        watched.installEventFilter(None)            # installs nothing
        watched.removeEventFilter(None)             # removes nothing
        QCoreApplication.postEvent(None, QEvent(QEvent.User))   # a warning; Qt deletes the event
        # Qt's source tests it: the writer writes to a buffer of its own.
        writer = QCborStreamWriter(None)
        self.assertTrue(writer.device().isWritable())

    def test_none_for_text_is_a_null_pointer(self):
        context = QMessageLogContext()   # its texts are null pointers
        self.assertIsNone(context.category)


class NeverInitialised(QObject):
    def __init__(self):   # never calls QObject's: the object has no C++ side
        pass


class NeverInitialisedJob(QRunnable):
    def __init__(self):
        self.ran = False

    def run(self):
        self.ran = True


class NeverInitialisedItem(QGraphicsRectItem):
    def __init__(self):
        pass


class NeverInitialisedPoint(QPoint):
    def __init__(self):
        pass


class NeverInitialisedAction(QAction):
    def __init__(self):
        pass


class NeverInitialisedArguments(unittest.TestCase):
    def test_refused_as_a_call_on_it_is_whatever_the_parameter(self):
        """An object whose __init__ never called its base class's is no None: given where an
        object of its class is taken, the call raises what a call on it raises, and does nothing."""
        scene, holder = QGraphicsScene(), QObject()
        job = NeverInitialisedJob()
        cases = [
            ("a QObject parameter, a constructor's", lambda: QObject(NeverInitialised()), NeverInitialised),
            ("a QObject parameter, the runtime's own slot", lambda: QObject().setParent(NeverInitialised()),
             NeverInitialised),
            ("a plain class's pointer", lambda: QThreadPool.globalInstance().start(job), NeverInitialisedJob),
            ("a plain class's pointer where Qt takes null", lambda: scene.addItem(NeverInitialisedItem()),
             NeverInitialisedItem),
            ("a plain class's value", lambda: QRect(NeverInitialisedPoint(), QSize(1, 1)), NeverInitialisedPoint),
            ("a QVariant", lambda: holder.setProperty("buddy", NeverInitialised()), NeverInitialised),
            ("a QVariant's list", lambda: holder.setProperty("buddy", [1, NeverInitialised()]), NeverInitialised),
            ("a list of objects", lambda: QWidget().addActions([QAction(), NeverInitialisedAction()]),
             NeverInitialisedAction),
        ]
        for case, call, cls in cases:
            with self.subTest(case):
                with self.assertRaises(ValueError) as raised:
                    call()
                self.assertEqual(str(raised.exception),
                                 "super-class __init__() of type %s was never called: %s.__init__ must call "
                                 "super().__init__() before the object is used" % (cls.__name__, cls.__name__))
        QThreadPool.globalInstance().waitForDone()
        self.assertFalse(job.ran)
        self.assertEqual((scene.items(), holder.dynamicPropertyNames()), ((), ()))


class KeptArguments(unittest.TestCase):
    def assert_kept(self, make, use):
        """make() returns (object, argument); the object is used after the argument's last
        other reference went, then released with it."""
        made, argument = make()
        ref = weakref.ref(argument)
        del argument
        gc.collect()
        self.assertIsNotNone(ref())
        use(made)
        del made
        gc.collect()
        self.assertIsNone(ref())

    def test_objects_keep_what_they_point_to(self):
        def blocker():
            o = QObject()
            return QSignalBlocker(o), o

        def reader():
            lock = QReadWriteLock()
            return QReadLocker(lock), lock

        def writer():
            lock = QReadWriteLock()
            return QWriteLocker(lock), lock

        def child_event():
            o = QObject()
            return QChildEvent(QEvent.ChildAdded, o), o

        def child_event_copy():
            o = QObject()
            return QChildEvent(QChildEvent(QEvent.ChildAdded, o)), o

        def cbor_writer():
            device = open_buffer(mode=QIODevice.WriteOnly)
            return QCborStreamWriter(device), device

        def cbor_reader():
            device = open_buffer(b"\x18\x2a")   # the unsigned integer 42
            return QCborStreamReader(device), device

        def text_stream():
            device = open_buffer(b"line")
            return QTextStream(device), device

        def text_stream_set_device():
            stream, device = QTextStream(), open_buffer(b"line")
            stream.setDevice(device)
            return stream, device

        def buffer_on_bytes():
            data = wrapped_bytes(b"abc")
            return QBuffer(data), data

        def write_cbor(w):
            w.append(42)
            self.assertEqual(as_bytes(w.device().data()), b"\x18\x2a")

        def read_buffer(b):
            self.assertTrue(b.open(QIODevice.ReadOnly))
            self.assertEqual(as_bytes(b.readAll()), b"abc")

        cases = [
            ("QSignalBlocker", blocker, lambda b: b.unblock()),
            ("QReadLocker", reader, lambda r: (r.unlock(), r.relock())),
            ("QWriteLocker", writer, lambda w: (w.unlock(), w.relock())),
            ("QChildEvent", child_event, lambda e: self.assertFalse(e.child().signalsBlocked())),
            ("QChildEvent copy", child_event_copy, lambda e: self.assertFalse(e.child().signalsBlocked())),
            ("QCborStreamWriter", cbor_writer, write_cbor),
            ("QCborStreamReader", cbor_reader, lambda r: self.assertEqual(r.toUnsignedInteger(), 42)),
            ("QTextStream", text_stream, lambda s: self.assertEqual(s.readAll(), "line")),
            ("QTextStream.setDevice", text_stream_set_device, lambda s: self.assertEqual(s.readAll(), "line")),
            ("QBuffer", buffer_on_bytes, read_buffer),
        ]
        for name, make, use in cases:
            with self.subTest(name):
                self.assert_kept(make, use)

    def test_objects_keep_the_text_they_point_to(self):
        def text(word):
            return "".join([word, ".", str(id(self))])   # made at run time: no constant shares it
        context = QMessageLogContext(text("file"), 7, text("function"), text("category"))
        gc.collect()
        self.assertEqual((context.file, context.function, context.category, context.line),
                         (text("file"), text("function"), text("category"), 7))

    def test_object_goes_before_what_it_keeps(self):
        # The blocker's destructor unblocks the object: the object must still exist then.
        o = QObject()
        blocker = QSignalBlocker(o)
        self.assertTrue(o.signalsBlocked())
        ref = weakref.ref(o)
        del o, blocker
        gc.collect()
        self.assertIsNone(ref())

    def test_cycle_through_a_kept_argument_is_collected(self):
        class Holder(QObject):
            pass

        holder = Holder()
        holder.blocker = QSignalBlocker(holder)
        ref = weakref.ref(holder)
        del holder
        gc.collect()
        self.assertIsNone(ref())


if __name__ == "__main__":
    unittest.main()
