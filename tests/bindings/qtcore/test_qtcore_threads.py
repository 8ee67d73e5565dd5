"""Threads, pools, locks and deadlines: Python run methods in threads Qt starts, blocking
calls that give the other threads their turn, the interpreter lock taken back ahead of a
Python thread, QObjects a signal hands to another thread, lockers as context managers and the
deadline values the waiting calls take."""
import ast
import ctypes
import faulthandler
import itertools
import os
import re
import sys
import tempfile
import threading
import unittest

from event_loop import process_until
from reports import reported
from qtcore_fixtures import Task
from script_runs import run_case, start_script
from Tarnwick.QtCore import (QAbstractEventDispatcher, QAbstractListModel, QCoreApplication, QDeadlineTimer, QEvent, QModelIndex, QMutex, QObject, QPoint,
                             QRect, QReadLocker, QReadWriteLock, QRecursiveMutex, QRunnable, QSemaphore, QSignalBlocker, QSignalMapper, QThread, QThreadPool,
                             QTimer, QWaitCondition, QWriteLocker, Qt, Signal, Slot)


class Recorder(QThread):
    """Records the thread its run executes in, optionally then Qt's own run (the event loop)."""

    def __init__(self, then_event_loop=False):
        super().__init__()
        self.then_event_loop = then_event_loop
        self.seen = []

    def run(self):
        self.seen.append(QThread.currentThread())
        if self.then_event_loop:
            QThread.run(self)
            self.seen.append("loop ended")


class LoopOnly(QThread):
    """No Python run: QThread's event loop runs."""


class ThreadsRunPython(unittest.TestCase):
    def test_python_run_executes_in_the_new_thread(self):
        t = Recorder()
        t.start()
        self.assertTrue(t.wait())   # no argument: no time limit
        self.assertTrue(t.isFinished())
        # currentThread() inside run gives the very Python object started.
        self.assertEqual(t.seen, [t])

    def test_threads_without_python_run_or_calling_base_run_run_the_event_loop(self):
        for t in (LoopOnly(), Recorder(then_event_loop=True)):
            with self.subTest(type(t).__name__):
                t.start()
                self.assertTrue(process_until(lambda: t.isRunning() and t.loopLevel() == 1))
                self.assertFalse(t.wait(QDeadlineTimer(20)))   # the loop runs until told to quit
                t.quit()
                self.assertTrue(t.wait(5000))
                if isinstance(t, Recorder):
                    self.assertEqual(t.seen, [t, "loop ended"])

    def test_pool_runs_python_runnables_and_deletes_them(self):
        hits = []
        pool = QThreadPool()
        # A thread left for tryStart whatever the machine's count of cores.
        pool.setMaxThreadCount(3)
        kept = Task(hits)
        pool.start(kept)
        pool.start(QRunnable())   # no Python run: nothing happens
        self.assertTrue(pool.tryStart(Task(hits)))
        self.assertTrue(pool.waitForDone())
        self.assertEqual(hits, [True, True])
        # The pool deleted the auto-deleted runnable: its Python object has no C++ object left.
        self.assertTrue(process_until(lambda: self._destroyed(kept)))

    def test_dropping_a_pool_waits_for_its_python_jobs(self):
        # The pool's destructor waits for jobs that need the interpreter lock: the thread that
        # drops the pool gives it up meanwhile. A hang ends the process after a minute.
        hits = []
        faulthandler.dump_traceback_later(60, exit=True, file=2)
        try:
            pool = QThreadPool()
            for _ in range(4):
                pool.start(Task(hits))
            del pool
            self.assertEqual(hits, [True] * 4)
            # A pool that goes with the object owning it.
            owner = QObject()
            QThreadPool(owner).start(Task(hits))
            del owner
            self.assertEqual(hits, [True] * 5)
        finally:
            faulthandler.cancel_dump_traceback_later()

    @staticmethod
    def _destroyed(runnable):
        try:
            runnable.autoDelete()
        except ValueError:
            return True
        return False

    def test_runnable_kept_by_python_survives_the_pool(self):
        hits = []
        kept = Task(hits)
        kept.setAutoDelete(False)
        pool = QThreadPool()
        for _ in range(3):
            pool.start(kept)
            self.assertTrue(pool.waitForDone(5000))
        self.assertEqual(hits, [True] * 3)
        self.assertFalse(kept.autoDelete())


class Looping(QThread):
    """A Python run() that loops until asked to stop, then records that it got to its end."""

    def __init__(self):
        super().__init__()
        self.ended = False

    def run(self):
        while not self.isInterruptionRequested():
            QThread.msleep(1)
        self.ended = True


class Holding(QRunnable):
    """Records its thread, then holds it until let go."""

    def __init__(self, found, inside, leave):
        super().__init__()
        self.found, self.inside, self.leave = found, inside, leave

    def run(self):
        self.found.append(QThread.currentThread())
        self.inside.set()
        self.leave.wait(10)


TERMINATE_REFUSED = "^terminate\\(\\): the thread may run Python.*requestInterruption\\(\\).*quit\\(\\).*then wait\\(\\)$"


class OwnTerminate(QThread):
    """A Python class whose slot terminate() is its own."""

    def __init__(self):
        super().__init__()
        self.asked = 0

    @Slot()
    def terminate(self):
        self.asked += 1


class TerminateWherePythonMayRun(unittest.TestCase):
    """terminate() cancels a thread at its next waiting call, which inside Python or the runtime
    would leave the interpreter lock or a lock of the runtime held for ever: it is refused while
    the thread may run Python, and the thread goes on, to be stopped the way the error says."""

    def started(self, thread):
        thread.start()
        self.assertTrue(process_until(lambda: thread.isRunning() and (thread.loopLevel() == 1 or
                                                                      isinstance(thread, Looping))))
        return thread

    def moved_into(self, made):
        thread = QThread()
        made.moveToThread(thread)
        self.kept = made
        return self.started(thread)

    def with_python_dispatcher(self):
        thread = QThread()
        # Python made it and lets go of it at once: the thread owns it, without a Python object.
        thread.setEventDispatcher(QAbstractEventDispatcher())
        thread.start()
        self.assertTrue(process_until(thread.isRunning))
        return thread

    def test_refused_and_the_thread_stops_as_the_error_says(self):
        cases = {
            "a Python run()": lambda: self.started(Looping()),
            "a Python class's event loop": lambda: self.started(LoopOnly()),
            "a Python object moved into it": lambda: self.moved_into(QObject()),
            "a timer Python made, moved into it": lambda: self.moved_into(QTimer()),
            "a dispatcher Python made": self.with_python_dispatcher,
        }
        for name, make in cases.items():
            with self.subTest(name):
                thread = make()
                for _ in range(3):
                    with self.assertRaisesRegex(RuntimeError, TERMINATE_REFUSED):
                        thread.terminate()
                self.assertTrue(thread.isRunning())
                thread.requestInterruption()
                thread.quit()
                self.assertTrue(thread.wait(5000))
                self.assertTrue(thread.isFinished())
                if isinstance(thread, Looping):
                    self.assertTrue(thread.ended)

    def test_refused_for_threads_that_run_python_whatever_they_hold(self):
        found = []
        leave = threading.Event()
        pool = QThreadPool()
        in_pool, in_python_thread = threading.Event(), threading.Event()
        pool.start(Holding(found, in_pool, leave))
        worker = threading.Thread(target=Holding(found, in_python_thread, leave).run)
        worker.start()
        try:
            self.assertTrue(in_pool.wait(10) and in_python_thread.wait(10))
            threads = {"the application's": QThread.currentThread()}
            threads.update(("a pool's" if t.inherits("QThreadPoolThread") else "a Python thread's", t) for t in found)
            self.assertEqual(len(threads), 3)
            for name, thread in threads.items():
                with self.subTest(name), self.assertRaisesRegex(RuntimeError, TERMINATE_REFUSED):
                    thread.terminate()
        finally:
            leave.set()
            worker.join()
            self.assertTrue(pool.waitForDone(5000))

    def test_a_dispatcher_python_made_never_aborts_its_thread_s_end(self):
        # The shape the sweep met: started, terminated at once (or as it ends), dropped.
        for _ in range(20):
            thread = self.with_python_dispatcher()
            with self.assertRaisesRegex(RuntimeError, TERMINATE_REFUSED):
                thread.terminate()
            thread.quit()
            try:
                thread.terminate()   # refused while it ends, nothing once it has
            except RuntimeError:
                pass
            self.assertTrue(thread.wait(5000))
            self.assertTrue(thread.isFinished())

    def test_a_plain_thread_or_one_not_running_is_terminated_as_qt_does(self):
        plain = QThread()
        plain.terminate()   # not started: nothing happens
        self.assertFalse(plain.isRunning() or plain.isFinished())
        self.started(plain)
        dispatcher = plain.eventDispatcher()   # Qt's own, wrapped, calls nothing of Python's
        plain.terminate()
        self.assertTrue(plain.wait(5000))
        self.assertTrue(plain.isFinished())
        plain.terminate()   # finished: nothing happens
        for thread in (LoopOnly(), Looping()):
            with self.subTest(type(thread).__name__):
                thread.terminate()
                self.assertFalse(thread.isRunning() or thread.isFinished())

    def test_named_by_its_text_it_is_refused_and_the_method_is_checked_when_it_comes(self):
        # Qt would call terminate() named to it by its text past the method's check, whatever the
        # thread runs when it comes: naming it is refused, on any thread object.
        named = re.escape("terminate(): named by its text") + ".*thread.terminate.*requestInterruption\\(\\).*then wait\\(\\)$"
        timer = QTimer()
        shapes = {
            "a connect by signatures": lambda t: QObject.connect(timer, "2timeout()", t, "1terminate()"),
            "its name alone": lambda t: QObject.connect(timer, "2timeout()", t, "terminate()"),
            "a single-shot timer": lambda t: QTimer.singleShot(0, t, "1terminate()"),
        }
        thread = self.started(Looping())
        for name, naming in shapes.items():
            for target in (thread, QThread()):
                with self.subTest(name, running=target is thread), self.assertRaisesRegex(RuntimeError, named):
                    naming(target)
        # A Python class's own slot of the name is no thread's terminate(): Qt calls it.
        own = OwnTerminate()
        QTimer.singleShot(0, own, "1terminate()")
        self.assertTrue(process_until(lambda: own.asked == 1))
        self.assertFalse(own.isRunning() or own.isFinished())
        # The method itself, connected, is asked at each call: refused there, reported.
        timer.setSingleShot(True)
        timer.timeout.connect(thread.terminate)
        _, report = reported(lambda: (timer.start(0), process_until(lambda: not timer.isActive())))
        self.assertRegex(report, TERMINATE_REFUSED[1:-1])
        self.assertTrue(process_until(lambda: thread.isRunning()))
        thread.requestInterruption()
        self.assertTrue(thread.wait(5000) and thread.ended)


