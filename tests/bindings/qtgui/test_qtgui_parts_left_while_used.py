"""A part an object uses without noticing its deletion never leaves it reading freed memory,
whatever takes the part away: Python's delete() or deleteLater(), another parent, a second user,
its own parent's deletion, the user's own end. Where Qt notices or the user can let go, the
call goes through as in a plain Qt program (the user lets go first: no device, a fresh document
or delegate); where neither holds, it is refused with what frees the part. Each script runs in
a process of its own, with freed memory filled, so that a crash fails only its case; the
processes run side by side."""
import concurrent.futures
import os
import subprocess
import tempfile
import textwrap
import unittest

from Tarnwick.QtCore import QCoreApplication, QEvent

PRELUDE = """
import gc
from Tarnwick.QtCore import QBuffer, QCoreApplication, QEvent, QFile, QObject, QTemporaryDir, QTextStream, Qt
from Tarnwick.QtGui import *
from Tarnwick.QtNetwork import QNetworkAccessManager, QNetworkCookieJar


def flush():
    QCoreApplication.sendPostedEvents(None, QEvent.Type.DeferredDelete)


def attempt(call):
    try:
        call()
    except (RuntimeError, ValueError) as error:
        print("refused:", str(error).splitlines()[0])


def opened(device):
    device.open(QBuffer.OpenModeFlag.ReadWrite)
    return device

"""

