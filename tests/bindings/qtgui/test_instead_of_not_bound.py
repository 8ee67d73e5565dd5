"""What docs/bound.md offers instead of names that are not bound: the names are missing, what it
tells a user to write works, and the import of such a name says what the documents say, from the
one table they share (core/types/TarnwickNamesElsewhere.def)."""
import enum
import importlib
import importlib.util
import os
import re
import subprocess
import sys
import tempfile
import textwrap
import time
import traceback
import unittest

from Tarnwick.QtCore import (QCborValue, QCoreApplication, QDate, QEasingCurve, QEvent, QEventLoop, QFile, QIODevice,
                             QJsonDocument, QLibraryInfo, QMetaObject, QObject, QPoint, QPointF, QRect, QRectF,
                             QResource, Qt, QThread, QTimer, QUrl, QVariantAnimation, QVersionNumber, Property, Signal,
                             qVersion)
from Tarnwick.QtGui import (QAction, QApplication, QColor, QMatrix4x4, QMenu, QMenuBar, QMouseEvent, QPushButton,
                            QShortcut, QToolButton, QTransform, QTreeWidget, QTreeWidgetItem, QWidget, QWidgetAction)

PACKAGES = [importlib.import_module("Tarnwick." + name) for name in ("Qt", "QtCore", "QtGui")]
ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
TABLE = os.path.join(ROOT, "core", "types", "TarnwickNamesElsewhere.def")


def names_elsewhere():
    """The rows of the table: (kind, name, document, what to write instead)."""
    with open(TABLE, encoding="utf-8") as f:
        text = f.read()
    string = r'"(?:[^"\\]|\\.)*"'
    rows = []
    for row in re.findall(r"^TARNWICK_NAME_ELSEWHERE\(\w+(?:,?\s*%s)+\)$" % string, text, re.M):
        kind = re.match(r"TARNWICK_NAME_ELSEWHERE\((\w+)", row).group(1)
        # C's adjacent literals make one string; the text holds no escapes but \" and \\.
        name, document, *pieces = [re.sub(r"\\(.)", r"\1", p[1:-1]) for p in re.findall(string, row)]
        rows.append((kind, name, document, "".join(pieces)))
    return rows


def entries(document):
    """A Markdown document's entries: its table rows and its list items with their further lines."""
    with open(os.path.join(ROOT, document), encoding="utf-8") as f:
        lines = f.read().splitlines()
    found = []
    for line in lines:
        if re.match(r"\s*(- |\| )", line) or not found or not line.strip():
            found.append(line)
        else:
            found[-1] += " " + line.strip()
    return [e for e in found if e.strip()]


