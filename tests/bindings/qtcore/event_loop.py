"""Event-loop help for the binding tests."""
import time

from Tarnwick.QtCore import QCoreApplication


def process_until(condition, seconds=5.0):
    """Processes events until condition() holds or the time is up; processEvents does not
    wait for timers, so the loop sleeps briefly between rounds."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        QCoreApplication.processEvents()
        if condition():
            return True
        QCoreApplication.sendPostedEvents()
        time.sleep(0.001)
    return condition()
