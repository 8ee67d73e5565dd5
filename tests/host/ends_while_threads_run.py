# "SHAPE [exit:N | raise]": the script ends while another thread still runs Python, in one of
# the shapes scripts take, then by running out, by SystemExit(N) or by an uncaught exception.
#   run-forever      a QThread's Python run() that never returns
#   run-finishing    a QThread's run() that returns a moment after the script's end
#   finishing-deletes   such a run() whose objects, deleted later, wait for the thread's finish
#   finishing-released  such a run() whose objects the script let go of, which posts their
#                    deletions to the thread: they wait for its finish
#   quit-no-wait     a plain QThread told to quit() without wait() while a Python handler of its
#                    started signal still runs, its objects deleted later
#   finished-handler a plain QThread told to quit() whose Python handler of its finished
#                    signal, which runs as the thread finishes, outlasts the end's hold
#   progress         a worker's run() emits progress to the application thread while a timer
#                    quits app.exec()
#   worker-timer     a plain QThread's event loop calls a Python slot of an object moved to it
#   daemon           a daemon threading.Thread that calls into Qt and sleeps, for ever
#   daemon-deletes   a daemon threading.Thread that makes QObjects and drops them, for ever:
#                    their shells' destructors enter the runtime with the lock held
#   daemon-events    a daemon threading.Thread that sends events to a Python event(), for ever
# The last two run beside a QThread's run() that never returns, so that the end holds while
# the daemon thread runs, and closes while it holds the lock.
#   pool-forever     a job that never returns, on a thread pool the script's module holds
#   pool-objects     jobs on such a pool that make QObjects on its threads, which the module
#                    keeps, some of them deleted later, and return a moment after the script's end
#   atexit-finishing a QThread's Python run() that an atexit handler starts, after the script's
#                    end, and that returns a moment later
#   atexit-forever   the same, whose run() never returns
# Each thread prints once it runs Python; the script prints last, without a line end, but for
# the atexit shapes, whose thread prints once it runs, after the script's end.
import atexit
import sys
import threading
import time

from Tarnwick.QtCore import QCoreApplication, QEvent, QObject, QRunnable, QThread, QThreadPool, QTimer, Signal

shape = sys.argv[1]
ending = sys.argv[2] if len(sys.argv) > 2 else ""
started = threading.Event()


class Forever(QThread):
    def run(self):
        started.set()
        while True:
            time.sleep(0.01)


class Finishing(QThread):
    def run(self):
        started.set()
        time.sleep(0.3)
        print("run() returned")


class StartedAtExit(QThread):
    def __init__(self, forever):
        super().__init__()
        self.forever = forever

    def run(self):
        print("run() runs", flush=True)
        time.sleep(0.3)
        while self.forever:
            time.sleep(0.01)
        print("run() returned")


made = []


class FinishingDeletes(QThread):
    def run(self):
        self.kept = [QObject() for _ in range(20)]
        for obj in self.kept:
            obj.deleteLater()
        started.set()
        time.sleep(0.3)


class FinishingReleased(QThread):
    def run(self):
        made.extend(QObject() for _ in range(20))
        started.set()
        time.sleep(0.3)


class Busy(QObject):
    def work(self):
        started.set()
        time.sleep(0.3)

    def outlast(self):
        started.set()
        time.sleep(3)


class Progress(QThread):
    progress = Signal(int)

    def run(self):
        started.set()
        for i in range(100000):
            self.progress.emit(i)
            time.sleep(0.002)


class Ticker(QObject):
    def tick(self):
        started.set()
        time.sleep(0.005)


class Job(QRunnable):
    def run(self):
        started.set()
        while True:
            time.sleep(0.01)


class Making(QRunnable):
    def run(self):
        objects = [QObject() for _ in range(200)]
        for obj in objects[::3]:
            obj.deleteLater()
        made.extend(objects)
        started.set()
        time.sleep(0.3)


class Receiver(QObject):
    def event(self, event):
        return True


def call_qt_for_ever():
    started.set()
    while True:
        QThread.msleep(1)
        time.sleep(0.001)


def delete_for_ever():
    parent = QObject()
    started.set()
    while True:
        child = QObject(parent)
        child.setParent(None)


def send_for_ever():
    receiver = Receiver()
    started.set()
    while True:
        QCoreApplication.sendEvent(receiver, QEvent(QEvent.Type.User))


if shape == "run-forever":
    thread = Forever()
    thread.start()
elif shape == "run-finishing":
    thread = Finishing()
    thread.start()
elif shape == "finishing-deletes":
    thread = FinishingDeletes()
    thread.start()
elif shape == "finishing-released":
    thread = FinishingReleased()
    thread.start()
    started.wait(10)
    del made[:]
elif shape == "quit-no-wait":
    thread = QThread()
    busy = Busy()
    busy.moveToThread(thread)
    thread.started.connect(busy.work)
    kept = [QObject() for _ in range(20)]
    for obj in kept:
        obj.moveToThread(thread)
    thread.start()
    started.wait(10)
    thread.quit()
    for obj in kept:
        obj.deleteLater()
elif shape == "finished-handler":
    thread = QThread()
    busy = Busy()
    busy.moveToThread(thread)
    thread.finished.connect(busy.outlast)
    thread.start()
    thread.quit()
elif shape == "progress":
    app = QCoreApplication.instance()
    seen = []
    thread = Progress()
    thread.progress.connect(seen.append)
    thread.start()
    QTimer.singleShot(200, app.quit)
    app.exec()
    print("progress seen:", bool(seen))
elif shape == "worker-timer":
    thread = QThread()
    ticker = Ticker()
    ticker.moveToThread(thread)
    timer = QTimer()
    timer.setInterval(1)
    timer.moveToThread(thread)
    timer.timeout.connect(ticker.tick)
    thread.started.connect(timer.start)
    thread.start()
elif shape == "daemon":
    threading.Thread(target=call_qt_for_ever, daemon=True).start()
elif shape in ("daemon-deletes", "daemon-events"):
    thread = Forever()
    thread.start()
    started.wait(10)
    started.clear()
    target = delete_for_ever if shape == "daemon-deletes" else send_for_ever
    threading.Thread(target=target, daemon=True).start()
elif shape == "pool-forever":
    pool = QThreadPool()
    pool.start(Job())
elif shape == "pool-objects":
    pool = QThreadPool()
    for _ in range(4):
        pool.start(Making())
elif shape in ("atexit-finishing", "atexit-forever"):
    thread = StartedAtExit(shape == "atexit-forever")
    atexit.register(thread.start)
else:
    raise ValueError(shape)

if not shape.startswith("atexit-"):
    print("the thread runs Python:", started.wait(10))
    time.sleep(0.1)
if ending.startswith("exit:"):
    sys.exit(int(ending[5:]))
elif ending == "raise":
    raise ValueError("raised at the end")
print("the script ends", end="")
