"""The call benchmark's cases, shared by tarnwick-call-benchmark (inside the runtime) and
peer_benchmark.py (through PyQt6), so that both time the same statements.

Each case is a statement timed in a loop inside one Python function and reported as a ratio
to a plain Python method call timed in the same process, so that the two interpreters' own
speeds cancel out. The cases take turns, round after round, and each keeps its best round: a
busy machine slows all of them alike instead of one case in particular.
"""
import gc
import os
import threading
import time
import types

# Rows of the Python list model whose data() Qt's match() reads once per row, and which a
# sort filter proxy sorts (reading data() of two rows per comparison).
MODEL_ROWS = 50000
# The GUI cases: drawing calls of one frame of the Python paintEvent (1,000 lines, 500
# rectangles in each of the int and QRect forms, 200 texts and one filled path), the visible
# cells of the table view, the rows of the standard item model.
PAINT_CALLS = 1000 + 500 + 500 + 200 + 1
VIEW_ROWS, VIEW_COLUMNS = 100, 20
STANDARD_ROWS = 10000
# Python items of the scene, on a grid of 100 columns 10 units apart.
SCENE_ITEMS = 10000
# Python items of the scene made, shown in a view and destroyed as a whole, per loop pass.
LIFECYCLE_ITEMS = 1000
# The responsiveness cases: rows of the Python model the main thread sorts while a Python
# thread runs, and the jobs of the pool of Python runnables.
THREAD_SORT_ROWS = 5000
POOL_JOBS = 2000
# The text cases: paragraphs of the highlighted document and of the text edit, items of the
# tree walked from Python (200 top-level items of 99 children each).
PARAGRAPHS = 5000
TREE_TOP, TREE_CHILDREN = 200, 99
TREE_ITEMS = TREE_TOP * (1 + TREE_CHILDREN)
# setFormat calls of a paragraph in the highlighter that sets many formats.
SET_FORMAT_CALLS = 10
# Texts a list widget takes in one addItems call.
LIST_TEXTS = 20000

