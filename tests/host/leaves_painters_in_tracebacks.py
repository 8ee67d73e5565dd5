# Paint events that raise while their painter paints: the tracebacks keep the painters after
# what they painted into is gone (a shown widget's backing store, the pixmaps grab() rendered
# into), up to the end of the script.
import sys

from Tarnwick.QtCore import QTimer
from Tarnwick.QtGui import QApplication, QPainter, QWidget


class Failing(QWidget):
    def paintEvent(self, event):
        p = QPainter(self)
        raise RuntimeError("paint failed")


def painter_left_by(error):
    traceback = error.__traceback__
    while traceback.tb_next:
        traceback = traceback.tb_next
    return traceback.tb_frame.f_locals["p"]


shown = Failing()
shown.show()
QTimer.singleShot(50, lambda: (shown.grab(), QApplication.quit()))
QApplication.exec()
print("painter active after the loop:", painter_left_by(sys.last_exc).isActive())
del shown
Failing().grab()
print("last line of the script")
# The end sets the status; the last error's traceback goes as the interpreter ends.
raise SystemExit(0)