class InsteadOfNotBound(unittest.TestCase):
    def test_the_names_are_missing(self):
        for name in ("QT_VERSION_STR", "QT_VERSION", "QColorConstants", "Q_ARG", "Q_RETURN_ARG", "QWIDGETSIZE_MAX",
                     "QT_TR_NOOP", "QT_TRANSLATE_NOOP", "qInfo", "QMatrix2x2", "QMatrix3x3", "QMatrix4x3",
                     "QGenericMatrix", "QDataStream", "QTreeWidgetItemIterator", "qInstallMessageHandler"):
            with self.subTest(name):
                self.assertFalse(any(hasattr(package, name) for package in PACKAGES))
        self.assertFalse(hasattr(QMetaObject, "invokeMethod"))

    def test_the_import_says_what_the_documents_say(self):
        rows = names_elsewhere()
        self.assertGreater(len(rows), 30)
        for kind, name, document, instead in rows:
            with self.subTest(name):
                message = instead.replace("`", "'")
                if kind == "Module":
                    with self.assertRaises(ModuleNotFoundError) as raised:
                        importlib.import_module("Tarnwick." + name)
                    self.assertTrue(str(raised.exception).endswith("; " + message), str(raised.exception))
                elif kind == "Package":
                    with self.assertRaises(ModuleNotFoundError) as raised:
                        importlib.import_module(name)
                    self.assertEqual((str(raised.exception), raised.exception.name),
                                     ("No module named '%s': %s" % (name, message), name))
                elif kind == "Member":
                    class_name, member = name.split(".")
                    # A QByteArray result's class is in no package; "*" stands for any member no row
                    # of the class names.
                    cls = getattr(PACKAGES[0], class_name, None) or type(QJsonDocument().toJson())
                    asked = "startsWith" if member == "*" else member
                    self.assertEqual(cls.__name__, class_name)
                    with self.assertRaises(AttributeError) as raised:
                        getattr(cls, asked)
                    self.assertEqual(str(raised.exception),
                                     "%s has no attribute named '%s': %s" % (class_name, asked, message))
                elif kind == "Call":
                    # A bound member, whose refused call (here of an object of a subclass, with
                    # arguments no overload takes) ends with the text.
                    class_name, member = name.split(".")
                    subject = type("Sub" + class_name, (getattr(PACKAGES[0], class_name),), {})()
                    with self.assertRaises(ValueError) as raised:
                        getattr(subject, member)(*[object()] * 9)
                    self.assertTrue(str(raised.exception).endswith("\n%s: %s\n" % (member, message))
                                    or str(raised.exception).endswith(": " + message), str(raised.exception))
                else:
                    with self.assertRaises(ImportError) as raised:
                        exec("from Tarnwick.QtGui import " + name, {})
                    self.assertEqual(str(raised.exception),
                                     "cannot import name '%s' from 'Tarnwick.QtGui': %s" % (name, message))
                    with self.assertRaisesRegex(AttributeError, "^module 'Tarnwick.QtCore' has no attribute '%s': %s$"
                                                % (name, re.escape(message))):
                        getattr(PACKAGES[1], name)
                # The document's entries that name it (a member's: its class and it) hold every code
                # the row gives.
                words = [word for word in name.split(".") if word != "*"]
                naming = " ".join(e for e in entries(document) if all(re.search(r"\b%s\b" % w, e) for w in words))
                for code in re.findall(r"`([^`]+)`", instead):
                    self.assertIn(code, naming, "%s of %s" % (document, name))

    def test_versions_colours_sizes_and_texts(self):
        self.assertEqual(qVersion(), QLibraryInfo.version().toString())
        self.assertTrue(QLibraryInfo.version() >= QVersionNumber(6, 4))
        self.assertEqual((QColor("cornflowerblue").name(), QColor(Qt.darkGreen).name()), ("#6495ed", "#008000"))
        widget = QWidget()
        self.assertEqual((widget.maximumWidth, widget.maximumHeight), (16777215, 16777215))
        widget.setMaximumSize(100, 100)
        widget.setMaximumSize(16777215, 16777215)
        self.assertEqual(widget.maximumHeight, 16777215)
        self.assertEqual(QCoreApplication.translate("context", "Open"), "Open")
        self.assertEqual(QObject().tr("Open"), "Open")
        self.assertEqual(QMatrix4x4().map(QPointF(1, 2)), QPointF(1, 2))
        self.assertEqual(QTransform(1, 0, 0, 0, 1, 0, 0, 0, 1).m33(), 1.0)

    def test_what_replaces_member_templates(self):
        action = QAction("Open")
        for name in ("setMenu", "menu", "associatedWidgets", "associatedGraphicsWidgets", "parentWidget"):
            with self.subTest(name):
                self.assertFalse(hasattr(action, name))

        # The objects of the class and of its subclasses say what the class does.
        class MenuAction(QAction):
            pass

        for subject, start in ((action, "QAction has no attribute named"),
                               (QWidgetAction(None), "QWidgetAction has no attribute named"),
                               (MenuAction(), "'MenuAction' object has no attribute")):
            with self.subTest(start), self.assertRaisesRegex(AttributeError, "^%s 'setMenu': not bound .*"
                                                             "'menu.menuAction\\(\\)'$" % start):
                subject.setMenu(QMenu())
        self.assertFalse(hasattr(QShortcut(QWidget()), "parentWidget"))
        self.assertFalse(any(hasattr(cls, name) for cls, name in ((QTimer, "callOnTimeout"), (QThread, "create"))))
        menu = QMenu("File")
        tool, push = QToolButton(), QPushButton()
        tool.setMenu(menu)
        push.setMenu(menu)
        self.assertEqual((tool.menu(), push.menu()), (menu, menu))
        bar = QMenuBar()
        self.assertIs(bar.addMenu(menu), menu.menuAction())
        self.assertIn(menu.menuAction(), bar.actions())
        owner = QWidget()
        owner.addAction(action)
        self.assertEqual(action.associatedObjects(), (owner,))
        shortcut = QShortcut(owner)
        self.assertIs(shortcut.parent(), owner)
        timer = QTimer()
        fired = []
        timer.timeout.connect(lambda: fired.append(True))
        timer.setSingleShot(True)
        timer.start(0)
        loop = QEventLoop()
        QTimer.singleShot(20, loop.quit)
        loop.exec()
        self.assertEqual(fired, [True])

    def test_what_replaces_out_parameters_of_numbers(self):
        colour = QColor(10, 20, 30, 40)
        self.assertEqual((colour.red(), colour.green(), colour.blue(), colour.alpha()), (10, 20, 30, 40))
        self.assertEqual((colour.hsvHue(), colour.hsvSaturation(), colour.value()), (210, 170, 30))
        # The forms that are bound take None for each out-parameter and write nothing.
        for name, count in (("getRgbF", 4), ("getHsl", 4), ("getHslF", 4), ("getHsvF", 4), ("getCmyk", 5),
                            ("getCmykF", 5)):
            with self.subTest(name):
                self.assertIsNone(getattr(colour, name)(*[None] * count))
        self.assertAlmostEqual(colour.redF(), 10 / 255, places=6)
        self.assertEqual((colour.toHsl().hslHue(), colour.toCmyk().cyan()), (210, 170))
        date = QDate(2026, 12, 24)
        self.assertIsNone(date.getDate(None, None, None))
        self.assertEqual((date.year(), date.month(), date.day()), (2026, 12, 24))
        # The call as PyQt6 takes it is refused, and the calls its error names give PyQt6's tuple.
        for name, subject, pyqt6 in (
                ("getRgbF", colour, (0.03921568766236305, 0.0784313753247261, 0.11764705926179886, 0.1568627506494522)),
                ("getHsl", colour, (210, 127, 20, 40)),
                ("getHslF", colour, (0.5833333134651184, 0.49999237060546875, 0.0784313753247261, 0.1568627506494522)),
                ("getHsvF", colour, (0.5833333134651184, 0.6666666865348816, 0.11764705926179886, 0.1568627506494522)),
                ("getCmyk", colour, (170, 85, 0, 225, 40)),
                ("getCmykF", colour, (0.6666666865348816, 0.3333333432674408, 0.0, 0.8823529481887817,
                                      0.1568627506494522)),
                ("getDate", date, (2026, 12, 24))):
            with self.subTest(name):
                with self.assertRaises(ValueError) as raised:
                    getattr(subject, name)()
                last = str(raised.exception).splitlines()[-1]
                self.assertIn(": its numbers come back through pointers", last)
                written = re.findall(r"'([^']+)'", last.split("write ")[1])
                values = tuple(eval(code, {"color": subject, "date": subject}) for code in written)
                for value, expected in zip(values, pyqt6, strict=True):
                    self.assertAlmostEqual(value, expected, places=6)

    def test_what_replaces_out_parameters_of_rectangles_and_points(self):
        # PyQt6's getRect() and getCoords(): (1, 2, 3, 4) and (1, 2, 3, 5); (1.5, 2, 3, 4) and (1.5, 2, 4.5, 6).
        rect = QRect(1, 2, 3, 4)
        self.assertEqual((rect.x(), rect.y(), rect.width(), rect.height()), (1, 2, 3, 4))
        self.assertEqual((rect.left(), rect.top(), rect.right(), rect.bottom()), (1, 2, 3, 5))
        rect = QRectF(1.5, 2, 3, 4)
        self.assertEqual((rect.x(), rect.y(), rect.width(), rect.height()), (1.5, 2, 3, 4))
        self.assertEqual((rect.left(), rect.top(), rect.right(), rect.bottom()), (1.5, 2, 4.5, 6))
        # PyQt6's t.map(1.5, 2.0) and t.map(1, 2): (11.5, 22.0) and (11, 22).
        transform = QTransform.fromTranslate(10, 20)
        with self.assertRaisesRegex(ValueError, r"(?s)^Could not find matching overload.*map\(QPointF p\) -> QPointF"):
            transform.map(1.5, 2.0)
        mapped = transform.map(QPointF(1.5, 2))
        self.assertEqual((mapped.x(), mapped.y()), (11.5, 22))
        self.assertEqual(transform.map(QPoint(1, 2)), QPoint(11, 22))

    def test_what_replaces_a_custom_easing_curve(self):
        class Halves(QVariantAnimation):
            def interpolated(self, start, end, progress):
                return start + (end - start) * (0.0 if progress < 0.5 else 1.0)

        halves = Halves()
        halves.setStartValue(0.0)
        halves.setEndValue(10.0)
        halves.setDuration(100)
        for time, value in ((20, 0.0), (70, 10.0)):
            halves.setCurrentTime(time)
            self.assertEqual(halves.currentValue, value)
        curve = QEasingCurve(QEasingCurve.OutBack)
        curve.setAmplitude(2)
        curve.setOvershoot(3)
        curve.setPeriod(0.5)
        self.assertEqual((curve.type(), curve.overshoot()), (QEasingCurve.OutBack, 3))
        self.assertGreater(curve.valueForProgress(0.5), 1)

    def test_what_replaces_the_free_functions_of_qml(self):
        from Tarnwick.QtQml import QQmlComponent, QQmlEngine, QQmlProperty
        engine = QQmlEngine()
        component = QQmlComponent(engine)
        component.setData(b"import QtQuick\nItem { Item { Keys.enabled: false } }", QUrl())
        root = component.create()
        child = root.childItems()[0]
        self.assertIs(QQmlEngine.contextForObject(root).engine(), engine)
        self.assertIs(QQmlProperty(child, "Keys.enabled", QQmlEngine.contextForObject(child)).read(), False)
        engine.clearComponentCache()
        for text, ready in ((b"import QtQml; QtObject {}", True), (b"import QtQml; NoSuchType {}", False)):
            with self.subTest(text):
                component = QQmlComponent(engine)
                component.setData(text, QUrl())
                self.assertIs(component.isReady(), ready)

    def test_what_replaces_the_relational_delegate(self):
        from Tarnwick.QtGui import QComboBox, QStyledItemDelegate, QStyleOptionViewItem
        from Tarnwick.QtSql import QSqlDatabase, QSqlQuery, QSqlRelation, QSqlRelationalTableModel

        class RelationDelegate(QStyledItemDelegate):
            def createEditor(self, parent, option, index):
                relation = index.model().relationModel(index.column())
                if relation is None:
                    return super().createEditor(parent, option, index)
                editor = QComboBox(parent)
                editor.setModel(relation)
                editor.setModelColumn(relation.fieldIndex("name"))
                return editor

            def setModelData(self, editor, model, index):
                relation = model.relationModel(index.column())
                key = relation.data(relation.index(editor.currentIndex, relation.fieldIndex("id")))
                model.setData(index, key)

        database = QSqlDatabase.addDatabase("QSQLITE", "relational_delegate")
        try:
            database.setDatabaseName(":memory:")
            self.assertTrue(database.open())
            query = QSqlQuery(database)
            for statement in ("create table city (id int primary key, name varchar)",
                              "insert into city values (1, 'Oslo'), (2, 'Bergen')",
                              "create table person (id int primary key, name varchar, city int)",
                              "insert into person values (1, 'Ada', 1)"):
                self.assertTrue(query.exec(statement), query.lastError().text())
            model = QSqlRelationalTableModel(None, database)
            model.setTable("person")
            model.setRelation(2, QSqlRelation("city", "id", "name"))
            self.assertTrue(model.select())
            index = model.index(0, 2)
            delegate, parent = RelationDelegate(), QWidget()
            editor = delegate.createEditor(parent, QStyleOptionViewItem(), index)
            self.assertEqual([editor.itemText(i) for i in range(editor.count)], ["Oslo", "Bergen"])
            editor.setCurrentIndex(1)
            delegate.setModelData(editor, model, index)
            self.assertTrue(model.submitAll(), model.lastError().text())
            self.assertEqual(model.data(model.index(0, 2)), "Bergen")
            del model, query
        finally:
            database.close()
            del database
            QSqlDatabase.removeDatabase("relational_delegate")

    def test_what_replaces_bound_signals_and_enums(self):
        class Mode(enum.IntEnum):
            Off = 0
            On = 1

        class Lamp(QObject):
            toggled = Signal()

            def __init__(self):
                super().__init__()
                self.mode_ = Mode.Off

            mode = Property(int, lambda self: self.mode_, lambda self, mode: setattr(self, "mode_", Mode(mode)))

        lamp = Lamp()
        self.assertTrue(all(isinstance(signal, Signal) for signal in (lamp.toggled, lamp.destroyed)))
        self.assertTrue(lamp.setProperty("mode", Mode.On))
        self.assertIs(lamp.mode_, Mode.On)
        self.assertEqual(lamp.property("mode"), 1)
        self.assertIs(Mode(lamp.property("mode")), Mode.On)

    def test_messages_name_the_fix(self):
        scope = {}
        exec("from Tarnwick.Qt import *", scope)
        namespace = ("this QtCore is the class of the global enums of the module Tarnwick.QtCore, which a star "
                     "import brings under the module's name: write 'from Tarnwick import QtCore' after it, or "
                     "'from Tarnwick.QtCore import QTimer'")
        signal = "it is 'Signal' here: write 'from Tarnwick.QtCore import Signal, Slot, Property'"
        rect = "not bound: 'rect.x()', 'rect.y()', 'rect.width()' and 'rect.height()'"
        rgb = "not bound: 'color.red()', 'color.green()', 'color.blue()' and 'color.alpha()'"
        pyqt6 = "ModuleNotFoundError: No module named 'PyQt6': "
        packages = ("the Qt modules are the packages of Tarnwick here: write 'import Tarnwick.QtCore' or 'from "
                    "Tarnwick import QtCore, QtGui' (the widgets are in 'Tarnwick.QtGui'), or 'from Tarnwick.Qt import "
                    "...', which holds the classes of every package")
        copy = "AttributeError: QByteArray has no attribute named '%s': a 'QByteArray' result is a bytes-like copy, "
        # What Python shows: the message, and no near name where it says what to write instead.
        for code, shown in (
                # The first line of a PyQt6 program names the package here that holds the module's
                # classes; the package alone says where the modules are.
                ("from PyQt6.QtWidgets import QWidget", pyqt6 + "the classes of PyQt6.QtWidgets are in Tarnwick.QtGui: "
                 "write 'from Tarnwick.QtGui import ...'"),
                ("import PyQt6.QtCore", pyqt6 + "the classes of PyQt6.QtCore are in Tarnwick.QtCore: write 'from "
                 "Tarnwick.QtCore import ...'"),
                ("from PyQt6.QtWebEngineCore import QWebEnginePage", pyqt6 + "the classes of PyQt6.QtWebEngineCore are "
                 "in Tarnwick.QtWebEngineWidgets: write 'from Tarnwick.QtWebEngineWidgets import ...'"),
                ("import PyQt6", pyqt6 + packages),
                ("from PyQt6 import QtCore, QtWidgets", pyqt6 + packages),
                ("import PyQt6.uic", pyqt6 + packages),
                ("import PyQt6.sip", pyqt6 + "there is no 'sip' module: 'not w' tells that the C++ object of 'w' is "
                 "deleted (for a layout, menu, socket or text document, false also while empty or invalid, 'not "
                 "QObject.__bool__(w)'), 'w.delete()' deletes it"),
                ("QJsonDocument().toJson().data()", copy % "data" + "not a byte array of Qt's: 'bytes(ba)' gives its "
                 "bytes"),
                ("QJsonDocument().toJson().decode()", copy % "decode" + "not 'bytes': 'bytes(ba).decode()' gives its "
                 "text"),
                ("QtCore.QTimer", "AttributeError: QtCore has no attribute named 'QTimer': " + namespace),
                ("QtCore.QLabel", "AttributeError: QtCore has no attribute named 'QLabel': it is in Tarnwick.QtGui"),
                ("QtCore.pyqtSignal", "AttributeError: QtCore has no attribute named 'pyqtSignal': " + signal),
                ("QtNetwork.QTcpSocket", "AttributeError: QtNetwork has no attribute named 'QTcpSocket': "
                 + namespace.replace("QtCore", "QtNetwork").replace("QTimer", "QTcpSocket")),
                ("from Tarnwick.QtCore import pyqtBoundSignal",
                 "ModuleNotFoundError: cannot import name 'pyqtBoundSignal' from 'Tarnwick.QtCore': not bound: a "
                 "signal of an object is a 'Signal' here: 'isinstance(button.clicked, Signal)' "
                 "('from Tarnwick.QtCore import Signal')"),
                ("from Tarnwick.QtCore import pyqtEnum",
                 "ModuleNotFoundError: cannot import name 'pyqtEnum' from 'Tarnwick.QtCore': not bound: a Python "
                 "'enum.IntEnum' serves as it is; declare a property of one 'Property(int, ...)', whose number Qt "
                 "reads and writes, and 'Mode(obj.property(\"mode\"))' gives the member back"),
                ("QRectF.getRect", "AttributeError: QRectF has no attribute named 'getRect': " + rect),
                ("QRectF(0, 0, 1, 1).getRect()", "AttributeError: QRectF has no attribute named 'getRect': " + rect),
                ("QRect.getRect", "AttributeError: QRect has no attribute named 'getRect': " + rect),
                ("QColor().getRgb()", "AttributeError: QColor has no attribute named 'getRgb': " + rgb),
                ("QEasingCurve().setCustomType(lambda progress: progress)", "AttributeError: QEasingCurve has no "
                 "attribute named 'setCustomType': not bound (it takes a C++ function): a 'QVariantAnimation' "
                 "subclass whose 'interpolated(start, end, progress)' gives each value, or one of the easing types, "
                 "'QEasingCurve(QEasingCurve.OutBack)' with 'setAmplitude', 'setOvershoot' and 'setPeriod'"),
                ("from Tarnwick.QtSql import QSqlRelationalDelegate", "ModuleNotFoundError: cannot import name "
                 "'QSqlRelationalDelegate' from 'Tarnwick.QtSql': not bound: a 'QStyledItemDelegate' subclass whose "
                 "'createEditor' makes a 'QComboBox' over the relation's table, "
                 "'model.relationModel(index.column())', and whose 'setModelData' writes the chosen row's key with "
                 "'model.setData(index, key)'"),
                ("from Tarnwick.QtQml import qmlEngine", "ModuleNotFoundError: cannot import name 'qmlEngine' from "
                 "'Tarnwick.QtQml': not bound: 'QQmlEngine.contextForObject(obj).engine()'"),
                # A name the table does not hold is offered the nearest one, as Python offers it.
                ("QRectF().setRct", "AttributeError: QRectF has no attribute named 'setRct'. Did you mean: 'setRect'?"),
                ("QtCore.QtDebugMs", "AttributeError: QtCore has no attribute named 'QtDebugMs'. "
                 "Did you mean: 'QtDebugMsg'?")):
            with self.subTest(code):
                with self.assertRaises(Exception) as raised:
                    exec(code, scope)
                self.assertEqual("".join(traceback.format_exception_only(raised.exception)).strip(), shown)
        # As the registration functions of QML do, QML's other free functions say what to write.
        for name in ("qmlAttachedPropertiesObject", "qmlClearTypeRegistrations", "qmlContext", "qmlEngine",
                     "qmlProtectModule", "qmlTypeId"):
            with self.subTest(name), self.assertRaisesRegex(ImportError, "^cannot import name '%s' from "
                                                            "'Tarnwick.QtQml': not bound\\b" % name):
                exec("from Tarnwick.QtQml import " + name, {})
        # A module not bound says what it says as Tarnwick's.
        with self.assertRaisesRegex(ModuleNotFoundError, "^No module named 'PyQt6': no library of the Qt bindings "
                                                         "binds QtTest; .*instead: Python's 'unittest'"):
            import PyQt6.QtTest  # noqa: F401

    def test_messages_of_a_class_name_the_fix(self):
        # A subclass whose __init__ does not call its base class's has no object: each use says
        # that the base class's __init__ was never called, not that the object was destroyed.
        class View(QWidget):
            def __init__(self):
                pass

        class Place(QPoint):
            def __init__(self):
                pass

        never = ("super-class __init__() of type %s was never called: %s.__init__ must call super().__init__() "
                 "before the object is used")
        # (a use, the class, the error a use of a destroyed object raises too)
        for use, cls, error in ((lambda v: v.resize(1, 2), View, ValueError),
                                (lambda v: QWidget.resize(v, 1, 2), View, ValueError),
                                (lambda v: v.windowTitle, View, ValueError),
                                (lambda v: setattr(v, "windowTitle", "x"), View, AttributeError),
                                (lambda v: v.windowTitleChanged.connect(print), View, ValueError),
                                (lambda p: p.x(), Place, ValueError)):
            with self.subTest(cls=cls.__name__, error=error):
                with self.assertRaises(error) as raised:
                    use(cls())
                self.assertEqual(str(raised.exception), never % (cls.__name__, cls.__name__))
        # Once destroyed, an object says so.
        view = QWidget()
        view.delete()
        with self.assertRaisesRegex(ValueError, "^Trying to call 'resize' on a destroyed QWidget object$"):
            view.resize(1, 2)

        # A Signal declared on a class that is not a QObject is no signal of its objects.
        class Plain:
            changed = Signal(int)

        for operation, use in (("emit", lambda s: s.emit(1)), ("emit", lambda s: s(1)),
                               ("connect", lambda s: s.connect(print))):
            with self.subTest(operation):
                with self.assertRaises(TypeError) as raised:
                    use(Plain().changed)
                self.assertEqual(str(raised.exception),
                                 "Cannot %s a signal declared on Plain, which does not derive from QObject: a "
                                 "signal needs a class that derives from QObject, as in 'class Plain(QObject):'"
                                 % operation)

        class Counter(QObject):
            changed = Signal(int)

        with self.assertRaisesRegex(TypeError, "^Cannot emit a signal declaration; use the signal of an instance$"):
            Counter.changed.emit(1)
        seen = []
        counter = Counter()
        counter.changed.connect(seen.append)
        counter.changed.emit(3)
        self.assertEqual(seen, [3])

    def test_a_pyqt6_import_in_a_module_of_the_script(self):
        # The statement in an imported module, as in a program of several files; asking whether
        # the package is there is no import and answers None.
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "ported_window.py"), "w") as f:
                f.write("from PyQt6.QtWidgets import QMainWindow\n")
            sys.path.insert(0, folder)
            try:
                with self.assertRaisesRegex(ImportError, "^No module named 'PyQt6': the classes of PyQt6.QtWidgets "
                                                         "are in Tarnwick.QtGui"):
                    import ported_window  # noqa: F401
            finally:
                sys.path.remove(folder)
        self.assertIsNone(importlib.util.find_spec("PyQt6"))
        self.assertNotIn("PyQt6", sys.modules)

    def test_a_queued_call_replaces_invoke_method(self):
        target = QObject()
        QTimer.singleShot(0, lambda: target.setObjectName("called"))
        self.assertEqual(target.objectName, "")
        loop = QEventLoop()
        QTimer.singleShot(20, loop.quit)
        loop.exec()
        self.assertEqual(target.objectName, "called")

    def test_what_replaces_qtest(self):
        loop = QEventLoop()
        started = time.monotonic()
        QTimer.singleShot(50, loop.quit)
        loop.exec()
        self.assertGreaterEqual(time.monotonic() - started, 0.045)
        button = QPushButton("press")
        seen = []
        button.clicked.connect(lambda *args: seen.append(args))
        button.click()
        self.assertEqual(seen, [(False,)])
        pressed = []
        button.pressed.connect(lambda: pressed.append(True))
        press = QMouseEvent(QEvent.MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt.LeftButton, Qt.LeftButton,
                            Qt.NoModifier)
        QApplication.sendEvent(button, press)
        self.assertEqual(pressed, [True])

    def test_what_replaces_data_streams_and_item_iterators(self):
        value = {"a": [1, 2], "b": "text"}
        data = bytes(QJsonDocument.fromVariant(value).toJson())
        self.assertEqual(QJsonDocument.fromJson(data).toVariant(), {"a": (1, 2), "b": "text"})
        self.assertEqual(bytes(QCborValue.fromVariant({"a": 1}).toCbor()), b"\xa1aa\x01")
        tree = QTreeWidget()
        first = QTreeWidgetItem(tree, ["first"])
        QTreeWidgetItem(QTreeWidgetItem(first, ["child"]), [""])
        QTreeWidgetItem(tree, ["second"])
        self.assertEqual([item.text(0) for item in tree.findItems("", Qt.MatchContains | Qt.MatchRecursive)],
                         ["first", "child", "", "second"])

    def test_filter_rules_replace_a_message_handler(self):
        script = textwrap.dedent("""
            from Tarnwick.QtCore import QLoggingCategory, qDebug, qWarning
            qDebug("shown debug")
            QLoggingCategory.setFilterRules("default.debug=false")
            qDebug("hidden debug")
            qWarning("shown warning")
            """)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "script.py")
            with open(path, "w") as f:
                f.write(script)
            runner = os.path.join(os.path.dirname(QCoreApplication.applicationFilePath()), "tarnwick-run")
            ended = subprocess.run([runner, path], capture_output=True, text=True, timeout=60)
        self.assertEqual(ended.returncode, 0, ended.stderr)
        self.assertIn("shown debug", ended.stderr)
        self.assertIn("shown warning", ended.stderr)
        self.assertNotIn("hidden debug", ended.stderr)

    def test_rcc_of_the_installed_qt_makes_a_binary_resource(self):
        rcc = os.path.join(QLibraryInfo.path(QLibraryInfo.LibraryExecutablesPath), "rcc")
        query = subprocess.run(["qtpaths6", "--query", "QT_HOST_LIBEXECS"], capture_output=True, text=True)
        if query.returncode == 0:
            self.assertEqual(os.path.join(query.stdout.strip(), "rcc"), rcc)
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "note.txt"), "w") as f:
                f.write("hello")
            with open(os.path.join(folder, "res.qrc"), "w") as f:
                f.write('<RCC><qresource prefix="/instead"><file>note.txt</file></qresource></RCC>\n')
            subprocess.run([rcc, "-binary", "res.qrc", "-o", "res.rcc"], cwd=folder, check=True)
            resource = os.path.join(folder, "res.rcc")
            self.assertTrue(QResource.registerResource(resource))
            try:
                note = QFile(":/instead/note.txt")
                self.assertTrue(note.open(QIODevice.ReadOnly))
                self.assertEqual(bytes(note.readAll()), b"hello")
                note.close()
            finally:
                QResource.unregisterResource(resource)


if __name__ == "__main__":
    unittest.main()
