"""The generated QtCore bindings from Python: QObject and QCoreApplication members, Python
overrides of QObject's event handlers, and the QtCore events (construction, down-casts,
ownership of posted events).

A Qt property hides a wrapper slot of the same name: objectName and applicationName are
read and written as attributes, not called."""
import threading
import unittest

from event_loop import process_until
from qtcore_fixtures import Holding
from Tarnwick.QtCore import (QApplicationStateChangeEvent, QChildEvent, QCoreApplication,
                             QDynamicPropertyChangeEvent, QEvent, QObject, QPauseAnimation, QSignalMapper, Qt,
                             QThread, QTimer, QTimerEvent, QVariantAnimation, Signal, Slot)
from Tarnwick.TestFixtures import TestFixtureReports, TestFixtureSenderNote


class Recorder(QObject):
    """Keeps the class name and type of every event Qt delivers."""

    def __init__(self, parent=None, base_call=False):
        super().__init__(parent)
        self.events = []
        self.base_call = base_call
        self.base_results = []
        self.custom_events = 0

    def event(self, e):
        self.events.append((type(e).__name__, int(e.type())))
        if self.base_call:
            result = QObject.event(self, e)  # QObject's implementation, not this method again
            self.base_results.append(result)
            return result
        return True

    def customEvent(self, e):
        self.custom_events += 1


class ObjectAndApplication(unittest.TestCase):
    def test_object_members(self):
        parent = QObject()
        child = QObject(parent)
        child.setObjectName("child")
        self.assertEqual(child.objectName, "child")
        self.assertEqual([c.objectName for c in parent.children()], ["child"])
        self.assertFalse(child.signalsBlocked())
        self.assertFalse(child.blockSignals(True))
        self.assertTrue(child.signalsBlocked())
        self.assertFalse(child.isWidgetType())
        child.setProperty("first", 1)
        child.setProperty("second", 2)
        # A QByteArrayList result: a tuple of wrapped QByteArray copies.
        self.assertEqual([str(name) for name in child.dynamicPropertyNames()], ["b'first'", "b'second'"])

    def test_methods_hidden_by_properties_are_reached_through_the_class(self):
        # On objects the property answers; through the class the method of that name does,
        # whether it is an ordinary method or a static function.
        child = QObject()
        child.setObjectName("child")
        timer = QTimer()
        timer.setInterval(250)
        app = QCoreApplication.instance()
        for call, expected in [(lambda: QObject.objectName(child), "child"),
                               (lambda: QTimer.interval(timer), 250),
                               (lambda: QCoreApplication.applicationName(), app.applicationName)]:
            self.assertEqual(call(), expected)
        self.assertEqual((child.objectName, timer.interval), ("child", 250))

    def test_an_error_the_value_raises_is_the_property_writes(self):
        # Reading the value makes a call whose arguments are refused: its ValueError is what the
        # write raises however it is written, not taken for the setter's refusal of the value.
        class Settings(dict):
            def items(self):
                return QTimer().setInterval("soon")

        animation = QVariantAnimation()
        for write in (lambda: setattr(animation, "startValue", Settings(x=1)),
                      lambda: animation.setProperty("startValue", Settings(x=1)),
                      lambda: animation.setStartValue(Settings(x=1))):
            with self.assertRaisesRegex(ValueError, r"^Called setInterval\(int msec\) -> void with wrong arguments"):
                write()
        self.assertIsNone(animation.startValue)

    def test_members_read_on_objects_of_a_python_subclass(self):
        # The subclass gives its bases' members class entries (for super()); reading on its
        # objects still answers in the runtime's order: the subclass's method, the property
        # before the slot of its name, then methods and signals.
        class Timer(QTimer):
            def isActive(self):
                return "python"

        timer = Timer()
        timer.setObjectName("own")
        timer.setInterval(40)
        for read, expected in [(lambda: timer.objectName, "own"), (lambda: timer.interval, 40),
                               (lambda: timer.isActive(), "python"),
                               (lambda: timer.isSingleShot(), False), (lambda: timer.remainingTime, -1),
                               (lambda: timer.timerId(), -1)]:
            self.assertEqual(read(), expected)
        self.assertTrue(callable(timer.timeout.connect))
        with self.assertRaises(AttributeError):
            timer.doesNotExist

    def test_application_statics(self):
        app = QCoreApplication.instance()
        self.assertIsNotNone(app)
        old = app.applicationName
        try:
            QCoreApplication.setApplicationName("tarnwick-bindings")
            self.assertEqual(app.applicationName, "tarnwick-bindings")
        finally:
            QCoreApplication.setApplicationName(old)
        self.assertFalse(QCoreApplication.closingDown())
        self.assertFalse(QCoreApplication.startingUp())
        self.assertGreater(QCoreApplication.applicationPid(), 0)
        QCoreApplication.sendPostedEvents()          # every default argument
        QCoreApplication.processEvents()
        self.assertEqual(QCoreApplication.translate("ctx", "text"), "text")
        with self.assertRaises(Exception):
            QCoreApplication()                        # no constructor slots


