# An item whose paint() raises one exception object a global keeps: the traceback holds the
# paint frames and the item, which only the collector at the interpreter's end frees, after the
# item, its view and its scene were removed and deleted; the script then ends by itself, and the
# item's C++ object goes as the interpreter ends, without calling into Python any more.
from Tarnwick.QtGui import QGraphicsRectItem, QGraphicsScene, QGraphicsView

ERROR = RuntimeError("paint failed")


class Item(QGraphicsRectItem):
    def paint(self, painter, option, widget=None):
        raise ERROR


scene = QGraphicsScene()
item = Item(0, 0, 50, 50)
scene.addItem(item)
view = QGraphicsView(scene)
view.show()
view.grab()
scene.removeItem(item)
del item
view.delete()
scene.delete()
print("last line of the script")
