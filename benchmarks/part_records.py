"""What Python deleting objects costs while parts are recorded elsewhere.

Runs under tarnwick-run and under PyQt6's Python alike:

    QT_QPA_PLATFORM=offscreen build/bin/tarnwick-run benchmarks/part_records.py [--rounds 5] [--edits 2000]
    QT_QPA_PLATFORM=offscreen /usr/bin/python3 benchmarks/part_records.py [--rounds 5] [--edits 2000]

Times dropping the last reference to 20,000 parentless QObjects, first with no parts recorded,
then beside 2,000 text edits (--edits) each given a document of its own (parts that none of the
deleted objects has to do with), best of 5 rounds (--rounds) each, in one process. Prints both times and their
ratio: the runtime finds a deletion's records by the object, so the ratio does not grow with the
number of parts recorded.
"""
import argparse
import sys
import time

OBJECTS = 20000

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
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--edits", type=int, default=2000)
    args = parser.parse_args()
    alone = best(args.rounds)
    edits = []
    for _ in range(args.edits):
        edit, document = QTextEdit(), QTextDocument()
        edit.setDocument(document)
        edits.append((edit, document))
    beside = best(args.rounds)
    print("%s: %d QObjects dropped, best of %d: %.2f ms alone, %.2f ms beside %d text edits' documents, "
          "ratio %.2f" % (flavor, OBJECTS, args.rounds, alone * 1e3, beside * 1e3, args.edits, beside / alone))


main()