class PythonOverrides(unittest.TestCase):
    def test_event_override_replaces_the_cpp_handler(self):
        r = Recorder()
        self.assertTrue(QCoreApplication.sendEvent(r, QEvent(QEvent.User)))
        self.assertEqual(r.events, [("QEvent", 1000)])

    def test_base_implementation_runs_once(self):
        r = Recorder(base_call=True)
        # QObject::event hands a user event to customEvent and reports it handled; the
        # Python event method is not entered a second time.
        self.assertTrue(QCoreApplication.sendEvent(r, QEvent(QEvent.User)))
        self.assertEqual(r.events, [("QEvent", 1000)])
        self.assertEqual(r.base_results, [True])
        self.assertEqual(r.custom_events, 1)
        # An event QObject::event does not handle: its false comes back through Python.
        self.assertFalse(QCoreApplication.sendEvent(r, QEvent(QEvent.Quit)))
        self.assertEqual(r.base_results, [True, False])
        self.assertEqual(len(r.events), 2)

    def test_event_handlers_changed_between_events(self):
        # Qt's sendEvent reaches what the class and its bases hold at each event.
        seen = []

        class Base(QObject):
            pass

        class Handler(Base):
            pass

        class Other(QObject):
            pass

        h = Handler()
        quit = QEvent(QEvent.Quit)                  # one QObject::event leaves unhandled
        self.assertFalse(QCoreApplication.sendEvent(h, quit))
        Base.event = lambda self, e: seen.append("base") or True
        self.assertTrue(QCoreApplication.sendEvent(h, quit))
        Handler.event = lambda self, e: seen.append("own") or True
        self.assertTrue(QCoreApplication.sendEvent(h, quit))
        del Handler.event
        self.assertTrue(QCoreApplication.sendEvent(h, quit))
        Handler.__bases__ = (Other,)
        self.assertFalse(QCoreApplication.sendEvent(h, quit))
        self.assertEqual(seen, ["base", "own", "base"])

    def test_timer_events_arrive_as_timer_events(self):
        class Ticker(QObject):
            def __init__(self):
                super().__init__()
                self.ids = []

            def timerEvent(self, e):
                self.ids.append((type(e).__name__, e.timerId()))

        t = Ticker()
        timer_id = t.startTimer(1, Qt.PreciseTimer)   # a Qt::TimerType argument
        self.assertGreater(timer_id, 0)
        try:
            self.assertTrue(process_until(lambda: t.ids))
        finally:
            t.killTimer(timer_id)
        self.assertEqual(t.ids[0], ("QTimerEvent", timer_id))

    def test_events_made_by_qt_are_down_cast(self):
        r = Recorder(base_call=True)
        child = QObject(r)                      # Qt sends ChildAdded (68) to the parent
        self.assertIn(("QChildEvent", 68), r.events)
        timer_id = r.startTimer(1)              # Timer (1) through event(), declared QEvent*
        try:
            self.assertTrue(process_until(lambda: ("QTimerEvent", 1) in r.events))
        finally:
            r.killTimer(timer_id)
        r.setProperty("dynamic", 1)             # DynamicPropertyChange (170)
        self.assertIn(("QDynamicPropertyChangeEvent", 170), r.events)
        del child

    def test_posted_event_belongs_to_qt(self):
        r = Recorder()
        QCoreApplication.postEvent(r, QEvent(QEvent.User))   # the Python object goes away at once
        self.assertTrue(process_until(lambda: r.events))
        self.assertEqual(r.events, [("QEvent", 1000)])