# name: (script, what it prints, stderr included). Each script ends by using the objects the
# parts belonged to.
CASES = {
    # A user inside its destructor (its class's part already gone) is no user: a handler that
    # deletes its part then goes through, as the user will not read it again.
    "a text edit's child deletes its document as the edit goes": ("""
        e = QTextEdit(); doc = QTextDocument(); e.setDocument(doc)
        sib = QObject(); sib.setParent(e); sib.destroyed.connect(lambda *a: doc.delete()); del sib
        e.delete(); print("document deleted:", not doc)
        """, r"document deleted: True"),
    "a tree view's child deletes its header as the view goes": ("""
        v = QTreeView(); h = QHeaderView(Qt.Orientation.Horizontal); v.setHeader(h)
        sib = QObject(); sib.setParent(v); sib.destroyed.connect(lambda *a: h and h.delete()); del sib
        v.delete(); print("header deleted:", not h)
        """, r"header deleted: True"),
    "a text edit's own destroyed handler deletes its document": ("""
        e = QTextEdit(); doc = QTextDocument(); e.setDocument(doc)
        e.destroyed.connect(lambda *a: doc.delete()); e.delete(); print("document deleted:", not doc)
        """, r"document deleted: True"),
    # But what it cannot let go of, the rest of its destruction may read or delete yet (a
    # completer deletes its popup, a view's engine reads its root context): it goes after that.
    "a completer's destroyed handler deletes its popup": ("""
        completer = QCompleter(); popup = QListView(); completer.setPopup(popup)
        completer.destroyed.connect(lambda *a: popup.delete()); completer.delete(); flush()
        print("popup deleted:", not popup)
        """, r"popup deleted: True"),
    "a Quick view's child deletes its root context as the view goes": ("""
        from Tarnwick.QtQuick import QQuickView
        view = QQuickView(); context = view.rootContext(); child = QObject(view)
        child.destroyed.connect(lambda *a: context.delete()); del child; view.delete(); flush()
        print("context deleted:", not context)
        """, r"context deleted: True"),
    # A tree's header item, given or its own, is a plain object, whose deletion cannot wait: the
    # tree deletes it in its destruction, so Python's delete() there leaves it to the tree.
    "a tree's own or child's destroyed handler deletes its header item": ("""
        class Item(QTreeWidgetItem):
            pass
        gone = []
        for make in (QTreeWidgetItem, Item, None):
            for watcher in ("own", "child"):
                tree = QTreeWidget()
                item = make(["given"]) if make else tree.headerItem()
                if make:
                    tree.setHeaderItem(item)
                source = QObject(tree) if watcher == "child" else tree
                source.destroyed.connect(lambda *a, item=item: item.delete()); del source
                tree.delete(); gone.append(not item); attempt(lambda: item.text(0))
        print("header items gone:", gone)
        """, r"header items gone: \[True, True, True, True, True, True\]"),
    # An object already in its destruction, whose classes' destructors emit signals before
    # QObject's own (an item's parent item going tells its child), is going: a second deletion
    # from a handler goes through as one of a deleted object, by whichever wrapper and route.
    "an item deleted again by its child's parentChanged as it goes": ("""
        from Tarnwick.QtQuick import QQuickItem
        child, parent = QQuickItem(), QQuickItem(); child.setParentItem(parent); seen = []
        child.parentChanged.connect(lambda p: seen.append((parent.delete(), bool(parent))))
        parent.delete(); print("again:", seen, bool(parent), bool(child))
        """, r"again: \[\(None, False\)\] False True"),
    "an item a fresh wrapper deletes as Python or its QObject parent deletes it": ("""
        from Tarnwick.QtCore import QSignalMapper
        from Tarnwick.QtQuick import QQuickItem
        seen = []
        for route in ("delete()", "its parent's deletion"):
            holder = QObject(); child, parent = QQuickItem(), QQuickItem(); parent.setParent(holder); child.setParentItem(parent)
            mapper = QSignalMapper(); mapper.setMapping(child, parent); child.parentChanged.connect(mapper.map)
            mapper.mappedObject.connect(lambda obj: seen.append((obj.delete(), bool(obj))))
            if route == "delete()":
                parent.delete()
            else:
                del parent; holder.delete()
        print("fresh:", seen)
        """, r"fresh: \[\(None, False\), \(None, False\)\]"),
    "an item QML made, deleted again by its child's parentChanged as Python deletes it": ("""
        from Tarnwick.QtCore import QUrl
        from Tarnwick.QtQml import QQmlComponent, QQmlEngine
        from Tarnwick.QtQuick import QQuickItem
        engine = QQmlEngine(); component = QQmlComponent(engine); component.setData(b"import QtQuick\\nItem {}", QUrl())
        parent = component.create(); child = QQuickItem(); child.setParentItem(parent); seen = []
        child.parentChanged.connect(lambda p: seen.append((parent.delete(), bool(parent))))
        parent.delete(); print("again:", seen, bool(parent))
        """, r"again: \[\(None, False\)\] False"),
    "an item's deferred deletion flushed as it goes": ("""
        from Tarnwick.QtQuick import QQuickItem
        child, parent = QQuickItem(), QQuickItem(); child.setParentItem(parent)
        child.parentChanged.connect(lambda p: (parent.deleteLater(), flush()))
        parent.delete(); print("flushed:", bool(parent))
        """, r"flushed: False"),
    "an item a fresh wrapper takes for Python as it goes, let go of": ("""
        from Tarnwick.QtCore import QSignalMapper
        from Tarnwick.QtQuick import QQuickItem
        holder = QObject(); child, parent = QQuickItem(), QQuickItem(); parent.setParent(holder); child.setParentItem(parent)
        mapper = QSignalMapper(); mapper.setMapping(child, parent); child.parentChanged.connect(mapper.map)
        mapper.mappedObject.connect(lambda obj: obj.setParent(None))
        parent.delete(); gc.collect(); print("let go:", bool(parent))
        """, r"let go: False"),
    # Deleted later before users that are deleted later too, whose destructors still use them:
    # they go after their users, in the same pass.
    "parts deleted later before their users' own deferred deletions": ("""
        from Tarnwick.QtQml import QQmlEngine
        from Tarnwick.QtQuick import QQuickView, QQuickWidget
        completer = QCompleter(); popup = QListView(); completer.setPopup(popup)
        dialog = QFileDialog(); dialog.setOption(QFileDialog.Option.DontUseNativeDialog)
        proxy = QSortFilterProxyModel(); dialog.setProxyModel(proxy)
        engine = QQmlEngine(); context = engine.rootContext()
        view = QQuickView(); view_context = view.rootContext()
        widget = QQuickWidget(); window = widget.quickWindow()
        for part, user in ((popup, completer), (proxy, dialog), (context, engine), (view_context, view), (window, widget)):
            part.deleteLater(); user.deleteLater()
        flush(); print("deleted:", all(not o for o in (popup, completer, proxy, dialog, context, engine, view_context,
                                                       view, window, widget)))
        """, r"deleted: True"),
    # A holder Python lets go of whose child a user reads and cannot let go of stays, as after
    # a refused delete().
    "a holder let go of while a user reads its child": ("""
        from Tarnwick.QtSvg import QGraphicsSvgItem, QSvgRenderer
        holder = QWidget(); side = QWidget(holder); wizard = QWizard(); wizard.setSideWidget(side)
        attempt(holder.delete); del side, holder; gc.collect()
        owner = QObject(); renderer = QSvgRenderer(owner); item = QGraphicsSvgItem(); item.setSharedRenderer(renderer)
        del renderer, owner; gc.collect()
        wizard.show(); wizard.grab(); print(type(wizard.sideWidget()).__name__, type(item.renderer()).__name__)
        """, r"refused: QWidget cannot be deleted while a QWizard uses its child QWidget(.|\n)*QWidget QSvgRenderer"),
    # The README's recipe for a loaded form: Qt made its layout, which the widget keeps nowhere else.
    "a loaded form's layout deleted now or later": ("""
        from Tarnwick.QtUiTools import QUiLoader
        ui = (b'<ui version="4.0"><class>Form</class><widget class="QWidget" name="Form">'
              b'<layout class="QVBoxLayout" name="l"><item><widget class="QLabel" name="x"/></item></layout>'
              b'</widget></ui>')
        def load():
            b = QBuffer(); b.setData(ui); b.open(QBuffer.OpenModeFlag.ReadOnly); return QUiLoader().load(b)
        form = load(); form.layout().delete(); print("layout:", form.layout())
        later = load(); later.layout().deleteLater(); flush(); print("layout:", later.layout())
        form.setLayout(QGridLayout()); later.setLayout(QGridLayout()); form.grab(); later.grab()
        """, r"layout: None\nlayout: None"),
    "a QML file selector given None": ("""
        from Tarnwick.QtCore import QFileSelector
        from Tarnwick.QtQml import QQmlEngine, QQmlFileSelector
        engine = QQmlEngine(); own = QQmlFileSelector(engine); own.setSelector(None); print("own:", own.selector())
        own.delete(); selector = QQmlFileSelector(engine); selector.setSelector(QFileSelector())
        attempt(lambda: selector.setSelector(None)); selector.delete()
        """, r"own: .*QFileSelector.*\n(.|\n)*refused: .*a selector given before"),
    # A user letting go runs Qt's code, and the Python code it calls: what the other users
    # answered before does not hold after.
    "a handler of a user's letting go gives another user a document and deletes its old one": ("""
        holder = QObject(); first = QTextDocument(holder); old = QTextDocument(holder)
        e1 = QTextEdit(); e1.setDocument(first); e2 = QTextEdit(); e2.setDocument(old)
        other = QTextDocument(); other.setPlainText("other"); done = []
        def handler():
            if not done:
                done.append(1); e2.setDocument(other); old.delete()
        e1.textChanged.connect(handler); holder.delete()
        print("kept:", e2.document is other, e2.toPlainText())
        """, r"kept: True other"),
    # Deleting an object that holds a thread pool gives up the lock while the pool waits for its
    # jobs: another thread may not give it to a user meanwhile.
    "a device given to a reader on another thread while it is deleted with its pool": ("""
        import threading
        from Tarnwick.QtCore import QThreadPool
        kept = 0
        def give(go):
            go.wait()
            while device:
                try:
                    reader.setDevice(device)
                except ValueError:
                    pass
        for _ in range(1000):
            device = opened(QBuffer()); QThreadPool(device); reader = QImageReader(); reader.setDevice(device)
            go = threading.Event(); t = threading.Thread(target=give, args=(go,)); t.start()
            go.set(); device.delete(); t.join()
            kept += reader.device() is not None; reader.canRead()
        print("kept:", kept)
        """, r"kept: 0"),
    # What the rounds above meet at times: a call of the reader's on the other thread (a give of
    # the device) runs as the device is deleted here. The reader lets go at the call's end, while
    # this thread delivers no event: held inside the call by the device's Python code, until the
    # deletion is decided.
    "a device deleted while its reader's call on another thread runs": ("""
        import threading
        from Tarnwick.QtCore import QIODevice
        entered, proceed = threading.Event(), threading.Event()
        class Held(QIODevice):
            def isSequential(self):
                return True
            def bytesAvailable(self):
                return 8 + super().bytesAvailable()
            def readData(self, data, maxlen):
                entered.set(); proceed.wait(); return 0
        for call in ("canRead", "read"):
            device = Held(); device.open(QIODevice.OpenModeFlag.ReadOnly); reader = QImageReader(device); gone = []
            device.destroyed.connect(lambda *a: gone.append(True)); entered.clear(); proceed.clear()
            t = threading.Thread(target=getattr(reader, call)); t.start(); entered.wait()
            device.delete(); proceed.set(); t.join()
            print(call, "device at the call's end:", reader.device(), end="; "); flush(); print("deleted:", gone)
        """, r"canRead device at the call's end: None; deleted: \[True\]\n"
             r"read device at the call's end: None; deleted: \[True\]"),
    "parts deleted later when their users go": ("""
        e = QTextEdit(); d1 = QTextDocument(); e.setDocument(d1); e.destroyed.connect(d1.deleteLater)
        p = QPlainTextEdit(); d2 = QTextDocument(); d2.setDocumentLayout(QPlainTextDocumentLayout(d2))
        p.setDocument(d2); p.destroyed.connect(d2.deleteLater)
        v = QListView(); v.setModel(QStringListModel(["a"])); sm = v.selectionModel(); v.destroyed.connect(sm.deleteLater)
        e2 = QTextEdit(); d3 = e2.document; e2.destroyed.connect(d3.deleteLater)
        p2 = QPlainTextEdit(); d4 = p2.document(); p2.destroyed.connect(d4.deleteLater)
        for user in (e, p, v, e2, p2):
            user.delete()
        flush(); print("deleted:", [not part for part in (d1, d2, sm, d3, d4)])
        """, r"deleted: \[True, True, True, True, True\]"),
    "a part and its user both deleted later, the user first": ("""
        v = QListView(); v.setModel(QStringListModel(["a"])); d = QStyledItemDelegate(); v.setItemDelegate(d)
        window = QWidget(); e = QTextEdit(window); doc = QTextDocument(); e.setDocument(doc)
        v.deleteLater(); d.deleteLater(); window.deleteLater(); doc.deleteLater()
        flush(); print("deleted:", [not o for o in (v, d, window, e, doc)])
        """, r"deleted: \[True, True, True, True, True\]"),
    "a part and its user both deleted later, the part first": ("""
        v = QListView(); v.setModel(QStringListModel(["a"])); d = QStyledItemDelegate(); v.setItemDelegate(d)
        window = QWidget(); e = QTextEdit(window); doc = QTextDocument(); e.setDocument(doc)
        d.deleteLater(); v.deleteLater(); doc.deleteLater(); window.deleteLater()
        flush(); print("deleted:", [not o for o in (v, d, window, e, doc)])
        """, r"deleted: \[True, True, True, True, True\]"),
    "a selection model and its view both deleted later, the model first, in one pass": ("""
        v = QListView(); m = QStringListModel(["a"]); v.setModel(m); sm = QItemSelectionModel(m); v.setSelectionModel(sm)
        sm.deleteLater(); v.deleteLater(); flush(); print("deleted:", not sm, not v)
        """, r"deleted: True True"),
    # A kept argument that is the object's own ancestor keeps neither alive.
    "a selection model made the child of its model, both dropped": ("""
        m = QStandardItemModel(2, 2); sm = QItemSelectionModel(m, m); gone = []
        m.destroyed.connect(lambda *a: gone.append("model")); sm.destroyed.connect(lambda *a: gone.append("selection"))
        del m, sm; gc.collect(); flush(); print("freed:", sorted(gone))
        """, r"freed: \['model', 'selection'\]"),
    # Deleted now while its users wait for their own deferred deletions: it goes right after them.
    "parts deleted while their users are deleted later": ("""
        def tree():
            v = QTreeView(); return v, v.header()
        def area():
            a = QScrollArea(); return a, a.viewport()
        def tabs():
            t = QTabWidget(); return t, t.tabBar()
        def selection():
            v = QListView(); m = QStringListModel(["a"]); v.setModel(m); s = QItemSelectionModel(m)
            v.setSelectionModel(s); return v, s
        gone = []
        for make in (tree, area, tabs, selection):
            user, part = make(); user.deleteLater(); part.delete(); flush(); gone.append(not user and not part)
        print("deleted:", gone)
        """, r"deleted: \[True, True, True, True\]"),
    # A view destroyed with its window is no user that could read its header again.
    "a window's destroyed handler deletes the header of a view inside it": ("""
        win = QWidget(); view = QTreeView(win); h = view.header()
        win.destroyed.connect(lambda *a: h.delete()); win.delete(); flush(); print("header deleted:", not h)
        """, r"header deleted: True"),
    "a completer given a view that has a parent": ("""
        holder = QWidget(); view = QListView(holder); c = QCompleter(["a", "ab"])
        edit = QLineEdit(); c.setWidget(edit)
        c.setPopup(view); holder.delete(); print("popup:", c.popup() is view, view.parent()); c.complete()
        """, r"popup: True None"),
    # The old preview column Qt deletes later still shows the preview it replaced.
    "column view preview replaced, the old one deleted": ("""
        view = QColumnView(); m = QStandardItemModel(); m.appendRow(QStandardItem("a")); view.setModel(m)
        old = QWidget(); view.setPreviewWidget(old); view.setCurrentIndex(m.index(0, 0)); view.show(); view.grab()
        view.setPreviewWidget(QWidget()); old.delete(); view.resize(300, 200); view.grab(); flush(); view.grab()
        print("old deleted:", not old)
        """, r"old deleted: True"),
    "a header and its view both deleted later, the header first": ("""
        v = QTreeView(); h = QHeaderView(Qt.Orientation.Horizontal); v.setHeader(h)
        h.deleteLater(); v.deleteLater(); flush(); print("deleted:", not h, not v)
        """, r"deleted: True True"),
    # The README's recipe: a layout Python made, whatever wrapper stands for it now.
    "a widget's layout deleted later or now": ("""
        w = QWidget(); QVBoxLayout(w); w.layout().addWidget(QLabel("x"))
        w.layout().deleteLater(); flush(); print("layout:", w.layout())
        w2 = QWidget(); w2.setLayout(QVBoxLayout()); w2.layout().delete(); print("layout:", w2.layout())
        w.setLayout(QGridLayout()); w.grab(); w2.grab()
        """, r"layout: None\nlayout: None"),
    # Devices: a user asked now, not by what it was once given; one that still uses the device
    # lets go of it, and has none.
    "a device its reader or stream let go of": ("""
        deleted = []
        b = opened(QBuffer()); r = QImageReader(b); r.setDevice(None); b.delete(); deleted.append(not b)
        b = QBuffer(); other = QBuffer(); r = QImageReader(); r.setDevice(b); r.setDevice(other); b.delete()
        deleted.append(not b)
        b = opened(QBuffer()); s = QTextStream(b); s.setDevice(None); b.delete(); deleted.append(not b)
        b = QBuffer(); m = QMovie(b); m.setDevice(None); b.delete(); deleted.append(not b)
        r.canRead(); s.atEnd(); m.isValid()
        print("deleted:", deleted, "the reader's device kept:", r.device() is other)
        """, r"deleted: \[True, True, True, True\] the reader's device kept: True"),
    "a file closed and deleted while its stream, reader or writer lives": ("""
        folder = QTemporaryDir(); path = folder.path() + "/t.txt"
        f = QFile(path); f.open(QFile.OpenModeFlag.WriteOnly); f.write(b"hello"); f.close(); f.delete()
        def read_text():
            f = QFile(path); f.open(QFile.OpenModeFlag.ReadOnly); s = QTextStream(f); text = s.readAll()
            f.close(); f.delete(); return text, s
        text, s = read_text(); print(text, s.device()); s.atEnd(); s.writeInt(1)
        def image_reader():
            f = QFile(path); f.open(QFile.OpenModeFlag.ReadOnly); r = QImageReader(f); r.read(); f.close(); f.delete()
            return r
        r = image_reader(); print(r.device()); r.canRead(); r.read()
        def image_writer():
            f = QFile(folder.path() + "/i.png"); f.open(QFile.OpenModeFlag.WriteOnly); w = QImageWriter(f, b"png")
            w.write(QImage(2, 2, QImage.Format.Format_RGB32)); f.close(); f.delete(); return w
        w = image_writer(); print(w.device()); w.canWrite(); w.write(QImage(2, 2, QImage.Format.Format_RGB32))
        def document_writer():
            f = QFile(folder.path() + "/d.html"); f.open(QFile.OpenModeFlag.WriteOnly)
            w = QTextDocumentWriter(f, b"html"); w.write(QTextDocument("x")); f.close(); f.delete(); return w
        w = document_writer(); print(w.device(), w.write(QTextDocument("y")))
        """, r"hello None\nNone\nNone\nNone False"),
    "a stream flushes into its file before letting go of it": ("""
        folder = QTemporaryDir(); holder = QObject(); f = QFile(folder.path() + "/s.txt", holder)
        f.open(QFile.OpenModeFlag.WriteOnly); s = QTextStream(f); s.writeInt(7)
        holder.delete(); print("stream device:", s.device())
        f = QFile(folder.path() + "/s.txt"); f.open(QFile.OpenModeFlag.ReadOnly); print("written:", bytes(f.readAll()))
        """, r"stream device: None\nwritten: b'7'"),
    # A part's own parent (not its user) deleted: the user lets go first.
    "parts whose own parent is deleted": ("""
        holder = QWidget()
        e = QTextEdit(); e.setDocument(QTextDocument(holder))
        p = QPlainTextEdit(); d = QTextDocument(holder); d.setDocumentLayout(QPlainTextDocumentLayout(d)); p.setDocument(d)
        v = QTableView(); v.setModel(QStandardItemModel(2, 2)); v.setItemDelegate(QStyledItemDelegate(holder))
        v.setItemDelegateForColumn(1, QStyledItemDelegate(holder))
        s = QTextStream(opened(QBuffer(holder)))
        r = QImageReader(); r.setDevice(opened(QBuffer(holder)))
        m = QMovie(); m.setDevice(opened(QBuffer(holder)))
        w = QTextDocumentWriter(); w.setDevice(opened(QBuffer(holder)))
        holder.delete(); gc.collect()
        e.setPlainText("x"); p.setPlainText("y"); e.grab(); p.grab()
        v.sizeHintForColumn(0); v.sizeHintForColumn(1); v.show(); v.grab()
        s.writeInt(3); s.flush(); r.canRead(); m.isValid(); print(w.write(QTextDocument("w")))
        print(e.toPlainText(), p.toPlainText(), v.itemDelegate() is not None, v.itemDelegateForColumn(1))
        """, r"False\nx y True None"),
    # The records of users that went are swept as they pile up; what still has a user stays found.
    "a part whose user lives on while the records are swept": ("""
        keep = QTextEdit(); doc = QTextDocument(); keep.setDocument(doc); documents = []
        for _ in range(300):
            e = QTextEdit(); d = QTextDocument(); e.setDocument(d); documents.append(d); del e
        doc.delete(); keep.setPlainText("x"); keep.grab(); print(keep.toPlainText(), len(documents))
        """, r"x 300"),
    "parts whose own parent is deleted later": ("""
        holder = QObject()
        e = QTextEdit(); e.setDocument(QTextDocument(holder)); s = QTextStream(opened(QBuffer(holder)))
        holder.deleteLater(); flush()
        e.setPlainText("x"); e.grab(); s.writeInt(3); s.flush(); print(e.toPlainText(), s.device())
        """, r"x None"),
    # A part given to a second user, whose deletion would take it: refused where Qt keeps a part
    # for one object; a cookie jar, which Qt shares, is let go of by the first.
    "a part Qt keeps for one object offered to a second": ("""
        v1 = QTableView(); v2 = QTableView(); t = QTreeView(); h = QHeaderView(Qt.Orientation.Horizontal); t.setHeader(h)
        attempt(lambda: v2.setHorizontalHeader(v1.horizontalHeader())); attempt(lambda: v2.setHorizontalHeader(h))
        a1 = QScrollArea(); a2 = QScrollArea()
        attempt(lambda: a2.setViewport(a1.viewport())); attempt(lambda: a2.setHorizontalScrollBar(a1.horizontalScrollBar()))
        v2.delete(); a2.delete(); v1.show(); v1.grab(); t.grab(); a1.show(); a1.grab()
        """, r"refused: setHorizontalHeader\(\): the QHeaderView is used by a QTableView already, .*give each its own"
             r"(\n.*){2}refused: setViewport\(\): the QWidget is used by a QScrollArea already"),
    "a cookie jar shared by two managers, the second deleted": ("""
        nam1 = QNetworkAccessManager(); nam2 = QNetworkAccessManager()
        jar = QNetworkCookieJar(); nam1.setCookieJar(jar); nam2.setCookieJar(jar); del jar
        own = QNetworkAccessManager(); other = QNetworkAccessManager(); other.setCookieJar(own.cookieJar())
        nam2.delete(); other.delete(); gc.collect()
        print("jars:", nam1.cookieJar(), own.cookieJar())
        """, r"jars: None None"),
    "a cookie jar shared as Qt's reference says, given no parent": ("""
        nam1 = QNetworkAccessManager(); nam2 = QNetworkAccessManager()
        jar = QNetworkCookieJar(); nam1.setCookieJar(jar); nam2.setCookieJar(jar); jar.setParent(None)
        del jar; gc.collect(); nam2.delete()
        print("kept:", type(nam1.cookieJar()).__name__, nam1.cookieJar().parent())
        """, r"kept: QNetworkCookieJar None"),
    # Parts no user can let go of: refused while used, with what frees them.
    "tree view header, deleteLater": ("""
        view = QTreeView(); view.setModel(QStandardItemModel(3, 2))
        h = QHeaderView(Qt.Orientation.Horizontal); view.setHeader(h)
        h.deleteLater(); flush(); del h; gc.collect()
        view.show(); view.grab()
        """, r"RuntimeError: deleteLater\(\): QHeaderView cannot be deleted while a QTreeView uses it, "
             r".*give it another one with setHeader\(\)"),
    "table view header, delete": ("""
        view = QTableView(); view.setModel(QStandardItemModel(3, 2))
        h = QHeaderView(Qt.Orientation.Horizontal); view.setHorizontalHeader(h)
        attempt(h.delete); del h; gc.collect()
        view.show(); view.grab()
        """, r"refused: QHeaderView cannot be deleted while a QTableView uses it, .*setHorizontalHeader\(\)"),
    "combo box line edit, setParent(None)": ("""
        combo = QComboBox(); combo.setEditable(True); combo.addItems(["a", "b"])
        attempt(lambda: combo.lineEdit().setParent(None)); gc.collect(); combo.setCurrentIndex(1)
        print(combo.currentText)
        """, r"refused: QLineEdit cannot be given another parent while a QComboBox uses it(.|\n)*\nb\n"),
    "a QML expression's scope, delete and deleteLater": ("""
        from Tarnwick.QtQml import QQmlComponent, QQmlEngine, QQmlExpression
        from Tarnwick.QtCore import QUrl
        engine = QQmlEngine(); scope = QObject(); scope.setObjectName("s")
        e = QQmlExpression(engine.rootContext(), scope, "objectName + '!'")
        attempt(scope.delete); scope.deleteLater(); flush(); print(e.evaluate())
        c = QQmlComponent(engine); c.setData(b"import QtQml\\nQtObject { objectName: 'q' }", QUrl())
        made = c.create(); e2 = QQmlExpression(engine.rootContext(), made, "objectName + '!'")
        attempt(made.delete); print(e2.evaluate())
        """, r"refused: QObject cannot be deleted while a QQmlExpression uses it(.|\n)*s!\n(.|\n)*refused: (.|\n)*q!"),
    "combo box line edit, deleteLater": ("""
        combo = QComboBox(); combo.setEditable(True); e = QLineEdit(); combo.setLineEdit(e)
        e.deleteLater(); flush(); del e; gc.collect()
        combo.show(); combo.grab(); combo.setEditText("x")
        """, r"deleteLater\(\): QLineEdit cannot be deleted while a QComboBox uses it, .*setLineEdit\(\)"),
    "scroll area scroll bar, delete": ("""
        area = QScrollArea(); b = QScrollBar(); area.setHorizontalScrollBar(b)
        attempt(b.delete); del b; gc.collect()
        area.show(); area.grab()
        """, r"refused: QScrollBar cannot be deleted while a QScrollArea uses it, .*setHorizontalScrollBar\(\)"),
    "scroll area viewport Python made, deleteLater": ("""
        area = QScrollArea(); v = QWidget(); area.setViewport(v)
        v.deleteLater(); flush(); del v; gc.collect()
        area.show(); area.grab()
        """, r"deleteLater\(\): QWidget cannot be deleted while a QScrollArea uses it, .*setViewport\(\)"),
    "column view preview widget, delete": ("""
        view = QColumnView(); w = QWidget(); view.setPreviewWidget(w)
        attempt(w.delete); del w; gc.collect()
        view.show(); view.grab()
        """, r"refused: QWidget cannot be deleted while a QColumnView uses it, .*setPreviewWidget\(\)"),
    "completer popup, delete": ("""
        completer = QCompleter(["a", "ab"]); edit = QLineEdit(); completer.setWidget(edit)
        popup = QListView(); completer.setPopup(popup)
        attempt(popup.delete); del popup; gc.collect()
        completer.complete()
        """, r"refused: QListView cannot be deleted while a QCompleter uses it, .*setPopup\(\)"),
    "message box check box, delete": ("""
        box = QMessageBox(); check = QCheckBox("x"); box.setCheckBox(check)
        attempt(check.delete); del check; gc.collect()
        box.show(); box.grab(); box.checkBox()
        """, r"refused: QCheckBox cannot be deleted while a QMessageBox uses it, .*setCheckBox\(\)"),
    # Qt deletes later the check box a message box replaces, unless it is the box's child no more:
    # given to a box again first, that box would read it freed.
    "a replaced message box check box given to a box again": ("""
        for again in ("another box", "the same box"):
            first = QMessageBox(); check = QCheckBox("old"); first.setCheckBox(check); first.setCheckBox(QCheckBox("new"))
            box = QMessageBox() if again == "another box" else first
            attempt(lambda: box.setCheckBox(check)); flush()
            box.setInformativeText("i"); box.show(); box.grab()
            print(again, "uses it:", box.checkBox() is check, bool(check))
        """, r"(?s)^(?=.*another box uses it: (True True|False (True|False))\n)"
             r"(?=.*the same box uses it: (True True|False (True|False))\n)"),
    "main window's own layout, delete": ("""
        window = QMainWindow(); attempt(lambda: window.layout().delete()); gc.collect()
        window.show(); window.grab()
        """, r"refused: \w+ cannot be deleted while a QMainWindow uses it as its own part"),
    "calendar's own view, delete": ("""
        calendar = QCalendarWidget(); attempt(lambda: calendar.focusProxy().delete()); gc.collect()
        calendar.show(); calendar.grab()
        """, r"refused: \w+ cannot be deleted while a QCalendarWidget uses it as its own part"),
    # A layout Qt made that its widget keeps nowhere else goes as one Python made; one that the
    # widget's own class keeps besides, or reads again without testing it, is refused.
    "layouts Qt made that their widgets keep nowhere else, delete": ("""
        widgets = [QCalendarWidget(), QKeySequenceEdit(), QErrorMessage(), QFontDialog(), QColorDialog(), QFileDialog(),
                   QMdiSubWindow(), QPrintPreviewDialog()]
        for w in widgets:
            w.layout().delete(); w.show(); w.grab(); w.resize(500, 400); w.grab()
        print("layouts:", [w.layout() for w in widgets])
        """, r"layouts: \[None(, None){7}\]"),
    "layouts Qt made that their widgets keep besides, delete": ("""
        box = QMessageBox(); box.setCheckBox(QCheckBox("a")); dock = QDockWidget(); bar = QStatusBar()
        tools = QToolBox(); stack = QStackedWidget(); buttons = QDialogButtonBox(); toolbar = QToolBar()
        ask = QInputDialog(); ask.show(); printing = QPrintDialog()
        users = (box, dock, bar, tools, stack, buttons, toolbar, ask, printing)
        for w in users:
            attempt(lambda: w.layout().delete())
        box.setCheckBox(QCheckBox("b")); dock.setWidget(QLabel("x")); bar.addPermanentWidget(QLabel("y"))
        tools.addItem(QLabel("x"), "x"); stack.addWidget(QLabel("x")); toolbar.addAction("a")
        buttons.addButton(QDialogButtonBox.StandardButton.Ok); ask.setComboBoxItems(["a"])
        options = [b for b in printing.findChildren(QPushButton) if "Options" in b.text][0]
        options.click(); options.click()
        for w in users:
            w.show(); w.grab()
        """, r"(refused: \w+ cannot be deleted while a \w+ uses it as its own part.*\n){9}"),
    "tree widget's header item, delete": ("""
        tree = QTreeWidget(); attempt(lambda: tree.headerItem().delete())
        tree.show(); tree.grab(); tree.columnCount
        """, r"refused: QTreeWidgetItem cannot be deleted while a QTreeWidget uses it as its own part"),
    # No parent: the part stays C++'s while a user answers it, so Python's wrapper going does
    # not delete it; a widget's layout, which its widget notices only as its child, keeps it.
    "parts given no parent while used": ("""
        view = QTreeView(); view.setModel(QStandardItemModel(3, 2))
        h = QHeaderView(Qt.Orientation.Horizontal); view.setHeader(h); h.setParent(None); del h; gc.collect()
        area = QScrollArea(); area.viewport().setParent(None); gc.collect()
        table = QTableView(); table.setModel(QStandardItemModel(2, 2)); table.horizontalHeader().setParent(None)
        edit = QTextEdit(); edit.document.setParent(None); gc.collect()
        for user in (view, area, table, edit):
            user.show(); user.grab()
        edit.setPlainText("x"); print("kept:", view.header().parent(), edit.toPlainText())
        """, r"kept: None x"),
    "layout of a widget, setParent(None)": ("""
        w = QWidget(); lay = QVBoxLayout(); lay.addWidget(QLabel("x")); w.setLayout(lay)
        attempt(lambda: lay.setParent(None)); del lay; gc.collect()
        w.show(); w.grab()
        """, r"refused: QVBoxLayout cannot be given another parent while the QWidget it belongs to uses it"),
    # None that Qt stores and reads later.
    "tree view delegate None": ("""
        view = QTreeView(); view.setModel(QStandardItemModel(1, 1))
        attempt(lambda: view.setItemDelegate(None)); view.sizeHintForColumn(0)
        """, r"Called setItemDelegate\(.* with wrong arguments: \(None,\)"),
    "table view delegate None": ("""
        view = QTableView(); view.setModel(QStandardItemModel(1, 1))
        attempt(lambda: view.setItemDelegate(None)); view.resizeColumnsToContents()
        """, r"Called setItemDelegate\(.* with wrong arguments: \(None,\)"),
    "mapper model None": ("""
        mapper = QDataWidgetMapper(); attempt(lambda: mapper.setModel(None)); mapper.addMapping(QLineEdit(), 0)
        """, r"Called setModel\(.* with wrong arguments: \(None,\)"),
    "mapper delegate None": ("""
        mapper = QDataWidgetMapper(); mapper.setModel(QStandardItemModel(1, 1))
        attempt(lambda: mapper.setItemDelegate(None)); edit = QLineEdit(); mapper.addMapping(edit, 0); mapper.toFirst()
        """, r"Called setItemDelegate\(.* with wrong arguments: \(None,\)"),
    # Checks found by the same search.
    "text edit given another viewport": ("""
        edit = QPlainTextEdit(); edit.setPlainText("x"); attempt(lambda: edit.setViewport(QWidget()))
        edit.show(); edit.grab()
        """, r"setViewport.*keeps the viewport it was made with"),
    "column view without a model, createColumn": ("""
        from Tarnwick.QtCore import QModelIndex
        view = QColumnView(); view.setModel(QStandardItemModel(1, 1)); view.setModel(None)
        attempt(lambda: view.createColumn(QModelIndex()))
        """, r"createColumn.*model"),
    "the application's style, delete, deleteLater and setParent(None)": ("""
        attempt(lambda: QWidget().style().delete()); attempt(lambda: QApplication.style().setParent(None))
        attempt(lambda: QApplication.style().deleteLater()); flush(); gc.collect()
        w = QWidget(); w.show(); w.grab()
        """, r"deleteLater\(\): the \w+ belongs to the application"),
    "a menu's active action of no menu, delete": ("""
        menu = QMenu(); menu.addAction("x"); action = QAction("stray")
        attempt(lambda: menu.setActiveAction(action)); action.delete()
        menu.show(); menu.grab(); menu.activeAction()
        """, r"setActiveAction.*an action of the menu"),
    "an undo group's active stack of no group, delete": ("""
        group = QUndoGroup(); stack = QUndoStack()
        attempt(lambda: group.setActiveStack(stack)); stack.delete()
        group.activeStack(); group.canUndo()
        """, r"setActiveStack.*a stack of the group"),
}

