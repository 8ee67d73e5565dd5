"""A method of a wrapped object connected to a signal, which its thread delivers while another
thread deletes the object: no call begins with its object deleted, however the object came to
that thread or the signal to it."""
import unittest

from script_runs import run_case


class MethodsOfObjectsDeletedElsewhere(unittest.TestCase):
    """delete() from the main thread while a worker delivers to the objects' methods."""

    # Round after round, 100 objects of a Python class, each with its own signal connected to its
    # own method, live in a worker thread that delivers what the main thread emits, 20 times to
    # each, while the main thread deletes them all with delete(). Shapes: as said ("queued"); the
    # objects moved to the worker, back and out again ("moved back and out"); each call moving its
    # object on to the other of two workers ("ping-ponged"); a Python thread emitting while the main
    # thread deletes ("from a Python thread"); a Python slot connected by signatures, which its
    # meta call serves ("by signatures"); or a timer in the worker, delivered at once ("direct").
    # Printed: how many calls found their self deleted as they began.
    RACE_CASE = """
import sys
import threading
import time
from Tarnwick.QtCore import QCoreApplication, QObject, QThread, QTimer, Signal, Slot

shape, rounds = sys.argv[1], int(sys.argv[2])
count, emissions = 100, 20
on_deleted, destroyed = [0], [0]

class Own(QObject):
    sig = Signal(QObject)
    go = Signal()

    def __init__(self, workers):
        super().__init__()
        self.workers = workers
        if shape == "by signatures":
            QObject.connect(self, "2sig(QObject*)", self, "1on(QObject*)")
        else:
            self.sig.connect(self.on)
        if shape == "direct":
            self.tick = QTimer(self)
            self.tick.timeout.connect(self.on)
            self.go.connect(self.tick.start)
        self.destroyed.connect(gone)

    @Slot(QObject)
    def on(self, obj=None):
        if not self:
            on_deleted[0] += 1
        elif shape == "ping-ponged":
            self.moveToThread(self.workers[self.thread() is self.workers[0]])

class Mover(QObject):
    go = Signal(QObject)

    def __init__(self):
        super().__init__()
        self.go.connect(self.back)

    def back(self, obj):
        obj.moveToThread(QCoreApplication.instance().thread())

def gone():
    destroyed[0] += 1

def emit_all(objects, half=None):
    for i in range(emissions):
        for own in objects:
            try:
                own.sig.emit(payload)
            except (RuntimeError, ValueError):
                pass   # deleted meanwhile
        if half and i == emissions // 2:
            half.set()

workers = [QThread(), QThread()]
for worker in workers:
    worker.start()
mover = Mover()
mover.moveToThread(workers[0])
payload = QObject()
for done in range(rounds):
    objects = [Own(workers) for _ in range(count)]
    for own in objects:
        own.moveToThread(workers[0])
    if shape == "moved back and out":
        for own in objects:
            mover.go.emit(own)
        deadline = time.monotonic() + 60
        while any(own.thread() is not QThread.currentThread() for own in objects) and time.monotonic() < deadline:
            time.sleep(0.001)
        for own in objects:
            own.moveToThread(workers[0])
    if shape == "direct":
        for own in objects:
            own.go.emit()
        time.sleep(0.01)
    elif shape == "from a Python thread":
        half = threading.Event()
        emitter = threading.Thread(target=emit_all, args=(objects, half))
        emitter.start()
        half.wait(60)
    else:
        emit_all(objects)
    for own in objects:
        own.delete()
    if shape == "from a Python thread":
        emitter.join()
    deadline = time.monotonic() + 60
    while destroyed[0] < count * (done + 1) and time.monotonic() < deadline:
        QCoreApplication.processEvents()
        time.sleep(0.001)
for worker in workers:
    worker.quit()
    worker.wait()
print("calls on a deleted self:", on_deleted[0])
"""

    def test_none_reaches_it_as_another_thread_deletes_it(self):
        """Four runs of each shape side by side: the method began with its self deleted, some
        times in every run (the object deleted while the worker waited for the interpreter lock to
        call it, or as Python handed the lock over at the method's first instruction)."""
        for shape in ("queued", "moved back and out", "ping-ponged", "from a Python thread", "by signatures",
                      "direct"):
            with self.subTest(shape):
                ends = [(status, output.splitlines()[-1:])
                        for status, output in run_case(self.RACE_CASE, (shape, "10"), runs=4, at_once=4)]
                self.assertEqual(ends, [(0, ["calls on a deleted self: 0"])] * 4)


if __name__ == "__main__":
    unittest.main()
