# Ends with a scene the application owns shown in a view Python owns.
from Tarnwick.QtGui import QApplication, QGraphicsScene, QGraphicsView

app = QApplication.instance()
scene = QGraphicsScene(app)
scene.addRect(0, 0, 10, 10)
view = QGraphicsView(scene)
view.show()
print("last line of the script")