class BlockingCallsLetOtherThreadsRun(unittest.TestCase):
    """A Python run in another thread needs the interpreter while the main thread waits."""

    def test_wait_condition_woken_by_a_python_thread(self):
        mutex = QMutex()
        condition = QWaitCondition()
        produced = []

        class Producer(QThread):
            def run(self):
                mutex.lock()
                produced.append(1)
                condition.wakeAll()
                mutex.unlock()

        producer = Producer()
        mutex.lock()
        producer.start()
        while not produced:
            self.assertTrue(condition.wait(mutex, 5000))
        mutex.unlock()
        self.assertTrue(producer.wait(5000))

    def test_semaphore_and_locks_across_python_threads(self):
        semaphore = QSemaphore()
        lock = QReadWriteLock()
        # The writer holds the lock until the main thread has seen it held, however late that is.
        checked = threading.Event()
        unlocking = []

        class Writer(QThread):
            def run(self):
                with QWriteLocker(lock):
                    semaphore.release(2)
                    checked.wait(5)
                    unlocking.append(True)

        writer = Writer()
        writer.start()
        try:
            semaphore.acquire(2)   # blocks until the writer holds the lock
            self.assertFalse(lock.tryLockForRead())
        finally:
            checked.set()
        with QReadLocker(lock):   # waits for the writer's block to end
            self.assertEqual(unlocking, [True])
            self.assertFalse(lock.tryLockForWrite())
        self.assertTrue(writer.wait(5000))
        self.assertEqual(semaphore.available(), 0)
        self.assertFalse(semaphore.tryAcquire(1, 10))


class Spinner(threading.Thread):
    """A Python thread that runs pure Python (never releasing the lock itself) until stopped."""

    def __init__(self):
        super().__init__()
        self.stopped = False
        self.turns = 0

    def run(self):
        while not self.stopped:
            self.turns += 1

    def __enter__(self):
        self.start()
        while not self.turns:   # running before the caller goes on
            pass
        return self

    def __exit__(self, *exc):
        self.stopped = True
        self.join()


class LockTakenBackAheadOfPythonThreads(unittest.TestCase):
    """A thread that released the lock takes it back (after its call, for each callback) ahead
    of a thread running Python, and every thread waiting for the lock still gets it."""

    def test_callbacks_of_a_released_call_while_a_python_thread_runs(self):
        class Rows(QAbstractListModel):
            def __init__(self):
                super().__init__()
                self.reads = 0

            def rowCount(self, parent=QModelIndex()):
                return 0 if parent.isValid() else 2000

            def data(self, index, role=Qt.DisplayRole):
                self.reads += 1
                return "row %d" % index.row() if role == Qt.DisplayRole else None

        rows = Rows()
        with Spinner():
            # match() runs with the lock released and asks data() of every row from C++.
            found = rows.match(rows.index(0, 0), Qt.DisplayRole, "row 1999", -1, Qt.MatchExactly)
        self.assertEqual([index.row() for index in found], [1999])
        self.assertEqual(rows.reads, 2000)

    def test_python_runnables_on_eight_threads_while_the_main_thread_waits(self):
        results = []

        class Job(QRunnable):
            def __init__(self, number):
                super().__init__()
                self.number = number

            def run(self):
                rect = QRect(0, 0, 10, 10)
                hits = sum(rect.contains(QPoint(x, 5)) for x in range(20))
                holder = QObject()
                holder.setObjectName("job %d" % self.number)
                results.append((self.number, hits, holder.objectName))

        pool = QThreadPool()
        pool.setMaxThreadCount(8)
        with Spinner():
            for number in range(400):
                pool.start(Job(number))
            self.assertTrue(pool.waitForDone())   # released: the jobs need the lock meanwhile
        self.assertEqual(sorted(results), [(n, 10, "job %d" % n) for n in range(400)])

    def test_switch_interval_is_python_s_own_after_the_waits(self):
        # Waits for the lock are shortened while it changes hands: Python's interval comes
        # back afterwards, and one Python sets meanwhile stays.
        class Rows(QAbstractListModel):
            def rowCount(self, parent=QModelIndex()):
                return 0 if parent.isValid() else 2000

            def data(self, index, role=Qt.DisplayRole):
                return "row %d" % index.row() if role == Qt.DisplayRole else None

        rows = Rows()
        original = sys.getswitchinterval()
        try:
            for interval in (original, 0.002):
                sys.setswitchinterval(interval)
                with Spinner():
                    for _ in range(3):
                        rows.match(rows.index(0, 0), Qt.DisplayRole, "absent", -1, Qt.MatchExactly)
                self.assertAlmostEqual(sys.getswitchinterval(), interval)

            class Setter(Spinner):
                def run(self):
                    while not self.stopped:
                        self.turns += 1
                        if self.turns % 1000 == 0:
                            sys.setswitchinterval(0.003)

            with Setter():
                rows.match(rows.index(0, 0), Qt.DisplayRole, "absent", -1, Qt.MatchExactly)
            self.assertAlmostEqual(sys.getswitchinterval(), 0.003)
        finally:
            sys.setswitchinterval(original)

    def test_entry_from_python_on_the_thread_holding_the_lock_keeps_it(self):
        # A signal emitted from Python reaches its Python receivers through a lock scope on the
        # thread that holds the lock already; asking the holder to give the lock up there
        # would leave this thread waiting for a taker that never comes.
        class Emitter(QObject):
            changed = Signal(int)

        seen = []
        emitter = Emitter()
        emitter.changed.connect(lambda value: seen.append(sum(range(value))))
        for _ in range(3):
            emitter.changed.emit(100000)
        self.assertEqual(seen, [sum(range(100000))] * 3)