# (key, label, statement, setup names). A statement may span lines; it runs once per loop
# pass. The model case's figure is per row.
CASES = [
    ("reference", "Python method call (reference)", "plain.method()", ["plain"]),
    ("string_getter", "QString getter", "info.fileName()", ["info"]),
    ("bool_getter", "bool getter", "timer.isActive()", ["timer"]),
    ("int_setter", "setter with one int", "timer.setInterval(5)", ["timer"]),
    ("string_setter", "setter with one string", "obj.setObjectName(NAME)", ["obj", "NAME"]),
    ("property_read", "Qt property read (obj.objectName; PyQt6 obj.objectName())", None, ["obj"]),
    ("property_call", "property(\"objectName\")", "obj.property(\"objectName\")", ["obj"]),
    ("value_constructor", "value constructor QPoint(1, 2)", "QPoint(1, 2)", ["QPoint"]),
    ("point_add", "p1 + p2 of points", "p1 + p2", ["p1", "p2"]),
    ("rect_contains", "QRect.contains(QPoint)", "rect.contains(p1)", ["rect", "p1"]),
    ("static_call", "static call QDate.currentDate()", "QDate.currentDate()", ["QDate"]),
    ("missing_attribute", "missing attribute",
     "try:\n    obj.doesNotExist\nexcept AttributeError:\n    pass", ["obj"]),
    ("cpp_signal", "C++ signal to a Python callable", "mapper.map(obj)", ["mapper", "obj"]),
    ("python_signal", "Python-declared signal emit", "emitter.changed.emit(5)", ["emitter"]),
    ("connect_disconnect", "connect plus disconnect",
     "timer.timeout.connect(sink)\ntimer.timeout.disconnect(sink)", ["timer", "sink"]),
    ("model_rows", "Python model data() from C++ (per row)",
     "model.match(start, DISPLAY_ROLE, ABSENT, -1, MATCH_EXACTLY)",
     ["model", "start", "DISPLAY_ROLE", "ABSENT", "MATCH_EXACTLY"]),
    # Back to the source order (no data() calls), then sorted anew by column 0.
    ("model_sort", "Python model sorted by a proxy (per row)", "proxy.sort(-1)\nproxy.sort(0)", ["proxy"]),
    # GUI workloads: frames are painted at once by repaint(), on the offscreen platform.
    ("paint", "Python paintEvent (per drawing call)", "canvas.repaint()", ["canvas"]),
    ("events", "mouse and key events to Python handlers (per event)",
     "send(target, press)\nsend(target, move)\nsend(target, release)\nsend(target, key)",
     ["send", "target", "press", "move", "release", "key"]),
    ("view_cells", "table view, Python model and delegate (per cell)", "viewport.repaint()", ["viewport"]),
    ("standard_model", "QStandardItemModel filled, sorted, cleared (per row)", "fill_sort_clear()",
     ["fill_sort_clear"]),
    # A modal dialog's nested event loop, left by a zero timer at its first turn. Timed in
    # processor time (PROCESS_TIME_CASES): the loop waits for the timer, and what a wait takes
    # depends on the machine's load rather than on the system measured.
    ("dialog_exec", "dialog exec() closed by a zero timer (processor time)", "exec_dialog()", ["exec_dialog"]),
    # Text: Qt calls a Python highlightBlock per paragraph, which calls setFormat back; the
    # text edit's setPlainText lays the paragraphs out and highlights each through the same
    # Python class.
    ("highlight", "Python QSyntaxHighlighter (per paragraph)", "highlighter.rehighlight()",
     ["highlighter"]),
    ("set_plain_text", "setPlainText, highlighted QTextEdit (per paragraph)",
     "edit.setPlainText(PLAIN_TEXT)", ["edit", "PLAIN_TEXT"]),
    # The same highlighting with ten setFormat calls a paragraph, timed per call: the choice
    # among setFormat's three overloads is most of the call.
    ("set_format", "Python highlighter, setFormat ten times a paragraph (per call)",
     "format_highlighter.rehighlight()", ["format_highlighter"]),
    ("tree_walk", "Python walk of QTreeWidgetItems (per item)", "walk_tree(tree_root)",
     ["walk_tree", "tree_root"]),
    # Each pass makes the items from Python (the tree owns them, Python keeps no wrapper) and
    # clears the tree, which deletes them: only the clear is timed (OWN_TIME_CASES).
    ("tree_clear", "QTreeWidget of Python-made items cleared (per item)", "fill_and_clear_tree()",
     ["fill_and_clear_tree"]),
    # No selection: the format becomes the cursor's own, so the document does not change and
    # the call is mostly the argument's conversion.
    ("char_format", "QTextCursor.setCharFormat", "cursor.setCharFormat(char_format)",
     ["cursor", "char_format"]),
    # Each pass clears the list and gives it the texts in one call: only the addItems is timed.
    ("list_add_items", "QListWidget.addItems of %d texts (per text)" % LIST_TEXTS, "fill_list()", ["fill_list"]),
]
# The scene cases, timed where the system binds the graphics view framework.
# The cases timed in the process's processor time instead of the wall clock: they wait.
PROCESS_TIME_CASES = {"dialog_exec"}
# The cases whose statement times the part that is measured itself, into the fixtures'
# "_own_time" under the case's key: making what is measured costs far more than measuring it.
OWN_TIME_CASES = {"tree_clear", "list_add_items"}
SCENE_CASES = [
    ("scene_paint", "scene of Python items rendered (per item)", "render_scene()", ["render_scene"]),
    ("scene_hit", "scene.items(point) hit test", "scene.items(POINT)", ["scene", "POINT"]),
    ("scene_lifecycle", "scene of %d Python items made, shown, destroyed (per item)" % LIFECYCLE_ITEMS,
     "scene_lifecycle()", ["scene_lifecycle"]),
]


def cases_of(flavor):
    """The cases the system can run: the scene's where it has QGraphicsScene."""
    return CASES + (SCENE_CASES if hasattr(qt_names(flavor).gui, "QGraphicsScene") else [])


def qt_names(flavor):
    """The Qt names the cases use, from Tarnwick's or PyQt6's packages, and the spelling of
    the one statement that differs by design: Tarnwick reads a Qt property as an attribute,
    PyQt6 through its getter. `gui` holds every Qt class of the GUI cases by its own name (the
    two systems split them into modules differently); their enums go by scoped names, which
    both accept."""
    if flavor == "tarnwick":
        from Tarnwick import QtCore as core, QtGui as gui
        gui_modules = (core, gui)
        from Tarnwick.QtCore import (QAbstractListModel, QCoreApplication, QDate, QEvent, QFileInfo, QModelIndex,
                                     QObject, QPoint, QRect, QSignalMapper, Qt, QTimer, Signal)
        from Tarnwick.QtGui import QSortFilterProxyModel
        property_read = "obj.objectName"
        display_role, match_exactly = Qt.DisplayRole, Qt.MatchExactly
        deferred_delete = int(QEvent.DeferredDelete)
    elif flavor == "pyqt6":
        from PyQt6 import QtCore as core, QtGui as gui, QtWidgets as widgets
        gui_modules = (core, gui, widgets)
        from PyQt6.QtCore import (QAbstractListModel, QCoreApplication, QDate, QEvent, QFileInfo, QModelIndex,
                                  QObject, QPoint, QRect, QSignalMapper, QSortFilterProxyModel, Qt, QTimer)
        from PyQt6.QtCore import pyqtSignal as Signal
        property_read = "obj.objectName()"
        display_role, match_exactly = Qt.ItemDataRole.DisplayRole, Qt.MatchFlag.MatchExactly
        deferred_delete = QEvent.Type.DeferredDelete.value
    else:
        raise ValueError("unknown flavor %r" % flavor)
    gui_names = types.SimpleNamespace()
    for module in gui_modules:
        for name in dir(module):
            if name.startswith("Q") or name == "Qt":
                setattr(gui_names, name, getattr(module, name))
    return types.SimpleNamespace(gui=gui_names, QAbstractListModel=QAbstractListModel, QDate=QDate, QFileInfo=QFileInfo,
                                 QModelIndex=QModelIndex, QObject=QObject, QPoint=QPoint, QRect=QRect,
                                 QSignalMapper=QSignalMapper, QSortFilterProxyModel=QSortFilterProxyModel, Qt=Qt,
                                 QTimer=QTimer, Signal=Signal,
                                 property_read=property_read, display_role=display_role,
                                 match_exactly=match_exactly,
                                 flush=lambda: QCoreApplication.sendPostedEvents(None, deferred_delete))


