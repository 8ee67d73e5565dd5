"""Calls every constructor, method, operator and settable attribute of bound classes with
hostile arguments, inside the embedded runtime (run by tarnwick-pytest, one process per
class or per batch of classes, started by run_sweep.py).

Environment:
  TARNWICK_SWEEP_MODE    "list": write the sweepable targets, one per line; "run": sweep them
  TARNWICK_SWEEP_TARGET  the targets to sweep, separated by spaces, in order ("QtCore.QPoint",
                         "QtCore.QCalendar.YearMonthDay", "QtCore.<functions>" for a package's
                         module-level functions)
  TARNWICK_SWEEP_OUT     file for the target list, or for the findings (SystemError), one a
                         line: kind, call, message and target, separated by tabs
  TARNWICK_SWEEP_TRACE   file that gets "# target" and the target's name as each target begins,
                         then each call, numbered from 1 per target, as a Python line before it
                         is made (after a crash the last line is the call that crashed), and
                         "# done" as the target ends
  TARNWICK_SWEEP_SKIP    number of calls of the first target to leave out (made by a run that
                         crashed in the last of them), and the rest of that call's overload

Ordinary Python exceptions are the expected answer to a hostile call and are not reported;
a SystemError (a C++ slot that failed without setting an error, or set one and returned a
value) is. Crashes, sanitizer reports and hangs are seen by run_sweep.py.
"""
import collections
import fcntl
import gc
import math
import os
import random
import re
import sys
import unittest
import zlib

import Tarnwick
import Tarnwick.Qt

# Packages that are not bindings: the runtime's own helpers and the test runner's fixtures.
SKIPPED_PACKAGES = {"Tarnwick.Qt", "Tarnwick.private", "Tarnwick.TestFixtures"}

# Members that block, end the process, spawn programs, wait on other threads, or reach
# outside the per-class temporary directory the sweep runs in. "Class.member" leaves out
# every overload, "Class.member(type, ...)" one overload by its C++ parameter types (the
# wrapped object's own pointer left out); "*.member" matches every class.
DENY = {
    # An event loop (QThread's protected exec runs one on the calling thread, and so does its
    # own run()) never returns without another thread or a timer quitting it; exit and quit
    # act on the test runner's own application.
    "*.exec", "QThread.run", "QCoreApplication.exit", "QCoreApplication.quit",
    "QEventLoop.exit", "QEventLoop.quit",
    # A dialog's own modal loop, and the statics that run one until a user answers.
    "*.py_q_exec", "QMessageBox.about", "QMessageBox.aboutQt", "QApplication.aboutQt", "QMessageBox.critical",
    "QMessageBox.information", "QMessageBox.question", "QMessageBox.warning",
    "QInputDialog.getDouble", "QInputDialog.getInt", "QInputDialog.getItem", "QInputDialog.getMultiLineText",
    "QInputDialog.getText", "QFileDialog.getExistingDirectory", "QFileDialog.getExistingDirectoryUrl",
    "QFileDialog.getOpenFileName", "QFileDialog.getOpenFileNames", "QFileDialog.getOpenFileUrl",
    "QFileDialog.getOpenFileUrls", "QFileDialog.getSaveFileName", "QFileDialog.getSaveFileUrl",
    "QColorDialog.getColor", "QFontDialog.getFont",
    # WaitForMoreEvents (a valid flag) blocks until an event arrives, which none does.
    "QCoreApplication.processEvents", "QEventLoop.processEvents",
    "QAbstractEventDispatcher.processEvents",
    # Sleeping and waiting for other threads with the sweep's huge timeouts.
    "QThread.sleep", "QThread.msleep", "QThread.usleep", "QThread.wait",
    "QThreadPool.waitForDone",
    "QSemaphore.acquire", "QSemaphore.tryAcquire", "QWaitCondition.wait",
    "QMutex.lock", "QRecursiveMutex.lock", "QBasicMutex.lock",
    "QReadWriteLock.lockForRead", "QReadWriteLock.lockForWrite",
    # Waits for a lock file that another object of the same process may still hold.
    "QLockFile.lock", "QLockFile.tryLock",
    # Starts other programs.
    "QProcess.start", "QProcess.startDetached", "QProcess.startCommand", "QProcess.execute",
    "QProcess.open",
    # Ends the process by design (qFatal, a fatal message, --help and parse errors).
    "Qt.qFatal", "<functions>.qFatal", "QMessageLogger.fatal",
    "QCommandLineParser.process", "QCommandLineParser.showHelp",
    "QCommandLineParser.showVersion",
    # Loads arbitrary shared libraries and runs their initialisers.
    "QLibrary.load", "QLibrary.resolve",
    # Changes the working directory the sweep's relative paths stay inside, or leaves it
    # (a constructed object's no-argument methods are all called in turn: cdUp, then
    # removeRecursively would remove the folder above).
    "QDir.setCurrent", "QDir.cdUp", "QDir.removeRecursively",
    # Operating-system objects (System V semaphores and shared memory) outlive a crashed
    # process on the machine.
    "QSystemSemaphore", "QSharedMemory.create", "QSharedMemory.attach",
    # Adopting a file descriptor: with a hostile number and AutoCloseHandle it closes the
    # sweep's own standard output or trace file.
    "QFile.open(int, QIODeviceBase::OpenMode, QFileDevice::FileHandleFlags)",
    "QFile.open(int, QIODeviceBase::OpenMode)",
    # Sockets and servers adopting a hostile descriptor close it with the object (the
    # incoming-connection handlers make a socket of theirs).
    "QAbstractSocket.setSocketDescriptor", "QAbstractSocket.py_q_setSocketDescriptor",
    "QLocalSocket.setSocketDescriptor", "QTcpServer.setSocketDescriptor", "QLocalServer.listen(qintptr)",
    "QTcpServer.incomingConnection", "QTcpServer.py_q_incomingConnection", "QSslServer.py_q_incomingConnection",
    "QLocalServer.incomingConnection", "QLocalServer.py_q_incomingConnection",
    # Name lookups and connections leave the machine; the waits then last as long as the
    # sweep's huge timeouts (a socket the sweep bound waits for a datagram nobody sends).
    "QAbstractSocket.connectToHost", "QAbstractSocket.py_q_connectToHost", "QHostInfo.fromName",
    "QHostInfo.lookupHost", "QDnsLookup.lookup",
    "QAbstractSocket.waitForConnected", "QAbstractSocket.py_q_waitForConnected",
    "QAbstractSocket.waitForDisconnected", "QAbstractSocket.py_q_waitForDisconnected",
    "QAbstractSocket.py_q_waitForReadyRead", "QAbstractSocket.py_q_waitForBytesWritten",
    "QLocalSocket.waitForConnected", "QLocalSocket.waitForDisconnected", "QLocalSocket.py_q_waitForReadyRead",
    "QLocalSocket.py_q_waitForBytesWritten", "QTcpServer.waitForNewConnection",
    "QLocalServer.waitForNewConnection",
    # Connections to the hosts the sweep's strings name, and the system's proxy settings
    # (which may fetch a proxy auto-configuration script): outside the machine.
    "QNetworkAccessManager.connectToHost", "QNetworkAccessManager.connectToHostEncrypted",
    "QSslSocket.connectToHostEncrypted", "QSslSocket.py_q_connectToHost",
    "QSslSocket.py_q_setSocketDescriptor",
    "QNetworkProxyFactory.systemProxyForQuery", "QNetworkProxyFactory.proxyForQuery",
    "QNetworkProxyFactory.setUseSystemConfiguration",
    # Stores the HSTS policies in the user's cache folder when given no folder.
    "QNetworkAccessManager.enableStrictTransportSecurityStore",
    # The QML debugger's servers listen on the hosts and sockets the sweep's strings name (and
    # may wait for a client).
    "QQmlDebuggingEnabler.startTcpDebugServer", "QQmlDebuggingEnabler.connectToLocalDebugger",
    "QQmlDebuggingEnabler.startDebugConnector",
    # Printing a page to PDF starts one more of the engine's renderer processes, which its
    # zygote fails to fork in the sanitized sweep process (the engine then traps); the tests
    # print pages in the normal build.
    "QWebEnginePage.printToPdf", "QWebEngineView.printToPdf",
}

