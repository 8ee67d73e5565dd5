# A small script for tarnwick-run: Python driving Qt objects through the bindings.
import sys

from Tarnwick.QtCore import QCoreApplication, QDate, QObject, QPoint, Property, Signal, Slot

print("Hello from Python", sys.version.split()[0])
print("arguments:", sys.argv[1:])

owner = QObject()
owner.objectName = "owner"
child = QObject(owner)
child.objectName = "child"
print("children of", owner.objectName, ":", [c.objectName for c in owner.children()])

renamed = []
child.objectNameChanged.connect(renamed.append)
child.objectName = "renamed"
print("objectNameChanged delivered:", renamed)

print("QPoint(1, 2) + QPoint(3, 4) =", QPoint(1, 2) + QPoint(3, 4))
print("30 days after 2026-12-13:", QDate(2026, 12, 13).addDays(30).toString("yyyy-MM-dd"))
print("application name:", QCoreApplication.instance().applicationName)


class Counter(QObject):
    """A Python subclass whose signal, slot and property Qt sees as a C++ class's."""

    changed = Signal(int)

    def __init__(self, parent=None):
        super().__init__(parent)
        self._count = 0

    @Slot()
    def increment(self):
        self._count += 1
        self.changed.emit(self._count)

    @Property(int, notify=changed)
    def count(self):
        return self._count


counter = Counter(owner)
counts = []
counter.changed.connect(counts.append)
counter.increment()
counter.increment()
print("Qt reads the count as", counter.property("count"), "after the signals", counts)