# A Qt property's write is its setter's call and its read its getter's, by every route a script
# takes, its attribute and the routes of Qt's own it calls: the part is recorded the same, whatever
# takes it away then. (write, read) of each route, Python expressions of user, name and value.
PROPERTY_ROUTES = {
    "as the property": ("setattr(user, name, value)", "getattr(user, name)"),
    "with setProperty() and property()": ("user.setProperty(name, value)", "user.property(name)"),
    "with QMetaProperty's write() and read()": ("meta(user, name).write(user, value)", "meta(user, name).read(user)"),
    "with QQmlProperty.write() and read()": ("QQmlProperty.write(user, name, value)", "QQmlProperty.read(user, name)"),
    "with QQmlProperty.write() and read() in a context": ("QQmlProperty.write(user, name, value, engine.rootContext())",
                                                          "QQmlProperty.read(user, name, engine.rootContext())"),
    "with QQmlProperty.write() and read() of an engine": ("QQmlProperty.write(user, name, value, engine)",
                                                          "QQmlProperty.read(user, name, engine)"),
    "with a QQmlProperty's write() and read()": ("QQmlProperty(user, name).write(value)",
                                                 "QQmlProperty(user, name).read()"),
}
for route, (write, read) in PROPERTY_ROUTES.items():
    accessors = """
        from Tarnwick.QtQml import QQmlEngine, QQmlProperty
        engine = QQmlEngine()
        def meta(user, name):
            return user.metaObject().property(user.metaObject().indexOfProperty(name))
        def write(user, name, value):
            return %s
        def read(user, name):
            return %s
        """ % (write, read)
    CASES["a document written " + route + ", then taken away"] = (accessors + """
        def given():
            e = QTextEdit(); doc = QTextDocument(); write(e, "document", doc); return e, doc
        e1, doc = given(); doc.delete()
        e2, doc = given(); doc.deleteLater(); flush()
        holder = QObject(); e3 = QTextEdit(); write(e3, "document", QTextDocument(holder)); holder.delete()
        e4, doc = given(); doc.setParent(None); del doc; gc.collect()
        proxy = QSortFilterProxyModel(); write(proxy, "sourceModel", QStringListModel(["b", "a", "c"])); gc.collect()
        for e in (e1, e2, e3, e4):
            e.setPlainText("x"); e.grab()
        print([e.toPlainText() for e in (e1, e2, e3, e4)], read(e4, "document").parent(), proxy.rowCount())
        """, r"\['x', 'x', 'x', 'x'\] None 3")
    CASES["a document read " + route + ", given a parent that is deleted"] = (accessors + """
        e = QTextEdit(); doc = read(e, "document"); other = QObject(); doc.setParent(other); del doc; other.delete()
        p = QTextBrowser(); doc = read(p, "document"); other = QObject(); doc.setParent(other); del doc
        other.deleteLater(); flush()
        for user in (e, p):
            user.setPlainText("y"); user.grab()
        print(e.toPlainText(), p.toPlainText())
        """, r"y y")
    if route != "as the property":
        # What no setter takes as it is, Qt's own routes still convert as Qt's write does, and
        # answer as it does: a float rounded, a number as a text, a text no number, no document.
        CASES["a number and a text written " + route] = (accessors + """
        e = QTextEdit()
        print([write(e, "lineWrapColumnOrWidth", 2.7), write(e, "lineWrapColumnOrWidth", "zz"),
               write(e, "placeholderText", 5), write(e, "document", 5), write(e, "document", QObject())],
              read(e, "lineWrapColumnOrWidth"), repr(read(e, "placeholderText")), type(read(e, "document")).__name__)
        """, r"\[True, False, True, False, False\] 3 '5' QTextDocument")