MODE = os.environ.get("TARNWICK_SWEEP_MODE", "run")
TARGETS = os.environ.get("TARNWICK_SWEEP_TARGET", "").split()
OUT = os.environ.get("TARNWICK_SWEEP_OUT", "sweep-out.txt")
TRACE = os.environ.get("TARNWICK_SWEEP_TRACE", "sweep-trace.txt")
# Calls per overload at most: the one-at-a-time substitutions come first, then the
# all-hostile diagonal, then a few seeded mixtures.
# Calls made by an earlier run of this target that crashed in the last of them: the calls are
# numbered the same way in every run, so the sweep resumes after the crash.
SKIP = int(os.environ.get("TARNWICK_SWEEP_SKIP", "0"))
MAX_CALLS_PER_OVERLOAD = int(os.environ.get("TARNWICK_SWEEP_MAX_CALLS", "160"))
MIXTURES = 6
# The calls per overload on an object with contents (POPULATED) or in a prepared state
# (PREPARED): the ordinary arguments and each position's first hostile values, numbers among them.
POPULATED_CALLS_PER_OVERLOAD = 40

CLASS_WRAPPER = type(Tarnwick.Qt.QObject)
SLOT_TYPE = type(Tarnwick.Qt.QObject.__dict__["setObjectName"])
STANDARD = {"className", "inherits", "help", "delete"}
BINARY = ["__add__", "__sub__", "__mul__", "__truediv__", "__div__", "__floordiv__", "__mod__",
          "__and__", "__or__", "__xor__", "__lshift__", "__rshift__", "__iadd__", "__isub__",
          "__imul__", "__itruediv__", "__idiv__", "__iand__", "__ior__", "__ixor__",
          "__ilshift__", "__irshift__", "__radd__", "__rsub__", "__rmul__", "__rtruediv__",
          "__eq__", "__ne__", "__lt__", "__le__", "__gt__", "__ge__", "__getitem__",
          "__contains__", "__call__"]
UNARY = ["__neg__", "__pos__", "__invert__", "__len__", "__bool__", "__nonzero__", "__str__",
         "__repr__", "__hash__", "__int__", "__float__", "__iter__", "__enter__", "__exit__"]


def denied(owner, member, types=None):
    for name in (owner + "." + member, "*." + member, owner):
        if name in DENY:
            return True
    if types is not None:
        return "%s.%s(%s)" % (owner, member, ", ".join(types)) in DENY
    return False


# --- targets --------------------------------------------------------------------------

def package_modules():
    return sorted((name, module) for name, module in list(sys.modules.items())
                  if name.startswith("Tarnwick.") and name not in SKIPPED_PACKAGES)


def all_targets():
    """Every bound class (nested ones too) of every package, by its first package, and a
    pseudo target per package for its module-level functions."""
    seen = {}
    order = []

    def visit(cls, name):
        if id(cls) in seen:
            return
        seen[id(cls)] = name
        order.append((name, cls))
        for key, value in sorted(cls.__dict__.items()):
            if isinstance(value, CLASS_WRAPPER) and value is not cls:
                visit(value, name + "." + key)

    functions = []
    for module_name, module in package_modules():
        package = module_name.split(".", 1)[1]
        # A package module makes its class objects on first use: dir() names them all.
        for key in dir(module):
            value = getattr(module, key, None)
            if isinstance(value, CLASS_WRAPPER):
                visit(value, package + "." + key)
        if any(callable(v) and not isinstance(v, type) and not k.startswith("_") for k, v in vars(module).items()):
            functions.append((package + ".<functions>", module))
    return order + functions


class CppNames:
    """C++ spelling ("QCalendar::System", "Qt::Orientation") -> the bound class or enum,
    looked up on demand: reading every class's members would make each one's wrapper."""

    def __init__(self):
        self.cache = {}

    def get(self, name, default=None):
        if name not in self.cache:
            self.cache[name] = self.lookup(name)
        found = self.cache[name]
        return default if found is None else found

    def __getitem__(self, name):
        return self.get(name)

    def __contains__(self, name):
        return self.get(name) is not None

    @staticmethod
    def lookup(name):
        head, *rest = name.split("::")
        for _, module in package_modules():
            obj = getattr(module, head, None)
            if isinstance(obj, CLASS_WRAPPER):
                for part in rest:
                    obj = getattr(obj, part, None)
                if isinstance(obj, CLASS_WRAPPER) or (isinstance(obj, type)
                                                      and issubclass(obj, int)):
                    QUALIFIED.setdefault(obj, ".".join([head] + rest))
                    return obj
        return None


# --- values ---------------------------------------------------------------------------

class Value:
    """An argument: how it is spelled in a reproducer, and how a fresh one is made."""
    __slots__ = ("spelling", "make")

    def __init__(self, spelling, make):
        self.spelling = spelling
        self.make = make


def constant(value, spelling=None):
    return Value(spelling or repr(value), lambda: value)


def dead(spelling, make):
    def made():
        obj = make()
        obj.delete()
        return obj
    return Value("(lambda o: o.delete() or o)(%s)" % spelling, made)


INTS = [0, -1, -2**31, 2**31 - 1, 2**31, 2**63, -2**63, 2**64, -7]
INT_SPELLINGS = {-2**31: "-2**31", 2**31 - 1: "2**31-1", 2**31: "2**31", 2**63: "2**63",
                 -2**63: "-2**63", 2**64: "2**64"}
FLOATS = [(math.nan, "float('nan')"), (math.inf, "float('inf')"), (-math.inf, "float('-inf')"),
          (1e308, "1e308"), (-0.0, "-0.0"), (5e-324, "5e-324"), (2**1024, "2**1024")]
# The long string is longer than any 16-bit length and a buffer on the stack, and short enough
# that Qt lays it out or measures it in well under a second.
STRINGS = [("", "''"), ("a" * 2**17, "'a'*2**17"), ("a\0b", "'a\\0b'"),
           ("\ud800", "'\\ud800'"), ("x\udfff\ud800", "'x\\udfff\\ud800'"),
           (b"\xff\x00", "b'\\xff\\x00'"), ("%n%s%1", "'%n%s%1'")]
INT_TYPES = {"int", "uint", "unsigned", "unsigned int", "short", "ushort", "unsigned short",
             "long", "ulong", "unsigned long", "qlonglong", "qulonglong", "long long",
             "unsigned long long", "qint8", "qint16", "qint32", "qint64", "quint8", "quint16",
             "quint32", "quint64", "qsizetype", "qintptr", "quintptr", "size_t", "qptrdiff",
             "uchar", "signed char", "unsigned char", "WId", "char16_t", "char32_t"}
FLOAT_TYPES = {"double", "float", "qreal"}
STRING_TYPES = {"QString", "QByteArray", "QAnyStringView", "QStringView", "QLatin1String",
                "QLatin1StringView", "QUtf8StringView", "QByteArrayView", "char", "QChar",
                "QUrl", "QRegularExpression"}
LIST_PREFIXES = ("QList<", "QVector<", "QSet<", "QMap<", "QHash<", "std::vector<",
                 "QPair<", "std::pair<")


def ints():
    return [constant(i, INT_SPELLINGS.get(i)) for i in INTS]


def floats():
    return [constant(f, s) for f, s in FLOATS]


def strings():
    return [constant(v, s) for v, s in STRINGS]


MARKER = re.compile(r"^Tarnwick\w+<(.*)>$")


def unmarked(type_name):
    """The C++ type under the runtime's markers ("TarnwickNotNull<QPainter*>" -> "QPainter*")."""
    while MARKER.match(type_name):
        type_name = MARKER.match(type_name).group(1)
    return type_name


