# A small script for tarnwick-run: Python driving Qt objects through the bindings.
import sys

from Tarnwick.QtCore import QCoreApplication, QDate, QObject, QPoint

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
