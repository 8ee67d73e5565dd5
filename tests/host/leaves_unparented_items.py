# "SHAPE": the script ends with an item of a scene that it took out of its parent item, which
# leaves the item in the scene: the scene deletes it as the interpreter ends, and its wrapper,
# freed after, must not delete it again.
#   rect, ellipse, simple-text   an item made by Python, added, then given no parent
#   add-rect                     an item the scene made (addRect), given no parent
#   made-with-parent             an item made with a parent item, then given no parent
#   in-view                      a rect item so, its scene shown in a view made before it
import sys

from Tarnwick.QtGui import (QApplication, QGraphicsEllipseItem, QGraphicsRectItem, QGraphicsScene,
                            QGraphicsSimpleTextItem, QGraphicsView)

shape = sys.argv[1]
app = QApplication.instance()
scene = QGraphicsScene()
if shape == "in-view":
    view = QGraphicsView(scene)
    view.show()
if shape == "add-rect":
    item = scene.addRect(0, 0, 5, 5)
elif shape == "made-with-parent":
    holder = QGraphicsRectItem(0, 0, 10, 10)
    scene.addItem(holder)
    item = QGraphicsRectItem(0, 0, 5, 5, holder)
else:
    item = {"rect": lambda: QGraphicsRectItem(0, 0, 5, 5), "in-view": lambda: QGraphicsRectItem(0, 0, 5, 5),
            "ellipse": lambda: QGraphicsEllipseItem(0, 0, 5, 5), "simple-text": lambda: QGraphicsSimpleTextItem("x")}[shape]()
    scene.addItem(item)
item.setParentItem(None)
app.processEvents()
print("the item is in the scene:", item.scene() is scene)
