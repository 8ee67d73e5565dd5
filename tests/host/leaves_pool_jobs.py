# Ends while Python jobs are still running and queued on Qt's global thread pool.
import atexit
import time

from Tarnwick.QtCore import QRunnable, QThreadPool

finished = []


class Job(QRunnable):
    def run(self):
        time.sleep(0.1)
        finished.append(1)


pool = QThreadPool.globalInstance()
total = pool.maxThreadCount * 2 + 1
for _ in range(total):
    pool.start(Job())
atexit.register(lambda: print("jobs finished:", "all" if len(finished) == total else len(finished)))
print("the script ends with jobs queued")
