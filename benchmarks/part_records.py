"""What Python deleting objects costs while parts are recorded elsewhere.

Runs under tarnwick-run and under PyQt6's Python alike:

    QT_QPA_PLATFORM=offscreen build/bin/tarnwick-run benchmarks/part_records.py
    QT_QPA_PLATFORM=offscreen /usr/bin/python3 benchmarks/part_records.py

Times dropping the last reference to 20,000 parentless QObjects, first with no parts recorded,
then beside 2,000 text edits each given a document of its own (parts that none of the deleted
objects has to do with), best of 5 rounds each, in one process. Prints both times and their
ratio: the runtime finds a deletion's records by the object, so the ratio stays near 1.
"""
import sys
import time

OBJECTS = 20000
EDITS = 2000
ROUNDS = 5

try:
    from Tarnwick.QtCore import QObject
    from Tarnwick.QtGui import QTextDocument, QTextEdit
    flavor = "Tarnwick"
except ImportError:
    from PyQt6.QtCore import QObject
    from PyQt6.QtGui import QTextDocument
    from PyQt6.QtWidgets import QApplication, QTextEdit
    app = QApplication(sys.argv)
    flavor = "PyQt6"


def drop_objects():
    """Seconds to drop the last reference to OBJECTS parentless QObjects."""
    objects = [QObject() for _ in range(OBJECTS)]
    start = time.perf_counter()
    del objects[:]
    return time.perf_counter() - start


def best(rounds):
    return min(drop_objects() for _ in range(rounds))


def main():
    alone = best(ROUNDS)
    edits = []
    for _ in range(EDITS):
        edit, document = QTextEdit(), QTextDocument()
        edit.setDocument(document)
        edits.append((edit, document))
    beside = best(ROUNDS)
    print("%s: %d QObjects dropped, best of %d: %.2f ms alone, %.2f ms beside %d text edits' documents, "
          "ratio %.2f" % (flavor, OBJECTS, ROUNDS, alone * 1e3, beside * 1e3, EDITS, beside / alone))


main()