class ObjectsJobsLetGo(unittest.TestCase):
    """An auto-deleted job lets go of what it kept on its own thread when the pool deletes it: a
    QObject of the GUI thread goes there, never on the worker, where the GUI thread may be
    deleting it at the same time."""

    class Dropping(QRunnable):
        def __init__(self, obj, delete_later):
            super().__init__()
            self.obj = obj
            self.delete_later = delete_later

        def run(self):
            if self.delete_later:
                self.obj.deleteLater()

    @staticmethod
    def deferred_deletions():
        QCoreApplication.sendPostedEvents(None, int(QEvent.Type.DeferredDelete))

    def kept(self, delete_later):
        """A job's object and a child of it, which the test keeps to see when the object goes."""
        obj = QObject()
        return self.Dropping(obj, delete_later), QObject(obj)

    def test_deleted_later_by_jobs_while_the_gui_thread_delivers_deletions(self):
        pool = QThreadPool.globalInstance()
        for _ in range(10):
            children = []
            for _ in range(200):
                job, child = self.kept(delete_later=True)
                children.append(child)
                pool.start(job)
            while not pool.waitForDone(1):
                self.deferred_deletions()
            self.deferred_deletions()
            self.assertFalse(any(children))   # every object went, once

    # The pool case with the GUI thread making wrappers while the jobs ask for their deletions:
    # deleteLater() checks who uses the object in the wrappers the GUI thread adds to meanwhile.
    POOL_CASE = """
import sys
from Tarnwick.QtCore import QCoreApplication, QEvent, QObject, QPoint, QRunnable, QThreadPool
sys.setswitchinterval(1e-4)

class Dropping(QRunnable):
    def __init__(self, objs):
        super().__init__()
        self.objs = objs

    def run(self):
        for obj in self.objs:
            obj.deleteLater()

def deferred_deletions():
    QCoreApplication.sendPostedEvents(None, int(QEvent.Type.DeferredDelete))

pool = QThreadPool.globalInstance()
points = []
for _ in range(3):
    children = []
    for _ in range(200):
        objs = [QObject() for _ in range(20)]
        children.extend(QObject(obj) for obj in objs)
        pool.start(Dropping(objs))
    del objs
    while not pool.waitForDone(0):
        deferred_deletions()
        points.append([QPoint() for _ in range(1000)])
    deferred_deletions()
    assert not any(children)
print("every object went")
"""

    def test_deleted_later_by_jobs_while_the_gui_thread_makes_wrappers(self):
        """The race shows in a fresh process, whose table of wrappers still grows: the case runs
        in 40 of them, three at a time, with freed memory scrambled."""
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "pool_case.py")
            with open(script, "w") as f:
                f.write(self.POOL_CASE)
            ends = []
            for _ in range(40 // 3 + 1):
                runs = [start_script(script) for _ in range(3)]
                for run in runs:
                    output = run.communicate(timeout=120)[0]
                    ends.append((run.returncode, output.strip().splitlines()[-1:]))
        self.assertEqual(ends, [(0, ["every object went"])] * len(ends))

    class DeletionThreads(QObject):
        def __init__(self):
            super().__init__()
            self.threads = []

        @Slot()
        def record(self):
            self.threads.append(QThread.currentThread())

    def test_an_object_a_job_lets_go_of_goes_on_the_gui_thread(self):
        pool = QThreadPool.globalInstance()
        job, child = self.kept(delete_later=False)
        # Called in the thread that deletes the child, with its parent.
        deletions = self.DeletionThreads()
        QObject.connect(child, "2destroyed()", deletions, "1record()", Qt.ConnectionType.DirectConnection)
        pool.start(job)
        del job
        self.assertTrue(pool.waitForDone())
        self.deferred_deletions()
        self.assertFalse(child)
        self.assertEqual(deletions.threads, [QThread.currentThread()])   # not deleted on the worker


# The address sanitizer holds freed memory back: no new object takes a deleted one's address.
SANITIZED = hasattr(ctypes.CDLL(None), "__asan_init")


class Sender(QObject):
    sent = Signal(QObject)


class Arrivals(QObject):
    """Keeps what each delivery handed over, reading nothing of it (another thread may be
    deleting it)."""

    def __init__(self):
        super().__init__()
        self.got = []

    def note(self, obj):
        self.got.append(obj)


class QueuedObjectArguments(unittest.TestCase):
    """A QObject a signal hands to a handler in another thread, or to one after an earlier handler
    in its own, arrives as itself while it lives and as None once it is gone, whoever deleted it
    and whatever lives at its address by then. Each case gives what arrived and, for each
    delivery, what it may be."""

    def deleted_by_an_earlier_handler_in_the_same_thread(self):
        # Both handlers run at once, in the emitting thread; the first deletes every other object.
        sender, arrivals = Sender(), Arrivals()
        sender.sent.connect(lambda obj: obj.objectName == "gone" and obj.delete())
        sender.sent.connect(arrivals.note)
        made = [QObject() for _ in range(6)]
        for i, obj in enumerate(made):
            obj.setObjectName("gone" if i % 2 else "kept")
            sender.sent.emit(obj)
        return arrivals.got, [(None,) if i % 2 else (obj,) for i, obj in enumerate(made)]

    def deleted_by_a_handler_after_the_first_left(self):
        # The first handler leaves: the guards are taken ahead of the handlers behind it still.
        sender, arrivals, left = Sender(), Arrivals(), Arrivals()
        sender.sent.connect(left.note)
        sender.sent.connect(lambda obj: obj.objectName == "gone" and obj.delete())
        sender.sent.connect(arrivals.note)
        sender.sent.disconnect(left.note)
        made = [QObject() for _ in range(4)]
        for i, obj in enumerate(made):
            obj.setObjectName("gone" if i % 2 else "kept")
            sender.sent.emit(obj)
        self.assertEqual(left.got, [])
        return arrivals.got, [(None,) if i % 2 else (obj,) for i, obj in enumerate(made)]

    def deleted_by_the_first_handler_with_its_own_object(self):
        # The first handler, a method of an object it deletes with the argument, takes its own
        # connection down in its delivery; the handler behind it is guarded as before.
        class Deleting(QObject):
            def note(self, obj):
                obj.delete()
                self.delete()

        sender, arrivals, first = Sender(), Arrivals(), Deleting()
        sender.sent.connect(first.note)
        sender.sent.connect(arrivals.note)
        made = [QObject() for _ in range(2)]
        for obj in made:
            sender.sent.emit(obj)
        return arrivals.got, [(None,), (made[1],)]

    def address_reused(self):
        # Every other object is deleted at once, and the next one takes its memory; the
        # deliveries run once the worker is done. Each object's address (a QObject's hash) is
        # noted while it lives.
        sender, arrivals = Sender(), Arrivals()
        sender.sent.connect(arrivals.note)
        made, addresses = [], []

        def work():
            for i in range(400):
                made.append(QObject())
                addresses.append(hash(made[-1]))
                sender.sent.emit(made[-1])
                if i % 2:
                    made[-1].delete()

        worker = threading.Thread(target=work)
        worker.start()
        worker.join()
        self.assertTrue(process_until(lambda: len(arrivals.got) == 400))
        # Kept objects made at the address of one deleted before them, its delivery pending.
        reused = [i for i in range(0, 400, 2) if addresses[i] in addresses[1:i:2]]
        if not SANITIZED:
            self.assertGreater(len(reused), 100)
        return arrivals.got, [(None,) if i % 2 else (obj,) for i, obj in enumerate(made)]

    def deleted_through_a_qt_slot_connected_first(self):
        # Qt calls the mapper's slot itself, ahead of the Python handler; the handler of what
        # the mapper emits deletes the object.
        sender, arrivals, mapper = Sender(), Arrivals(), QSignalMapper()
        sender.sent.connect(mapper.map)
        mapper.mappedObject.connect(lambda obj: obj.delete())
        sender.sent.connect(arrivals.note)
        obj = QObject()
        mapper.setMapping(obj, obj)
        sender.sent.emit(obj)
        return arrivals.got, [(None,)]

    def deleted_through_a_qt_slot_after_a_handler_left(self):
        # The Qt slot stays the signal's only connection from Python for a while, its emissions
        # taking no guard; a handler connected then is guarded again.
        sender, arrivals, mapper = Sender(), Arrivals(), QSignalMapper()
        sender.sent.connect(mapper.map)
        mapper.mappedObject.connect(lambda obj: obj.delete())
        left = Arrivals()
        sender.sent.connect(left.note)
        sender.sent.disconnect(left.note)
        made = [QObject() for _ in range(3)]
        for obj in made:
            mapper.setMapping(obj, obj)
        sender.sent.emit(made[0])
        sender.sent.connect(arrivals.note)
        sender.sent.emit(made[1])
        sender.sent.disconnect(arrivals.note)
        sender.sent.emit(made[2])
        sender.sent.connect(arrivals.note)
        unmapped = QObject()
        sender.sent.emit(unmapped)
        self.assertEqual((left.got, [bool(obj) for obj in made]), ([], [False] * 3))
        return arrivals.got, [(None,), (unmapped,)]

    def deleted_through_connections_by_signatures(self):
        # A connect by signatures, in each of its forms, is Qt's own connection too, made before
        # the Python handler: to the mapper's slot, or to a signal of another sender, whose handler
        # deletes the object. A handler that was connected before it and left meanwhile takes the
        # guards' place with it no more than the handler that left after the Qt slot does.
        arrivals, senders = Arrivals(), []
        for connect in (lambda sender, mapper: QObject.connect(sender, "2sent(QObject*)", mapper, "1map(QObject*)"),
                        lambda sender, mapper: sender.connect("sent(QObject*)", mapper, "map(QObject*)"),
                        lambda sender, mapper: mapper.connect(sender, "2sent(QObject*)", "1map(QObject*)",
                                                              Qt.ConnectionType.DirectConnection)):
            sender, mapper, left = Sender(), QSignalMapper(), Arrivals()
            sender.sent.connect(left.note)
            self.assertTrue(connect(sender, mapper))
            sender.sent.disconnect(left.note)
            mapper.mappedObject.connect(lambda obj: obj.delete())
            senders.append((sender, mapper))
        sender, relay = Sender(), Sender()
        self.assertTrue(QObject.connect(sender, "2sent(QObject*)", relay, "2sent(QObject*)"))
        relay.sent.connect(lambda obj: obj.delete())
        senders.append((sender, None))
        for sender, mapper in senders:
            sender.sent.connect(arrivals.note)
            obj = QObject()
            if mapper:
                mapper.setMapping(obj, obj)
            sender.sent.emit(obj)
        return arrivals.got, [(None,)] * len(senders)

    def deleted_or_named_by_a_direct_handler(self):
        # A handler in the emitting thread, taking its time, deletes every other object and names
        # the rest before the emission reaches the handler of an object living in a worker thread:
        # that delivery is queued at its place, after the first handler, and finds the name.
        class Named(Arrivals):
            def note(self, obj):
                super().note(obj if obj is None or obj.objectName == "named" else "not named yet")

        def handle(obj):
            QThread.msleep(1)
            if obj.objectName == "gone":
                obj.delete()
            else:
                obj.setObjectName("named")

        sender, arrivals = Sender(), Named()
        sender.sent.connect(handle)
        thread = QThread()
        thread.start()
        try:
            arrivals.moveToThread(thread)
            sender.sent.connect(arrivals.note)
            made = [QObject() for _ in range(20)]
            for i, obj in enumerate(made):
                obj.setObjectName("gone" if i % 2 else "kept")
                sender.sent.emit(obj)
            self.assertTrue(process_until(lambda: len(arrivals.got) == 20))
        finally:
            thread.quit()
            self.assertTrue(thread.wait(5000))
        return arrivals.got, [(None,) if i % 2 else (obj,) for i, obj in enumerate(made)]

    def destroyed_reaching_handlers_in_both_threads(self):
        # The argument of destroyed() is in its destruction: handed over as it is in the emitting
        # thread (the handler reads nothing of it), gone by the time a worker's handler runs.
        here, there = Arrivals(), Arrivals()
        thread = QThread()
        thread.start()
        try:
            there.moveToThread(thread)
            obj = QObject()
            obj.destroyed.connect(here.note)
            obj.destroyed.connect(there.note)
            obj.delete()
            self.assertTrue(process_until(lambda: len(there.got) == 1))
        finally:
            thread.quit()
            self.assertTrue(thread.wait(5000))
        self.assertEqual(len(here.got), 1)
        self.assertIsNotNone(here.got[0])
        return there.got, [(None,)]

    def emitted_again_by_the_handler(self):
        # The handler of a queued delivery emits in its own thread: that emission's object is
        # handed over at once, as itself.
        sender, arrivals = Sender(), Arrivals()
        first, second = QObject(), QObject()

        def note(obj):
            arrivals.note(obj)
            if len(arrivals.got) == 1:
                sender.sent.emit(second)

        sender.sent.connect(note)
        worker = threading.Thread(target=lambda: sender.sent.emit(first))
        worker.start()
        worker.join()
        self.assertTrue(process_until(lambda: len(arrivals.got) == 2))
        return arrivals.got, [(first,), (second,)]

    def deleted_by_the_emitting_thread_meanwhile(self):
        # The worker deletes each object right after emitting it while this thread delivers:
        # an object arrives as itself or as None, never as what took its memory.
        sender, arrivals = Sender(), Arrivals()
        sender.sent.connect(arrivals.note)
        made = []
        done = threading.Event()

        def work():
            for _ in range(500):
                made.append(QObject())
                sender.sent.emit(made[-1])
                made[-1].delete()
            done.set()

        interval = sys.getswitchinterval()
        sys.setswitchinterval(1e-5)
        try:
            worker = threading.Thread(target=work)
            worker.start()
            while not done.is_set():
                QCoreApplication.processEvents()
            worker.join()
        finally:
            sys.setswitchinterval(interval)
        self.assertTrue(process_until(lambda: len(arrivals.got) == 500))
        return arrivals.got, [(obj, None) for obj in made]

    def test_live_objects_arrive_as_themselves_and_deleted_ones_as_none(self):
        for case in (self.address_reused, self.deleted_or_named_by_a_direct_handler, self.emitted_again_by_the_handler,
                     self.deleted_by_the_emitting_thread_meanwhile,
                     self.deleted_by_an_earlier_handler_in_the_same_thread,
                     self.deleted_by_a_handler_after_the_first_left,
                     self.deleted_by_the_first_handler_with_its_own_object,
                     self.deleted_through_a_qt_slot_connected_first,
                     self.deleted_through_a_qt_slot_after_a_handler_left,
                     self.deleted_through_connections_by_signatures,
                     self.destroyed_reaching_handlers_in_both_threads):
            with self.subTest(case.__name__):
                got, expected = case()
                self.assertEqual(len(got), len(expected))
                self.assertEqual([(i, obj) for i, (obj, allowed) in enumerate(zip(got, expected))
                                  if not any(obj is one for one in allowed)], [])

    # A Python slot that Qt calls itself with the emission's own arguments, connected in the way
    # the command line names (also behind a signal connected to the signal), after a handler that
    # deletes every other object (and, for one, first emits another object, which the slot gets
    # at once): the emissions guarded for the handler hand the slot None for those. Once the
    # handler left, the emissions take no guards and the slot gets each object as it is, whatever
    # was deleted at its address before. Python threads, each with its own objects, do the same
    # at once.
    PYTHON_SLOT_CASE = """
import sys
import threading
from Tarnwick.QtCore import QObject, Qt, Signal, Slot

class Sender(QObject):
    sent = Signal(QObject)

class Receiver(QObject):
    def __init__(self):
        super().__init__()
        self.got = []

    @Slot(QObject)
    def take(self, obj):
        self.got.append(obj)

connects = {
    "QObject.connect": lambda s, r, _: QObject.connect(s, "2sent(QObject*)", r, "1take(QObject*)"),
    "sender.connect": lambda s, r, _: s.connect("sent(QObject*)", r, "take(QObject*)"),
    "receiver.connect": lambda s, r, _: r.connect(s, "2sent(QObject*)", "1take(QObject*)",
                                                  Qt.ConnectionType.DirectConnection),
    "signal.connect": lambda s, r, _: s.sent.connect(r.take),
    "through a signal": lambda s, r, relay: (QObject.connect(s, "2sent(QObject*)", relay, "2sent(QObject*)")
                                             and QObject.connect(relay, "2sent(QObject*)", r, "1take(QObject*)")),
}

def run(connect):
    sender, relay, receiver, inner = Sender(), Sender(), Receiver(), QObject()

    def handle(obj):
        if obj.objectName == "nested":
            sender.sent.emit(inner)
        if obj.objectName != "kept":
            obj.delete()

    inner.setObjectName("kept")
    sender.sent.connect(handle)
    assert connect(sender, receiver, relay)
    made = [QObject() for _ in range(6)]
    for i, obj in enumerate(made):
        obj.setObjectName("kept" if i % 2 == 0 else "nested" if i == 3 else "gone")
        sender.sent.emit(obj)
    sender.sent.disconnect(handle)
    later = [QObject() for _ in range(6)]
    for obj in later:
        sender.sent.emit(obj)
    expected = made[:1] + [None] + made[2:3] + [inner, None] + made[4:5] + [None] + later
    return [i for i, obj in enumerate(receiver.got) if obj is not expected[i]], len(receiver.got) - len(expected)

form = sys.argv[1]
if form.endswith(" in Python threads"):
    # Each thread emits to its own receiver, which lives there: Qt calls the slot at once.
    results = []
    workers = [threading.Thread(target=lambda: results.append(run(connects[form.split(" in ")[0]])))
               for _ in range(3)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    print("wrong:", [i for wrong, _ in results for i in wrong],
          sum(extra for _, extra in results) if len(results) == len(workers) else "a thread failed")
else:
    print("wrong:", *run(connects[form]))
"""

    def test_python_slots_qt_calls_get_none_for_objects_a_handler_deleted(self):
        """Each way of connecting in its own process, freed memory scrambled: it crashed once."""
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "python_slot_case.py")
            with open(script, "w") as f:
                f.write(self.PYTHON_SLOT_CASE)
            forms = ("QObject.connect", "sender.connect", "receiver.connect", "signal.connect", "through a signal",
                     "QObject.connect in Python threads")
            runs = {form: start_script(script, form) for form in forms}
            for form, run in runs.items():
                with self.subTest(form):
                    output = run.communicate(timeout=120)[0]
                    self.assertEqual((run.returncode, output.strip().splitlines()[-1:]), (0, ["wrong: [] 0"]),
                                     output)

    # A Python slot connected by signatures with a type of connection, or living in another
    # thread, gets its QObject arguments through the guards of their emission as a Python handler
    # does: an object deleted before the delivery (by the emitting thread meanwhile, or by an
    # earlier handler of the emission) arrives as None, a live one as itself.
    PYTHON_SLOT_ELSEWHERE_CASE = """
import sys
import threading
from Tarnwick.QtCore import QCoreApplication, QObject, QThread, Qt, Signal, Slot

class Sender(QObject):
    sent = Signal(QObject)
    hold = Signal()

class Receiver(QObject):
    def __init__(self):
        super().__init__()
        self.got = []
        self.threads = set()

    @Slot(QObject)
    def take(self, obj):
        self.threads.add(threading.get_ident())
        self.got.append(obj)

class Gate(QObject):
    # Holds its thread's event loop until it opens.
    def __init__(self):
        super().__init__()
        self.opened = threading.Event()

    def wait_open(self):
        self.opened.wait(10)

TYPES = {"queued, deleted before the delivery": Qt.ConnectionType.QueuedConnection,
         "auto, to a slot in another thread": Qt.ConnectionType.AutoConnection,
         "direct, to a slot in another thread": Qt.ConnectionType.DirectConnection,
         "blocking, to a slot in another thread": Qt.ConnectionType.BlockingQueuedConnection}

def run(form):
    sender, receiver, gate = Sender(), Receiver(), Gate()
    worker = QThread()
    worker.start()
    if form != "queued, deleted before the delivery":
        receiver.moveToThread(worker)
    gate.moveToThread(worker)
    sender.hold.connect(gate.wait_open)
    # Deleted by an earlier handler of the emission, or by this thread once every object is
    # emitted, while the worker waits.
    by_a_handler = form in ("direct, to a slot in another thread", "blocking, to a slot in another thread")
    if by_a_handler:
        sender.sent.connect(lambda obj: obj.objectName == "gone" and obj.delete())
    else:
        sender.hold.emit()
    assert QObject.connect(sender, "2sent(QObject*)", receiver, "1take(QObject*)", TYPES[form])
    made = [QObject() for _ in range(6)]
    for i, obj in enumerate(made):
        obj.setObjectName("gone" if i % 2 else "kept")
    for obj in made:
        sender.sent.emit(obj)
    if not by_a_handler:
        for obj in made[1::2]:
            obj.delete()
    gate.opened.set()
    expected = [None if i % 2 else obj for i, obj in enumerate(made)]
    pause = threading.Event()
    for _ in range(500):
        QCoreApplication.processEvents()
        if len(receiver.got) >= len(expected):
            break
        pause.wait(0.01)
    worker.quit()
    assert worker.wait(5000)
    here = threading.get_ident() in receiver.threads
    return [i for i, obj in enumerate(receiver.got) if obj is not expected[i]], len(receiver.got) - len(expected), here

print("wrong:", *run(sys.argv[1]))
"""

    def test_python_slots_connected_by_signatures_elsewhere_get_none_for_deleted_objects(self):
        """Each form in its own process, freed memory scrambled: each handed over the freed object."""
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "python_slot_elsewhere_case.py")
            with open(script, "w") as f:
                f.write(self.PYTHON_SLOT_ELSEWHERE_CASE)
            # Where each form's slot runs: in the emitting thread, or in the receiver's.
            forms = {"queued, deleted before the delivery": True, "auto, to a slot in another thread": False,
                     "direct, to a slot in another thread": True, "blocking, to a slot in another thread": False}
            runs = {form: start_script(script, form) for form in forms}
            for form, run in runs.items():
                with self.subTest(form):
                    output = run.communicate(timeout=120)[0]
                    self.assertEqual((run.returncode, output.strip().splitlines()[-1:]),
                                     (0, ["wrong: [] 0 %s" % forms[form]]), output)