def make_gui_fixtures(q, standard_rows):
    """The widgets, events and models of the GUI cases, written once for both systems."""
    Qt = q.Qt
    role = Qt.ItemDataRole

    class Canvas(q.QWidget):
        def __init__(self):
            super().__init__()
            self.pen = q.QColor(10, 20, 30)
            self.fill = q.QColor(200, 100, 50)
            self.rects = [q.QRect(i % 700, i % 500, 40, 30) for i in range(500)]
            path = q.QPainterPath()
            path.moveTo(10, 10)
            path.lineTo(400, 50)
            path.lineTo(200, 300)
            path.closeSubpath()
            self.path = path

        def paintEvent(self, event):
            painter = q.QPainter(self)
            painter.setPen(self.pen)
            for i in range(1000):
                painter.drawLine(i % 800, 0, 800 - i % 800, 600)
            for i in range(500):
                painter.drawRect(i % 700, i % 500, 40, 30)
            for rect in self.rects:
                painter.drawRect(rect)
            for i in range(200):
                painter.drawText(i * 4 % 760, 20 + i * 3 % 560, "text")
            painter.fillPath(self.path, self.fill)
            painter.end()

    class Target(q.QWidget):
        """Handlers that read what a GUI handler reads of its event."""

        def mousePressEvent(self, event):
            self.seen = (event.position(), event.buttons(), event.modifiers())

        def mouseMoveEvent(self, event):
            self.seen = (event.position(), event.buttons(), event.modifiers())

        def mouseReleaseEvent(self, event):
            self.seen = (event.position(), event.button(), event.modifiers())

        def keyPressEvent(self, event):
            self.seen = (event.key(), event.modifiers(), event.text())

    class Table(q.QAbstractTableModel):
        def __init__(self):
            super().__init__()
            self.font = q.QFont("Sans", 8)
            self.colour = q.QColor(200, 0, 0)
            self.cells = [["%d,%d" % (r, c) for c in range(VIEW_COLUMNS)] for r in range(VIEW_ROWS)]

        def rowCount(self, parent=q.QModelIndex()):
            return 0 if parent.isValid() else VIEW_ROWS

        def columnCount(self, parent=q.QModelIndex()):
            return 0 if parent.isValid() else VIEW_COLUMNS

        def data(self, index, role=role.DisplayRole):
            if role == Table.DISPLAY:
                return self.cells[index.row()][index.column()]
            if role == Table.DECORATION:
                return self.colour
            if role == Table.FONT:
                return self.font
            return None
    Table.DISPLAY, Table.DECORATION, Table.FONT = role.DisplayRole, role.DecorationRole, role.FontRole

    class Delegate(q.QStyledItemDelegate):
        def paint(self, painter, option, index):
            painter.drawText(option.rect, 0, index.data())

    def shown(widget, width, height):
        widget.resize(width, height)
        widget.show()
        for _ in range(5):   # exposed on the offscreen platform, so that repaint() paints
            q.QApplication.processEvents()
        return widget

    canvas = shown(Canvas(), 800, 600)
    view = q.QTableView()
    model = Table()   # kept here: a view does not own its model
    view.setModel(model)
    view.setItemDelegate(Delegate(view))
    # Every cell visible at once: 100 rows of 8 pixels, 20 columns of 40.
    view.verticalHeader().setMinimumSectionSize(5)
    view.verticalHeader().setDefaultSectionSize(8)
    view.horizontalHeader().setDefaultSectionSize(40)
    shown(view, VIEW_COLUMNS * 40 + 60, VIEW_ROWS * 8 + 60)

    event = q.QEvent.Type
    button, modifier = Qt.MouseButton, Qt.KeyboardModifier
    point = q.QPointF(5, 6)
    texts = ["row %05d" % (i * 7919 % standard_rows) for i in range(standard_rows)]
    standard = q.QStandardItemModel()

    def fill_sort_clear():
        for text in texts:
            standard.appendRow(q.QStandardItem(text))
        standard.sort(0)
        standard.clear()

    dialog = q.QDialog()

    def exec_dialog():
        q.QTimer.singleShot(0, dialog.accept)
        dialog.exec()

    fixtures = make_scene_fixtures(q) if hasattr(q, "QGraphicsScene") else {}
    fixtures.update(make_text_fixtures(q, shown))
    return dict(fixtures, **{
        "canvas": canvas, "view": view, "table_model": model, "viewport": view.viewport(), "send": q.QApplication.sendEvent,
        "target": Target(),
        "press": q.QMouseEvent(event.MouseButtonPress, point, point, button.LeftButton, button.LeftButton,
                               modifier.ShiftModifier),
        "move": q.QMouseEvent(event.MouseMove, point, point, button.NoButton, button.LeftButton,
                              modifier.ShiftModifier),
        "release": q.QMouseEvent(event.MouseButtonRelease, point, point, button.LeftButton, button.NoButton,
                                 modifier.ShiftModifier),
        "key": q.QKeyEvent(event.KeyPress, Qt.Key.Key_A, modifier.NoModifier, "a"),
        "fill_sort_clear": fill_sort_clear, "exec_dialog": exec_dialog, "dialog": dialog,
    })


