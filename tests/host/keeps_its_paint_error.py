# An item whose paint() raises one exception object it keeps: its traceback holds the paint
# frames and the item, a cycle that only the collector at the interpreter's end breaks, after
# the item, its view and its scene were removed and deleted. With "global", a global keeps the
# error instead and the script ends by itself: the item goes as the interpreter ends, when its
# Python override is no longer called.
import sys

from Tarnwick.QtGui import QGraphicsRectItem, QGraphicsScene, QGraphicsView

KEPT_IN_A_GLOBAL = "global" in sys.argv[1:]
ERROR = RuntimeError("paint failed") if KEPT_IN_A_GLOBAL else None


class Item(QGraphicsRectItem):
    def __init__(self):
        super().__init__(0, 0, 50, 50)
        if not KEPT_IN_A_GLOBAL:
            self.error = RuntimeError("paint failed")

    def paint(self, painter, option, widget=None):
        raise ERROR or self.error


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