class DeletedWhileOtherThreadsCallIt(unittest.TestCase):
    """An object whose deletion runs on one thread while Python threads call it: a call that
    reaches it once the deletion is underway is refused as a call on a deleted object is, and
    none reads it freed. A pool's deletion waits for its jobs without the interpreter lock, so
    that the other threads run meanwhile."""

    # A pool whose job runs until released is deleted; once the deletion waits for the job,
    # another thread starts jobs on the pool until delete() returns, releasing the job after its
    # first call. Printed: the error of a call on a pool deleted before, the first error of the
    # calls during the deletion, and how many went through.
    POOL_START_CASE = """
import sys
import threading
import time
from Tarnwick.QtCore import QRunnable, QThreadPool

release = threading.Event()

class Held(QRunnable):
    def run(self):
        release.wait(60)

class Quick(QRunnable):
    def run(self):
        pass

def error_of(call):
    try:
        call()
    except Exception as error:
        return "%s: %s" % (type(error).__name__, error)
    return None

gone = QThreadPool()
gone.delete()
print("deleted before:", error_of(lambda: gone.start(Quick())))

pool = QThreadPool()
pool.start(Held())
main = threading.main_thread().ident
deleting_line = None
returned = threading.Event()
errors = []
through = 0

def start_until_deleted():
    global through
    # The main thread is in delete() (its frame stands at that line), then past the decision.
    while sys._current_frames()[main].f_lineno != deleting_line:
        time.sleep(0.001)
    time.sleep(0.2)
    while not returned.is_set():
        error = error_of(lambda: pool.start(Quick()))
        if error:
            errors.append(error)
        else:
            through += 1
        release.set()

deleting_line = sys._getframe().f_lineno + 3
other = threading.Thread(target=start_until_deleted)
other.start()
pool.delete()
returned.set()
other.join()
print("during deletion:", errors[:1])
print("went through:", through)
"""

    def test_a_pool_in_its_deletion_starts_no_job(self):
        """Five runs, side by side: the calls went through on the pool in its destructor, and the
        thread calling until delete() returned kept it waiting for ever or ran a job on it freed."""
        ends, wanted = [], []
        for status, output in run_case(self.POOL_START_CASE, (), runs=5, at_once=5):
            lines = output.splitlines()
            deleted = [line[len("deleted before: "):] for line in lines if line.startswith("deleted before: ")]
            ends.append((status, lines[-2:]))
            wanted.append((0, ["during deletion: %s" % deleted[:1], "went through: 0"]))
        self.assertEqual(ends, wanted)

    # Python threads read the name of an object while the main thread deletes it, round after
    # round: a pool whose job still runs, whose deletion gives the interpreter lock up while it
    # waits (shape "pool"), or a plain object, whose deletion runs while a reader's call into Qt
    # has given the lock up (shape "plain"), or comes due as deleteLater() asked (shape "later").
    # The readers begin together once all are started, and the deletion once one of them reads:
    # each time the main thread waits for a reader, it must then win the interpreter lock back from
    # the readers spinning, which a loaded machine makes ever slower.
    # Printed: all the readers saw.
    READERS_CASE = """
import sys
import threading
import time
from Tarnwick.QtCore import QCoreApplication, QEvent, QObject, QRunnable, QThreadPool

shape, rounds, readers = sys.argv[1], int(sys.argv[2]), 3

class Job(QRunnable):
    def run(self):
        time.sleep(0.02)

seen = set()

def read(obj, go, reading, done):
    go.wait(60)
    while not done.is_set():
        try:
            seen.add(obj.objectName)
        except Exception as error:
            seen.add("%s: %s" % (type(error).__name__, error))
            return
        if not reading.is_set():
            reading.set()

for _ in range(rounds):
    obj = QThreadPool() if shape == "pool" else QObject()
    if shape == "pool":
        obj.start(Job())
    obj.setObjectName("named")
    go, reading, done = threading.Event(), threading.Event(), threading.Event()
    threads = [threading.Thread(target=read, args=(obj, go, reading, done)) for _ in range(readers)]
    for thread in threads:
        thread.start()
    go.set()
    reading.wait(60)
    if shape == "later":
        obj.deleteLater()
        QCoreApplication.sendPostedEvents(None, QEvent.Type.DeferredDelete)
    else:
        obj.delete()
    done.set()
    for thread in threads:
        thread.join()
print("seen:", sorted(seen))
"""

    def test_readers_get_the_name_or_the_deleted_objects_error(self):
        """Eight runs of each shape, four side by side: the readers read the freed object (a bus
        error in nearly every run of "pool" and of "later", in one of four of "plain")."""
        deleted = re.compile(r"(ValueError|RuntimeError): .*\b(destroyed|deleted)\b")
        for shape, rounds in (("pool", "10"), ("plain", "200"), ("later", "200")):
            with self.subTest(shape):
                ends = []
                for status, output in run_case(self.READERS_CASE, (shape, rounds), runs=8, at_once=4):
                    last = output.splitlines()[-1:]
                    seen = ast.literal_eval(last[0][len("seen: "):]) if last and last[0].startswith("seen: ") else ["?"]
                    ends.append((status, [one for one in seen if one != "named" and not deleted.match(one)]))
                self.assertEqual(ends, [(0, [])] * len(ends))


    # A Python thread (or a QThread's run()) moves the ten children of each of 40 parents to a kept
    # object and back, over and over, while the main thread deletes the parents, by delete() or by
    # deleteLater() and a flush: each move changes the trees of two objects, one of them perhaps
    # being deleted. Printed: what a move answered that was neither a move nor the deleted object's
    # error, and a child left alive under another parent than the kept one, none or its own alive.
    REPARENT_CASE = """
import re
import sys
import threading
from Tarnwick.QtCore import QCoreApplication, QEvent, QObject, QThread

route, mover, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
deleted = re.compile(r"(ValueError|RuntimeError): .*\\b(destroyed|deleted)\\b")
wrong = []

def refused(call):
    try:
        call()
    except Exception as error:
        if not deleted.match("%s: %s" % (type(error).__name__, error)):
            wrong.append("%s: %s" % (type(error).__name__, error))
        return True
    return False

def move_until_done(families, keep, started, done):
    started.set()
    while not done.is_set():
        for parent, child in families:
            if not refused(lambda: child.setParent(keep)):
                refused(lambda: child.setParent(parent))

class Mover(QThread):
    def __init__(self, arguments):
        super().__init__()
        self.arguments = arguments

    def run(self):
        move_until_done(*self.arguments)

for _ in range(rounds):
    keep = QObject()
    parents = [QObject() for _ in range(40)]
    families = [(parent, QObject(parent)) for parent in parents for _ in range(10)]
    started, done = threading.Event(), threading.Event()
    arguments = (families, keep, started, done)
    thread = Mover(arguments) if mover == "qthread" else threading.Thread(target=move_until_done, args=arguments)
    thread.start()
    started.wait(10)
    for parent in parents:
        if route == "delete":
            parent.delete()
        else:
            parent.deleteLater()
            QCoreApplication.sendPostedEvents(None, QEvent.Type.DeferredDelete)
    done.set()
    thread.wait() if mover == "qthread" else thread.join()
    # A parent's deferred deletion may come due at a later pass: its children live under it meanwhile.
    for parent, child in families:
        refused(lambda: child.parent() in (keep, None) or (child.parent() is parent and parent) or
                wrong.append("%r under %r" % (child, child.parent())))
print("wrong:", wrong[:3])
"""

    def test_children_moved_elsewhere_while_their_parents_are_deleted(self):
        """Eight runs of each route and thread, four side by side: the deletion ran as the move took
        the child out of its parent, or into it, and Qt went on with the parent freed (a crash in
        every run)."""
        for route, mover in itertools.product(("delete", "later"), ("python", "qthread")):
            with self.subTest(route=route, mover=mover):
                ends = [(status, output.splitlines()[-1:])
                        for status, output in run_case(self.REPARENT_CASE, (route, mover, "60"), runs=8, at_once=4)]
                self.assertEqual(ends, [(0, ["wrong: []"])] * len(ends))

    # A Python thread calls the 200 children of a parent, over and over, while the parent's
    # deferred deletion comes due by one of the routes to it: deleteLater() and a flush of deferred
    # deletions ("later"), deleteLater() and the event loop ("loop"), a DeferredDelete event posted
    # ("posted"), or a widget closed with WA_DeleteOnClose ("close"). The deletion gives the
    # interpreter lock up where the event loop held none. The children are Python's (shape
    # "objects"), whose shells tell of their destruction, or the actions a menu made (shape
    # "actions"), which nothing but their parent's destruction tells of. Printed: what the calls
    # answered that was neither the child's answer nor the deleted object's error.
    TREE_CASE = """
import re
import sys
import threading
from Tarnwick.QtCore import QCoreApplication, QEvent, QObject, QTimer, Qt
from Tarnwick.QtGui import QMenu, QWidget

route, shape, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
deleted = re.compile(r"(ValueError|RuntimeError): .*\\b(destroyed|deleted)\\b")
wrong = []

def answered(child, name):
    try:
        child.setObjectName(name)
        answers = (child.objectName, list(child.children()))
    except Exception as error:
        if not deleted.match("%s: %s" % (type(error).__name__, error)):
            wrong.append("%s: %s" % (type(error).__name__, error))
        return False
    if answers != (name, []):
        wrong.append(repr(answers))
    return True

def call_until_gone(children, started):
    started.set()
    while [answered(child, "c%d" % i) for i, child in enumerate(children)].count(True):
        pass

for _ in range(rounds):
    if shape == "actions":
        parent = QMenu()
        children = [parent.addAction("a%d" % i) for i in range(200)]
    else:
        parent = QWidget() if route == "close" else QObject()
        children = [QObject(parent) for _ in range(200)]
    started = threading.Event()
    caller = threading.Thread(target=call_until_gone, args=(children, started))
    caller.start()
    started.wait(10)
    if route == "close":
        parent.setAttribute(Qt.WidgetAttribute.WA_DeleteOnClose)
        parent.close()
    elif route == "posted":
        QCoreApplication.postEvent(parent, QEvent(QEvent.Type.DeferredDelete))
    else:
        parent.deleteLater()
    if route == "later":
        QCoreApplication.sendPostedEvents(None, QEvent.Type.DeferredDelete)
    else:
        QTimer.singleShot(0, QCoreApplication.instance().quit)
        QCoreApplication.instance().exec()
    caller.join()
print("wrong:", wrong[:3])
"""

    def test_a_tree_s_deletion_refuses_calls_on_its_children_elsewhere(self):
        """Eight runs of each route and shape, four side by side: the calls on the children read them
        freed (a crash in two to four runs of eight of every route), and those on the actions once
        the tree's destruction no longer took its descendants down with it (in five to seven)."""
        rounds = {"objects": "5", "actions": "20"}
        for route, shape in itertools.product(("later", "loop", "posted", "close"), rounds):
            with self.subTest(route=route, shape=shape):
                ends = [(status, output.splitlines()[-1:])
                        for status, output in run_case(self.TREE_CASE, (route, shape, rounds[shape]), runs=8,
                                                       at_once=4)]
                self.assertEqual(ends, [(0, ["wrong: []"])] * len(ends))


    # An animation of a Python class, a child of an object in a worker thread, is started there to
    # be deleted once stopped: Qt's own deferred deletion, which deletes it in the worker's event
    # loop, where no thread holds the interpreter lock. Meanwhile a Python thread calls it, and asks
    # its deletion (delete() or deleteLater()) once it has stopped, until a call is refused. Shape
    # "itself": the calls are on the animation; "child": on the pause Qt made inside it (a group of
    # a Python class), which no shell tells of its deletion. Printed: what the calls answered that
    # was neither the animation's answer nor the deleted object's error.
    QT_DELETES_IT_CASE = """
import re
import sys
import threading
from Tarnwick.QtCore import (QAbstractAnimation, QObject, QSequentialAnimationGroup, QThread,
                             QVariantAnimation, Signal)

ask, rounds, shape = sys.argv[1], int(sys.argv[2]), sys.argv[3]
deleted = re.compile(r"(ValueError|RuntimeError): .*\\b(destroyed|deleted)\\b")
wrong = []

class Animation(QVariantAnimation):
    pass

class Group(QSequentialAnimationGroup):
    pass

class Starter(QObject):
    go = Signal()

    def __init__(self, started):
        super().__init__()
        self.started = started
        self.go.connect(self.start)

    def start(self):
        self.started.start(QAbstractAnimation.DeletionPolicy.DeleteWhenStopped)

def refused(call):
    try:
        answer = call()
    except Exception as error:
        if not deleted.match("%s: %s" % (type(error).__name__, error)):
            wrong.append("%s: %s" % (type(error).__name__, error))
        return True
    if answer not in (None, "called"):
        wrong.append(repr(answer))
    return False

def call_until_refused(animation, started):
    started.set()
    stopped = []
    while not (refused(lambda: animation.setObjectName("called")) or refused(lambda: animation.objectName)):
        if stopped[-1:] == [True]:
            if refused(getattr(animation, ask)):
                return
        elif refused(lambda: stopped.append(animation.state == QAbstractAnimation.State.Stopped and
                                            animation.currentTime > 0)):
            return

worker = QThread()
worker.start()
for _ in range(rounds):
    holder = QObject()
    if shape == "child":
        group = Group(holder)
        animation = group.addPause(1)
    else:
        group = animation = Animation(holder)
        animation.setDuration(1)
    starter = Starter(group)
    holder.moveToThread(worker)
    starter.moveToThread(worker)
    started = threading.Event()
    caller = threading.Thread(target=call_until_refused, args=(animation, started))
    caller.start()
    started.wait(10)
    starter.go.emit()
    caller.join()
    del animation, group
    holder.deleteLater()
    starter.deleteLater()
worker.quit()
worker.wait()
print("wrong:", wrong[:3])
"""

    def test_calls_and_deletions_from_a_python_thread_while_qt_deletes_it_elsewhere(self):
        """Eight runs of each deletion asked and shape, four side by side: the calls read the
        animation freed (a crash in nearly every run), or the pause it took down (in a third to
        nearly all of the runs)."""
        for ask, shape in itertools.product(("delete", "deleteLater"), ("itself", "child")):
            with self.subTest(ask=ask, shape=shape):
                ends = [(status, output.splitlines()[-1:])
                        for status, output in run_case(self.QT_DELETES_IT_CASE, (ask, "50", shape), runs=8,
                                                       at_once=4)]
                self.assertEqual(ends, [(0, ["wrong: []"])] * len(ends))