# Every route to a deferred deletion is decided where it comes due, on the object's own thread,
# whoever asked for it; a user living in another thread lets go on its own. Each script ends by
# using the users.
VIEW_AND_HEADERS = """
import threading, time
from Tarnwick.QtCore import QThread
def views():
    own = QTreeView(); own.setModel(QStandardItemModel(3, 2))
    given = QTreeView(); given.setModel(QStandardItemModel(3, 2)); given.setHeader(QHeaderView(Qt.Orientation.Horizontal))
    return [(own, own.header()), (given, given.header())]
def use(view, header):
    flush(); view.show(); view.grab(); print("header kept:", bool(header))
"""
REFUSED = (r"(?s)^(?=.*header kept: True\nheader kept: True\n)"
           r"(?=.*RuntimeError: deleteLater\(\): QHeaderView cannot be deleted while a QTreeView uses it as its own part)"
           r"(?=.*RuntimeError: deleteLater\(\): QHeaderView cannot be deleted while a QTreeView uses it, "
           r"[^\n]*setHeader\(\))")
ROUTES = {
    "deleteLater() from a Python thread": ("""
        for view, header in views():
            t = threading.Thread(target=header.deleteLater); t.start(); t.join(); use(view, header)
        """, REFUSED),
    "deleteLater() from QThread.run()": ("""
        class Deleting(QThread):
            def run(self):
                self.header.deleteLater()
        for view, header in views():
            t = Deleting(); t.header = header; t.start(); t.wait(); use(view, header)
        """, REFUSED),
    "a posted DeferredDelete": ("""
        for view, header in views():
            QCoreApplication.postEvent(header, QEvent(QEvent.Type.DeferredDelete)); use(view, header)
        """, REFUSED),
    "a sent DeferredDelete": ("""
        for view, header in views():
            QCoreApplication.sendEvent(header, QEvent(QEvent.Type.DeferredDelete)); use(view, header)
        """, REFUSED),
    "WA_DeleteOnClose and close()": ("""
        for view, header in views():
            header.setAttribute(Qt.WidgetAttribute.WA_DeleteOnClose); header.close(); use(view, header)
        """, REFUSED),
    # Qt's own deleteLater(), which Qt calls by the name a script gives it, when it is due.
    "QTimer.singleShot() naming deleteLater()": ("""
        from Tarnwick.QtCore import QTimer
        for view, header in views():
            QTimer.singleShot(0, header, "1deleteLater()"); QCoreApplication.processEvents(); use(view, header)
        """, REFUSED),
    "a connect by signatures to deleteLater()": ("""
        from Tarnwick.QtCore import QTimer
        for view, header in views():
            timer = QTimer(); timer.setSingleShot(True)
            QObject.connect(timer, "2timeout()", header, "1deleteLater()"); timer.start(0)
            while timer.isActive():
                QCoreApplication.processEvents()
            use(view, header)
        """, REFUSED),
    # A stream, living in no thread, lets go on the device's; a manager or a movie on its own.
    "a stream's device moved to a running thread, deleteLater() and delete()": ("""
        worker = QThread(); worker.start()
        for delete in ("deleteLater", "delete"):
            kept = []
            for turn in range(20):   # asked here again and again while the worker lets it go
                device = opened(QBuffer()); stream = QTextStream(device); device.moveToThread(worker)
                getattr(device, delete)()
                deadline = time.monotonic() + 10
                while (stream.device() is not None or device) and time.monotonic() < deadline:
                    pass
                if stream.device() is not None or device:
                    kept.append(turn)   # the wait timed out
            stream.writeInt(3); stream.flush(); print(delete, "device:", stream.device(), bool(device), "kept in rounds:", kept)
        worker.quit(); worker.wait()
        """, r"deleteLater device: None False kept in rounds: \[\]\ndelete device: None False kept in rounds: \[\]"),
    "a manager's cookie jar moved to a running thread, deleteLater() and delete()": ("""
        worker = QThread(); worker.start()
        for delete in ("deleteLater", "delete"):
            jar = QNetworkCookieJar(); jar.moveToThread(worker); manager = QNetworkAccessManager(); manager.setCookieJar(jar)
            getattr(jar, delete)()
            for _ in range(200):
                QCoreApplication.processEvents()
                if manager.cookieJar() is None and not jar: break
                time.sleep(0.01)
            print(delete, "jar:", manager.cookieJar(), bool(jar))
        worker.quit(); worker.wait()
        """, r"deleteLater jar: None False\ndelete jar: None False"),
    "a movie moved to a running thread, its device deleted here": ("""
        worker = QThread(); worker.start()
        for delete in ("deleteLater", "delete"):
            device = opened(QBuffer()); movie = QMovie(); movie.setDevice(device); movie.moveToThread(worker)
            getattr(device, delete)()
            for _ in range(200):
                QCoreApplication.processEvents(); flush()
                if movie.device() is None and not device: break
                time.sleep(0.01)
            print(delete, "device:", movie.device(), bool(device))
        worker.quit(); worker.wait()
        """, r"deleteLater device: None False\ndelete device: None False"),
}