class Events(unittest.TestCase):
    def test_construction_and_accessors(self):
        owner = QObject()
        cases = [
            (QEvent(QEvent.User), QEvent, 1000),
            (QTimerEvent(7), QTimerEvent, 1),
            (QChildEvent(QEvent.ChildAdded, owner), QChildEvent, 68),
            (QDynamicPropertyChangeEvent(b"name"), QDynamicPropertyChangeEvent, 170),
        ]
        for event, cls, type_number in cases:
            with self.subTest(cls=cls.__name__):
                self.assertIsInstance(event, cls)
                self.assertEqual(int(event.type()), type_number)
        self.assertEqual(cases[1][0].timerId(), 7)
        self.assertTrue(cases[2][0].added())
        self.assertIs(cases[2][0].child(), owner)
        # A QByteArray result is a wrapped copy whose text is that of the bytes.
        self.assertEqual(str(cases[3][0].propertyName()), "b'name'")
        copy = QTimerEvent(cases[1][0])
        self.assertIsInstance(copy, QTimerEvent)
        self.assertEqual(copy.timerId(), 7)

    def test_application_state_event(self):
        # Qt::ApplicationState is an enum of the Qt namespace: its values and plain integers pass.
        for state in (Qt.ApplicationActive, int(Qt.ApplicationInactive)):
            with self.subTest(state=state):
                event = QApplicationStateChangeEvent(state)
                self.assertIsInstance(event, QApplicationStateChangeEvent)
                self.assertEqual(int(event.type()), 214)
                self.assertEqual(event.applicationState(), state)
                self.assertIs(type(event.applicationState()), Qt.ApplicationState)

    def test_accept_ignore_and_copy(self):
        e = QEvent(QEvent.User)
        e.ignore()
        self.assertFalse(e.isAccepted())
        e.accept()
        self.assertTrue(e.isAccepted())
        copy = QEvent(e)
        self.assertEqual(int(copy.type()), 1000)

    def test_registered_types_are_user_types(self):
        self.assertGreaterEqual(QEvent.registerEventType(), 1000)

    def test_text_is_the_address(self):
        self.assertRegex(str(QEvent(QEvent.User)), r"0x[0-9a-f]+")


class ProtectedMembers(unittest.TestCase):
    def test_called_on_objects_python_did_not_subclass(self):
        app = QCoreApplication.instance()       # made by C++
        cases = [
            (lambda: QObject().sender(), None),
            (lambda: QObject().senderSignalIndex(), -1),
            (lambda: app.sender(), None),
            (lambda: QTimer().senderSignalIndex(), -1),
        ]
        for call, expected in cases:
            self.assertEqual(call(), expected)

    def test_base_implementation_of_a_protected_virtual_runs_cpp(self):
        # The base call reaches the C++ implementation, not this override again: on a shell of
        # the class declaring customEvent, on a shell of a subclass, and with a result.
        def counting(base):
            class Counting(base):
                def __init__(self):
                    super().__init__()
                    self.entered = self.returned = 0

                def customEvent(self, e):
                    self.entered += 1
                    QObject.customEvent(self, e)
                    self.returned += 1
            return Counting()

        for obj in (counting(QObject), counting(QTimer)):
            QCoreApplication.sendEvent(obj, QEvent(QEvent.User))
            QObject.customEvent(obj, QEvent(QEvent.User))   # not through the override
            self.assertEqual((obj.entered, obj.returned), (1, 1), type(obj).__mro__[1].__name__)

        class Pause(QPauseAnimation):
            results = []

            def event(self, e):               # protected in QPauseAnimation
                Pause.results.append(QPauseAnimation.event(self, e))
                return Pause.results[-1]

        self.assertTrue(QCoreApplication.sendEvent(Pause(), QEvent(QEvent.User)))
        self.assertEqual(Pause.results, [True])


if __name__ == "__main__":
    unittest.main()