class ChildrenReadWhileTheirThreadChangesThem(unittest.TestCase):
    """A Python thread gives an object its children and takes them away again, over and over,
    while the main thread reads them: each read is one whole state of the list, never a list
    changed or freed under the read."""

    # The object lives in the thread that changes its children, in the way the second argument
    # names; the main thread reads them a number of times, then stops the thread. Between reads
    # it gives the lock up, and the lock changes hands often, so that the thread's calls come
    # between the reads. Printed: the reads whose answer was not a tuple of at most 300 plain
    # QObjects.
    CASE = """
import sys
import time
from Tarnwick.QtCore import QObject, QThread

def given(keep, kids):
    for kid in kids:
        kid.setParent(keep)
    for kid in kids:
        kid.setParent(None)

def made(keep, kids):
    for kid in [QObject(keep) for _ in kids]:
        kid.delete()

class Churn(QThread):
    def __init__(self, keep, kids, change):
        super().__init__()
        self.keep, self.kids, self.change, self.stop = keep, kids, change, False

    def run(self):
        while not self.stop:
            self.change(self.keep, self.kids)

sys.setswitchinterval(1e-4)
keep = QObject()
kids = [QObject() for _ in range(300)]
thread = Churn(keep, kids, globals()[sys.argv[2]])
keep.moveToThread(thread)
for kid in kids:
    kid.moveToThread(thread)
thread.start()
wrong = []
for _ in range(int(sys.argv[1])):
    time.sleep(0)
    read = keep.children()
    if not isinstance(read, tuple) or len(read) > 300 or any(type(kid) is not QObject for kid in read):
        wrong.append(repr(read)[:80])
thread.stop = True
thread.wait()
print("wrong:", wrong[:3])
"""

    def test_each_read_is_one_state_of_the_list(self):
        """Four runs side by side for each way: the reads met the list reallocated under them (heap
        corruption within the first few thousand reads of every run)."""
        for change in ("given",   # setParent(keep), then setParent(None)
                       "made"):   # QObject(keep), then delete()
            with self.subTest(change):
                ends = [(status, output.splitlines()[-1:])
                        for status, output in run_case(self.CASE, ("20000", change), runs=4, at_once=4)]
                self.assertEqual(ends, [(0, ["wrong: []"])] * len(ends))


