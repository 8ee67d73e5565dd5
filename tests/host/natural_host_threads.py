# Run by tarnwick-natural-host: starts threads that run Python for ever (a QThread's run(), a
# worker's slot on a plain QThread's event loop) and has the host's app.exec() quit a moment
# later; the host then ends the runtime while they run.
import threading
import time

from Tarnwick.QtCore import QCoreApplication, QObject, QThread, QTimer


started = threading.Event()


class Forever(QThread):
    def run(self):
        print("run() runs")
        started.set()
        while True:
            time.sleep(0.01)


class Ticker(QObject):
    def tick(self):
        time.sleep(0.005)


forever = Forever()
forever.start()
worker_thread = QThread()
ticker = Ticker()
ticker.moveToThread(worker_thread)
timer = QTimer()
timer.setInterval(1)
timer.moveToThread(worker_thread)
timer.timeout.connect(ticker.tick)
worker_thread.started.connect(timer.start)
worker_thread.start()
started.wait(10)
QTimer.singleShot(200, QCoreApplication.instance().quit)
print("the script returns to the host", end="")
