"""The call benchmark's cases, shared by tarnwick-call-benchmark (inside the runtime) and
peer_benchmark.py (through PyQt6), so that both time the same statements.

Each case is a statement timed in a loop inside one Python function and reported as a ratio
to a plain Python method call timed in the same process, so that the two interpreters' own
speeds cancel out. The cases take turns, round after round, and each keeps its best round: a
busy machine slows all of them alike instead of one case in particular.
"""
import time
import types

# Rows of the Python list model whose data() Qt's match() reads once per row, and which a
# sort filter proxy sorts (reading data() of two rows per comparison).
MODEL_ROWS = 50000

# (key, label, statement, setup names). A statement may span lines; it runs once per loop
# pass. The model case's figure is per row.
CASES = [
    ("reference", "Python method call (reference)", "plain.method()", ["plain"]),
    ("string_getter", "QString getter", "info.fileName()", ["info"]),
    ("bool_getter", "bool getter", "timer.isActive()", ["timer"]),
    ("int_setter", "setter with one int", "timer.setInterval(5)", ["timer"]),
    ("string_setter", "setter with one string", "obj.setObjectName(NAME)", ["obj", "NAME"]),
    ("property_read", "Qt property read", None, ["obj"]),
    ("property_call", "property(\"objectName\")", "obj.property(\"objectName\")", ["obj"]),
    ("value_constructor", "value constructor QPoint(1, 2)", "QPoint(1, 2)", ["QPoint"]),
    ("point_add", "p1 + p2 of points", "p1 + p2", ["p1", "p2"]),
    ("rect_contains", "QRect.contains(QPoint)", "rect.contains(p1)", ["rect", "p1"]),
    ("static_call", "static call QDate.currentDate()", "QDate.currentDate()", ["QDate"]),
    ("missing_attribute", "missing attribute",
     "try:\n    obj.doesNotExist\nexcept AttributeError:\n    pass", ["obj"]),
    ("cpp_signal", "C++ signal to a Python callable", "mapper.map(obj)", ["mapper", "obj"]),
    ("python_signal", "Python-declared signal emit", "emitter.changed.emit(5)", ["emitter"]),
    ("connect_disconnect", "connect plus disconnect",
     "timer.timeout.connect(sink)\ntimer.timeout.disconnect(sink)", ["timer", "sink"]),
    ("model_rows", "Python model data() from C++ (per row)",
     "model.match(start, DISPLAY_ROLE, ABSENT, -1, MATCH_EXACTLY)",
     ["model", "start", "DISPLAY_ROLE", "ABSENT", "MATCH_EXACTLY"]),
    # Back to the source order (no data() calls), then sorted anew by column 0.
    ("model_sort", "Python model sorted by a proxy (per row)", "proxy.sort(-1)\nproxy.sort(0)", ["proxy"]),
]
# The cases whose figure is per row of the model.
PER_ROW = {"model_rows", "model_sort"}


def qt_names(flavor):
    """The Qt names the cases use, from Tarnwick's or PyQt6's packages, and the spelling of
    the one statement that differs by design: Tarnwick reads a Qt property as an attribute,
    PyQt6 through its getter."""
    if flavor == "tarnwick":
        from Tarnwick.QtCore import (QAbstractListModel, QCoreApplication, QDate, QEvent, QFileInfo, QModelIndex,
                                     QObject, QPoint, QRect, QSignalMapper, Qt, QTimer, Signal)
        from Tarnwick.QtGui import QSortFilterProxyModel
        property_read = "obj.objectName"
        display_role, match_exactly = Qt.DisplayRole, Qt.MatchExactly
        deferred_delete = int(QEvent.DeferredDelete)
    elif flavor == "pyqt6":
        from PyQt6.QtCore import (QAbstractListModel, QCoreApplication, QDate, QEvent, QFileInfo, QModelIndex,
                                  QObject, QPoint, QRect, QSignalMapper, QSortFilterProxyModel, Qt, QTimer)
        from PyQt6.QtCore import pyqtSignal as Signal
        property_read = "obj.objectName()"
        display_role, match_exactly = Qt.ItemDataRole.DisplayRole, Qt.MatchFlag.MatchExactly
        deferred_delete = QEvent.Type.DeferredDelete.value
    else:
        raise ValueError("unknown flavor %r" % flavor)
    return types.SimpleNamespace(QAbstractListModel=QAbstractListModel, QDate=QDate, QFileInfo=QFileInfo,
                                 QModelIndex=QModelIndex, QObject=QObject, QPoint=QPoint, QRect=QRect,
                                 QSignalMapper=QSignalMapper, QSortFilterProxyModel=QSortFilterProxyModel, Qt=Qt,
                                 QTimer=QTimer, Signal=Signal,
                                 property_read=property_read, display_role=display_role,
                                 match_exactly=match_exactly,
                                 flush=lambda: QCoreApplication.sendPostedEvents(None, deferred_delete))