class MovedOutOfATreeBeingDestroyed(unittest.TestCase):
    """A child that a destroyed handler moves out of a tree Qt destroys on a worker thread, while
    the interpreter lock is given up there, lives on under its new parent: the main thread answers
    it at once, while the rest of the tree goes, as after."""

    def test_the_moved_child_answers_during_the_destruction(self):
        made, reading, read = {}, threading.Event(), threading.Event()

        class Worker(QThread):
            def run(self):
                keep, root = QObject(), QObject()
                keep.setObjectName("keep")
                first, moved, last = QObject(root), QObject(root), QObject(root)
                moved.setObjectName("moved")
                made.update(keep=keep, moved=moved)
                first.destroyed.connect(lambda *_: moved.setParent(keep))

                def meanwhile(*_):
                    reading.set()
                    read.wait(60)

                last.destroyed.connect(meanwhile)
                root.deleteLater()
                QTimer.singleShot(0, self.quit)
                self.exec()
                made["after"] = moved.objectName
                keep.delete()

        def answers(moved):
            try:
                return moved.objectName, moved.parent() is made["keep"]
            except ValueError as error:
                return str(error)

        worker = Worker()
        worker.start()
        self.assertTrue(reading.wait(60))
        during = answers(made["moved"])
        read.set()
        self.assertTrue(worker.wait())
        self.assertEqual((during, made["after"]), (("moved", True), "moved"))


