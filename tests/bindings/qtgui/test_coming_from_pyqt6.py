"""The differences a PyQt6 programmer meets first, one case each, as the README's table
"Coming from PyQt6" gives them: what PyQt6 code does here, and the rewrite that works. (The
compiled file written beside a script is the runtime's file functions', which core.test_import
checks.)"""
import array
import collections
import importlib
import os
import signal
import subprocess
import sys
import tempfile
import textwrap
import threading
import time
import unittest
from functools import partial

from Tarnwick import BoolResult
from Tarnwick.QtCore import (QAbstractItemModel, QBuffer, QCoreApplication, QDeadlineTimer, QEasingCurve, QEvent,
                             QEventLoop, QFile, QIODevice, QJsonDocument, QJsonObject, QLocale, QMetaObject,
                             QModelIndex, QObject, QPoint, QPointF, QPropertyAnimation, QRect, QRunnable, QSettings, Qt,
                             QTextStream, QThread, QThreadPool, QTimer, QUrl, QUrlQuery, Signal, Slot, Property)
from Tarnwick.QtGui import (QAbstractTableModel, QAction, QApplication, QBrush, QCheckBox, QColor, QComboBox,
                            QConicalGradient, QDataWidgetMapper, QFileDialog, QFont, QFontMetrics, QGraphicsScene,
                            QGraphicsView, QGuiApplication, QIcon, QImage, QKeySequence, QLabel, QLinearGradient,
                            QLineEdit, QListWidget, QListWidgetItem, QMenu, QMenuBar, QPainter, QPen, QPixmap,
                            QPolygon, QPolygonF, QPushButton, QRadialGradient, QSortFilterProxyModel, QSpinBox,
                            QStandardItem, QStandardItemModel, QStringListModel, QTableWidget, QTableWidgetItem,
                            QToolBar, QTreeWidget, QTreeWidgetItem, QUndoStack, QVBoxLayout, QWidget)
from Tarnwick.QtNetwork import QHostAddress, QNetworkRequest, QTcpServer
from Tarnwick.QtQml import QQmlComponent, QQmlEngine, QQmlPropertyMap
from Tarnwick.QtUiTools import QUiLoader


def run_script(runner, body, *arguments):
    """Runs the script body with the program runner; its CompletedProcess."""
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "script.py")
        with open(script, "w") as f:
            f.write(textwrap.dedent(body))
        return subprocess.run([runner, script, *arguments], capture_output=True, text=True, timeout=60)


def tarnwick_run():
    return os.path.join(os.path.dirname(QCoreApplication.applicationFilePath()), "tarnwick-run")