def plain(type_name):
    """The bare class or type name of a C++ parameter type, and whether it is a pointer."""
    t = type_name.replace("const ", "").replace("&", "").strip()
    pointer = t.endswith("*")
    return t.rstrip("*").strip(), pointer


class Values:
    def __init__(self, names, log):
        self.names = names
        self.log = log
        self.makers = {}
        self.busy = set()

    def resolve(self, t):
        if t.startswith("QFlags<") and t.endswith(">"):
            t = t[len("QFlags<"):-1]
        obj = self.names.get(t)
        if obj is None and "::" not in t:
            obj = self.names.get("Qt::" + t)
        return obj

    def maker(self, cls, depth=0):
        """A Value that makes a fresh, ordinary instance of cls, or None."""
        if cls in self.makers:
            return self.makers[cls]
        if cls in self.busy or depth > 2:
            return None
        self.busy.add(cls)
        found = None
        for types in sorted(constructor_overloads(cls), key=len):
            if denied(cls.__name__, cls.__name__, list(types)):
                continue
            args = [self.sane(t, depth + 1) for t in types]
            if any(a is None for a in args):
                continue
            spelling = "%s(%s)" % (qualified(cls), ", ".join(a.spelling for a in args))
            self.log("# an ordinary %s: %s" % (qualified(cls), spelling))
            try:
                made = cls(*[a.make() for a in args])
            except Exception:
                continue
            del made
            found = Value(spelling, lambda cls=cls, args=args: cls(*[a.make() for a in args]))
            break
        self.busy.discard(cls)
        self.makers[cls] = found
        return found

    def may_point(self, type_name):
        """Whether a parameter of this C++ type may be a pointer: one spelled so, or an object
        of a bound class (a constructor's help text spells its pointers as their classes)."""
        t, pointer = plain(type_name)
        return pointer or isinstance(self.resolve(t), CLASS_WRAPPER)

    def sane(self, type_name, depth=0):
        """An ordinary argument for a parameter of this C++ type, or None when none is known."""
        t, pointer = plain(type_name)
        if t == "bool":
            return constant(True)
        if t in INT_TYPES:
            return constant(1)
        if t in FLOAT_TYPES:
            return constant(1.0)
        if t in ("char", "QChar"):
            return constant("x")
        if t in STRING_TYPES:
            return constant("x")
        if t.startswith(LIST_PREFIXES) or t.endswith("List"):
            return constant([], "[]")
        if t in ("QVariant", "PyObject", "QVariantMap", "QVariantHash", "QVariantList"):
            return constant(1)
        obj = self.resolve(t)
        if isinstance(obj, type) and issubclass(obj, int):
            members = sorted({int(v) for v in vars(obj).values() if isinstance(v, obj)})
            return constant(members[0] if members else 0)
        if isinstance(obj, CLASS_WRAPPER):
            return self.maker(obj, depth)
        return None

    def hostile(self, type_name):
        """The hostile arguments for a parameter of this C++ type."""
        t, pointer = plain(type_name)
        values = [constant(None), Value("object()", object)]
        other = self.maker(self.names["QObject"])
        point = self.maker(self.names.get("QPoint")) if "QPoint" in self.names else None
        if t in INT_TYPES or t == "bool":
            values += ints() + [constant("1"), constant(1.5)]
        elif t in FLOAT_TYPES:
            values += floats() + [constant("1.0")]
        elif t in STRING_TYPES or (t == "char" and pointer):
            values += strings() + [constant(0), constant(["x", None], "['x', None]")]
        elif t.startswith(LIST_PREFIXES) or t.endswith("List"):
            values += [constant([None], "[None]"), constant("abc"), constant({}, "{}"),
                       constant([2**64, "\ud800"], "[2**64, '\\ud800']"),
                       Value("[None]*1000", lambda: [None] * 1000)]
        elif t in ("QVariant", "QVariantMap", "QVariantHash", "QVariantList", "PyObject"):
            values += [constant(math.nan, "float('nan')"), constant(2**64, "2**64"),
                       constant("\ud800", "'\\ud800'"), constant([], "[]"),
                       Value("lambda *a: 1/0", lambda: (lambda *a: 1 / 0))]
            if other:
                values.append(dead(other.spelling, other.make))
        else:
            obj = self.resolve(t)
            if isinstance(obj, type) and issubclass(obj, int):
                values += ints() + [constant("x")]
            elif isinstance(obj, CLASS_WRAPPER):
                own = self.maker(obj)
                if own:
                    values.append(dead(own.spelling, own.make))
                values += [constant(1), constant("x")]
                stranger = point if issubclass(obj, self.names["QObject"]) else other
                if stranger:
                    values.append(stranger)
                extra = EXTRA_ARGUMENTS.get(t)
                if extra:
                    values += extra(self)
            else:
                values += [constant(1), constant("x"), constant(-1)]
        if other and not t.startswith("QObject"):
            values.append(dead(other.spelling, other.make))
        return values


# Arguments of a class that only a few steps make: an index whose model is gone.
def dead_model_index(values):
    source = ("(lambda m: (m.index(0, 0), m.delete())[0])"
              "(type('M', (QAbstractListModel,), {'rowCount': lambda s, p=None: 3,"
              " 'data': lambda s, i, r=0: 'x'})())")

    def make():
        model_class = values.names["QAbstractListModel"]
        model = type("M", (model_class,), {"rowCount": lambda s, p=None: 3,
                                           "data": lambda s, i, r=0: "x"})()
        index = model.index(0, 0)
        model.delete()
        return index
    return [Value(source, make)]


EXTRA_ARGUMENTS = {"QModelIndex": dead_model_index}


# Objects with contents: rows, items, a query that ran, nodes. Their classes' own members are
# swept once more on one of these, since rows and positions past the contents, or an index
# into them, reach code an empty object never runs. A trace spells one as populated("Class");
# the function is this module's.
def _sql():
    from Tarnwick.QtSql import QSqlDatabase, QSqlQuery
    if not QSqlDatabase.contains("sweep"):
        db = QSqlDatabase.addDatabase("QSQLITE", "sweep")
        db.setDatabaseName(":memory:")
        db.open()
        query = QSqlQuery(db)
        for statement in ["create table t (id integer primary key, name text, n int)",
                          "insert into t values (1, 'a', 10)", "insert into t values (2, 'b', 20)",
                          "insert into t values (3, 'c', 30)"]:
            query.exec(statement)
    return QSqlDatabase.database("sweep")


def _table_model(cls):
    model = cls(None, _sql())
    model.setTable("t")
    model.select()
    return model


def _dom():
    from Tarnwick.QtXml import QDomDocument
    document = QDomDocument()
    document.setContent("<a x='1'><b>text</b><b/><c><b/></c></a>")
    return document


def _scene():
    from Tarnwick.QtGui import QGraphicsScene, QGraphicsRectItem, QGraphicsSimpleTextItem
    scene = QGraphicsScene()
    rect = QGraphicsRectItem(0, 0, 10, 10)
    scene.addItem(rect)
    scene.addItem(QGraphicsSimpleTextItem("x"))
    rect.setSelected(True)
    return scene


def _filled(cls, fill):
    obj = cls()
    fill(obj)
    return obj


def _query():
    from Tarnwick.QtSql import QSqlQuery
    query = QSqlQuery(_sql())
    query.exec("select id, name, n from t")
    query.next()
    return query


def _query_model(cls):
    model = cls()
    model.setQuery("select id, name, n from t", _sql())
    return model


def _gui(name):
    return getattr(sys.modules["Tarnwick.QtGui"], name)


def _sql_class(name):
    return getattr(sys.modules["Tarnwick.QtSql"], name)


# A property of a live object that holds a QObject, which Qt's routes from Python write and read
# through its setter and getter: an animation's target, as a meta property and as a QML property.
def _target_property():
    animation = QCORE().QPropertyAnimation()
    return _held(animation, animation.metaObject().property(animation.metaObject().indexOfProperty("targetObject")))


