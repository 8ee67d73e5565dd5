"""Timers, event loops, socket notifiers, the factory interface and event dispatchers: what
their shells answer without Python code, and what C++ gets from Python overrides."""
import os
import unittest

from event_loop import process_until
from reports import reported
from Tarnwick.QtCore import (QAbstractEventDispatcher, QBasicTimer, QEventLoop, QFactoryInterface, QObject,
                             QSocketNotifier, Qt, QTimer, Slot)


class Receiver(QObject):
    def __init__(self):
        super().__init__()
        self.calls = 0
        self.timer_ids = []

    @Slot()
    def poke(self):
        self.calls += 1

    def timerEvent(self, event):
        self.timer_ids.append(event.timerId())


class CountingTimer(QTimer):
    """Takes the timer's events; passes them on to QTimer only when asked to."""

    def __init__(self, forward):
        super().__init__()
        self.forward = forward
        self.events = 0

    def timerEvent(self, event):
        self.events += 1
        if self.forward:
            QTimer.timerEvent(self, event)


class Timers(unittest.TestCase):
    def test_single_shot_invokes_a_slot_by_its_signature_once(self):
        receiver = Receiver()
        QTimer.singleShot(0, receiver, "1poke()")
        QTimer.singleShot(0, Qt.PreciseTimer, receiver, "1poke()")
        self.assertTrue(process_until(lambda: receiver.calls == 2))
        process_until(lambda: False, 0.05)
        self.assertEqual(receiver.calls, 2)

    def test_python_timer_event_replaces_qtimers_own(self):
        for forward in (False, True):
            with self.subTest(forward=forward):
                timer = CountingTimer(forward)
                fired = []
                timer.timeout.connect(lambda: fired.append(1))
                timer.start(1)
                self.assertTrue(process_until(lambda: timer.events >= 2))
                timer.stop()
                self.assertEqual(bool(fired), forward)

    def test_basic_timer_sends_events_to_its_object(self):
        receiver = Receiver()
        timer = QBasicTimer()
        self.assertFalse(timer.isActive())
        timer.start(1, receiver)
        self.assertTrue(timer.isActive())
        self.assertTrue(process_until(lambda: receiver.timer_ids))
        self.assertEqual(receiver.timer_ids[0], timer.timerId())
        other = QBasicTimer()
        timer.swap(other)
        self.assertEqual((timer.isActive(), other.isActive()), (False, True))
        del other                                   # stops the running timer
        count = len(receiver.timer_ids)
        process_until(lambda: False, 0.05)
        self.assertEqual(len(receiver.timer_ids), count)
        kept = Receiver()
        timer.start(1, kept)
        del kept                                    # the timer holds it while it sends it events
        process_until(lambda: False, 0.02)
        timer.stop()

    def test_basic_timer_stops_when_qt_deletes_its_object(self):
        # Each object keeps its running timer; their parent deletes them while Python still
        # holds the timers (through the object, or on its own as well).
        ticks = []

        class Ticking(QObject):
            def __init__(self, parent, name, timer=None):
                QObject.__init__(self, parent)
                self.name = name
                self.t = timer or QBasicTimer()
                self.t.start(1, self)

            def timerEvent(self, event):
                ticks.append(self.name)

        parent = QObject()
        Ticking(parent, "own")
        held = QBasicTimer()
        Ticking(parent, "held", held)
        self.assertTrue(process_until(lambda: {"own", "held"} <= set(ticks)))
        del parent
        count = len(ticks)
        process_until(lambda: False, 0.05)
        self.assertEqual(len(ticks), count)         # no event reached a deleted object
        held.stop()                                 # Qt no longer knows the timer: it only warns


class EventLoopsAndNotifiers(unittest.TestCase):
    def test_process_events_overloads(self):
        loop = QEventLoop()
        self.assertIsInstance(loop.processEvents(), bool)
        self.assertIsInstance(loop.processEvents(QEventLoop.AllEvents), bool)
        self.assertIsNone(loop.processEvents(QEventLoop.AllEvents, 1))
        self.assertFalse(loop.isRunning())

    def test_exec_returns_the_exit_code(self):
        loop = QEventLoop()
        QTimer.singleShot(0, lambda: loop.exit(7))
        self.assertEqual(loop.exec(), 7)

    def test_notifier_is_true_while_it_has_a_socket(self):
        read_end, write_end = os.pipe()
        try:
            notifier = QSocketNotifier(QSocketNotifier.Read)
            self.assertFalse(notifier)
            self.assertEqual(notifier.socket(), -1)
            notifier.setSocket(read_end)
            self.assertTrue(notifier)
            self.assertEqual((notifier.socket(), notifier.type()), (read_end, QSocketNotifier.Read))
            del notifier
            notifier = QSocketNotifier(read_end, QSocketNotifier.Read)
            ready = []
            notifier.activated.connect(lambda *args: ready.append(True))
            os.write(write_end, b"x")
            self.assertTrue(process_until(lambda: ready))
            notifier.setEnabled(False)
        finally:
            os.close(read_end)
            os.close(write_end)