class CallsQueuedForADeletedSelf(unittest.TestCase):
    """A handler that is a method of its own object, emitted to five times from another thread, is
    called only while that object lives: once it is deleted, what Qt queued for it is dropped, as
    Qt drops the queued calls of a receiver destroyed."""

    # Shapes: the first call deletes its object with delete() ("self"), with deleteLater() and a
    # flush of deferred deletions ("later"), or after the object went to a thread and came back
    # ("moved"), while its destroyed() runs the event loop, which delivers what is still queued for
    # it; or the object lives in a busy worker thread, and the main thread queues the five calls
    # there, then deletes it, the deletion waiting for that thread ("worker"). Printed: the calls
    # made, and the first error a call on its deleted self raised.
    CASE = """
import sys
import threading
from Tarnwick.QtCore import QCoreApplication, QEvent, QObject, QThread, Signal

shape = sys.argv[1]
calls, errors = [], []

class Own(QObject):
    sig = Signal()

    def on(self):
        calls.append(QThread.currentThread())
        try:
            self.setObjectName("called")
        except Exception as error:
            errors.append(str(error))
        if len(calls) == 1 and shape in ("self", "moved"):
            self.delete()
        elif len(calls) == 1 and shape == "later":
            self.deleteLater()
            QCoreApplication.sendPostedEvents(None, QEvent.Type.DeferredDelete)

class Busy(QObject):
    go = Signal()

    def __init__(self, then):
        super().__init__()
        self.then = then
        self.go.connect(self.run)

    def run(self):
        self.then()

def emit_five(own):
    emitting = threading.Thread(target=lambda: [own.sig.emit() for _ in range(5)])
    emitting.start()
    emitting.join()

worker = QThread()
worker.start()
own = Own()
own.sig.connect(own.on)
if shape != "worker":
    own.destroyed.connect(lambda: QCoreApplication.processEvents())
if shape == "worker":
    running, release = threading.Event(), threading.Event()
    busy = Busy(lambda: (running.set(), release.wait(60)))
    busy.moveToThread(worker)
    own.moveToThread(worker)
    done = threading.Event()
    after = Busy(done.set)
    after.moveToThread(worker)
    busy.go.emit()
    running.wait(60)
    for _ in range(5):
        own.sig.emit()
    own.delete()
    # Delivered in the worker after the five calls, and after the deletion put off there.
    after.go.emit()
    release.set()
    done.wait(60)
else:
    if shape == "moved":
        back = threading.Event()
        mover = Busy(lambda: (own.moveToThread(QCoreApplication.instance().thread()), back.set()))
        mover.moveToThread(worker)
        own.moveToThread(worker)
        mover.go.emit()
        back.wait(60)
    emit_five(own)
    QCoreApplication.processEvents()
worker.quit()
worker.wait()
QCoreApplication.processEvents()
print("calls:", len(calls), errors[:1])
"""

    def test_no_call_reaches_its_deleted_self(self):
        """Eight runs of each shape, four side by side: four calls after the first (five in
        "worker") ran on the deleted self, each raising that its object was destroyed."""
        for shape, made in (("self", 1), ("later", 1), ("moved", 1), ("worker", 0)):
            with self.subTest(shape):
                ends = [(status, output.splitlines()[-1:])
                        for status, output in run_case(self.CASE, (shape,), runs=8, at_once=4)]
                self.assertEqual(ends, [(0, ["calls: %d []" % made])] * 8)