def _qml_target_property():
    from Tarnwick.QtQml import QQmlProperty
    animation = QCORE().QPropertyAnimation()
    return _held(animation, QQmlProperty(animation, "targetObject"))


POPULATED = {
    "QSqlQuery": _query,
    "QSqlQueryModel": lambda: _query_model(_sql_class("QSqlQueryModel")),
    "QSqlTableModel": lambda: _table_model(_sql_class("QSqlTableModel")),
    "QSqlRelationalTableModel": lambda: _table_model(_sql_class("QSqlRelationalTableModel")),
    "QDomDocument": _dom,
    "QDomNodeList": lambda: _dom().elementsByTagName("b"),
    "QDomNamedNodeMap": lambda: _dom().documentElement().attributes(),
    "QGraphicsScene": _scene,
    "QListWidget": lambda: _filled(_gui("QListWidget"), lambda w: w.addItems(["a", "b", "c"])),
    "QComboBox": lambda: _filled(_gui("QComboBox"), lambda w: w.addItems(["a", "b", "c"])),
    "QTableWidget": lambda: _filled(_gui("QTableWidget"), lambda w: (w.setRowCount(3), w.setColumnCount(2))),
    "QTreeWidget": lambda: _filled(_gui("QTreeWidget"), lambda w: w.addTopLevelItems(
        [_gui("QTreeWidgetItem")(["a"]), _gui("QTreeWidgetItem")(["b"])])),
    "QTabWidget": lambda: _filled(_gui("QTabWidget"), lambda w: [w.addTab(_gui("QWidget")(), t) for t in "ab"]),
    "QLineEdit": lambda: _filled(_gui("QLineEdit"), lambda w: w.setText("some text")),
    "QMetaProperty": _target_property,
    "QQmlProperty": _qml_target_property,
}


def populated(name):
    """An object of the class with contents (POPULATED)."""
    return POPULATED[name]()


# Objects in a prepared state, where Qt reads a pointer it was given only there or only later
# (a null one a call let through crashes there, not at the call): a laid-out text and its line, a
# loaded renderer, a picture with contents, a document with text and its layout, an item in a
# scene, a layout on a shown widget, a view with a model. Keyed by the class or the nearest base
# listed; the function puts an ordinary object of the class (None where none is made) into the
# state. The members of a class not in POPULATED are swept once more on one of these, and the
# object is settled after each call (settle: its scene renders and sends the item an event, its
# widget is grabbed), where Qt reads what the call gave it. A trace spells one as
# prepared("Class") and its calls as settled(prepared("Class"), lambda o: o.member(...)).
SVG = b"<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'><rect width='5' height='5'/></svg>"
# What the prepared objects need alive (their scenes, widgets, documents, layouts): the last few.
HELD = collections.deque(maxlen=16)


def _held(helper, obj):
    HELD.append(helper)
    return obj


def _laid_out(layout):
    layout.setText("some text, laid out")
    layout.beginLayout()
    layout.createLine().setLineWidth(100)
    layout.endLayout()
    return layout


def _painted(picture):
    painter = _gui("QPainter")(picture)
    painter.drawRect(0, 0, 5, 5)
    painter.end()
    return picture


def _with_text(document):
    document.setPlainText("some text\nand a second block")
    return document


def _in_scene(item):
    scene = _gui("QGraphicsScene")()
    scene.addItem(item)
    return _held(scene, item)


def _on_shown_widget(layout):
    widget = _gui("QWidget")()
    widget.setLayout(layout)
    widget.show()
    return _held(widget, layout)


def _with_model(view):
    model = _gui("QStandardItemModel")(2, 2)
    view.setModel(model)
    return _held(model, view)


def _line():
    layout = _laid_out(_gui("QTextLayout")())
    return _held(layout, layout.lineAt(0))


def _document_layout():
    document = _with_text(_gui("QTextDocument")())
    return _held(document, document.documentLayout())


def _plain_document_layout():
    document = _gui("QTextDocument")()
    layout = _gui("QPlainTextDocumentLayout")(document)
    document.setDocumentLayout(layout)
    return _held(_with_text(document), layout)


# The families whose prepared object is made without an ordinary one: of that class alone.
PREPARED_WITHOUT_MAKER = {"QTextLine", "QAbstractTextDocumentLayout", "QPlainTextDocumentLayout"}
PREPARED = {
    "QTextLayout": lambda obj: _laid_out(obj),
    "QTextLine": lambda obj: _line(),
    "QSvgRenderer": lambda obj: (obj.load(SVG), obj)[1],
    "QPicture": _painted,
    "QTextDocument": _with_text,
    "QAbstractTextDocumentLayout": lambda obj: _document_layout(),
    "QPlainTextDocumentLayout": lambda obj: _plain_document_layout(),
    "QGraphicsItem": _in_scene,
    "QLayout": _on_shown_widget,
    "QAbstractItemView": _with_model,
}


def prepared_family(cls):
    """The PREPARED key of the class or of its nearest base listed there, or None."""
    found = [base for base in (CppNames.lookup(key) for key in PREPARED)
             if isinstance(base, CLASS_WRAPPER) and issubclass(cls, base)]
    nearest = [base for base in found if not any(other is not base and issubclass(other, base) for other in found)]
    return nearest[0].__name__ if nearest else None


def prepared(name):
    """An object of the bound class of that C++ name in its prepared state (PREPARED)."""
    cls = CppNames.lookup(name)
    ordinary = Values(CppNames(), lambda line: None).maker(cls)
    return PREPARED[prepared_family(cls)](ordinary.make() if ordinary else None)


def settle(obj):
    """Has Qt read what the calls gave a prepared object: an item's scene renders it and sends it
    an event; a layout's widget is grabbed."""
    if isinstance(obj, _gui("QGraphicsItem")) and obj.scene() is not None:
        image = _gui("QImage")(20, 20, _gui("QImage").Format_ARGB32)
        painter = _gui("QPainter")(image)
        obj.scene().render(painter)
        painter.end()
        obj.scene().sendEvent(obj, sys.modules["Tarnwick.QtCore"].QEvent(sys.modules["Tarnwick.QtCore"].QEvent.User))
    elif isinstance(obj, _gui("QLayout")) and obj.parentWidget() is not None:
        obj.parentWidget().grab()


def settled(obj, call):
    """call(obj), then settle(obj) whatever the call did."""
    try:
        return call(obj)
    finally:
        settle(obj)


# A part an object uses, given by a setter whose getter answers it (setHeader and header,
# setViewport, setItemDelegate, setLayout, setDocument), that leaves while the object still uses
# it: a part Python made and gave, or the object's own, deleted, deleted later, or given no parent
# and let go of; or None given where Qt stores it. Where a Qt property of the getter's name hides
# the getter on objects (a text edit's document), the part is also written to and read from the
# property, which calls the setter and the getter. The object is used after it: shown and
# grabbed, and then, in one call, each of its members that reads what it holds (uses) in turn.
# A trace spells these calls used(part_left(...)) and used(cleared(...), uses("Class")), and
# writes each member called as a comment line before it.
PART_EXITS = {
    "delete": lambda part: part.delete(),
    "deleteLater": lambda part: (part.deleteLater(), flush()),
    "setParent(None)": lambda part: part.setParent(None),
}
# The exits tried with a part Python made and gave, and with the object's own part; after a
# deferred deletion, which leaves what delete() leaves, the object is only shown.
GIVEN_PART_EXITS = ("delete", "deleteLater", "setParent(None)")
OWN_PART_EXITS = ("delete", "setParent(None)")
SHOWN_ONLY_EXITS = {"deleteLater"}
# A part class the object cannot be given as it is (an abstract class): a concrete one below it.
CONCRETE_PARTS = {"QAbstractItemDelegate": "QStyledItemDelegate", "QAbstractItemModel": "QStandardItemModel",
                  "QAbstractItemView": "QListView", "QLayout": "QVBoxLayout", "QAbstractButton": "QPushButton",
                  "QAbstractProxyModel": "QSortFilterProxyModel", "QAbstractListModel": "QStringListModel",
                  "QAbstractTableModel": "QStandardItemModel", "QAbstractTextDocumentLayout": "QPlainTextDocumentLayout",
                  "QIODevice": "QBuffer"}