class Factory(QFactoryInterface):
    def keys(self):
        return ["a", "b"]


class FactoryInterface(unittest.TestCase):
    def test_keys_come_from_python_or_are_empty(self):
        # The class attribute is the wrapper's slot: it calls keys() through the virtual table.
        self.assertEqual(list(QFactoryInterface.keys(Factory())), ["a", "b"])
        self.assertEqual(list(QFactoryInterface().keys()), [])


class Dispatcher(QAbstractEventDispatcher):
    def __init__(self, timers):
        super().__init__()
        self.timers = timers
        self.processed = []

    def processEvents(self, flags):
        self.processed.append(flags)
        return True

    def registeredTimers(self, obj):
        return self.timers


class EventDispatchers(unittest.TestCase):
    def test_plain_dispatcher_answers_with_neutral_defaults(self):
        d = QAbstractEventDispatcher()
        owner = QObject()
        for slots, args in ((d, ()), (QAbstractEventDispatcher, (d,))):   # plain slots, then the py_q_ forms
            self.assertFalse(slots.processEvents(*args, QEventLoop.AllEvents))
            self.assertEqual(list(slots.registeredTimers(*args, owner)), [])
            self.assertEqual(slots.remainingTime(*args, 5), 0)
            self.assertFalse(slots.unregisterTimer(*args, 5))
            self.assertFalse(slots.unregisterTimers(*args, owner))
            self.assertIsNone(slots.registerTimer(*args, 5, 10, Qt.CoarseTimer, owner))
            self.assertIsNone(slots.wakeUp(*args))
            self.assertIsNone(slots.interrupt(*args))

    def test_overrides_reach_cpp_callers(self):
        d = Dispatcher([QAbstractEventDispatcher.TimerInfo(7, 100, Qt.CoarseTimer)])
        self.assertTrue(QAbstractEventDispatcher.processEvents(d, QEventLoop.AllEvents))
        self.assertEqual(len(d.processed), 1)
        timers = QAbstractEventDispatcher.registeredTimers(d, QObject())
        self.assertEqual([(t.timerId, t.interval, t.timerType) for t in timers], [(7, 100, Qt.CoarseTimer)])

    def test_unconvertible_timer_list_is_reported_and_empty(self):
        d = Dispatcher("not a list of timers")
        timers, report = reported(lambda: QAbstractEventDispatcher.registeredTimers(d, QObject()))
        self.assertEqual(list(timers), [])
        self.assertIn("registeredTimers", report)

    def test_timer_info_fields(self):
        empty = QAbstractEventDispatcher.TimerInfo()
        self.assertEqual((empty.timerId, empty.interval, empty.timerType), (0, 0, Qt.PreciseTimer))
        info = QAbstractEventDispatcher.TimerInfo(7, 100, Qt.CoarseTimer)
        self.assertEqual((info.timerId, info.interval, info.timerType), (7, 100, Qt.CoarseTimer))
        info.interval = 250
        self.assertEqual(info.interval, 250)
        copies = QAbstractEventDispatcher.registeredTimers(Dispatcher([info]), QObject())
        del empty, info, copies                     # shells and a plain copy, each freed as what it is

    def test_qts_dispatchers_take_no_registrations_from_python(self):
        # They would go on using the object after its deletion.
        qt_dispatcher, owner = QAbstractEventDispatcher.instance(), QObject()
        self.assertIsNotNone(qt_dispatcher)
        notifier = QSocketNotifier(QSocketNotifier.Read)
        calls = [lambda: qt_dispatcher.registerTimer(1, Qt.PreciseTimer, owner),
                 lambda: qt_dispatcher.registerTimer(99, 1, Qt.PreciseTimer, owner),
                 lambda: QAbstractEventDispatcher.registerTimer(qt_dispatcher, 99, 1, Qt.PreciseTimer, owner),
                 lambda: qt_dispatcher.registerSocketNotifier(notifier)]
        for call in calls:
            with self.assertRaises(RuntimeError):
                call()
        self.assertGreater(Dispatcher([]).registerTimer(1, Qt.PreciseTimer, owner), 0)


if __name__ == "__main__":
    unittest.main()