# A plain user (a stream, a reader) lets go of a part on the part's thread, but never in the middle
# of a call on it: here the call runs in another thread and, inside, Python code of the device
# that gives the lock up. Whatever route deletes the device meanwhile, the call goes on with it and
# its user lets go at the call's end.
IN_A_CALL = """
import threading, time
from Tarnwick.QtCore import QIODevice
class Slow(QIODevice):
    def __init__(self, data, parent):
        super().__init__(parent); self.data = data; self.entered = threading.Event(); self.proceed = threading.Event()
    def isSequential(self):
        return True
    def bytesAvailable(self):
        return len(self.data) + super().bytesAvailable()
    def readData(self, data, maxlen):
        # The read goes on once the script has done what it does meanwhile, however loaded the
        # machine; bounded, for a deletion that waits for the read itself.
        self.entered.set(); self.proceed.wait(5)
        n = min(maxlen, len(self.data)); data[:n] = self.data[:n]; self.data = self.data[n:]
        return n
def deleted_in_a_call(data, make_user, call, meanwhile=lambda user: None):
    for route in ("delete", "deleteLater", "Qt's own deletion"):
        view = QTreeView(); model = QStandardItemModel(); view.setModel(model)
        # Qt deletes the view's own selection model later once its model goes: the device with it.
        device = Slow(data, view.selectionModel() if route == "Qt's own deletion" else None)
        device.open(QIODevice.OpenModeFlag.ReadOnly); user = make_user(device); gone = []; proceed = device.proceed
        device.destroyed.connect(lambda: gone.append(True))
        results = []; thread = threading.Thread(target=lambda: results.append(call(user))); thread.start()
        device.entered.wait()
        if route == "delete":
            device.delete()
        elif route == "deleteLater":
            device.deleteLater()
        else:
            model.delete()
        meanwhile(user); proceed.set(); flush(); thread.join(); flush()
        print(route, "device:", user.device(), gone, "result:", results[0])
"""
ROUTES.update({name: (IN_A_CALL + textwrap.dedent(body), expected) for name, (body, expected) in {
    "a stream's device deleted while the stream reads it in another thread": ("""
        deleted_in_a_call(b"line\\n", QTextStream, lambda stream: stream.readLine(), lambda stream: attempt(stream.delete))
        """, r"^(refused: QTextStream cannot be deleted while a call on it runs .*\n"
             r"(delete|deleteLater|Qt's own deletion) device: None \[True\] result: line\n){3}survived"),
    "an image reader's device deleted while it decodes in another thread": ("""
        png = QBuffer(); png.open(QBuffer.OpenModeFlag.WriteOnly); QImage(8, 8, QImage.Format.Format_RGB32).save(png, "PNG")
        deleted_in_a_call(bytes(png.data()), lambda device: QImageReader(device, b"png"), lambda reader: reader.read().width())
        """, r"delete device: None \[True\] result: 8\n"
             r"deleteLater device: None \[True\] result: 8\nQt's own deletion device: None \[True\] result: 8"),
    # A delete() takes the device's Python overrides away at once: the renderer reads no more.
    "an XML reader's device deleted while a renderer given the reader reads it in another thread": ("""
        from Tarnwick.QtSvg import QSvgRenderer
        from Tarnwick.QtXml import QXmlStreamReader
        svg = b'<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">' + b'<rect width="1" height="1"/>' * 2000 + b'</svg>'
        deleted_in_a_call(svg, QXmlStreamReader, lambda reader: QSvgRenderer().load(reader))
        """, r"delete device: None \[True\] result: False\n"
             r"deleteLater device: None \[True\] result: True\nQt's own deletion device: None \[True\] result: True"),
}.items()})