class SenderOfTheSignal(unittest.TestCase):
    """A Python method connected to a signal asks its object who sent the signal, as a C++ slot
    does, and nothing outside a delivery."""

    class Listener(QObject):
        def __init__(self):
            super().__init__()
            self.seen = []
            self.relay_to = None

        def plain(self, *args):
            self.seen.append((self.sender(), self.senderSignalIndex()))

        @Slot(str)
        def decorated(self, name):
            self.seen.append((QObject.sender(self), QObject.senderSignalIndex(self)))

        def relaying(self, name):
            # A nested delivery answers its own sender; back in the outer one, the outer sender.
            self.relay_to.setObjectName(name + "!")
            self.seen.append((self.sender(), self.senderSignalIndex()))

        def leaving(self, name):
            self.sender().objectNameChanged.disconnect(self.leaving)
            self.seen.append(self.sender())

    def test_sender_and_index_while_a_signal_is_delivered(self):
        listener = self.Listener()
        name_changed = QObject().metaObject().indexOfSignal("objectNameChanged(QString)")
        for method in (listener.plain, listener.decorated):
            with self.subTest(method.__name__):
                emitter = QObject()
                emitter.objectNameChanged.connect(method)
                listener.seen.clear()
                emitter.setObjectName("x")
                self.assertEqual(len(listener.seen), 1)
                self.assertIs(listener.seen[0][0], emitter)
                self.assertEqual(listener.seen[0][1], name_changed)
        self.assertEqual((listener.sender(), listener.senderSignalIndex()), (None, -1))

    def test_nested_deliveries_and_a_handler_that_disconnects_itself(self):
        listener = self.Listener()
        outer, inner = QObject(), QObject()
        listener.relay_to = inner
        outer.objectNameChanged.connect(listener.relaying)
        inner.objectNameChanged.connect(listener.plain)
        outer.setObjectName("a")
        self.assertEqual([s for s, _ in listener.seen], [inner, outer])
        # The delivery a handler ends its connection in still has its sender; none comes after.
        emitter = QObject()
        emitter.objectNameChanged.connect(listener.leaving)
        listener.seen.clear()
        emitter.setObjectName("b")
        emitter.setObjectName("c")
        self.assertEqual(listener.seen, [emitter])

    class Sends(QObject):
        sent = Signal(QObject)

    class AsksBoth(QObject):
        def __init__(self, emitter):
            super().__init__()
            self.emitter = emitter
            self.seen = []

        def note(self, obj):
            self.seen.append((self.sender(), self.senderSignalIndex(), self.emitter.sender()))

    def test_sender_of_a_signal_with_a_qobject_argument_in_each_place(self):
        # The handlers of a signal whose arguments are guarded, the first among them and one behind
        # it, answer as for any signal; so does the emitter, which Qt delivers a signal connected
        # to its own to.
        outer, emitter = self.Sends(), self.Sends()
        sent = emitter.metaObject().indexOfSignal("sent(QObject*)")
        self.assertTrue(QObject.connect(outer, "2sent(QObject*)", emitter, "2sent(QObject*)"))
        first, behind = self.AsksBoth(emitter), self.AsksBoth(emitter)
        emitter.sent.connect(first.note)
        emitter.sent.connect(behind.note)
        argument = QObject()
        outer.sent.emit(argument)
        emitter.sent.emit(argument)
        for handler in (first, behind):
            self.assertEqual(handler.seen, [(emitter, sent, outer), (emitter, sent, None)])
        self.assertEqual((first.sender(), emitter.sender()), (None, None))