class Locks(unittest.TestCase):
    def test_locker_states_inside_with_blocks(self):
        lock = QReadWriteLock()
        with self.assertRaises(KeyError):
            with QWriteLocker(lock) as bound:
                self.assertIsNone(bound)
                raise KeyError("released all the same")
        self.assertTrue(lock.tryLockForWrite())
        lock.unlock()
        locker = QWriteLocker(lock)
        with locker:
            locker.unlock()
            self.assertTrue(lock.tryLockForRead())   # the block unlocked it: exit does nothing more
            lock.unlock()
            locker.relock()
        self.assertTrue(lock.tryLockForWrite())   # the relocked lock was released on exit
        lock.unlock()
        self.assertIs(locker.readWriteLock(), lock)

    def test_locker_on_none_locks_nothing(self):
        for cls in (QReadLocker, QWriteLocker):
            with self.subTest(cls.__name__):
                with cls(None) as locker:
                    self.assertIsNone(locker)
                nothing = cls(None)
                self.assertIsNone(nothing.readWriteLock())
                nothing.relock()
                nothing.unlock()

    def test_recursion_modes(self):
        self.assertEqual(QReadWriteLock.NonRecursive, 0)
        cases = [(QReadWriteLock(), False), (QReadWriteLock(QReadWriteLock.NonRecursive), False),
                 (QReadWriteLock(QReadWriteLock.Recursive), True)]
        for lock, recursive in cases:
            with self.subTest(recursive=recursive):
                self.assertTrue(lock.tryLockForWrite())
                self.assertEqual(lock.tryLockForWrite(10), recursive)
                lock.unlock()
                if recursive:
                    lock.unlock()
        mutex = QRecursiveMutex()
        mutex.lock()
        self.assertTrue(mutex.tryLock())
        self.assertTrue(mutex.try_lock())
        for _ in range(3):
            mutex.unlock()
        plain = QMutex()
        self.assertTrue(plain.try_lock())
        self.assertFalse(plain.tryLock(10))
        plain.unlock()

    def test_signal_blocker(self):
        o = QObject()
        names = []
        o.objectNameChanged.connect(names.append)
        blocker = QSignalBlocker(o)
        o.setObjectName("blocked")
        blocker.unblock()
        o.setObjectName("seen")
        blocker.reblock()
        o.setObjectName("blocked again")
        blocker.delete()   # restores the state it found: not blocked
        o.setObjectName("seen again")
        self.assertEqual(names, ["seen", "seen again"])
        QSignalBlocker(None).unblock()   # blocks nothing
        self.assertFalse(hasattr(QSignalBlocker, "__enter__"))


class Deadlines(unittest.TestCase):
    def test_deadline_values(self):
        forever = QDeadlineTimer(QDeadlineTimer.Forever)
        self.assertTrue(forever.isForever())
        self.assertEqual(forever.timerType(), Qt.CoarseTimer)
        self.assertTrue(QDeadlineTimer())   # no truth test: always true
        self.assertTrue(QDeadlineTimer().hasExpired())
        d = QDeadlineTimer(10000, Qt.PreciseTimer)
        e = QDeadlineTimer.addNSecs(d, 2500000)   # 2.5 ms later
        self.assertEqual(e - d, 2)
        self.assertEqual(d - e, -2)
        self.assertLess(d, e)
        self.assertEqual(d + 1000 - d, 1000)
        alias = d
        d += 10
        self.assertIs(alias, d)
        self.assertEqual(d - e, 7)   # 7.5 ms, the fraction dropped

    def test_waiting_calls_take_deadlines(self):
        t = LoopOnly()
        t.start()
        self.assertFalse(t.wait(QDeadlineTimer(10)))
        t.quit()
        self.assertTrue(t.wait(QDeadlineTimer(QDeadlineTimer.Forever)))
        mutex = QMutex()
        condition = QWaitCondition()
        mutex.lock()
        self.assertFalse(condition.wait(mutex, QDeadlineTimer(10)))
        mutex.unlock()


if __name__ == "__main__":
    unittest.main()
