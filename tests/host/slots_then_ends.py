# Slots Qt calls, then the script's own end. Each argument is one step, in order:
#   raise       a slot raises (Qt reports it; the script goes on)
#   clean       a slot runs without error
#   slot-exit:N a slot raises SystemExit(N), which ends the script there
#   exit:N      the script raises SystemExit(N)
#   fail        the script raises ValueError
import sys

from Tarnwick.QtCore import QCoreApplication, QTimer


def run_slot(body):
    QTimer.singleShot(0, body)
    QCoreApplication.processEvents()


def raising():
    raise ValueError("raised in a slot")


for step in sys.argv[1:]:
    kind, _, code = step.partition(":")
    if kind == "raise":
        run_slot(raising)
    elif kind == "clean":
        run_slot(lambda: print("clean slot ran"))
    elif kind == "slot-exit":
        run_slot(lambda: sys.exit(int(code)))
        print("should not run: the script after a slot's SystemExit")
    elif kind == "exit":
        sys.exit(int(code))
    elif kind == "fail":
        raise ValueError("raised by the script")
print("the script ran to its end")