def make_fixtures(qt, rows):
    display_role = qt.display_role

    class PythonObject:
        def method(self):
            return "text"

    class Emitter(qt.QObject):
        changed = qt.Signal(int)

    class Rows(qt.QAbstractListModel):
        def __init__(self, rows):
            super().__init__()
            # Out of order, so that sorting moves every row: 7919 is prime to the row count.
            self.names = ["row %06d" % (i * 7919 % rows) for i in range(rows)]

        def rowCount(self, parent=qt.QModelIndex()):
            return 0 if parent.isValid() else len(self.names)

        def data(self, index, role=display_role):
            if role == display_role:
                return self.names[index.row()]
            return None

    def sink(value=None):
        pass

    obj = qt.QObject()
    obj.setObjectName("benchmark")
    mapper = qt.QSignalMapper()
    mapper.setMapping(obj, 5)
    mapper.mappedInt.connect(sink)
    emitter = Emitter()
    emitter.changed.connect(sink)
    model = Rows(rows)
    proxy = qt.QSortFilterProxyModel()
    proxy.setSourceModel(model)
    return {
        "plain": PythonObject(), "info": qt.QFileInfo("name.txt"), "timer": qt.QTimer(), "obj": obj,
        "NAME": "benchmark", "QPoint": qt.QPoint, "p1": qt.QPoint(1, 2), "p2": qt.QPoint(3, 4),
        "rect": qt.QRect(0, 0, 10, 10), "QDate": qt.QDate, "mapper": mapper, "emitter": emitter, "sink": sink,
        "model": model, "start": model.index(0, 0), "DISPLAY_ROLE": display_role,
        "ABSENT": "absent", "MATCH_EXACTLY": qt.match_exactly, "proxy": proxy,
    }


# Each case runs in a loop of its own function with its names as locals, so that the loop
# and the name lookups cost the same in every case.
def compile_case(statement, setup_names, fixtures):
    body = "".join("        %s\n" % line for line in statement.split("\n"))
    source = "def run(n):\n" + "".join("    %s = _f[%r]\n" % (name, name) for name in setup_names)
    source += "    for _ in range(n):\n" + body
    namespace = {"_f": fixtures}
    exec(source, namespace)
    return namespace["run"]


def loops_for(run, budget_ns):
    """How many loop passes of run take about budget_ns."""
    loops = 1
    while True:
        start = time.perf_counter_ns()
        run(loops)
        elapsed = time.perf_counter_ns() - start
        if elapsed * 10 >= budget_ns:
            return max(1, round(loops * budget_ns / elapsed))
        loops *= 10


def measure(flavor, rounds, iterations=None, budget_ms=20):
    """{key: nanoseconds per operation} for every case, the best of the rounds. Each case
    loops iterations times per round, or as often as takes about budget_ms."""
    qt = qt_names(flavor)
    # A quick check (iterations given) reads and sorts a model as small as its loop.
    rows = min(MODEL_ROWS, iterations) if iterations else MODEL_ROWS
    fixtures = make_fixtures(qt, rows)
    runs = []
    for key, _, statement, names in CASES:
        if key == "property_read":
            statement = qt.property_read
        run = compile_case(statement, names, fixtures)
        per = rows if key in PER_ROW else 1
        if iterations:
            loops = max(1, iterations // per)
        else:
            loops = loops_for(run, budget_ms * 1e6)
        runs.append((key, run, loops, per))
    best = {}
    for _ in range(rounds):
        for key, run, loops, per in runs:
            start = time.perf_counter_ns()
            run(loops)
            elapsed = (time.perf_counter_ns() - start) / (loops * per)
            best[key] = min(best.get(key, elapsed), elapsed)
            # Objects a case let go of with deleteLater (a disconnected signal's receiver) go
            # as an event loop would let them go between bursts, outside the timing: the
            # queue of deferred deletions never grows across the cases and rounds.
            qt.flush()
    return best


def ratios(timings):
    reference = timings["reference"]
    return {key: ns / reference for key, ns in timings.items()}


def table(columns):
    """Text table of ns/op and ratio per case; columns is [(heading, {key: ns})]."""
    lines = ["%-40s" % "case" + "".join("%22s" % heading for heading, _ in columns)]
    lines.append("%-40s" % "" + "".join("%12s %9s" % ("ns/op", "ratio") for _ in columns))
    for key, label, _, _ in CASES:
        cells = []
        for _, timings in columns:
            cells.append("%12.1f %9.2f" % (timings[key], timings[key] / timings["reference"]))
        lines.append("%-40s" % label + "".join(cells))
    return "\n".join(lines)
