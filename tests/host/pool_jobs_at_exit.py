# Python jobs still queued or running on Qt's global pool when the script ends: the end of the
# application waits for them without the interpreter lock, which they need to finish.
import time

from Tarnwick.QtCore import QRunnable, QThreadPool


class Job(QRunnable):
    def __init__(self, number):
        super().__init__()
        self.number = number

    def run(self):
        time.sleep(0.1)
        print("job", self.number, "done")


QThreadPool.globalInstance().setMaxThreadCount(2)
for number in range(4):
    QThreadPool.globalInstance().start(Job(number))
print("script ends")
