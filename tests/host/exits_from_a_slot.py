# A SystemExit raised in Python code that Qt calls back ends the script there, as it ends a
# plain Python program. The argument names where the slot runs; every line printed with
# "should not run" fails the test, and each wait is bounded, so that a script that is not ended
# fails rather than hangs.
#   exec            a timer's slot while the script is in app.exec()
#   dialog          a slot that a modal dialog's exec() runs, itself inside a slot of app.exec()
#   event-loop      a slot of a QEventLoop.exec() the script runs
#   process-events  a slot that processEvents() runs in a loop of the script's own
#   thread          QThread.run on another thread while the script is in app.exec()
#   two-exits       two slots due at once, each to raise SystemExit (the second never runs)
#   text            a slot's SystemExit("stopped by the slot")
#   none            a slot's sys.exit() without code
import atexit
import sys
import time

from Tarnwick.QtCore import QEventLoop, QThread, QTimer
from Tarnwick.QtGui import QApplication, QDialog

mode = sys.argv[1]
app = QApplication.instance()
atexit.register(lambda: print("atexit ran", flush=True))


def later(ms, body):
    QTimer.singleShot(ms, body)


def exits(code):
    def slot():
        print("the slot exits", flush=True)
        sys.exit(code)
        print("should not run: the slot after sys.exit")
    return slot


def run_app():
    later(400, lambda: print("should not run: a later timer"))
    later(1000, app.quit)
    try:
        app.exec()
        print("should not run: after app.exec()")
    finally:
        print("the script's finally ran")


if mode == "exec":
    later(50, exits(4))
    run_app()
elif mode == "dialog":
    def open_dialog():
        dialog = QDialog()
        later(50, exits(5))
        later(700, dialog.accept)
        dialog.exec()
        print("should not run: after the dialog")

    later(0, open_dialog)
    run_app()
elif mode == "event-loop":
    loop = QEventLoop()
    later(50, exits(6))
    later(1000, loop.quit)
    loop.exec()
    print("should not run: after QEventLoop.exec()")
elif mode == "process-events":
    later(50, exits(7))
    deadline = time.monotonic() + 1
    while time.monotonic() < deadline:
        app.processEvents()
    print("should not run: after the loop")
elif mode == "thread":
    class Exits(QThread):
        def run(self):
            exits(8)()

    worker = Exits()
    # Started from inside app.exec(), so that the exit cannot come before the script's try.
    later(0, worker.start)
    run_app()
elif mode == "two-exits":
    later(50, exits(9))
    later(50, exits(10))
    run_app()
elif mode == "text":
    later(50, exits("stopped by the slot"))
    run_app()
elif mode == "none":
    later(50, exits(None))
    run_app()
print("should not run: the script's end")