def run_script(body, *arguments):
    """Runs body after the prelude with tarnwick-run, freed memory filled; its result."""
    runner = os.path.join(os.path.dirname(QCoreApplication.applicationFilePath()), "tarnwick-run")
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "script.py")
        with open(script, "w") as f:
            f.write(PRELUDE + textwrap.dedent(body) + "\nprint('survived')\n")
        return subprocess.run([runner, script, *arguments], capture_output=True, text=True, timeout=240,
                              env=dict(os.environ, MALLOC_PERTURB_="165"))


class PartsLeftWhileUsed(unittest.TestCase):
    def test_each_script_survives_as_it_says(self):
        workers = max(2, os.cpu_count() or 2)
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            runs = {name: pool.submit(run_script, body) for name, (body, _) in CASES.items()}
            for name, (_, expected) in CASES.items():
                with self.subTest(name):
                    done = runs[name].result()
                    self.assertEqual(done.returncode, 0, done.stderr[-3000:])
                    self.assertRegex(done.stdout + done.stderr, expected)
                    self.assertTrue(done.stdout.endswith("survived\n"), done.stdout + done.stderr[-3000:])


class DeletionRoutes(unittest.TestCase):
    def test_each_route_is_decided_as_deleteLater_on_the_objects_thread(self):
        with concurrent.futures.ThreadPoolExecutor(max(2, os.cpu_count() or 2)) as pool:
            runs = {name: pool.submit(run_script, VIEW_AND_HEADERS + textwrap.dedent(body))
                    for name, (body, _) in ROUTES.items()}
            for name, (_, expected) in ROUTES.items():
                with self.subTest(name):
                    done = runs[name].result()
                    self.assertEqual(done.returncode, 0, done.stderr[-3000:])
                    self.assertRegex(done.stdout + done.stderr, expected)
                    self.assertTrue(done.stdout.endswith("survived\n"), done.stdout + done.stderr[-3000:])