# Members that are no reading of what the object holds: its end, and an event loop of its own
# (a button's click shows its menu).
NO_USES = {"deleteLater", "destroy", "close", "exec", "open", "show", "showFullScreen", "showMaximized",
           "showMinimized", "showNormal", "popup", "click", "animateClick", "showMenu"}
# Where uses() writes the members it calls (the sweep's trace), else nowhere.
USE_LOG = [lambda line: None]


def QCORE():
    return sys.modules["Tarnwick.QtCore"]


def answered(owner, getter, as_property=False):
    """What the getter answers: read as the Qt property of its name (as_property), else called
    through the class, where such a property does not hide it."""
    return getattr(owner, getter) if as_property else getattr(type(owner), getter)(owner)


def part_left(owner, getter, exit, setter=None, part=None, as_property=False):
    """Gives the owner the part with its setter, or written to the Qt property of the getter's name
    (as_property), or without either the part it has, which then leaves by exit, refused or not,
    and is let go of; the owner."""
    if setter is not None:
        if as_property:
            setattr(owner, getter, part)
        else:
            getattr(owner, setter)(part)
    current = answered(owner, getter, as_property)
    del part
    if current is not None:
        try:
            PART_EXITS[exit](current)
        except Exception:
            pass   # refused: the owner goes on with it
    del current
    gc.collect()
    return owner


def cleared(owner, setter):
    """The owner given None by the setter."""
    getattr(owner, setter)(None)
    return owner


def flush():
    """Delivers the deferred deletions posted so far."""
    QCORE().QCoreApplication.sendPostedEvents(None, QCORE().QEvent.Type.DeferredDelete)


# The kinds of parts the runtime watches (a user class, its getter and setter, and what a
# deletion, no parent and letting go do), one row each of the runtime's own table; read as text.
PART_KINDS_FILE = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                               "core", "parts", "TarnwickPartKinds.def")
PartKind = collections.namedtuple("PartKind", "user getter setter users deletion no_parent letting_go")
PART_KIND_ROW = re.compile(r'TARNWICK_PART_KIND\("(\w+)", "(\w+)", "(\w*)", (\w+), (\w+), (\w+), (\w+)\)$')


def part_kinds(path=PART_KINDS_FILE):
    """The table's rows; a row this cannot read stops the sweep rather than leaving its kind out."""
    rows = []
    with open(path) as f:
        for line in f:
            if line.startswith("TARNWICK_PART_KIND("):
                match = PART_KIND_ROW.match(line.strip())
                if match is None:
                    raise ValueError("%s: a row the sweep cannot read: %s" % (path, line.strip()))
                rows.append(PartKind(*match.groups()))
    return rows


PART_KINDS = part_kinds()


# How a user gets its part in the states below (a way): (setter, its arguments with ... where the
# part goes), a part Python made given to it; (the name of a Qt property, None), the part written
# to the property; or the getter's name, for the part the user made.
def part_of(user, way, part=None):
    """The part the user uses, given to it or its own (way)."""
    if isinstance(way, str):
        return answered(user, way)
    setter, arguments = way
    if arguments is None:
        setattr(user, setter, part)
    else:
        getattr(user, setter)(*[part if a is ... else a for a in arguments])
    return part


def quietly(call, *args):
    """call(*args), what it raises its answer."""
    try:
        call(*args)
    except Exception:
        pass


# Each state below takes the part away from a user of a kind in a way of its own, and answers a
# user to use (used): the user itself while it lives, else a fresh one of make. A trace spells
# them used(user_gone(lambda: QTextEdit(), ('setDocument', [...]), QTextDocument(), 'child', 'delete')).
def user_gone(make, way, part, watcher, exit):
    """The part is deleted (exit "delete"), or deleted later and the deletion flushed once the user
    has gone ("deleteLater"), by a handler of destroyed while the user is being deleted: a child
    QObject's, made before the part is given (watcher "child"), or the user's own ("own"). The
    part's wrapper is read after; a fresh user."""
    user = make()
    source = QCORE().QObject(user) if watcher == "child" else user
    part = part_of(user, way, part)
    source.destroyed.connect(lambda *_: quietly(lambda: getattr(part, exit)()))
    del source
    user.delete()
    del user
    if exit == "deleteLater":
        flush()
    quietly(repr, part)
    quietly(lambda: part.objectName())
    del part
    gc.collect()
    return make()


def shared_part(make, way, part):
    """The part given to a first user, then to a second (refused where Qt keeps it for one), which
    is deleted; the first user."""
    first = make()
    part_of(first, way, part)
    second = make()
    quietly(part_of, second, way, part)
    second.delete()
    del second, part
    gc.collect()
    return first


def holder_gone(make, way, part, exit):
    """The part, a child of a holder (a widget for a widget or a layout), given to the user; then
    the holder is deleted or deleted later (exit), refused or not; the user."""
    widget = isinstance(part, (_gui("QWidget"), _gui("QLayout")))
    holder = _gui("QWidget")() if widget else QCORE().QObject()
    part.setParent(holder)
    user = make()
    part_of(user, way, part)
    del part
    quietly(PART_EXITS[exit], holder)
    del holder
    gc.collect()
    return user


def let_go(make, way, part, other):
    """The part given to the user, which then lets go of it (given None, or where None is refused
    the other part), and the part deleted; the user."""
    user = make()
    part_of(user, way, part)
    try:
        part_of(user, way, None)
    except Exception:
        part_of(user, way, other)
    del other
    quietly(part.delete)
    del part
    gc.collect()
    return user


def both_later(make, way, part, first):
    """The user and its part both deleted later, the user first (first "user") or the part, and the
    deletions flushed; a fresh user."""
    user = make()
    part = part_of(user, way, part)
    for obj in ((user, part) if first == "user" else (part, user)):
        quietly(lambda: obj.deleteLater())
    del user, part
    flush()
    gc.collect()
    return make()


def uses(name):
    """The members of the bound class of that C++ name that read what its objects hold, each
    with ordinary arguments, as (spelling, call): those of its own classes below QObject, QWidget
    and QGraphicsItem (whose reading a widget's showing and grabbing does), but setters, event
    handlers and the ends of the object."""
    cls = CppNames.lookup(name)
    values = Values(CppNames(), lambda line: None)
    generic = set()
    for base in ("QObject", "QWidget", "QGraphicsItem", "QPaintDevice"):
        known = values.names.get(base)
        if isinstance(known, CLASS_WRAPPER) and issubclass(cls, known):
            generic |= set(dir(known))
    found = []
    for member_name in sorted(set(dir(cls)) - generic - STANDARD - NO_USES):
        member = getattr(cls, member_name, None)
        if not isinstance(member, SLOT_TYPE) or re.match(r"(py_q_)?(set[A-Z]|event$|\w*Event$)", member_name) or \
                denied(name, member_name) or not own_overloads(member):
            continue
        types = min(own_overloads(member), key=len)
        if denied(name, member_name, list(types)):
            continue
        args = [values.sane(t) or constant(None) for t in types]
        found.append(("o.%s(%s)" % (member_name, ", ".join(a.spelling for a in args)),
                      lambda o, member=member, args=args: member.__get__(o, cls)(*[a.make() for a in args])))
    return found


def used(owner, calls=None):
    """With calls (uses), each on the owner in turn, what one raises its answer; else the owner, a
    widget, shown and grabbed. Then it is settled, whatever was done, and let go of."""
    try:
        if calls is not None:
            for spelling, call in calls:
                USE_LOG[0]("# " + spelling)
                try:
                    call(owner)
                except Exception:
                    pass
        elif isinstance(owner, _gui("QWidget")):
            owner.show()
            owner.grab()
    finally:
        settle(owner)
        del owner
        gc.collect()