def make_text_fixtures(q, shown):
    """A Python highlighter on a document of PARAGRAPHS paragraphs, another on a shown text
    edit, a cursor and its format, and a tree of TREE_ITEMS items made from Python."""

    class Highlighter(q.QSyntaxHighlighter):
        """Marks the keyword of each paragraph, as a small highlighter does."""

        def __init__(self, document):
            super().__init__(document)
            self.keyword = q.QTextCharFormat()
            self.keyword.setFontWeight(q.QFont.Weight.Bold)
            self.keyword.setForeground(q.QColor(0, 0, 160))

        def highlightBlock(self, text):
            start = text.find("keyword")
            if start >= 0:
                self.setFormat(start, 7, self.keyword)

    words = ["alpha", "beta", "keyword", "gamma", "delta"]
    plain_text = "\n".join("paragraph %d %s of the text, %s again" % (i, words[i % 5], words[(i * 3) % 5])
                           for i in range(PARAGRAPHS))
    document = q.QTextDocument()
    document.setUndoRedoEnabled(False)
    document.setPlainText(plain_text)
    highlighter = Highlighter(document)

    class FormatHighlighter(q.QSyntaxHighlighter):
        """Ten formats a paragraph, one a word, as a highlighter of a programming language
        sets them."""

        def __init__(self, document):
            super().__init__(document)
            self.word = q.QTextCharFormat()
            self.word.setForeground(q.QColor(0, 120, 0))

        def highlightBlock(self, text):
            word = self.word
            for start in range(0, SET_FORMAT_CALLS * 4, 4):
                self.setFormat(start, 3, word)

    format_document = q.QTextDocument()
    format_document.setUndoRedoEnabled(False)
    format_document.setPlainText(plain_text)
    format_highlighter = FormatHighlighter(format_document)

    # The edit's document made here: Tarnwick reads the edit's document property as an
    # attribute, PyQt6 through its getter.
    edit_document = q.QTextDocument()
    edit_document.setUndoRedoEnabled(False)
    edit = q.QTextEdit()
    edit.setDocument(edit_document)
    edit_highlighter = Highlighter(edit_document)
    shown(edit, 600, 400)

    char_format = q.QTextCharFormat()
    char_format.setFontItalic(True)
    char_format.setForeground(q.QColor(160, 0, 0))
    cursor = q.QTextCursor(document)
    cursor.setPosition(10)

    tree = q.QTreeWidget()
    for i in range(TREE_TOP):
        top = q.QTreeWidgetItem(tree, ["top %d" % i])
        for j in range(TREE_CHILDREN):
            q.QTreeWidgetItem(top, ["item %d.%d" % (i, j)])

    cleared_tree = q.QTreeWidget()
    names = [["top %d" % i] for i in range(TREE_TOP)], [["item %d" % j] for j in range(TREE_CHILDREN)]

    own_time = {"tree_clear": 0, "list_add_items": 0}
    filled_list = q.QListWidget()
    list_texts = ["text %d" % i for i in range(LIST_TEXTS)]

    def fill_list():
        filled_list.clear()
        start = time.perf_counter_ns()
        filled_list.addItems(list_texts)
        own_time["list_add_items"] += time.perf_counter_ns() - start

    def fill_and_clear_tree():
        tree_item = q.QTreeWidgetItem
        for top_name in names[0]:
            top = tree_item(cleared_tree, top_name)
            for child_name in names[1]:
                tree_item(top, child_name)
        start = time.perf_counter_ns()
        cleared_tree.clear()
        own_time["tree_clear"] += time.perf_counter_ns() - start

    def walk_tree(item):
        for i in range(item.childCount()):
            child = item.child(i)
            child.text(0)
            walk_tree(child)

    def walk_tree_beside(item, beside):
        """walk_tree with beside() after each call into C++ (IN_PLACE_HAND_OFFS)."""
        beside()
        for i in range(item.childCount()):
            child = item.child(i)
            beside()
            child.text(0)
            beside()
            walk_tree_beside(child, beside)

    return {"highlighter": highlighter, "document": document, "edit": edit, "edit_document": edit_document,
            "edit_highlighter": edit_highlighter,
            "PLAIN_TEXT": plain_text, "cursor": cursor, "char_format": char_format, "tree": tree,
            "tree_root": tree.invisibleRootItem(), "walk_tree": walk_tree, "walk_tree_beside": walk_tree_beside,
            "FormatHighlighter": FormatHighlighter,
            "format_document": format_document, "format_highlighter": format_highlighter,
            "cleared_tree": cleared_tree, "fill_and_clear_tree": fill_and_clear_tree,
            "filled_list": filled_list, "fill_list": fill_list, "_own_time": own_time}


