# An item whose paint() raises one exception object it keeps: its traceback holds the paint
# frames and the item, a cycle that only the collector at the interpreter's end breaks, after
# the item, its view and its scene were removed and deleted. With "global", a global keeps the
# error instead and the script ends by itself: the item goes as the interpreter ends, when no
# Python override is called any more (an event filter of a widget going then reports a call).
import sys

from Tarnwick.QtCore import QObject
from Tarnwick.QtGui import QGraphicsRectItem, QGraphicsScene, QGraphicsView, QWidget

KEPT_IN_A_GLOBAL = "global" in sys.argv[1:]
ERROR = RuntimeError("paint failed") if KEPT_IN_A_GLOBAL else None


class Item(QGraphicsRectItem):
    def __init__(self):
        super().__init__(0, 0, 50, 50)
        if not KEPT_IN_A_GLOBAL:
            self.error = RuntimeError("paint failed")

    def paint(self, painter, option, widget=None):
        raise ERROR or self.error


class Filter(QObject):
    script_ended = False

    def eventFilter(self, watched, event, write=sys.stderr.write):
        if type(self).script_ended:
            write("event filter called as the interpreter ends\n")
        return False


scene = QGraphicsScene()
item = Item()
scene.addItem(item)
view = QGraphicsView(scene)
view.show()
view.grab()
scene.removeItem(item)
del item
view.delete()
scene.delete()
print("last line of the script")
if not KEPT_IN_A_GLOBAL:
    raise SystemExit(0)
widget = QWidget()
widget.installEventFilter(Filter(widget))
widget.show()
Filter.script_ended = True
