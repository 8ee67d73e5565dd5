"""The differences a PyQt6 programmer meets first, one case each, as the README's table
"Coming from PyQt6" gives them: what PyQt6 code does here, and the rewrite that works. (The
compiled file written beside a script is the runtime's file functions', which core.test_import
checks.)"""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

from Tarnwick import BoolResult
from Tarnwick.QtCore import (QBuffer, QCoreApplication, QEasingCurve, QLocale, QModelIndex, QObject, QPoint, QPointF,
                             QPropertyAnimation, Qt, QTimer, Signal, Slot, Property)
from Tarnwick.QtGui import (QAbstractTableModel, QAction, QApplication, QBrush, QColor, QFileDialog, QGraphicsScene,
                            QGraphicsView, QGuiApplication, QImage, QKeySequence, QLabel, QLineEdit, QPainter, QPen,
                            QPolygon, QPolygonF, QSortFilterProxyModel, QSpinBox, QStandardItemModel, QStringListModel,
                            QWidget)
from Tarnwick.QtNetwork import QHostAddress, QTcpServer


class ComingFromPyQt6(unittest.TestCase):
    def test_the_host_makes_the_application(self):
        for cls in (QApplication, QGuiApplication):
            with self.subTest(cls.__name__), \
                    self.assertRaisesRegex(ValueError, "^No constructors available for %s$" % cls.__name__):
                cls(sys.argv)
        self.assertIsInstance(QApplication.instance(), QApplication)
        self.assertIs(QGuiApplication.instance(), QApplication.instance())

    def test_widgets_and_models_are_in_qtgui(self):
        with self.assertRaisesRegex(ImportError, "the classes of QtWidgets are in Tarnwick.QtGui"):
            import Tarnwick.QtWidgets  # noqa: F401
        self.assertTrue(issubclass(QAbstractTableModel, QObject))
        self.assertEqual(QLabel("x").className(), "QLabel")
        self.assertEqual(QStandardItemModel(2, 3).columnCount(), 3)

    def test_declarations_are_signal_slot_and_property(self):
        with self.assertRaises(ImportError):
            from Tarnwick.QtCore import pyqtSignal  # noqa: F401

        class Counter(QObject):
            changed = Signal(int)

            @Slot()
            def bump(self):
                self.changed.emit(7)

            @Property(int)
            def seven(self):
                return 7

        counter = Counter()
        seen = []
        counter.changed.connect(seen.append)
        counter.bump()
        self.assertEqual((seen, counter.seven), ([7], 7))

    def test_a_property_hides_its_getter(self):
        label = QLabel("hi")
        with self.assertRaisesRegex(TypeError, "'str' object is not callable"):
            label.text()
        self.assertEqual(label.text, "hi")
        label.text = "there"
        self.assertEqual(label.text, "there")

    def test_no_keyword_arguments(self):
        with self.assertRaisesRegex(ValueError, "does not support kwargs. Pass the arguments by position"):
            QLineEdit(text="hi")
        widget = QWidget()
        with self.assertRaisesRegex(ValueError, "resize\\(int w, int h\\)"):
            widget.resize(w=100, h=50)
        self.assertEqual(QLineEdit("hi").text, "hi")
        widget.resize(100, 50)
        self.assertEqual(widget.width, 100)

    def test_no_signal_subscript(self):
        spin = QSpinBox()
        with self.assertRaises(TypeError):
            spin.valueChanged[int]
        seen = []
        spin.valueChanged.connect(seen.append)
        spin.setValue(5)
        self.assertEqual(seen, [5])

    def test_an_attribute_cannot_take_a_slots_name(self):
        class View(QGraphicsView):
            def __init__(self):
                super().__init__()
                self.scene = QGraphicsScene()

        with self.assertRaisesRegex(AttributeError, "Slot 'scene' can not be overwritten"):
            View()

        class RenamedView(QGraphicsView):
            def __init__(self):
                super().__init__()
                self._scene = QGraphicsScene()
                self.setScene(self._scene)

        view = RenamedView()
        self.assertIs(view.scene(), view._scene)

    def test_automatic_conversions(self):
        # Made for a QColor, QPen or QBrush: a GlobalColor or QColor; for a QCursor: a CursorShape.
        image = QImage(4, 4, QImage.Format_ARGB32)
        painter = QPainter(image)
        painter.setPen(Qt.red)
        painter.setBrush(Qt.blue)
        self.assertEqual((painter.pen().color().name(), painter.brush().color().name()), ("#ff0000", "#0000ff"))
        widget = QWidget()
        widget.setCursor(Qt.WaitCursor)
        self.assertEqual(widget.cursor.shape(), Qt.WaitCursor)
        # Not made: build the value.
        points = [QPointF(0, 0), QPointF(3, 0), QPointF(0, 3)]
        with self.assertRaises(ValueError):
            painter.drawPolygon(points)
        painter.drawPolygon(QPolygonF(points))
        painter.end()

        action = QAction("Save")
        for key in ("Ctrl+S", QKeySequence.Save, QKeySequence.StandardKey.Open):
            with self.subTest(key=key), self.assertRaises(ValueError):
                action.setShortcut(key)
        action.setShortcut(QKeySequence("Ctrl+S"))
        self.assertEqual(action.shortcut.toString(), "Ctrl+S")
        action.setShortcut(QKeySequence(QKeySequence.StandardKey.Open))
        self.assertEqual(action.shortcut.toString(), "Ctrl+O")

        animation = QPropertyAnimation()
        with self.assertRaises(ValueError):
            animation.setEasingCurve(QEasingCurve.OutCubic)
        animation.setEasingCurve(QEasingCurve(QEasingCurve.OutCubic))
        self.assertEqual(animation.easingCurve.type(), QEasingCurve.OutCubic)

        server = QTcpServer()
        with self.assertRaises(ValueError):
            server.listen(QHostAddress.LocalHost, 0)
        self.assertTrue(server.listen(QHostAddress(QHostAddress.LocalHost), 0))
        server.close()

    def test_byte_arrays_are_bytes_like_copies(self):
        for name in ("QByteArray", "QVariant"):
            with self.subTest(name), self.assertRaises(ImportError):
                exec("from Tarnwick.QtCore import " + name, {})
        buffer = QBuffer()
        buffer.setData(b"abc")
        data = buffer.data()
        self.assertEqual((bytes(data), len(data), data == b"abc"), (b"abc", 3, True))
        self.assertEqual(bytes(data).decode(), "abc")
        buffer.setData(b"xyz")
        self.assertEqual(bytes(data), b"abc")

    def test_a_models_empty_value_is_none(self):
        with self.assertRaises(ImportError):
            from Tarnwick.QtCore import QVariant  # noqa: F401

        class Model(QAbstractTableModel):
            def rowCount(self, parent=QModelIndex()):
                return 1

            def columnCount(self, parent=QModelIndex()):
                return 1

            def data(self, index, role=Qt.DisplayRole):
                return "x" if role == Qt.DisplayRole else None

        model = Model()
        # Qt's itemData keeps only the roles whose value is valid: None is Qt's empty value.
        self.assertEqual(model.itemData(model.index(0, 0)), {int(Qt.DisplayRole): "x"})
        proxy = QSortFilterProxyModel()
        proxy.setSourceModel(model)
        self.assertIsNone(proxy.data(proxy.index(0, 0), Qt.ToolTipRole))

    def test_a_file_dialog_gives_the_name_alone(self):
        with tempfile.TemporaryDirectory() as folder:
            chosen = os.path.join(folder, "chosen.txt")
            open(chosen, "w").close()

            def choose():
                dialog = QApplication.activeModalWidget()
                dialog.findChild(QLineEdit, "fileNameEdit").setText("chosen.txt")
                dialog.accept()

            QTimer.singleShot(0, choose)
            name = QFileDialog.getOpenFileName(None, "Open", folder, "", None, QFileDialog.DontUseNativeDialog)
        self.assertEqual(name, chosen)
        self.assertEqual(name[0], "/")

    def test_exit_in_a_script_ends_its_host(self):
        def run(body):
            with tempfile.TemporaryDirectory() as folder:
                script = os.path.join(folder, "script.py")
                with open(script, "w") as f:
                    f.write(textwrap.dedent(body))
                # This test's own runner is a host that leaves SystemExit to Python.
                return subprocess.run([QCoreApplication.applicationFilePath(), script], capture_output=True,
                                      text=True, timeout=60)

        pasted = run("""
            import sys
            from Tarnwick.QtCore import QTimer
            from Tarnwick.QtGui import QApplication
            app = QApplication.instance()
            QTimer.singleShot(0, lambda: app.exit(4))
            print("the script's own loop", flush=True)
            sys.exit(app.exec())
            """)
        self.assertEqual(pasted.returncode, 4, pasted.stderr)
        self.assertIn("the script's own loop", pasted.stdout)
        self.assertNotRegex(pasted.stderr, r"(?m)^Ran \d+ test")    # the host never went on to its own work
        rewritten = run("""
            import unittest
            from Tarnwick.QtCore import QTimer
            QTimer.singleShot(0, lambda: None)

            class HostGoesOn(unittest.TestCase):
                def test_nothing(self):
                    pass
            """)
        self.assertEqual(rewritten.returncode, 0, rewritten.stderr)
        self.assertIn("Ran 1 test", rewritten.stderr)

    def test_lists_are_tuples(self):
        parent = QObject()
        QObject(parent)
        self.assertIsInstance(parent.children(), tuple)
        self.assertEqual(list(QStringListModel(["a", "b"]).stringList()), ["a", "b"])

    def test_values_hash_as_qt_hashes_them(self):
        p, q = QPoint(1, 2), QPoint(3, 4)
        self.assertIn(QPolygon([p, q]), {QPolygon([p, q])})
        with self.assertRaisesRegex(TypeError, "unhashable type: 'QColor'"):
            {QColor("red")}
        c = QColor("red")
        self.assertIn((c.red(), c.green(), c.blue()), {(255, 0, 0)})

    def test_out_parameters_are_bool_results(self):
        ok = BoolResult()
        self.assertEqual(QLocale.c().toInt("12", ok), 12)
        self.assertTrue(ok)
        QLocale.c().toInt("twelve", ok)
        self.assertFalse(ok)

    def test_an_overload_mismatch_is_a_value_error(self):
        with self.assertRaisesRegex(ValueError, "Could not find matching overload"):
            QPoint("a", "b")

    def test_a_call_on_a_destroyed_object_is_a_value_error(self):
        label = QLabel()
        label.delete()
        with self.assertRaisesRegex(ValueError, "Trying to call 'hide' on a destroyed QLabel object"):
            label.hide()

    def test_class_name_on_every_wrapper(self):
        label = QLabel()
        self.assertEqual(label.metaObject().className(), "QMetaObject")
        self.assertEqual(label.metaObject().getClassName(), "QLabel")
        self.assertEqual(label.className(), "QLabel")
        self.assertEqual(type(label).__name__, "QLabel")


if __name__ == "__main__":
    unittest.main()
