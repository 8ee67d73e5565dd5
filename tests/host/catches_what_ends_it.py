# What ends the script from a slot (a SystemExit, a KeyboardInterrupt) reaches the script's own
# frame, where the script may catch it as around a plain call; the exit status then follows the
# script's own end. Arguments: what ends the wait, then what the script does.
#   exit:CODE        a timer's slot calls sys.exit(CODE) ("none": sys.exit())
#   exit-in-finally  a slot exits with 3; the script's finally makes a second slot exit with 4
#   sigint-in-slot   SIGINT (Ctrl-C) while a slot runs Python code
#   sigint-idle      SIGINT while the loop waits and no Python code runs
# and
#   uncaught         the script does not catch it
#   end              catches it, then runs to its end
#   fail             catches it, then raises ValueError
#   exit:N           catches it, then calls sys.exit(N)
#   loop             waits in a QEventLoop instead of app.exec(), catches, then runs another one
# Every line printed with "should not run" fails the test; each wait is bounded.
import atexit
import os
import signal
import sys
import threading
import time

from Tarnwick.QtCore import QEventLoop, QObject, QTimer, Signal
from Tarnwick.QtGui import QApplication

ending, then = sys.argv[1:3]
app = QApplication.instance()
atexit.register(lambda: print("atexit ran", end=""))  # no line end, no flush: kept all the same


class Relay(QObject):
    fire = Signal()


relay = Relay()
relay.fire.connect(lambda: sys.exit(4))


def later(ms, body):
    QTimer.singleShot(ms, body)


def exits(code):
    return lambda: sys.exit(code)


def busy():
    print("the slot runs", flush=True)
    os.kill(os.getpid(), signal.SIGINT)
    deadline = time.monotonic() + 2
    while time.monotonic() < deadline:
        pass
    print("should not run: the slot after Ctrl-C")


def interrupt_soon():
    def send():
        time.sleep(0.2)
        os.kill(os.getpid(), signal.SIGINT)

    threading.Thread(target=send).start()


if ending.startswith("exit:"):
    code = ending[5:]
    later(50, exits(None if code == "none" else int(code) if code.isdigit() else code))
elif ending == "exit-in-finally":
    later(50, exits(3))
elif ending == "sigint-in-slot":
    later(50, busy)
elif ending == "sigint-idle":
    later(0, interrupt_soon)


def wait():
    loop = QEventLoop() if then == "loop" else app
    later(3000, lambda: print("should not run: the wait went on"))
    later(3100, loop.quit)
    try:
        loop.exec()
        print("should not run: after exec()")
    finally:
        print("the script's finally ran", flush=True)
        if ending == "exit-in-finally":
            relay.fire.emit()


if then == "uncaught":
    wait()
    print("should not run: after the wait")
try:
    wait()
except (SystemExit, KeyboardInterrupt) as caught:
    print("caught", type(caught).__name__, repr(getattr(caught, "code", None)), flush=True)
if then == "fail":
    raise ValueError("raised after the catch")
if then.startswith("exit:"):
    sys.exit(int(then[5:]))
if then == "loop":
    again = QEventLoop()
    later(100, lambda: (print("the loop runs again", flush=True), again.quit()))
    again.exec()
print("the script ran to its end")