class ComingFromPyQt6(unittest.TestCase):
    def test_the_host_makes_the_application(self):
        for cls in (QApplication, QGuiApplication, QCoreApplication):
            for arguments in (sys.argv, []):
                with self.subTest(cls.__name__), \
                        self.assertRaisesRegex(ValueError, "^No constructors available for %s: the host \\(or "
                                               "tarnwick-run\\) makes the one application and owns it; write 'app = "
                                               "%s.instance\\(\\)'$" % (cls.__name__, cls.__name__)):
                    cls(arguments)
        self.assertIsInstance(QApplication.instance(), QApplication)
        self.assertIs(QGuiApplication.instance(), QApplication.instance())

    def test_widgets_and_models_are_in_qtgui(self):
        with self.assertRaisesRegex(ImportError, "the classes of QtWidgets are in Tarnwick.QtGui"):
            import Tarnwick.QtWidgets  # noqa: F401
        self.assertTrue(issubclass(QAbstractTableModel, QObject))
        self.assertEqual(QLabel("x").className(), "QLabel")
        self.assertEqual(QStandardItemModel(2, 3).columnCount(), 3)
        homes = {"QtGui": ["QAbstractTableModel", "QStandardItemModel", "QStringListModel", "QFileSystemModel",
                           "QSortFilterProxyModel", "QConcatenateTablesProxyModel", "QTransposeProxyModel",
                           "QItemSelectionModel", "QItemSelection", "QMargins"],
                 "QtCore": ["QAbstractItemModel", "QAbstractListModel", "QIdentityProxyModel", "QModelIndex",
                            "QPersistentModelIndex", "QMarginsF"]}
        for home, names in homes.items():
            other = "QtCore" if home == "QtGui" else "QtGui"
            for name in names:
                with self.subTest(name):
                    package = importlib.import_module("Tarnwick." + home)
                    self.assertIs(getattr(package, name), getattr(importlib.import_module("Tarnwick.Qt"), name))
                    with self.assertRaisesRegex(AttributeError, "has no attribute '%s': it is in Tarnwick.%s$"
                                                % (name, home)):
                        getattr(importlib.import_module("Tarnwick." + other), name)
                    # The import from the other package names the one that holds the class.
                    with self.assertRaisesRegex(ImportError, "^cannot import name '%s' from 'Tarnwick.%s': it is in "
                                                "Tarnwick.%s: write 'from Tarnwick.%s import %s'$"
                                                % (name, other, home, home, name)):
                        exec("from Tarnwick.%s import %s" % (other, name), {})
        with self.assertRaisesRegex(ImportError, r"^cannot import name 'QNoSuchModel' from 'Tarnwick.QtCore' "
                                                 r"\(unknown location\)$"):
            from Tarnwick.QtCore import QNoSuchModel  # noqa: F401

    def test_a_module_no_library_binds_says_so(self):
        # What to use instead of QtTest follows, as docs/bound.md gives it.
        for module, instead in (("QtTest", "; instead: Python's 'unittest'; .*'QApplication.sendEvent'"),
                                ("QtFooBar", "")):
            with self.subTest(module), \
                    self.assertRaisesRegex(ModuleNotFoundError, "^No module named 'Tarnwick.%s': no library of the Qt "
                                           "bindings binds %s; the Qt modules bound are QtCore, QtGui, .*QtXml%s$"
                                           % (module, module, instead)):
                exec("import Tarnwick." + module, {})
        # This runner registers no web engine: that module is bound, by an init the host calls.
        with self.assertRaisesRegex(ModuleNotFoundError, "the host has registered no classes of QtWebEngineWidgets"):
            import Tarnwick.QtWebEngineWidgets  # noqa: F401

    def test_declarations_are_signal_slot_and_property(self):
        for name, here in (("pyqtSignal", "Signal"), ("pyqtSlot", "Slot"), ("pyqtProperty", "Property")):
            with self.subTest(name), \
                    self.assertRaisesRegex(ImportError, "^cannot import name '%s' from 'Tarnwick.QtCore': it is '%s' "
                                           "here: write 'from Tarnwick.QtCore import Signal, Slot, Property'$"
                                           % (name, here)):
                exec("from Tarnwick.QtCore import " + name, {})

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
        for obj, name, value in ((QLabel("hi"), "text", "hi"), (QDataWidgetMapper(), "currentIndex", -1),
                                 (QUndoStack(), "undoText", "")):
            with self.subTest(name):
                self.assertEqual(getattr(obj, name), value)
                with self.assertRaisesRegex(TypeError, "^'%s' object is not callable$" % type(value).__name__):
                    getattr(obj, name)()
        label = QLabel("hi")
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
        for signal in (spin.valueChanged, QSpinBox.valueChanged):
            with self.assertRaisesRegex(TypeError, "^a signal takes no \\[type\\] subscript: connect to the signal "
                                                   "itself, as in 'obj.valueChanged.connect\\(f\\)'$"):
                signal[int]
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

        class Worker(QObject):
            finished = Signal()

            def __init__(self, name):
                super().__init__()
                setattr(self, name, QThread())

        # The message says what the name is, and what to write.
        for name, what in (("thread", "the method QObject.thread()"), ("destroyed", "the signal QObject.destroyed")):
            with self.subTest(name), self.assertRaises(AttributeError) as raised:
                Worker(name)
            self.assertEqual(str(raised.exception), "%s '%s' can not be overwritten on Worker object: '%s' is %s; name "
                             "the attribute otherwise: write 'self._%s = ...'"
                             % ("Slot" if name == "thread" else "Signal", name, name, what, name))
        self.assertIsInstance(Worker("_thread")._thread, QThread)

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
        for member, instead in (("data", "'bytes\\(ba\\)'"), ("decode", "'bytes\\(ba\\).decode\\(\\)'"),
                                ("startsWith", "'bytes\\(ba\\).startswith\\(b\"x\"\\)'$"),
                                ("toUpper", "'bytes\\(ba\\).startswith\\(b\"x\"\\)'$")):
            with self.subTest(member), self.assertRaisesRegex(AttributeError, instead):
                getattr(data, member)()
        self.assertEqual((bytes(data).startswith(b"a"), bytes(data).upper()), (True, b"ABC"))
        buffer.setData(b"xyz")
        self.assertEqual(bytes(data), b"abc")

    def test_json_documents_are_made_of_python_values(self):
        with self.assertRaisesRegex(ValueError, "QJsonDocument\\(QJsonObject object\\)"):
            QJsonDocument({"a": 1})
        doc = QJsonDocument.fromVariant({"a": 1, "b": [2, "x"]})
        self.assertEqual(QJsonDocument(QJsonObject.fromVariantMap({"a": 1, "b": [2, "x"]})), doc)
        with self.assertRaisesRegex(TypeError, "'QJsonObject' object is not subscriptable"):
            doc.object()["a"]
        self.assertEqual((doc.object().value("a").toInt(), doc.object().value("b").toVariant()), (1, (2, "x")))
        self.assertEqual(doc.toVariant()["a"], 1)
        with self.assertRaisesRegex(TypeError, "unsupported operand type"):
            doc.toJson() + b"\n"
        self.assertEqual(bytes(doc.toJson(QJsonDocument.Compact)) + b"\n", b'{"a":1,"b":[2,"x"]}\n')

    def test_a_pixmap_is_made_from_an_image(self):
        image = QImage(3, 2, QImage.Format_ARGB32)
        image.fill(QColor("red"))
        with self.assertRaises(ValueError) as raised:
            QPixmap(image)
        self.assertTrue(str(raised.exception).startswith("Could not find matching overload"))
        # Said of a static function of the class that makes one of it, and of no other argument.
        self.assertTrue(str(raised.exception).endswith(
            "\nNo constructor takes a QImage: write 'QPixmap.fromImage(image)'\n"), str(raised.exception))
        with self.assertRaises(ValueError) as raised:
            QPixmap(QColor("red"))
        self.assertNotIn("write", str(raised.exception))
        # A refusal of no arguments at all (an operator that has no unary form) has none to name.
        with self.assertRaisesRegex(ValueError, "^Could not find matching overload for given arguments:\nNone\n"):
            -QDeadlineTimer()
        pixmap = QPixmap.fromImage(image)
        self.assertEqual((pixmap.width(), pixmap.height()), (3, 2))
        self.assertEqual(pixmap.toImage().pixelColor(2, 1).name(), "#ff0000")

    def test_a_pool_runs_a_runnable_that_calls_the_function(self):
        pool = QThreadPool()
        ran = []

        def job():
            ran.append(threading.current_thread() is threading.main_thread())

        for start in (pool.start, pool.tryStart):
            with self.subTest(start.__name__), self.assertRaisesRegex(ValueError, "QRunnable\\* runnable"):
                start(job)
        self.assertFalse(hasattr(QRunnable, "create"))

        class Job(QRunnable):
            def __init__(self, f):
                super().__init__()
                self.f = f

            def run(self):
                self.f()

        pool.start(Job(job))
        self.assertTrue(pool.waitForDone(30000))
        self.assertEqual(ran, [False])

    def test_a_queued_call_goes_through_a_timer_or_a_connect_by_signatures(self):
        spin = QSpinBox()
        # The message names both forms below.
        with self.assertRaises(ValueError) as raised:
            spin.valueChanged.connect(print, Qt.ConnectionType.QueuedConnection)
        self.assertEqual(str(raised.exception),
                         "Called connect with wrong number of arguments: connect takes the callable alone, and a "
                         "method of a QObject already runs in its object's thread; to queue the call write "
                         "'sig.connect(lambda *args: QTimer.singleShot(0, lambda: slot(*args)))', or connect by "
                         "signatures: 'QObject.connect(sender, \"valueChanged(int)\", receiver, \"take(int)\", "
                         "Qt.QueuedConnection)'")
        with self.assertRaisesRegex(ValueError, "^Called connect with wrong number of arguments$"):
            spin.valueChanged.connect(print, print)
        # Whatever the signal, the connection by signatures is written with its own.
        timer = QTimer()
        with self.assertRaises(ValueError) as raised:
            timer.timeout.connect(print, Qt.ConnectionType.QueuedConnection)
        self.assertTrue(str(raised.exception).endswith(
            "'QObject.connect(sender, \"timeout()\", receiver, \"take()\", Qt.QueuedConnection)'"),
            str(raised.exception))

        class Receiver(QObject):
            def __init__(self):
                super().__init__()
                self.taken = []

            @Slot("int")
            def take(self, value):
                self.taken.append(value)

            @Slot()
            def tick(self):
                self.taken.append("tick")

        receiver, later = Receiver(), []
        self.assertTrue(QObject.connect(timer, "timeout()", receiver, "tick()", Qt.QueuedConnection))
        timer.timeout.emit()
        QCoreApplication.processEvents()
        self.assertEqual(receiver.taken, ["tick"])
        receiver.taken.clear()
        spin.valueChanged.connect(lambda *args: QTimer.singleShot(0, lambda: later.append(args)))
        self.assertTrue(QObject.connect(spin, "valueChanged(int)", receiver, "take(int)", Qt.QueuedConnection))
        spin.setValue(3)
        # Both run once the event loop runs, not in the emission.
        self.assertEqual((later, receiver.taken), ([], []))
        QCoreApplication.processEvents()
        self.assertEqual((later, receiver.taken), ([(3,)], [3]))

    def test_byte_array_parameters_take_bytes_like_objects_text_and_none(self):
        buf = QBuffer()
        buf.open(QIODevice.OpenModeFlag.ReadWrite)
        for value in (b"ab", bytearray(b"cd"), memoryview(b"ef"), array.array("B", b"gh"), "\u00e9", None):
            buf.write(value)
        self.assertEqual(bytes(buf.data()), b"abcdefgh\xc3\xa9")
        request = QNetworkRequest()
        request.setRawHeader(b"Accept", b"text/html")
        self.assertEqual(bytes(request.rawHeader(b"Accept")), b"text/html")
        for value in (7, 2.5, object()):
            with self.subTest(value=value), self.assertRaisesRegex(ValueError, "write"):
                buf.write(value)
        self.assertEqual(bytes(buf.data()), b"abcdefgh\xc3\xa9")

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
            # This test's own runner is a host that leaves SystemExit to Python.
            return run_script(QCoreApplication.applicationFilePath(), body)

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

    def test_the_runner_needs_the_scripts_own_loop(self):
        loop = """
            import sys
            from Tarnwick.QtCore import QTimer
            from Tarnwick.QtGui import QApplication, QLabel
            app = QApplication.instance()
            label = QLabel("hi")
            label.show()
            QTimer.singleShot(0, lambda: (print("the loop ran", flush=True), app.exit(4)))
            """
        ended = run_script(tarnwick_run(), loop)
        self.assertEqual((ended.returncode, ended.stdout), (0, ""), ended.stderr)
        ran = run_script(tarnwick_run(), loop + "sys.exit(app.exec())\n")
        self.assertEqual((ran.returncode, ran.stdout), (4, "the loop ran\n"), ran.stderr)

    def test_an_exception_in_a_slot_leaves_the_loop_running(self):
        script = """
            import sys
            from Tarnwick.QtCore import QCoreApplication, QObject, QTimer
            app = QCoreApplication.instance()
            {setup}
            def finish():
                {body}
            QTimer.singleShot(0, finish)
            QTimer.singleShot(500, lambda: (print("still running", flush=True), app.exit(3)))
            sys.exit(app.exec())
            """
        cases = [
            # PyQt6 would end here; the loop goes on, and quit() is never reached.
            ("", "raise ValueError('boom'); app.quit()", 3, "still running\n"),
            ("", "try: raise ValueError('boom')\n                finally: app.quit()", 0, ""),
            ("sys.excepthook = lambda *error: (sys.__excepthook__(*error), QCoreApplication.exit(1))",
             "raise ValueError('boom'); app.quit()", 1, ""),
            # An override's exception takes the same way.
            ("sys.excepthook = lambda *error: (sys.__excepthook__(*error), QCoreApplication.exit(1))\n"
             "            class Ticker(QObject):\n"
             "                def timerEvent(self, event):\n"
             "                    raise ValueError('boom')\n"
             "            ticker = Ticker()\n"
             "            ticker.startTimer(0)", "pass", 1, ""),
        ]
        for setup, body, status, output in cases:
            with self.subTest(setup=setup, body=body):
                ended = run_script(tarnwick_run(), script.format(setup=setup, body=body))
                self.assertEqual((ended.returncode, ended.stdout), (status, output), ended.stderr)
                self.assertIn("ValueError: boom", ended.stderr)

    def test_an_exit_in_a_slot_is_raised_by_exec(self):
        script = """
            import sys
            from Tarnwick.QtCore import QTimer
            from Tarnwick.QtGui import QApplication
            app = QApplication.instance()
            QTimer.singleShot(0, lambda: sys.exit({code}))
            QTimer.singleShot(5000, lambda: print("the loop went on"))
            try:
                app.exec()
            {handler}
            finally:
                print("finally")
            print("after")
            """
        cases = [
            ("'bye'", "except SystemExit as e:\n                print('caught', repr(e.code))", 0,
             "caught 'bye'\nfinally\nafter\n"),
            ("4", "except SystemExit as e:\n                print('caught', repr(e.code))", 0,
             "caught 4\nfinally\nafter\n"),
            ("", "except SystemExit as e:\n                print('caught', repr(e.code))", 0,
             "caught None\nfinally\nafter\n"),
            ("4", "", 4, "finally\n"),
        ]
        for code, handler, status, output in cases:
            with self.subTest(code=code, handler=handler):
                ended = run_script(tarnwick_run(), script.format(code=code, handler=handler))
                self.assertEqual((ended.returncode, ended.stdout), (status, output), ended.stderr)
                self.assertNotIn("bye", ended.stderr)

    def test_ctrl_c_ends_exec_at_once(self):
        script = """
            import sys
            from Tarnwick.QtCore import QTimer
            from Tarnwick.QtGui import QApplication
            app = QApplication.instance()
            QTimer.singleShot(0, lambda: print("waiting", flush=True))
            QTimer.singleShot(30000, app.quit)
            {body}
            """
        cases = [("sys.exit(app.exec())", -signal.SIGINT, "waiting\n"),
                 ("try:\n                app.exec()\n            except KeyboardInterrupt:\n"
                  "                print('cleaned up')", 0, "waiting\ncleaned up\n")]
        for body, status, output in cases:
            with self.subTest(body), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "script.py")
                with open(path, "w") as f:
                    f.write(textwrap.dedent(script.format(body=body)))
                # The loop waits, no Python code runs: Ctrl-C is noticed all the same.
                with subprocess.Popen([tarnwick_run(), path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      text=True) as run:
                    first = run.stdout.readline()
                    started = time.monotonic()
                    run.send_signal(signal.SIGINT)
                    rest, errors = run.communicate(timeout=60)
                self.assertLess(time.monotonic() - started, 10)
                self.assertEqual((run.returncode, first + rest), (status, output), errors)
                if status:
                    self.assertRegex(errors,
                                     r"(?s)line 8, in <module>\n +sys.exit\(app.exec\(\)\).*\nKeyboardInterrupt\n$")

    def test_no_new_attributes_on_wrapped_objects(self):
        label = QLabel()
        with self.assertRaisesRegex(AttributeError, "creating new attributes on C\\+\\+ objects is not allowed"):
            label.my_note = 42

        class NoteLabel(QLabel):
            pass

        noted = NoteLabel()
        noted.my_note = 42
        notes = {label: 42}
        self.assertEqual((noted.my_note, notes[label]), (42, 42))

    def test_a_tree_models_index_carries_an_id(self):
        class Node:
            pass

        node = Node()
        nodes = {id(node): node}

        class Model(QAbstractItemModel):
            def rowCount(self, parent=QModelIndex()):
                return 1

            def columnCount(self, parent=QModelIndex()):
                return 1

            def index(self, row, column, parent=QModelIndex()):
                return self.createIndex(row, column, id(node))

            def parent(self, index):
                return QModelIndex()

        model = Model()
        with self.assertRaises(ValueError) as raised:
            model.createIndex(0, 0, node)
        self.assertTrue(str(raised.exception).endswith(
            "\ncreateIndex: its pointer form takes no Python object: write 'createIndex(row, column, id(node))' with "
            "a dict from ids to nodes, read back by 'index.internalId()'\n"), str(raised.exception))
        index = model.index(0, 0)
        self.assertIsNone(index.internalPointer())
        self.assertIs(nodes[index.internalId()], node)

    def test_an_int_property_animates_when_declared_by_its_c_name(self):
        class Gauge(QObject):
            def __init__(self):
                super().__init__()
                self.written = {"wide": [], "plain": []}

            wide = Property(int, lambda self: 7, lambda self, v: self.written["wide"].append(v))
            plain = Property("int", lambda self: 7, lambda self, v: self.written["plain"].append(v))

        gauge = Gauge()
        meta = gauge.metaObject()
        self.assertEqual(meta.property(meta.indexOfProperty("wide")).typeName(), "qlonglong")
        animations = {}
        for name in ("wide", "plain"):
            animation = QPropertyAnimation(gauge, name.encode())
            animation.setStartValue(0)
            animation.setEndValue(100)
            animation.setDuration(40)
            sent = []
            animation.valueChanged.connect(sent.append)
            loop = QEventLoop()
            animation.finished.connect(loop.quit)
            animation.start()
            loop.exec()
            animations[name] = (animation, sent)
        # A 64-bit property: 0 on every step, None sent once, no current value.
        animation, sent = animations["wide"]
        self.assertGreater(len(gauge.written["wide"]), 1)
        self.assertEqual(set(gauge.written["wide"]), {0})
        self.assertEqual((sent, animation.currentValue), ([None], None))
        animation, sent = animations["plain"]
        self.assertEqual((gauge.written["plain"][-1], sent[-1], animation.currentValue), (100, 100, 100))
        self.assertEqual(gauge.written["plain"], sorted(gauge.written["plain"]))

    def test_qt_sorts_items_by_their_data_not_by_a_python_lt(self):
        def by_number(item, other):
            return int(item.text()) < int(other.text())

        class NumberCell(QTableWidgetItem):
            __lt__ = by_number

        class NumberItem(QStandardItem):
            __lt__ = by_number

        texts = ["10", "9", "100"]
        table = QTableWidget(3, 1)
        for row, text in enumerate(texts):
            table.setItem(row, 0, NumberCell(text))
        self.assertTrue(table.item(1, 0) < table.item(0, 0))
        table.sortItems(0)
        self.assertEqual([table.item(row, 0).text() for row in range(3)], ["10", "100", "9"])
        model = QStandardItemModel()
        for text in texts:
            model.appendRow(NumberItem(text))
        model.sort(0)
        self.assertEqual([model.item(row).text() for row in range(3)], ["10", "100", "9"])

        # The number itself as the display data, which shows as its text.
        numbers = [10, 9, 100]
        table = QTableWidget(3, 1)
        listed = QListWidget()
        tree = QTreeWidget()
        for row, number in enumerate(numbers):
            item = QTableWidgetItem()
            item.setData(Qt.DisplayRole, number)
            table.setItem(row, 0, item)
            item = QListWidgetItem(listed)
            item.setData(Qt.DisplayRole, number)
            QTreeWidgetItem(tree).setData(0, Qt.DisplayRole, number)
        table.sortItems(0)
        listed.sortItems()
        tree.sortItems(0, Qt.AscendingOrder)
        self.assertEqual([table.item(row, 0).text() for row in range(3)], ["9", "10", "100"])
        self.assertEqual([listed.item(row).text() for row in range(3)], ["9", "10", "100"])
        self.assertEqual([tree.topLevelItem(row).text(0) for row in range(3)], ["9", "10", "100"])

        # A standard item model's sort role.
        model = QStandardItemModel()
        for number in numbers:
            item = QStandardItem(str(number))
            item.setData(number, Qt.UserRole)
            model.appendRow(item)
        model.setSortRole(Qt.UserRole)
        model.sort(0)
        self.assertEqual([model.item(row).text() for row in range(3)], ["9", "10", "100"])

        # A proxy model that compares as Python says.
        class ByNumber(QSortFilterProxyModel):
            def lessThan(self, left, right):
                return int(left.data()) < int(right.data())

        model = QStandardItemModel()
        for text in texts:
            model.appendRow(QStandardItem(text))
        proxy = ByNumber()
        proxy.setSourceModel(model)
        proxy.sort(0)
        self.assertEqual([proxy.index(row, 0).data() for row in range(3)], ["9", "10", "100"])

    def test_a_char_parameter_takes_the_characters_code(self):
        stream = QTextStream()
        self.assertEqual(stream.padChar(), 32)
        buffer = QBuffer()
        buffer.open(QIODevice.WriteOnly)
        metrics = QFontMetrics(QFont())
        calls = [
            (lambda c: QLocale.c().toString(1.5, c, 2), "f", "1.50"),
            (lambda c: stream.setPadChar(c), "*", None),
            (lambda c: QUrlQuery().setQueryDelimiters(c, ord("&")), "=", None),
            (lambda c: metrics.leftBearing(c), "a", metrics.leftBearing(ord("a"))),
            (lambda c: buffer.putChar(c), b"x", True),
        ]
        for call, character, result in calls:
            with self.subTest(character):
                with self.assertRaises(ValueError):
                    call(character)
                self.assertEqual(call(ord(character)), result)
        self.assertEqual((stream.padChar(), chr(stream.padChar())), (42, "*"))

    def test_find_children_searches_the_whole_tree(self):
        root = QObject()
        child_object = QObject(root)
        child_object.setObjectName("name")
        grandchild = QObject(child_object)
        grandchild.setObjectName("name")
        with self.assertRaises(ValueError):
            root.findChildren(QObject, "name", Qt.FindDirectChildrenOnly)
        self.assertEqual(len(root.findChildren(QObject, "name")), 2)
        direct = [c for c in root.children() if isinstance(c, QObject) and c.objectName == "name"]
        self.assertEqual(direct, [child_object])

    def test_no_stream_operators(self):
        polygon = QPolygonF()
        text = QBuffer()
        text.open(QIODevice.ReadWrite)
        stream = QTextStream(text)
        for left, right in ((polygon, QPointF(1, 2)), (stream, "text")):
            with self.subTest(type(left).__name__), self.assertRaisesRegex(TypeError, "unsupported operand type"):
                left << right
        polygon.append(QPointF(1, 2))
        polygon += QPointF(3, 4)
        self.assertEqual(polygon, QPolygonF([QPointF(1, 2), QPointF(3, 4)]))
        stream.writeInt(42)
        stream.flush()
        stream.device().write(" text".encode())
        stream.seek(0)
        self.assertEqual(stream.readAll(), "42 text")

    def test_a_painter_is_no_context_manager(self):
        image = QImage(4, 4, QImage.Format_ARGB32)
        with self.assertRaisesRegex(TypeError, "does not support the context manager protocol"):
            with QPainter(image):
                pass
        painter = QPainter(image)
        painter.fillRect(0, 0, 4, 4, Qt.red)
        painter.end()
        self.assertFalse(painter.isActive())
        self.assertEqual(image.pixelColor(0, 0).name(), "#ff0000")

    def test_a_deletion_flushed_in_a_handler_of_qts_signal_waits_for_its_end(self):
        edit, button = QLineEdit(), QPushButton()
        flush = lambda: QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete)
        alive_in_handler = []

        def edited(text):
            edit.deleteLater()
            flush()
            alive_in_handler.append(bool(edit))

        edit.textChanged.connect(edited)
        edit.setText("x")
        self.assertEqual(alive_in_handler, [True])   # Qt's setText goes on with the edit
        self.assertTrue(edit)                        # and returns with it
        flush()                                      # the next pass of deferred deletions
        self.assertFalse(edit)
        # So does a signal of a child: its parent waits too.
        panel = QWidget()
        QLineEdit(panel).textChanged.connect(lambda text: (panel.deleteLater(), flush(),
                                                           alive_in_handler.append(bool(panel))))
        panel.findChild(QLineEdit).setText("x")
        self.assertEqual((alive_in_handler, bool(panel)), ([True, True], True))
        flush()
        self.assertFalse(panel)
        alive_in_handler.clear()
        # A button's clicked: Qt's click tests the button afterwards, so the flush deletes it.
        button.clicked.connect(lambda *args: (button.deleteLater(), flush(), alive_in_handler.append(bool(button))))
        button.click()
        self.assertEqual(alive_in_handler, [False])

    def test_a_part_still_used_is_let_go_of_or_replaced_first(self):
        from reports import reported
        from Tarnwick.QtGui import QHeaderView, QTextDocument, QTextEdit, QTreeView
        stream, editor, document = QTextStream(QBuffer()), QTextEdit(), QTextDocument()
        editor.setDocument(document)
        stream.device().delete()
        document.delete()
        self.assertIsNone(stream.device())
        self.assertIsInstance(editor.document, QTextDocument)
        view = QTreeView()
        view.setModel(QStandardItemModel(2, 2))
        header = view.header()
        flush = lambda: QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete)
        self.assertRegex(reported(lambda: (header.deleteLater(), flush()))[1],
                         "RuntimeError: deleteLater\\(\\): QHeaderView cannot be deleted while a QTreeView uses it")
        self.assertTrue(header)
        view.setHeader(QHeaderView(Qt.Horizontal))   # Qt deletes the one it replaces, its own
        self.assertFalse(header)
        view.grab()

    def test_a_widgets_layout_is_dropped_by_another_widget(self):
        from Tarnwick.QtGui import QGridLayout, QVBoxLayout
        window = QWidget()
        old = QVBoxLayout(window)
        old.addWidget(QLabel("old"))
        with self.assertRaisesRegex(RuntimeError, "QVBoxLayout cannot be given another parent while the QWidget"):
            old.setParent(None)
        QWidget().setLayout(old)   # the widget it goes with deletes it
        self.assertFalse(old)
        window.setLayout(QGridLayout())
        self.assertIsInstance(window.layout(), QGridLayout)
        window.grab()

    def test_lists_are_tuples(self):
        parent = QObject()
        QObject(parent)
        self.assertIsInstance(parent.children(), tuple)
        self.assertEqual(list(QStringListModel(["a", "b"]).stringList()), ["a", "b"])

    def test_stored_values_come_back_as_given_but_lists_and_subclasses(self):
        class Carrier(QObject):
            carried = Signal("QVariant")

        class Name(str):
            pass

        Point = collections.namedtuple("Point", "x y")
        int_keyed, big, span = {1: "one"}, 2 ** 70, range(3)
        given = [([1, [2]], (1, (2,))), (Point(1, 2), (1, 2)), (collections.OrderedDict(b=1, a=2), {"a": 2, "b": 1}),
                 ({"b": 1, "a": 2}, {"a": 2, "b": 1}), (Qt.AlignRight, 2), (Name("n"), "n"), (int_keyed, int_keyed),
                 (big, big), (span, span)]
        carrier = Carrier()
        received = []
        carrier.carried.connect(received.append)
        for value, expected in given + [(bytearray(b"ab"), b"ab")]:
            action = QAction()
            action.setData(value)
            carrier.carried.emit(value)
            for back in (action.data(), received.pop()):
                with self.subTest(value=value):
                    self.assertEqual(back, expected)
                    if type(expected) is bytes:
                        self.assertEqual(bytes(back), expected)   # a bytes-like QByteArray
                    else:
                        self.assertIs(type(back), type(expected))
                        self.assertEqual(list(back) if isinstance(back, dict) else None,
                                         list(expected) if isinstance(expected, dict) else None)   # ordered by key
        self.assertEqual(bytes(QJsonDocument.fromVariant({"a": 1, "keyed": int_keyed}).toJson(QJsonDocument.Compact)),
                         b'{"a":1,"keyed":null}')
        texts = {str(k): v for k, v in int_keyed.items()}
        self.assertEqual(bytes(QJsonDocument.fromVariant({"a": 1, "keyed": texts}).toJson(QJsonDocument.Compact)),
                         b'{"a":1,"keyed":{"1":"one"}}')
        class Plain:
            pass

        # The next run reads what C++ reads: text keys, a tuple of the items, the int itself; an
        # object of a Python class is not stored (Qt's warning says so).
        stored = [("keyed", int_keyed, {"1": "one"}), ("big", big, big), ("span", span, (0, 1, 2)),
                  ("inside", {"rows": {7: [-big]}}, {"rows": {"7": (-big,)}}), ("texts", texts, texts),
                  ("plain", Plain(), None)]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "settings.ini")
            settings = QSettings(path, QSettings.IniFormat)
            for key, value, _ in stored:
                settings.setValue(key, value)
            self.assertIs(settings.value("keyed"), int_keyed)   # in this run, itself
            settings.sync()
            del settings
            read = run_script(tarnwick_run(), """
                import sys
                from Tarnwick.QtCore import QSettings
                settings = QSettings(sys.argv[1], QSettings.IniFormat)
                print(repr([settings.value(key) for key in sys.argv[2:]]))
                settings.setValue("at_end", {2: "two"})   # written as the settings go, with the interpreter
                """, path, *[key for key, _, _ in stored])
            self.assertEqual(read.stdout, repr([back for _, _, back in stored]) + "\n", read.stderr)
            self.assertEqual(QSettings(path, QSettings.IniFormat).value("at_end"), {"2": "two"})

    def test_values_hash_as_qt_hashes_them(self):
        p, q = QPoint(1, 2), QPoint(3, 4)
        self.assertIn(QPolygon([p, q]), {QPolygon([p, q])})
        with self.assertRaisesRegex(TypeError, "unhashable type: 'QColor'"):
            {QColor("red")}
        c = QColor("red")
        self.assertIn((c.red(), c.green(), c.blue()), {(255, 0, 0)})

    def test_a_regions_operators_are_its_methods(self):
        from Tarnwick.QtGui import QRegion
        a, b = QRegion(0, 0, 2, 2), QRegion(1, 1, 2, 2)
        refused = r"^Called __(and|add)__\(QRect r\) -> QRegion with wrong arguments"
        for operator, error, says in (("|", TypeError, "unsupported operand type"), ("-", TypeError, "unsupported"),
                                      ("^", TypeError, "unsupported"), ("&", ValueError, refused),
                                      ("+", ValueError, refused)):
            for form in ("a %s b", "c = QRegion(a)\nc %s= b"):
                with self.subTest(form % operator), self.assertRaisesRegex(error, says):
                    exec(form % operator, {"a": a, "b": b, "QRegion": QRegion})
        # The methods give what PyQt6's operators give; a rectangle is taken on the right of & and +.
        self.assertEqual([r.rectCount() for r in (a.united(b), a.intersected(b), a.subtracted(b), a.xored(b))],
                         [3, 1, 2, 4])
        self.assertEqual((a.intersected(b), a & QRect(0, 0, 1, 1)), (QRegion(1, 1, 1, 1), QRegion(0, 0, 1, 1)))
        self.assertEqual((a + QRect(5, 5, 1, 1)).rectCount(), 2)
        a = a.united(b)
        self.assertEqual(a.boundingRect(), QRect(0, 0, 3, 3))

    def test_out_parameters_are_bool_results(self):
        ok = BoolResult()
        self.assertEqual(QLocale.c().toInt("12", ok), 12)
        self.assertTrue(ok)
        QLocale.c().toInt("twelve", ok)
        self.assertFalse(ok)

    def test_a_bool_result_is_read_by_its_truth(self):
        ok = BoolResult()
        QLocale.c().toInt("12", ok)
        self.assertEqual((bool(ok), repr(ok)), (True, "BoolResult(True)"))
        self.assertTrue(ok)
        # What PyQt6 code writes of a bool is False whatever it holds.
        self.assertFalse(ok == True)  # noqa: E712
        self.assertIsNot(ok, True)
        with self.assertRaises(AttributeError):
            ok.value

    def test_an_overload_mismatch_is_a_value_error(self):
        with self.assertRaisesRegex(ValueError, "Could not find matching overload"):
            QPoint("a", "b")

    def test_an_argument_no_overload_takes_is_converted_leniently(self):
        # PyQt6 raises TypeError for each of these.
        widget, spin = QWidget(), QSpinBox()
        spin.setMinimum(-10)
        self.assertEqual(QLabel(5).text, "5")
        self.assertRegex(QLabel(object()).text, "^<object object at 0x[0-9a-f]+>$")
        self.assertEqual((QLabel(b"caf\xc3\xa9").text, QLabel(None).text), ("caf\u00e9", ""))
        widget.setWindowTitle(["a", "b"])
        self.assertEqual(widget.windowTitle, "['a', 'b']")
        for value, taken in ((2.7, 2), (-2.7, -3), (True, 1)):
            spin.setValue(value)
            self.assertEqual(spin.value, taken)
        widget.setFixedSize(10.9, 20.9)
        self.assertEqual((widget.width, widget.height), (10, 20))
        widget.setEnabled("no")       # any object by its truth
        self.assertTrue(widget.isEnabled())
        widget.setWindowOpacity(1)    # an int for a float
        self.assertEqual(widget.windowOpacity, 1.0)
        label = QLabel()
        label.setBuddy(QLineEdit())
        label.setBuddy(0)             # 0 where None is taken
        self.assertIsNone(label.buddy())
        combo = QComboBox()
        combo.addItems([1, 2.5])      # a list's items as its parameter's items
        self.assertEqual([combo.itemText(i) for i in range(2)], ["1", "2.5"])
        # Never an enum value for a text, nor one enum's value for another enum.
        for call in (lambda: QLabel(Qt.AlignLeft), lambda: QLabel().setAlignment(Qt.Checked)):
            with self.assertRaises(ValueError):
                call()
        # A const char* takes a str or bytes-like object alone; the refusal spells it as declared.
        holder = QObject()
        translate = QCoreApplication.translate
        for call, says in ((lambda name: holder.setProperty(name, 1), r"setProperty\(const char\* name, "),
                           (lambda name: translate(name, "text"), r"translate\(const char\* context, "),
                           (lambda name: holder.metaObject().indexOfSignal(name), r"indexOfSignal\(const char\* ")):
            for value in (5, 2.5, object()):
                with self.subTest(says, value=value), self.assertRaisesRegex(ValueError, says):
                    call(value)
            for value in ("destroyed()", b"destroyed()", bytearray(b"destroyed()")):
                call(value)
        self.assertEqual(holder.property("destroyed()"), 1)
        # The rewrite that keeps the type in the script's hands.
        spin.setValue(round(2.7))
        self.assertEqual((QLabel(str(5)).text, spin.value), ("5", 3))

    def test_a_partial_or_callable_object_gets_every_signal_argument(self):
        got = []

        class Calculator:
            def press(self, key):
                got.append(key)

            def __call__(self, *args):
                got.append(("called",) + args)

        calculator = Calculator()
        button = QPushButton()
        button.clicked.connect(partial(lambda *args: got.append(args), "7"))
        button.clicked.connect(calculator)
        button.click()
        self.assertEqual(got, [("7", False), ("called", False)])
        got.clear()
        # A function, a lambda and a method of a Python class get as many as they take.
        button = QPushButton()
        button.clicked.connect(lambda checked=False, k="8": calculator.press(k))
        button.clicked.connect(calculator.press)
        button.click()
        self.assertEqual(got, ["8", False])
        # The calculator's key grid, as PyQt6 code writes it: the handler fails.
        ended = run_script(tarnwick_run(), """
            from functools import partial
            from Tarnwick.QtGui import QPushButton

            def press(key):
                print("pressed", key)

            button = QPushButton()
            button.clicked.connect(partial(press, "7"))
            button.click()
            """)
        self.assertEqual(ended.stdout, "")
        self.assertIn("TypeError: press() takes 1 positional argument but 2 were given", ended.stderr)

    def test_an_add_action_handler_gets_the_check_state(self):
        opened = []
        for owner in (QMenu(), QMenuBar(), QToolBar()):
            with self.subTest(type(owner).__name__):
                opened.clear()
                # The PyQt6 habit: the check state arrives in the lambda's own parameter.
                owner.addAction("Recent", lambda p="notes.txt": opened.append(p)).trigger()
                owner.addAction("Recent", lambda checked=False, p="notes.txt": opened.append(p)).trigger()
                self.assertEqual(opened, [False, "notes.txt"])

    def test_the_callable_forms_take_the_shortcut_last(self):
        menu, closed = QMenu(), []
        # Qt 6's order is refused, and the message names the order to write.
        with self.assertRaises(ValueError) as raised:
            menu.addAction("&Quit", QKeySequence("Ctrl+Q"), lambda: closed.append(True))
        self.assertTrue(str(raised.exception).endswith(
            "\nOf addAction(QString text, PyObject* callable, QKeySequence shortcut) -> QAction, the callable goes at "
            "argument 2: write 'addAction(text, callable, shortcut)'\n"), str(raised.exception))
        self.assertEqual(menu.actions(), ())
        action = menu.addAction("&Quit", lambda: closed.append(True), QKeySequence("Ctrl+Q"))
        with_icon = menu.addAction(QIcon(), "&Close", lambda: closed.append(False), QKeySequence("Ctrl+W"))
        self.assertEqual((action.shortcut.toString(), with_icon.shortcut.toString()), ("Ctrl+Q", "Ctrl+W"))
        action.trigger()
        with_icon.trigger()
        self.assertEqual(closed, [True, False])

    def test_a_gradient_is_made_a_brush_by_qbrush(self):
        image = QImage(4, 4, QImage.Format.Format_ARGB32)
        image.fill(Qt.white)
        painter = QPainter(image)
        for gradient in (QLinearGradient(0, 0, 4, 0), QRadialGradient(2, 2, 2), QConicalGradient(2, 2, 0)):
            with self.subTest(type(gradient).__name__):
                with self.assertRaises(ValueError) as raised:
                    painter.setBrush(gradient)
                self.assertTrue(str(raised.exception).endswith(
                    "\nOf setBrush(QBrush brush) -> void, the parameter brush does not take a %s: write "
                    "'QBrush(gradient)'\n" % type(gradient).__name__), str(raised.exception))
                # Said of each overload that takes a brush, and of no other argument.
                with self.assertRaises(ValueError) as raised:
                    painter.fillRect(QRect(0, 0, 1, 1), gradient)
                notes = [line for line in str(raised.exception).splitlines() if line.startswith("Of ")]
                self.assertEqual(notes, ["Of fillRect(%s arg__1, QBrush arg__2) -> void, the parameter arg__2 does "
                                         "not take a %s: write 'QBrush(gradient)'" % (rect, type(gradient).__name__)
                                         for rect in ("QRect", "QRectF")])
        gradient = QLinearGradient(0, 0, 4, 0)
        gradient.setColorAt(0, QColor(Qt.red))
        gradient.setColorAt(1, QColor(Qt.red))
        painter.setBrush(QBrush(gradient))
        self.assertEqual(painter.brush().style(), Qt.LinearGradientPattern)
        painter.setPen(Qt.NoPen)
        painter.drawRect(0, 0, 4, 2)
        painter.fillRect(QRect(0, 2, 4, 2), QBrush(gradient))
        painter.end()
        self.assertEqual((image.pixelColor(1, 1).name(), image.pixelColor(1, 3).name()), ("#ff0000", "#ff0000"))

    def test_the_constructor_that_makes_a_value_is_named(self):
        image = QImage(4, 4, QImage.Format.Format_ARGB32)
        image.fill(Qt.white)
        painter = QPainter(image)
        ints, floats = [QPoint(0, 0), QPoint(3, 0), QPoint(0, 3)], [QPointF(0, 0), QPointF(3, 0)]
        action, animation, server = QAction("Save"), QPropertyAnimation(), QTcpServer()
        # (the call as other bindings take it, the note of the overload that takes the value, its rewrite)
        cases = [
            (lambda: action.setShortcut(QKeySequence.StandardKey.Save), "the parameter shortcut does not take a "
             "QKeySequence.StandardKey: write 'QKeySequence(QKeySequence.StandardKey.Save)'",
             lambda: action.setShortcut(QKeySequence(QKeySequence.StandardKey.Save))),
            (lambda: action.setShortcut("Ctrl+S"), "the parameter shortcut does not take a str: write "
             "'QKeySequence(key)'", lambda: action.setShortcut(QKeySequence("Ctrl+S"))),
            (lambda: animation.setEasingCurve(QEasingCurve.OutCubic), "the parameter easing does not take a "
             "QEasingCurve.Type: write 'QEasingCurve(QEasingCurve.Type.OutCubic)'",
             lambda: animation.setEasingCurve(QEasingCurve(QEasingCurve.Type.OutCubic))),
            (lambda: server.listen(QHostAddress.LocalHost, 0), "Of listen(QHostAddress address, ushort port) -> bool, "
             "the parameter address does not take a QHostAddress.SpecialAddress: write "
             "'QHostAddress(QHostAddress.SpecialAddress.LocalHost)'",
             lambda: server.listen(QHostAddress(QHostAddress.SpecialAddress.LocalHost), 0)),
            (lambda: painter.drawPolygon(ints), "Of drawPolygon(QPolygon polygon) -> void, the parameter polygon does "
             "not take a list: write 'QPolygon([...])'", lambda: painter.drawPolygon(QPolygon(ints))),
            (lambda: painter.drawPolyline(ints), "Of drawPolyline(QPolygon polygon) -> void, the parameter polygon "
             "does not take a list: write 'QPolygon([...])'", lambda: painter.drawPolyline(QPolygon(ints))),
            (lambda: painter.drawPolyline(floats), "Of drawPolyline(QPolygonF polyline) -> void, the parameter "
             "polyline does not take a list: write 'QPolygonF([...])'", lambda: painter.drawPolyline(QPolygonF(floats))),
        ]
        for call, note, rewrite in cases:
            with self.subTest(note):
                with self.assertRaises(ValueError) as raised:
                    call()
                message = str(raised.exception)
                self.assertTrue(message.endswith(": " + note) or message.endswith("\n" + note + "\n"), message)
                # Of no other overload: QPolygonF's constructors take no QPoint.
                self.assertEqual(message.count("write"), 1, message)
                rewrite()
        painter.end()
        server.close()
        self.assertEqual((action.shortcut.toString(), animation.easingCurve.type()), ("Ctrl+S", QEasingCurve.OutCubic))
        self.assertEqual(image.pixelColor(1, 0).name(), "#000000")

    def test_qml_reads_a_python_object_given_by_name(self):
        for name in ("qmlRegisterType", "qmlRegisterSingletonType", "qmlRegisterUncreatableType"):
            with self.subTest(name), self.assertRaisesRegex(ImportError, "^cannot import name '%s' from "
                                                            "'Tarnwick.QtQml': not bound: QML makes no objects of "
                                                            "a Python class; make the object in Python" % name):
                exec("from Tarnwick.QtQml import " + name, {})

        class Backend(QObject):
            titleChanged = Signal()

            def __init__(self):
                super().__init__()
                self.greeted = []

            title = Property(str, lambda self: "Notes", notify=titleChanged)

            @Slot(str)
            def greet(self, name):
                self.greeted.append(name)

        engine = QQmlEngine()
        backend, values = Backend(), QQmlPropertyMap()
        values.insert("size", 12)
        engine.rootContext().setContextProperty("backend", backend)
        engine.rootContext().setContextProperty("values", values)
        component = QQmlComponent(engine)
        component.setData(b"""import QtQml
QtObject {
  property string shown: backend.title + " " + values.size
  Component.onCompleted: backend.greet("qml")
}""", QUrl())
        root = component.create()
        self.assertIsNotNone(root, component.errorString())
        self.assertEqual((root.property("shown"), backend.greeted), ("Notes 12", ["qml"]))

    def test_enums_are_ints_not_python_enums(self):
        checked = Qt.CheckState.Checked
        for name in ("value", "name"):
            with self.subTest(name), self.assertRaises(AttributeError):
                getattr(checked, name)
        with self.assertRaises(TypeError):
            list(Qt.CheckState)
        self.assertTrue(checked == 2)
        self.assertEqual((int(checked), type(Qt.AlignmentFlag.AlignLeft).__name__), (2, "Alignment"))
        self.assertEqual([k for k in dir(Qt.CheckState) if k[:1].isupper()], ["Checked", "PartiallyChecked",
                                                                                "Unchecked"])
        # A stateChanged handler gets the state's number.
        seen = []
        box = QCheckBox()
        box.stateChanged.connect(lambda state: seen.append((state == Qt.CheckState.Checked, state == Qt.Checked)))
        box.setChecked(True)
        self.assertEqual(seen, [(True, True)])

    def test_int_declares_a_64_bit_type_by_c_signature(self):
        class Counter(QObject):
            wide = Signal(int)
            plain = Signal("int")

            @Slot(int)
            def take_wide(self, value):
                pass

            @Slot("int")
            def take_plain(self, value):
                pass

        meta = Counter().metaObject()
        self.assertEqual((meta.indexOfSignal("wide(int)"), meta.indexOfSlot("take_wide(int)")), (-1, -1))
        self.assertGreater(meta.indexOfSignal("wide(qlonglong)"), 0)
        self.assertGreater(meta.indexOfSlot("take_wide(qlonglong)"), 0)
        self.assertGreater(meta.indexOfSignal("plain(int)"), 0)
        self.assertGreater(meta.indexOfSlot("take_plain(int)"), 0)

    def test_a_deleted_object_is_false(self):
        with self.assertRaisesRegex(ImportError, "^cannot import name 'sip' from 'Tarnwick': there is no 'sip' module: "
                                                 "'not w' tells .*, 'w.delete\\(\\)' deletes it$"):
            from Tarnwick import sip  # noqa: F401
        # A class with a truth test of its own: an empty layout is false while it lives.
        layout = QVBoxLayout()
        self.assertEqual((bool(layout), QObject.__bool__(layout)), (False, True))
        layout.delete()
        self.assertEqual((bool(layout), QObject.__bool__(layout)), (False, False))
        label = QLabel()
        labels = {label}
        hashed = hash(label)
        self.assertTrue(label)
        label.delete()
        self.assertTrue(not label)
        self.assertEqual((hash(label), label in labels, label == label), (hashed, True, True))
        self.assertFalse(label == None)  # noqa: E711
        other = QLabel()
        other.delete()
        self.assertNotEqual(label, other)

    def test_settings_give_text_back_in_the_next_run(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "settings.ini")
            settings = QSettings(path, QSettings.IniFormat)
            for kind in (bool, int):
                with self.subTest(kind), self.assertRaises(ValueError) as raised:
                    settings.value("dark", False, type=kind)
                self.assertIn("does not support kwargs", str(raised.exception))
                self.assertTrue(str(raised.exception).endswith(
                    "\nvalue: a value comes back as it was stored (from an INI file, as text), which no keyword "
                    "converts: write 'int(settings.value(\"size\", 12))', for a bool 'settings.value(\"dark\", False) "
                    "in (True, \"true\")'\n"), str(raised.exception))
            settings.setValue("dark", False)
            settings.setValue("size", 14)
            settings.sync()
            del settings
            read = run_script(tarnwick_run(), """
                import sys
                from Tarnwick.QtCore import QSettings
                from Tarnwick.QtGui import QCheckBox
                settings = QSettings(sys.argv[1], QSettings.IniFormat)
                box = QCheckBox()
                box.setChecked(settings.value("dark"))
                print(repr(settings.value("dark")), box.isChecked())
                print(settings.value("dark", False) in (True, "true"), int(settings.value("size", 12)),
                      settings.value("missing", True) in (True, "true"), int(settings.value("missing", 12)))
                """, path)
        self.assertEqual(read.stdout, "'false' True\nFalse 14 True 12\n", read.stderr)

    def test_a_form_loads_from_its_ui_file(self):
        form = QWidget()
        with self.assertRaisesRegex(ValueError, "does not support kwargs"):
            QLineEdit(parent=form)
        with self.assertRaisesRegex(AttributeError, r"connectSlotsByName': not bound: .*'QUiLoader\(\)"):
            QMetaObject.connectSlotsByName(form)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "form.ui")
            with open(path, "w") as f:
                f.write('<ui version="4.0"><class>Form</class><widget class="QWidget" name="Form">'
                        '<layout class="QVBoxLayout" name="column"><item><widget class="QLineEdit" name="nameEdit"/>'
                        '</item><item><widget class="QPushButton" name="okButton"/></item></layout></widget></ui>')
            form = QUiLoader().load(QFile(path))
        pressed = []
        form.findChild(QPushButton, "okButton").clicked.connect(lambda: pressed.append(True))
        form.findChild(QPushButton, "okButton").click()
        self.assertEqual((pressed, form.findChild(QLineEdit, "nameEdit").objectName), ([True], "nameEdit"))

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

    def test_a_thread_that_runs_python_is_asked_to_stop_not_terminated(self):
        class Worker(QThread):
            ended = False

            def run(self):
                while not self.isInterruptionRequested():
                    QThread.msleep(1)
                self.ended = True

        worker = Worker()
        worker.start()
        with self.assertRaisesRegex(RuntimeError, r"^terminate\(\): the thread may run Python"):
            worker.terminate()
        worker.requestInterruption()
        self.assertTrue(worker.wait(5000))
        self.assertTrue(worker.ended)
        plain = QThread()
        plain.start()
        plain.quit()
        self.assertTrue(plain.wait(5000))


if __name__ == "__main__":
    unittest.main()