# Bound class -> its name in reproducers, without the package ("QCalendar.YearMonthDay").
QUALIFIED = {}


def qualified(cls):
    return QUALIFIED.get(cls, cls.__name__)


def help_section(cls, title):
    """The lines of one section ("Constructors", "Properties") of the class's help text."""
    try:
        text = cls.help()
    except Exception:
        return []
    if not isinstance(text, str) or title + ":\n" not in text:
        return []
    lines = text.split(title + ":\n", 1)[1].split("\n")
    return lines[:next((i for i, line in enumerate(lines) if not line or line.endswith(":")),
                       len(lines))]


def constructor_overloads(cls, with_names=False):
    """The constructors' C++ parameter types ("QPoint(int xpos, int ypos) -> QPoint"), with
    their names if asked."""
    lines = [line for line in help_section(cls, "Constructors") if "(" in line]
    declared = [split_parameters(line[line.index("(") + 1:line.rindex(")")]) for line in lines]
    types = [tuple(parameter_type(p) for p in ps) for ps in declared]
    if not with_names:
        return types
    return [(t, tuple(p.rpartition(" ")[2] for p in ps)) for t, ps in zip(types, declared)]


def split_parameters(text):
    parts, depth, current = [], 0, ""
    for ch in text:
        if ch in "<(":
            depth += 1
        elif ch in ">)":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += ch
    if current.strip():
        parts.append(current.strip())
    return parts


def parameter_type(declaration):
    # "QObject parent" -> "QObject"; a pointer to a bound class reads as the class.
    head, _, name = declaration.rpartition(" ")
    return head if head and name.isidentifier() else declaration


# --- calls ----------------------------------------------------------------------------

def out_of_reach(fd):
    """The descriptor moved above the small numbers the sweep passes as socket descriptors: a
    socket given descriptor 0 takes it over and closes it, and a file opened after stdin was
    closed that way would get 0."""
    high = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 100)
    os.close(fd)
    return high