class WhatFreesAPart(unittest.TestCase):
    """What the refusals advise works, and what the object does not depend on stays allowed."""

    def test_a_given_part_replaced_is_free(self):
        from Tarnwick.QtCore import Qt
        from Tarnwick.QtGui import QHeaderView, QLineEdit, QComboBox, QStandardItemModel, QTableView
        view = QTableView()
        view.setModel(QStandardItemModel(2, 2))
        first = QHeaderView(Qt.Orientation.Horizontal)
        view.setHorizontalHeader(first)
        with self.assertRaisesRegex(RuntimeError, "setHorizontalHeader"):
            first.delete()
        # Qt deletes the header it replaces, which is its child.
        view.setHorizontalHeader(QHeaderView(Qt.Orientation.Horizontal))
        self.assertFalse(first)
        combo = QComboBox()
        edit = QLineEdit()
        combo.setLineEdit(edit)
        # The object it belongs to may be its new parent, and its own parent is no change.
        edit.setParent(combo)
        view.horizontalHeader().setParent(view)
        combo.setLineEdit(QLineEdit())
        self.assertFalse(edit)
        view.grab()
        combo.grab()

    def test_a_document_may_belong_to_its_editor(self):
        from Tarnwick.QtGui import QTextDocument, QTextEdit
        edit, document = QTextEdit(), QTextDocument()
        edit.setDocument(document)
        document.setParent(edit)
        del document
        edit.setPlainText("x")
        self.assertEqual(edit.toPlainText(), "x")

    def test_a_layout_may_be_deleted_but_not_leave_its_widget(self):
        from Tarnwick.QtGui import QGridLayout, QLabel, QVBoxLayout, QWidget
        for delete in (lambda lay: lay.delete(),
                       lambda lay: (lay.deleteLater(), QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete))):
            w = QWidget()
            lay = QVBoxLayout(w)
            lay.addWidget(QLabel("x"))
            with self.assertRaisesRegex(RuntimeError, "delete it instead"):
                lay.setParent(QWidget())
            delete(lay)
            self.assertIsNone(w.layout())
            w.setLayout(QGridLayout())   # the widget takes another
            w.grab()
        # A layout inside another leaves it as Qt tells the other.
        holder = QWidget()
        outer, inner = QVBoxLayout(holder), QVBoxLayout()
        outer.addLayout(inner)
        inner.setParent(None)
        self.assertEqual(outer.count(), 0)


if __name__ == "__main__":
    unittest.main()
