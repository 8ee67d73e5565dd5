# The example host's start-up script. It sees the host's object as "thermostat" and reaches
# Qt through the bindings; what it prints shows in the host's console.
from Tarnwick.QtCore import QRunnable, QThreadPool

changes = []
thermostat.targetChanged.connect(changes.append)
thermostat.setTarget(21)
thermostat.target += 1
print('Python saw the target change to', changes)


class WarmUp(QRunnable):
    """A job for one of Qt's worker threads: it runs while the host's event loop waits."""

    def run(self):
        global warm_up_total
        warm_up_total = sum(range(1000))
        print('the warm-up job ran on a worker thread')


QThreadPool.globalInstance().start(WarmUp())
print('loaded my start-up script')
