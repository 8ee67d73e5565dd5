# An item whose paint() raises one exception object it keeps: its traceback holds the paint
# frames and the item, a cycle that only the collector at the interpreter's end breaks, after
# the item, its view and its scene were removed and deleted.
from Tarnwick.QtGui import QGraphicsRectItem, QGraphicsScene, QGraphicsView


class Item(QGraphicsRectItem):
    def __init__(self):
        super().__init__(0, 0, 50, 50)
        self.error = RuntimeError("paint failed")

    def paint(self, painter, option, widget=None):
        raise self.error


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
raise SystemExit(0)