def make_dot_class(q):
    """The Python item of the scene: boundingRect and paint in Python, a colour of its own."""

    class Dot(q.QGraphicsItem):
        BOUNDS = q.QRectF(0, 0, 8, 8)

        def __init__(self, colour):
            super().__init__()
            self.colour = colour

        def boundingRect(self):
            return Dot.BOUNDS

        def paint(self, painter, option, widget=None):
            painter.fillRect(Dot.BOUNDS, self.colour)

    return Dot


def make_scene_fixtures(q):
    """A scene of Python items, rendered whole into an image."""
    Dot = make_dot_class(q)
    colours = [q.QColor(i * 40 % 256, 80, 160) for i in range(8)]
    scene = q.QGraphicsScene(0, 0, 1000, SCENE_ITEMS // 10)
    items = []
    for i in range(SCENE_ITEMS):
        item = Dot(colours[i % 8])
        item.setPos(i % 100 * 10, i // 100 * 10)
        scene.addItem(item)
        items.append(item)
    image = q.QImage(500, 500, q.QImage.Format.Format_ARGB32_Premultiplied)

    def render_scene():
        painter = q.QPainter(image)
        scene.render(painter)
        painter.end()

    def scene_lifecycle():
        # The scene owns its items and deletes them, and with them their Python parts, when
        # it goes at the end of the call; the view goes first.
        scene = q.QGraphicsScene(0, 0, 400, LIFECYCLE_ITEMS // 40 * 10)
        for i in range(LIFECYCLE_ITEMS):
            item = Dot(colours[i % 8])
            item.setPos(i % 40 * 10, i // 40 * 10)
            scene.addItem(item)
        view = q.QGraphicsView(scene)
        view.resize(420, 300)
        view.show()
        q.QApplication.processEvents()
        view.viewport().repaint()
        view.hide()
        del view

    return {"scene": scene, "scene_items": items, "render_scene": render_scene, "POINT": q.QPointF(503, 504),
            "scene_lifecycle": scene_lifecycle}


def make_fixtures(qt, rows):
    display_role = qt.display_role

    class PythonObject:
        def method(self):
            return "text"

    class Emitter(qt.QObject):
        changed = qt.Signal(int)

    class Rows(qt.QAbstractListModel):
        def __init__(self, rows):
            super().__init__()
            # Out of order, so that sorting moves every row: 7919 is prime to the row count.
            self.names = ["row %06d" % (i * 7919 % rows) for i in range(rows)]

        def rowCount(self, parent=qt.QModelIndex()):
            return 0 if parent.isValid() else len(self.names)

        def data(self, index, role=display_role):
            if role == display_role:
                return self.names[index.row()]
            return None

    def sink(value=None):
        pass

    obj = qt.QObject()
    obj.setObjectName("benchmark")
    mapper = qt.QSignalMapper()
    mapper.setMapping(obj, 5)
    mapper.mappedInt.connect(sink)
    emitter = Emitter()
    emitter.changed.connect(sink)
    model = Rows(rows)
    proxy = qt.QSortFilterProxyModel()
    proxy.setSourceModel(model)
    standard_rows = min(STANDARD_ROWS, rows)
    return dict(make_gui_fixtures(qt.gui, standard_rows), **{
        "_per": {"model_rows": rows, "model_sort": rows, "paint": PAINT_CALLS, "events": 4,
                 "view_cells": VIEW_ROWS * VIEW_COLUMNS, "standard_model": standard_rows,
                 "scene_paint": SCENE_ITEMS, "scene_lifecycle": LIFECYCLE_ITEMS,
                 "highlight": PARAGRAPHS, "set_plain_text": PARAGRAPHS, "tree_walk": TREE_ITEMS,
                 "set_format": PARAGRAPHS * SET_FORMAT_CALLS, "tree_clear": TREE_ITEMS,
                 "list_add_items": LIST_TEXTS},
        "plain": PythonObject(), "info": qt.QFileInfo("name.txt"), "timer": qt.QTimer(), "obj": obj,
        "NAME": "benchmark", "QPoint": qt.QPoint, "p1": qt.QPoint(1, 2), "p2": qt.QPoint(3, 4),
        "rect": qt.QRect(0, 0, 10, 10), "QDate": qt.QDate, "mapper": mapper, "emitter": emitter, "sink": sink,
        "model": model, "start": model.index(0, 0), "DISPLAY_ROLE": display_role,
        "ABSENT": "absent", "MATCH_EXACTLY": qt.match_exactly, "proxy": proxy,
    })


# Each case runs in a loop of its own function with its names as locals, so that the loop
# and the name lookups cost the same in every case.
def compile_case(statement, setup_names, fixtures):
    body = "".join("        %s\n" % line for line in statement.split("\n"))
    source = "def run(n):\n" + "".join("    %s = _f[%r]\n" % (name, name) for name in setup_names)
    source += "    for _ in range(n):\n" + body
    namespace = {"_f": fixtures}
    exec(source, namespace)
    return namespace["run"]


def loops_for(run, budget_ns):
    """How many loop passes of run take about budget_ns."""
    loops = 1
    while True:
        start = time.perf_counter_ns()
        run(loops)
        elapsed = time.perf_counter_ns() - start
        if elapsed * 10 >= budget_ns:
            return max(1, round(loops * budget_ns / elapsed))
        loops *= 10


def measure(flavor, rounds, iterations=None, budget_ms=20):
    """{key: nanoseconds per operation} for every case, the best of the rounds. Each case
    loops iterations times per round, or as often as takes about budget_ms."""
    qt = qt_names(flavor)
    # A quick check (iterations given) reads and sorts a model as small as its loop.
    rows = min(MODEL_ROWS, iterations) if iterations else MODEL_ROWS
    fixtures = make_fixtures(qt, rows)
    runs = []
    for key, _, statement, names in cases_of(flavor):
        if key == "property_read":
            statement = qt.property_read
        run = compile_case(statement, names, fixtures)
        per = fixtures["_per"].get(key, 1)
        if iterations:
            loops = max(1, iterations // per)
        else:
            loops = loops_for(run, budget_ms * 1e6)
        runs.append((key, run, loops, per))
    best = {}
    for _ in range(rounds):
        for key, run, loops, per in runs:
            clock = time.process_time_ns if key in PROCESS_TIME_CASES else time.perf_counter_ns
            if key in OWN_TIME_CASES:
                fixtures["_own_time"][key] = 0
            start = clock()
            run(loops)
            spent = fixtures["_own_time"][key] if key in OWN_TIME_CASES else clock() - start
            elapsed = spent / (loops * per)
            best[key] = min(best.get(key, elapsed), elapsed)
            # Objects a case let go of with deleteLater (a disconnected signal's receiver) go
            # as an event loop would let them go between bursts, outside the timing: the
            # queue of deferred deletions never grows across the cases and rounds.
            qt.flush()
    return best


# The responsiveness cases: (key, label, unit). They run Python on several threads, so
# Tarnwick runs them with thread support on only.
THREAD_CASES = [
    ("sort_idle", "proxy sort of a Python model, %d rows, alone" % THREAD_SORT_ROWS, "ms"),
    ("sort_busy", "the same sort while a Python thread runs", "ms"),
    ("pool_1", "Python runnables making Qt calls, pool of 1 thread", "jobs/s"),
    ("pool_8", "the same on a pool of 8 threads", "jobs/s"),
]


class Spinner(threading.Thread):
    """A Python thread running pure Python until stopped, as a worker computing does."""

    def __init__(self):
        super().__init__(daemon=True)
        self.stopped = False
        self.turns = 0

    def run(self):
        while not self.stopped:
            self.turns += 1


def measure_threads(flavor, rounds, iterations=None):
    """{key: figure} of THREAD_CASES, the best of the rounds: the milliseconds of a sort filter
    proxy's sort of a Python model on this thread, alone and while a Python thread runs, and
    the jobs per second of Python runnables making short Qt calls on a pool of one thread and
    of eight while this thread waits for them."""
    q = qt_names(flavor).gui
    rows = min(THREAD_SORT_ROWS, iterations) if iterations else THREAD_SORT_ROWS
    jobs = min(POOL_JOBS, iterations) if iterations else POOL_JOBS
    display_role = q.Qt.ItemDataRole.DisplayRole

    class Rows(q.QAbstractListModel):
        def __init__(self):
            super().__init__()
            self.names = ["row %06d" % (i * 7919 % rows) for i in range(rows)]

        def rowCount(self, parent=q.QModelIndex()):
            return 0 if parent.isValid() else len(self.names)

        def data(self, index, role=display_role):
            return self.names[index.row()] if role == display_role else None

    class Job(q.QRunnable):
        def __init__(self, done):
            super().__init__()
            self.done = done

        def run(self):
            rect, point = q.QRect(0, 0, 10, 10), q.QPoint(1, 2)
            for _ in range(20):
                rect.contains(point)
            self.done.append(1)

    model = Rows()
    proxy = q.QSortFilterProxyModel()
    proxy.setSourceModel(model)

    def sort_ms():
        proxy.sort(-1)
        start = time.perf_counter_ns()
        proxy.sort(0)
        return (time.perf_counter_ns() - start) / 1e6

    def jobs_per_second(threads):
        pool = q.QThreadPool()
        pool.setMaxThreadCount(threads)
        done = []
        start = time.perf_counter_ns()
        for _ in range(jobs):
            pool.start(Job(done))
        pool.waitForDone()
        elapsed = time.perf_counter_ns() - start
        assert len(done) == jobs
        return jobs / (elapsed / 1e9)

    best = {}
    for _ in range(rounds):
        figures = {"sort_idle": sort_ms()}
        spinner = Spinner()
        spinner.start()
        while not spinner.turns:
            pass
        figures["sort_busy"] = sort_ms()
        spinner.stopped = True
        spinner.join()
        figures["pool_1"] = jobs_per_second(1)
        figures["pool_8"] = jobs_per_second(8)
        for key, figure in figures.items():
            better = max if key.startswith("pool") else min
            best[key] = better(best.get(key, figure), figure)
    return best


# The memory cases: (key, label). Each is the growth of the resident size per object over
# MEMORY_OBJECTS objects made after a few of their kind, so that what the first one sets up
# (the class, its method tables) is not counted. Measured before anything else in the
# process: memory freed earlier would be reused without the resident size growing.
MEMORY_OBJECTS = 10000
MEMORY_CASES = [
    ("widget_bytes", "Python QWidget subclass instance"),
    ("scene_item_bytes", "Python QGraphicsItem (the scene's) added to a scene"),
]


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def measure_memory(flavor, iterations=None):
    """{key: resident bytes per object} of MEMORY_CASES (the scene's where the system binds
    the graphics view), over as many objects as iterations when given."""
    q = qt_names(flavor).gui
    count = min(MEMORY_OBJECTS, iterations) if iterations else MEMORY_OBJECTS

    class Widget(q.QWidget):
        pass

    # Every object made stays until the end: memory one case let go of would be reused by
    # the next without the resident size growing.
    kept = []

    def grown(make):
        kept.append([make() for _ in range(100)])
        gc.collect()
        before = resident_bytes()
        kept.append([make() for _ in range(count)])
        gc.collect()
        return (resident_bytes() - before) / count

    figures = {"widget_bytes": grown(Widget)}
    if hasattr(q, "QGraphicsScene"):
        Dot = make_dot_class(q)
        colour = q.QColor(10, 20, 30)
        scene = q.QGraphicsScene(0, 0, 1000, 1000)

        def item():
            dot = Dot(colour)
            scene.addItem(dot)
            return dot

        figures["scene_item_bytes"] = grown(item)
        kept.clear()
        scene.clear()
    return figures


# The interpreter lock's hand-offs that thread support adds to an operation of a case: (calls
# into C++, each releasing the lock and taking it back; calls from C++ into Python, each taking
# the lock and giving it back), as counted for the rows held to PyQt6's figure. Their
# allowance is the case's figure with thread support off plus these hand-offs' cost.
HAND_OFFS = {
    "point_add": (0, 0),   # an operator keeps the lock
    "set_format": (1, 1 / SET_FORMAT_CALLS),   # one highlightBlock call per ten setFormat calls
    "tree_walk": (3, 0),
    # One clear() for all the items; each deleted item's wrapper is told with the lock taken.
    "tree_clear": (1 / TREE_ITEMS, 1),
    "char_format": (1, 0),
}
HAND_OFF_CASES = [
    ("call", "released and taken back around a call into C++", "ns"),
    ("callback", "taken and given back around a call from C++ into Python", "ns"),
]


def measure_hand_off(functions, rounds, iterations=None, budget_ms=20):
    """{key: nanoseconds} of HAND_OFF_CASES, the best of the rounds: what the runtime's lock
    hand-off functions take (lock_hand_off, callback_hand_off) beyond the same call that
    keeps the lock (lock_kept), thread support on."""
    runs = {name: compile_case("f()", ["f"], {"f": getattr(functions, name)})
            for name in ("lock_kept", "lock_hand_off", "callback_hand_off")}
    loops = iterations or loops_for(runs["lock_hand_off"], budget_ms * 1e6)
    best = {}
    for _ in range(rounds):
        for name, run in runs.items():
            start = time.perf_counter_ns()
            run(loops)
            elapsed = (time.perf_counter_ns() - start) / loops
            best[name] = min(best.get(name, elapsed), elapsed)
    return {"call": max(0.0, best["lock_hand_off"] - best["lock_kept"]),
            "callback": max(0.0, best["callback_hand_off"] - best["lock_hand_off"])}


# The cases whose calls' hand-off is also measured in place, inside the case's own work:
# (key, statement, setup names). The statement is the case's own with one more hand-off,
# beside(), after each call into C++ the case makes; it runs with thread support off, once
# with beside() handing the lock off and once with it keeping the lock (lock_kept), and the
# difference per call is the hand-off's cost there. A case's code between two hand-offs
# evicts the lock's code from the processor's instruction cache, and the lock's code evicts
# the case's, which a bare loop does not: there a hand-off costs more than in the bare loop.
IN_PLACE_HAND_OFFS = [
    ("set_format", "beside_highlighter.rehighlight()", ["beside_highlighter"]),
    ("tree_walk", "walk_tree_beside(tree_root, beside)", ["walk_tree_beside", "tree_root", "beside"]),
    ("char_format", "cursor.setCharFormat(char_format)\nbeside()", ["cursor", "char_format", "beside"]),
]


def measure_hand_off_in_place(functions, rounds, iterations=None, budget_ms=20):
    """{key: nanoseconds a call} of IN_PLACE_HAND_OFFS, the best of the rounds. Thread
    support must be off: the case's own calls then keep the lock, and only beside() hands it
    off."""
    q = qt_names("tarnwick").gui
    fixtures = make_text_fixtures(q, lambda widget, width, height: widget)

    class BesideHighlighter(fixtures["FormatHighlighter"]):
        def highlightBlock(self, text):
            word, beside = self.word, fixtures["beside"]
            for start in range(0, SET_FORMAT_CALLS * 4, 4):
                self.setFormat(start, 3, word)
                beside()

    document = q.QTextDocument()
    document.setUndoRedoEnabled(False)
    document.setPlainText(fixtures["format_document"].toPlainText())
    fixtures["beside_highlighter"] = BesideHighlighter(document)
    per = {"set_format": PARAGRAPHS * SET_FORMAT_CALLS, "tree_walk": TREE_ITEMS}
    runs = []
    for key, statement, names in IN_PLACE_HAND_OFFS:
        run = compile_case(statement, names, fixtures)
        fixtures["beside"] = functions.lock_hand_off
        loops = max(1, iterations // per.get(key, 1)) if iterations else loops_for(run, budget_ms * 1e6)
        runs.append((key, run, loops, per.get(key, 1) * HAND_OFFS[key][0]))
    best = {}
    for _ in range(rounds):
        for key, run, loops, calls in runs:
            for beside in ("lock_kept", "lock_hand_off"):
                fixtures["beside"] = getattr(functions, beside)
                start = time.perf_counter_ns()
                run(loops)
                elapsed = (time.perf_counter_ns() - start) / (loops * calls)
                best[key, beside] = min(best.get((key, beside), elapsed), elapsed)
    return {key: max(0.0, best[key, "lock_hand_off"] - best[key, "lock_kept"]) for key, _, _ in IN_PLACE_HAND_OFFS}


def hand_off_table(figures):
    lines = ["%-56s %12.1f %s" % (label, figures[key], unit) for key, label, unit in HAND_OFF_CASES]
    lines += ["%-56s %12.1f ns" % ("the same inside the case %s (in place)" % key, figures["in_place"][key])
              for key, _, _ in IN_PLACE_HAND_OFFS if key in figures.get("in_place", {})]
    return "\n".join(lines)


def memory_table(figures):
    return "\n".join("%-56s %12.0f bytes" % (label, figures[key]) for key, label in MEMORY_CASES if key in figures)


def thread_table(figures):
    return "\n".join("%-56s %12.1f %s" % (label, figures[key], unit) for key, label, unit in THREAD_CASES)


def ratios(timings):
    reference = timings["reference"]
    return {key: ns / reference for key, ns in timings.items()}


def table(columns):
    """Text table of ns/op and ratio per case; columns is [(heading, {key: ns})]."""
    lines = ["%-54s" % "case" + "".join("%22s" % heading for heading, _ in columns)]
    lines.append("%-54s" % "" + "".join("%12s %9s" % ("ns/op", "ratio") for _ in columns))
    for key, label, _, _ in CASES + SCENE_CASES:
        if key not in columns[0][1]:
            continue
        cells = []
        for _, timings in columns:
            cells.append("%12.1f %9.2f" % (timings[key], timings[key] / timings["reference"]))
        lines.append("%-54s" % label + "".join(cells))
    return "\n".join(lines)