class Sweep:
    def __init__(self, target, obj, skip):
        self.target = target
        self.skip = skip
        self.obj = obj
        self.owner = target.split(".")[-1]
        self.trace = out_of_reach(os.open(TRACE, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644))
        self.values = Values(CppNames(), self.log)
        self.findings = os.fdopen(out_of_reach(os.open(OUT, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644)), "a")
        self.calls = 0
        self.group = 0
        self.skipped_group = None
        self.rng = random.Random(zlib.crc32(target.encode()))
        self.itself = {}
        # The members of a class its users are used by (uses), by its C++ name.
        self.members = {}
        USE_LOG[0] = self.log

    def log(self, line):
        os.write(self.trace, (line + "\n").encode("utf-8", "backslashreplace"))

    def next_group(self):
        """Starts the calls of one overload (or operator, or attribute)."""
        self.group += 1

    def call(self, spelling, function):
        self.calls += 1
        if self.calls <= self.skip:
            # After a crash the rest of its overload is left out too: its other hostile
            # values mostly find the same fault again.
            if self.calls == self.skip:
                self.skipped_group = self.group
            return None
        if self.group == self.skipped_group:
            return None
        self.log("%d\t%s" % (self.calls, spelling))
        try:
            result = function()
        except SystemError as error:
            self.findings.write("SystemError\t%s\t%s\t%s\n" % (spelling, str(error)[:200].replace("\t", " "),
                                                              self.target))
            self.findings.flush()
            return None
        except Exception:
            return None
        if self.calls % 250 == 0:
            self.log("# gc.collect() after the call above")
            gc.collect()
        return result

    def argument_runs(self, types, names=(), limit=MAX_CALLS_PER_OVERLOAD):
        """Deterministic argument lists for one overload, as runs of calls (a crash leaves out
        the rest of its run only, see call). First, per pointer position, None alone, the other
        arguments ordinary (a marked pointer too, which would refuse None and so hide the call):
        a crash there names its parameter, and the other positions are still tried. Then, in
        one run: all ordinary; each position hostile in turn; all positions hostile together
        (the diagonal); seeded mixtures. Each run ends with the note its calls' spellings get."""
        sane = [self.values.sane(t) for t in types]
        hostile = [self.values.hostile(t) for t in types]
        fallback = constant(None)
        sane = [s or fallback for s in sane]
        runs = []
        pointers = [i for i, t in enumerate(types) if self.values.may_point(unmarked(t))]
        if pointers:
            ordinary = [self.values.sane(unmarked(t)) or fallback for t in types]
            for i in pointers:
                args = list(ordinary)
                args[i] = fallback
                name = names[i] if i < len(names) else "position %d" % (i + 1)
                runs.append(([args], "  # None alone for %s" % name))
        sets = [list(sane)]
        for i, table in enumerate(hostile):
            for value in table:
                if i in pointers and value.spelling == "None":
                    continue
                args = list(sane)
                args[i] = value
                sets.append(args)
        if len(types) > 1:
            for k in range(max(len(t) for t in hostile)):
                sets.append([table[k % len(table)] for table in hostile])
            for _ in range(MIXTURES):
                sets.append([self.rng.choice(table + [s]) for table, s in zip(hostile, sane)])
        runs.append((sets, ""))
        result, left = [], limit
        for sets, note in runs:
            if left > 0:
                result.append((sets[:left], note))
                left -= len(result[-1][0])
        return result

    def run(self):
        self.log("# target\t" + self.target)
        if isinstance(self.obj, CLASS_WRAPPER):
            self.sweep_class(self.obj)
        else:
            self.sweep_functions(self.obj)
        self.log("# done")
        self.findings.close()
        os.close(self.trace)

    def sweep_functions(self, module):
        for name, function in sorted(vars(module).items()):
            if isinstance(function, type) or not callable(function) or name.startswith("_"):
                continue
            if denied("<functions>", name):
                continue
            prefix = module.__name__ + "." + name
            if isinstance(function, SLOT_TYPE):
                overloads = function.parameterTypes()
            else:
                overloads = [("QVariant",) * n for n in range(4)]
            names = function.parameterNames() if isinstance(function, SLOT_TYPE) else []
            for types, own_names in zip(overloads, list(names) + [()] * len(overloads)):
                for sets, note in self.argument_runs(types, own_names):
                    self.next_group()
                    for args in sets:
                        self.call("%s(%s)%s" % (prefix, ", ".join(a.spelling for a in args), note),
                                  lambda: function(*[a.make() for a in args]))

    def inherited(self, cls, name, member):
        for base in cls.__mro__[1:]:
            other = base.__dict__.get(name) if isinstance(base, CLASS_WRAPPER) else None
            if other is None:
                continue
            if not isinstance(member, SLOT_TYPE):
                return True
            if isinstance(other, SLOT_TYPE) and own_overloads(other) == own_overloads(member):
                return True
        return False

    def sweep_class(self, cls):
        owner = self.owner
        maker = self.values.maker(cls)
        # Constructors, and every no-argument method of what they made, after the arguments
        # are gone: an object that keeps a pointer to an argument reads it there.
        for types, names in constructor_overloads(cls, with_names=True):
            if denied(owner, owner, list(types)):
                continue
            for sets, note in self.argument_runs(types, names):
                self.next_group()
                for args in sets:
                    spelling = "%s(%s)" % (qualified(cls), ", ".join(a.spelling for a in args))
                    made = self.call(spelling + note, lambda: cls(*[a.make() for a in args]))
                    self.probe(cls, made, spelling)
                    del made
        members = sorted((name, member) for name, member in vars(cls).items()
                         if name not in STANDARD and not self.inherited(cls, name, member))
        for name, member in members:
            if denied(owner, name):
                continue
            if isinstance(member, SLOT_TYPE):
                self.sweep_slot(cls, maker, name, member)
            elif name in BINARY or name in UNARY:
                self.sweep_operator(maker, name)
        self.sweep_attributes(cls, maker)
        full, settles, family = None, False, prepared_family(cls)
        if owner in POPULATED:
            full = Value('populated("%s")' % owner, lambda: populated(owner))
        elif family and (family == owner if family in PREPARED_WITHOUT_MAKER else maker):
            full = Value('prepared("%s")' % qualified(cls).replace(".", "::"),
                         lambda: PREPARED[family](maker.make() if maker else None))
            settles = True
        if full is not None:
            for name, member in members:
                if isinstance(member, SLOT_TYPE) and not denied(owner, name):
                    self.sweep_slot(cls, full, name, member, limit=POPULATED_CALLS_PER_OVERLOAD, settles=settles)
        if full or maker:
            self.sweep_parts(cls, full or maker)
            self.sweep_part_kinds(cls, full or maker)

    def part_setters(self, cls):
        """The setters of the class (its bases' too) whose first parameter is a pointer to an object
        of a bound QObject class, whose getter of the same stem takes nothing: (setter, getter,
        part class)."""
        found = []
        qobject = self.values.names["QObject"]
        for name in sorted(dir(cls)):
            setter = getattr(cls, name, None)
            plain_name = name[len("py_q_"):] if name.startswith("py_q_") else name
            if not re.match(r"set[A-Z]", plain_name) or plain_name == "setParent" or denied(self.owner, name) or \
                    not isinstance(setter, SLOT_TYPE):
                continue
            if name.startswith("py_q_") and hasattr(cls, plain_name):
                continue   # the plain slot stands for it
            stem = plain_name[3].lower() + plain_name[4:]
            getter_name = next((g for g in (stem, "py_q_" + stem) if isinstance(getattr(cls, g, None), SLOT_TYPE)), None)
            if getter_name is None or () not in own_overloads(getattr(cls, getter_name)):
                continue
            # The part first; any other argument is left to its default (a tab widget's corner).
            for types in own_overloads(setter):
                t, pointer = plain(unmarked(types[0])) if types else (None, False)
                part = self.values.resolve(t) if pointer else None
                if isinstance(part, CLASS_WRAPPER) and issubclass(part, qobject):
                    found.append((name, getter_name, part))
                    break
        return found

    def part_maker(self, part):
        concrete = CONCRETE_PARTS.get(part.__name__)
        stand_in = self.values.names.get(concrete) if concrete else None
        return self.values.maker(stand_in if isinstance(stand_in, CLASS_WRAPPER) else part)

    def sweep_parts(self, cls, owner):
        """Each part a setter gives leaves while the owner uses it (part_left), and None is given
        (cleared); then the owner is shown, and used by its members (uses)."""
        for setter, getter, part in self.part_setters(cls):
            made = self.part_maker(part)
            states = []
            if made is not None:
                states += [("part_left(%s, %r, %r, %r, %s)" % (owner.spelling, getter, exit, setter, made.spelling),
                            exit, lambda exit=exit, made=made: part_left(owner.make(), getter, exit, setter, made.make()))
                           for exit in GIVEN_PART_EXITS]
            states += [("part_left(%s, %r, %r)" % (owner.spelling, getter, exit), exit,
                        lambda exit=exit: part_left(owner.make(), getter, exit)) for exit in OWN_PART_EXITS]
            if getter in properties(cls):
                # The property's write and read: the setter's and the getter's calls.
                if made is not None:
                    states += [("part_left(%s, %r, %r, %r, %s, as_property=True)" % (
                                    owner.spelling, getter, exit, setter, made.spelling), exit,
                                lambda exit=exit, made=made: part_left(owner.make(), getter, exit, setter, made.make(),
                                                                       as_property=True))
                               for exit in GIVEN_PART_EXITS]
                states += [("part_left(%s, %r, %r, as_property=True)" % (owner.spelling, getter, exit), exit,
                            lambda exit=exit: part_left(owner.make(), getter, exit, as_property=True))
                           for exit in OWN_PART_EXITS]
            states.append(("cleared(%s, %r)" % (owner.spelling, setter), None, lambda: cleared(owner.make(), setter)))
            self.use_states(cls, states)

    def use_states(self, cls, states):
        """Each state (its spelling, its part's exit, the function that makes it) in a group of its
        own: the user it answers shown, then, but after a deferred deletion, used by its members."""
        name = qualified(cls).replace(".", "::")
        for spelling, exit, state in states:
            self.next_group()
            self.call("used(%s)" % spelling, lambda: used(state()))
            if exit in SHOWN_ONLY_EXITS:
                continue
            if name not in self.members:
                self.members[name] = uses(name)
            self.call("used(%s, uses(%r))" % (spelling, name), lambda: used(state(), self.members[name]))

    def kind_way(self, cls, kind):
        """How a user of the class gets the kind's part (a way, see part_of) as (the way, its
        spelling, a maker of the part or None for the user's own, the part's class or None), or
        None: by the setter, with ordinary numbers beside the part, where the class binds it and a
        part can be made; else by the getter."""
        for name in (kind.setter, "py_q_" + kind.setter) if kind.setter else ():
            setter = getattr(cls, name, None)
            if not isinstance(setter, SLOT_TYPE) or denied(self.owner, name):
                continue
            for types in sorted(own_overloads(setter), key=len):
                for i, t in enumerate(types):
                    part_name, pointer = plain(unmarked(t))
                    part = self.values.resolve(part_name) if pointer else None
                    made = self.part_maker(part) if isinstance(part, CLASS_WRAPPER) else None
                    if made is None:
                        continue
                    arguments = [constant(..., "...") if j == i else self.values.sane(u) or constant(None)
                                 for j, u in enumerate(types)]
                    spelling = "(%r, [%s])" % (name, ", ".join(a.spelling for a in arguments))
                    return (lambda: (name, [a.make() for a in arguments])), spelling, made, part
            break   # no part to give: the user's own, as below
        getter = getattr(cls, kind.getter, None)
        if isinstance(getter, SLOT_TYPE) and () in own_overloads(getter) and not denied(self.owner, kind.getter):
            return (lambda: kind.getter), repr(kind.getter), None, None
        return None

    def sweep_part_kinds(self, cls, owner):
        """For each row of the runtime's table of parts whose user class the class inherits, the
        part taken from the user in the ways a script can: deleted by a destroyed handler while the
        user is being deleted (user_gone), offered to a second user which is deleted (shared_part),
        gone with a parent of its own (holder_gone), let go of and deleted (let_go), and deleted
        later with the user in either order (both_later). One group of states per row and way the
        user gets the part: by its setter and, where a Qt property of the getter's name hides the
        getter on objects, written to that property."""
        qobject = self.values.names["QObject"]
        user_is_qobject = issubclass(cls, qobject)
        for kind in PART_KINDS:
            user_class = self.values.names.get(kind.user)
            found = self.kind_way(cls, kind) if isinstance(user_class, CLASS_WRAPPER) and issubclass(cls, user_class) \
                else None
            if found is None:
                continue
            ways = [found]
            if found[2] is not None and kind.getter in properties(cls) and \
                    kind.setter == "set" + kind.getter[:1].upper() + kind.getter[1:]:
                # The part written to the Qt property of the getter's name: the setter's call.
                ways.append(((lambda name=kind.getter: (name, None)), "(%r, None)" % kind.getter) + found[2:])
            for way in ways:
                self.sweep_part_kind_way(cls, owner, user_is_qobject, *way)

    def sweep_part_kind_way(self, cls, owner, user_is_qobject, way, way_spelling, made, part_class):
        """The states of sweep_part_kinds for one way the user gets the part."""
        qobject = self.values.names["QObject"]
        # The user's own part is a QObject in every row without a setter.
        part_is_qobject = part_class is None or issubclass(part_class, qobject)
        part = made or constant(None)
        head = "lambda: %s, %s, %s" % (owner.spelling, way_spelling, part.spelling)
        exits = ("delete", "deleteLater") if part_is_qobject else ("delete",)
        states = []
        if user_is_qobject:
            states += [("user_gone(%s, %r, %r)" % (head, watcher, exit), exit,
                        lambda watcher=watcher, exit=exit: user_gone(owner.make, way(), part.make(), watcher, exit))
                       for watcher in ("child", "own") for exit in exits]
        if made is not None:
            states.append(("shared_part(%s)" % head, None, lambda: shared_part(owner.make, way(), made.make())))
            if part_is_qobject:
                states += [("holder_gone(%s, %r)" % (head, exit), exit,
                            lambda exit=exit: holder_gone(owner.make, way(), made.make(), exit))
                           for exit in ("delete", "deleteLater")]
            states.append(("let_go(%s, %s)" % (head, made.spelling), None,
                           lambda: let_go(owner.make, way(), made.make(), made.make())))
        if user_is_qobject and part_is_qobject:
            # Nothing of either is left to use: only a fresh user is shown.
            states += [("both_later(%s, %r)" % (head, first), "deleteLater",
                        lambda first=first: both_later(owner.make, way(), part.make(), first))
                       for first in ("user", "part")]
        self.use_states(cls, states)

    def probe(self, cls, made, spelling):
        # The same calls whether or not the constructor succeeded (then they raise), so that
        # a resumed run numbers its calls as the first did.
        for name, member in sorted(vars(cls).items()):
            if not isinstance(member, SLOT_TYPE) or denied(self.owner, name):
                continue
            if any(len(own) == 0 for own in own_overloads(member)):
                self.call("%s.%s()  # on the constructed object, its arguments released" % (
                    spelling, name), lambda: member.__get__(made, cls)())

    def sweep_slot(self, cls, maker, name, member, limit=None, settles=False):
        overloads = own_overloads(member)
        names = own_overloads(member, names=True)
        for types, own_names in zip(overloads, names):
            if denied(self.owner, name, list(types)):
                continue
            if limit is not None:
                # An object with contents gets ordinary objects for marked pointers too (a painter
                # to render with), which the first pass leaves at None.
                types = tuple(unmarked(t) for t in types)
            for sets, note in self.argument_runs(types, own_names, limit or MAX_CALLS_PER_OVERLOAD):
                self.next_group()
                for args in sets:
                    arguments = ", ".join(a.spelling for a in args)
                    if maker is None:
                        self.call("%s.%s(%s)%s" % (qualified(cls), name, arguments, note),
                                  lambda: getattr(cls, name)(*[a.make() for a in args]))
                    elif settles:
                        self.call("settled(%s, lambda o: o.%s(%s))%s" % (maker.spelling, name, arguments, note),
                                  lambda: settled(maker.make(), lambda o: member.__get__(o, cls)(
                                      *[a.make() for a in args])))
                    else:
                        self.call("%s.%s(%s)%s" % (maker.spelling, name, arguments, note),
                                  lambda: member.__get__(maker.make(), cls)(*[a.make() for a in args]))
            # A widget given to itself (to be its own child, page or viewport): Qt would walk
            # the cycle.
            if maker is not None:
                for i, t in enumerate(types):
                    if not self.takes_itself(maker, plain(unmarked(t))[0]):
                        continue
                    args = [self.values.sane(u) or constant(None) for u in types]
                    self.call("(lambda o: o.%s(%s))(%s)" % (
                        name, ", ".join("o" if j == i else a.spelling for j, a in enumerate(args)), maker.spelling),
                        lambda: (lambda o: member.__get__(o, cls)(
                            *[o if j == i else a.make() for j, a in enumerate(args)]))(maker.make()))
        if limit is not None:
            return
        # The wrapped object deleted first, or one of the class's own hostile values (an index
        # whose model is gone): the call must raise, not reach freed memory.
        if maker is not None and overloads:
            types = min(overloads, key=len)
            if denied(self.owner, name, list(types)):
                return
            args = [self.values.sane(t) or constant(None) for t in types]
            extra = EXTRA_ARGUMENTS.get(self.owner)
            selves = [dead(maker.spelling, maker.make)] + (extra(self.values) if extra else [])
            for selfish in selves:
                self.next_group()
                self.call("%s.%s(%s)" % (selfish.spelling, name,
                                         ", ".join(a.spelling for a in args)),
                          lambda: member.__get__(selfish.make(), cls)(*[a.make() for a in args]))

    def takes_itself(self, maker, type_name):
        """Whether the objects of maker are widgets that a parameter of this type takes."""
        key = (maker.spelling, type_name)
        if key not in self.itself:
            wanted = self.values.resolve(type_name)
            self.itself[key] = False
            if isinstance(wanted, CLASS_WRAPPER) and type_name not in ("QObject", "QPaintDevice"):
                try:
                    probe = maker.make()
                    self.itself[key] = bool(probe.inherits("QWidget") and probe.inherits(type_name))
                except Exception:
                    pass
        return self.itself[key]

    def sweep_operator(self, maker, name):
        if maker is None:
            return
        self.next_group()
        tables = [[]] if name in UNARY else [self.values.hostile("QVariant") + ints() + floats()
                                             + strings() + [maker]]
        if name == "__exit__":
            tables = [[constant(None)] * 3]
            arity = 3
        else:
            arity = 0 if name in UNARY else 1
        if arity == 0:
            self.call("%s.%s()" % (maker.spelling, name),
                      lambda: getattr(maker.make(), name)())
            return
        for value in tables[0]:
            args = [value] * arity
            self.call("%s.%s(%s)" % (maker.spelling, name, ", ".join(a.spelling for a in args)),
                      lambda: getattr(maker.make(), name)(*[a.make() for a in args]))

    def sweep_attributes(self, cls, maker):
        """Qt properties declared by this class and public fields: set to hostile values."""
        if maker is None:
            return
        names = set(properties(cls))
        for base in cls.__mro__[1:]:
            if isinstance(base, CLASS_WRAPPER):
                names -= set(properties(base))
        for name, member in vars(cls).items():
            if name.startswith("__") or name in STANDARD:
                continue
            # A field reads as None on the class (its value lives in each object).
            if member is None or type(member).__name__ in ("getset_descriptor",
                                                           "member_descriptor"):
                names.add(name)
        table = (self.values.hostile("QVariant") + ints() + floats() + strings())
        for name in sorted(names):
            if denied(self.owner, name):
                continue
            self.next_group()
            for value in table:
                self.call("setattr(%s, %r, %s)" % (maker.spelling, name, value.spelling),
                          lambda: setattr(maker.make(), name, value.make()))


