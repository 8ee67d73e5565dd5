# The script ends with an object of a Python class whose meta object nothing asked for, beside a
# QThread of a Python class whose run() is still in Python: the end finds that thread by its
# class and waits for it, and builds no meta object of the other's. (Built, that one would report
# its property's notify signal, which its class's own signals do not hold.)
import time

from Tarnwick.QtCore import Property, QObject, QThread, Signal


class Base(QObject):
    changed = Signal(int)


class NeverAsked(Base):
    value = Property(int, lambda self: 1, notify=Base.changed)


class Finishing(QThread):
    def run(self):
        time.sleep(0.3)
        print("run() returned")


kept = NeverAsked()
thread = Finishing()
thread.start()
print("the script ends")
