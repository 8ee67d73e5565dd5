"""What an emission of a C++ signal to a Python callable costs with an int argument and with a
QObject argument, delivered at once (the handler in the emitting thread) and queued (a Python
thread emits, the main thread delivers), in nanoseconds per emission, emission and delivery
together. The QObject argument's emissions guard it for its Python handlers; the int's pay
nothing of that.

    build/bin/tarnwick-run benchmarks/signal_arguments.py [--rounds N] [--emissions N]
    /usr/bin/python3 benchmarks/signal_arguments.py      # the same through PyQt6

Both signals are QSignalMapper's (mappedInt, mappedObject), emitted by map(). A third case,
qt_slot, connects each signal from Python to a Qt slot alone (stop() of a timer that does not
run), which Qt calls itself, at once: an emission whose Python side delivers nothing. The cases
take turns round after round and each keeps its best round.
"""
import argparse
import threading
import time

try:
    from Tarnwick.QtCore import QCoreApplication, QObject, QSignalMapper, QTimer
    SYSTEM = "Tarnwick"
except ImportError:
    from PyQt6.QtCore import QCoreApplication, QObject, QSignalMapper, QTimer
    SYSTEM = "PyQt6"


def fixtures():
    """A mapper per signal, each mapping one object, and the count of deliveries."""
    delivered = [0]

    def sink(value):
        delivered[0] += 1

    trigger, target = QObject(), QObject()
    ints, objects = QSignalMapper(), QSignalMapper()
    ints.setMapping(trigger, 5)
    objects.setMapping(trigger, target)
    ints.mappedInt.connect(sink)
    objects.mappedObject.connect(sink)
    return delivered, trigger, target, {"int": ints, "QObject": objects}


def qt_slot_fixtures(trigger, target):
    """A mapper per signal whose only connection from Python is a Qt slot, and the idle timer
    whose slot it is."""
    idle = QTimer()
    ints, objects = QSignalMapper(), QSignalMapper()
    ints.setMapping(trigger, 5)
    objects.setMapping(trigger, target)
    ints.mappedInt.connect(idle.stop)
    objects.mappedObject.connect(idle.stop)
    return idle, {"int": ints, "QObject": objects}


def direct(mapper, trigger, delivered, emissions):
    start = time.perf_counter_ns()
    for _ in range(emissions):
        mapper.map(trigger)
    elapsed = time.perf_counter_ns() - start
    assert delivered[0] == emissions
    return elapsed


def qt_slot(mapper, trigger, delivered, emissions):
    start = time.perf_counter_ns()
    for _ in range(emissions):
        mapper.map(trigger)
    return time.perf_counter_ns() - start


def queued(mapper, trigger, delivered, emissions):
    def emit():
        for _ in range(emissions):
            mapper.map(trigger)

    start = time.perf_counter_ns()
    worker = threading.Thread(target=emit)
    worker.start()
    worker.join()
    while delivered[0] < emissions:
        QCoreApplication.processEvents()
    elapsed = time.perf_counter_ns() - start
    assert delivered[0] == emissions
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--emissions", type=int, default=20000)
    args = parser.parse_args()
    app = QCoreApplication.instance() or QCoreApplication([])
    delivered, trigger, target, mappers = fixtures()
    idle, qt_slot_mappers = qt_slot_fixtures(trigger, target)
    best = {}
    for _ in range(args.rounds):
        for delivery in (direct, queued, qt_slot):
            for argument, mapper in (qt_slot_mappers if delivery is qt_slot else mappers).items():
                delivered[0] = 0
                elapsed = delivery(mapper, trigger, delivered, args.emissions)
                key = (delivery.__name__, argument)
                best[key] = min(best.get(key, elapsed), elapsed)
    print("%s, best of %d rounds of %d emissions, ns per emission:" % (SYSTEM, args.rounds, args.emissions))
    for delivery in ("direct", "queued", "qt_slot"):
        ints, objects = best[(delivery, "int")] / args.emissions, best[(delivery, "QObject")] / args.emissions
        print("  %-7s int %8.0f   QObject %8.0f   QObject - int %+7.0f" % (delivery, ints, objects, objects - ints))
    del app


if __name__ == "__main__":
    main()