# The name of the wrapped object's own pointer, which a member's C++ function takes first: the
# generated functions' and the hand-written ones'.
OBJECT_PARAMETERS = {"theWrappedObject", "self"}


def own_overloads(member, names=False):
    """The C++ parameter types (or names) of each overload, without the wrapped object's own
    pointer."""
    result = []
    for types, own_names in zip(member.parameterTypes(), member.parameterNames()):
        skip = 1 if own_names and own_names[0] in OBJECT_PARAMETERS else 0
        result.append(tuple((own_names if names else types)[skip:]))
    return result


def properties(cls):
    """The Qt properties ("objectName (QString )")."""
    return [line.split(" (", 1)[0] for line in help_section(cls, "Properties") if " (" in line]


class SweepTarget(unittest.TestCase):
    def test_sweep(self):
        if MODE == "list":
            with open(OUT, "w") as out:
                for name, _ in all_targets():
                    out.write(name + "\n")
            return
        # Only the targets are looked up: listing them all makes every class's wrapper.
        for index, target in enumerate(TARGETS):
            package, _, path = target.partition(".")
            obj = sys.modules.get("Tarnwick." + package)
            if path != "<functions>":
                for part in path.split("."):
                    obj = getattr(obj, part, None)
                QUALIFIED[obj] = path
            self.assertIsNotNone(obj, target)
            Sweep(target, obj, SKIP if index == 0 else 0).run()
            # What one target left behind goes before the next begins.
            gc.collect()


if __name__ == "__main__":
    unittest.main()