class QtSlotOfTheSignal(unittest.TestCase):
    """A signal connected to a Qt slot of a wrapped object calls it as a connection made in C++
    does: the slot's object answers sender() and senderSignalIndex() (QSignalMapper::map() reads
    them), the slot takes the signal's first arguments, runs in its object's thread, and runs no
    more once disconnected but for an emission queued before."""

    def test_signal_mapper_maps_its_senders(self):
        mapper = QSignalMapper()
        mapped = []
        mapper.mappedInt.connect(mapped.append)
        mapper.mappedString.connect(mapped.append)
        first, second = QObject(), QObject()
        mapper.setMapping(first, 3)
        mapper.setMapping(second, "two")
        for sender in (first, second):
            # objectNameChanged's text goes to no parameter of map().
            self.assertTrue(sender.objectNameChanged.connect(mapper.map))
        first.setObjectName("a")
        second.setObjectName("b")
        self.assertEqual(mapped, [3, "two"])
        self.assertTrue(first.objectNameChanged.disconnect(mapper.map))
        first.setObjectName("c")
        second.setObjectName("d")
        self.assertEqual(mapped, [3, "two", "two"])

    def test_sender_index_and_arguments(self):
        emitter, note = QSignalMapper(), TestFixtureSenderNote()
        mapped = emitter.metaObject().indexOfSignal("mappedInt(int)")
        emitter.mappedInt.connect(note.noteValue)
        emitter.setMapping(emitter, 4)
        emitter.map(emitter)
        self.assertEqual((note.count(), note.lastSender(), note.lastSignalIndex(), note.lastValue()),
                         (1, emitter, mapped, 4))
        # A slot taking fewer arguments gets the first ones; a Python emission is Qt's too.
        emitter.mappedInt.connect(note.note)
        emitter.mappedInt.emit(5)
        self.assertEqual((note.count(), note.lastSender(), note.lastValue()), (3, emitter, -1))
        self.assertEqual((note.sender(), note.senderSignalIndex()), (None, -1))

    def test_queued_to_its_own_thread(self):
        emitter, note = QSignalMapper(), TestFixtureSenderNote()
        worker = QThread()
        worker.start()
        try:
            note.moveToThread(worker)
            emitter.mappedInt.connect(note.noteValue)
            emitter.mappedInt.emit(7)
            self.assertTrue(process_until(lambda: note.count() == 1))
            self.assertEqual((note.lastSender(), note.lastValue(), note.ranInItsThread()), (emitter, 7, True))
        finally:
            worker.quit()
            self.assertTrue(worker.wait(5000))

    def test_disconnected_before_a_queued_emission_is_delivered(self):
        # An emission queued before the disconnect is delivered still, as Qt delivers it to a
        # connection made in C++ (its sender() null, as the sender is no longer connected); one
        # made after it is not.
        emitter, note = QSignalMapper(), TestFixtureSenderNote()
        emitter.mappedInt.connect(note.noteValue)
        emitting = threading.Thread(target=lambda: emitter.mappedInt.emit(9))
        emitting.start()
        emitting.join()
        self.assertTrue(emitter.mappedInt.disconnect(note.noteValue))
        emitting = threading.Thread(target=lambda: emitter.mappedInt.emit(11))
        emitting.start()
        emitting.join()
        QCoreApplication.processEvents()
        self.assertEqual((note.count(), note.lastValue(), note.lastSender()), (1, 9, None))
        # Connected again, the emission from the other thread arrives in the note's thread.
        emitter.mappedInt.connect(note.noteValue)
        emitting = threading.Thread(target=lambda: emitter.mappedInt.emit(10))
        emitting.start()
        emitting.join()
        self.assertTrue(process_until(lambda: note.count() == 2))
        self.assertEqual((note.lastValue(), note.ranInItsThread()), (10, True))

    class Emitter(QObject):
        sig = Signal(int)

    def test_a_python_signal_queued_before_a_disconnect_is_delivered(self):
        # A Python class's signal, whose number Qt cannot hand to the slot as it is, is delivered
        # by the same rule as a C++ signal: what was queued before the disconnect still arrives.
        emitter, note = self.Emitter(), TestFixtureSenderNote()
        emitter.sig.connect(note.noteValue)
        emitting = threading.Thread(target=lambda: emitter.sig.emit(5))
        emitting.start()
        emitting.join()
        self.assertTrue(emitter.sig.disconnect(note.noteValue))
        QCoreApplication.processEvents()
        self.assertEqual((note.count(), note.lastValue()), (1, 5))
        emitting = threading.Thread(target=lambda: emitter.sig.emit(6))
        emitting.start()
        emitting.join()
        QCoreApplication.processEvents()
        self.assertEqual((note.count(), note.lastValue()), (1, 5))

    def test_queued_for_a_slot_whose_object_python_deleted(self):
        # The slot's object goes with what was queued for it, as Qt drops the queued calls of a
        # receiver destroyed: none reaches the deleted object. In a worker's thread, busy as it is
        # deleted, the deletion waits for that thread behind what was queued.
        for where in ("its thread", "a worker's"):
            with self.subTest(where):
                emitter, note, worker, holding = self.Emitter(), TestFixtureSenderNote(), QThread(), Holding()
                emitter.sig.connect(note.noteValue)
                if where == "a worker's":
                    worker.start()
                    note.moveToThread(worker)
                    holding.moveToThread(worker)
                    holding.go.emit()
                    self.assertTrue(holding.holding.wait(60))
                emitting = threading.Thread(target=lambda: [emitter.sig.emit(i) for i in range(5)])
                emitting.start()
                emitting.join()
                gone = []
                note.destroyed.connect(lambda: gone.append(True))
                note.delete()
                holding.release.set()
                self.assertTrue(process_until(lambda: gone, 60))
                worker.quit()
                self.assertTrue(worker.wait(60000))
                self.assertFalse(TestFixtureReports.take(), "a call on the deleted object was reported")
