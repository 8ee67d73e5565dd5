"""QObjects Python hands to Qt in a QVariant (item data, values, attributes, resources, a queued
signal's argument), also inside a list or a dict: read back as themselves while they live and as
None once they are gone, whichever way they went and whatever was made at their address since;
and C++'s readers of such a variant (a QObject* reader, a delegate, QML) still see the object."""
import gc
import unittest

from Tarnwick.QtCore import (QCoreApplication, QEvent, QMimeData, QObject, QSettings, QTemporaryDir,
                             QUrl, QVariantAnimation, Qt, Signal, Slot)
from Tarnwick.QtGui import (QAction, QComboBox, QGraphicsRectItem, QInputMethodQueryEvent, QListWidgetItem,
                            QSortFilterProxyModel, QStandardItem, QStandardItemModel, QStyledItemDelegate, QTabBar, QTableView,
                            QTextDocument, QTextFormat, QTreeWidgetItem)
from Tarnwick.QtNetwork import QNetworkRequest
from Tarnwick.QtQml import QQmlComponent, QQmlEngine
from Tarnwick.QtSql import QSqlField
from Tarnwick.TestFixtures import TestFixtureCallee

ROLE = Qt.UserRole + 1


class Emitter(QObject):
    sent = Signal("QVariant")


class Receiver(QObject):
    def __init__(self):
        super().__init__()
        self.got = []

    @Slot("QVariant")
    def take(self, value):
        self.got.append(value)


def identical(a, b):
    """Whether a and b are the same object, or lists or tuples of the same objects."""
    if isinstance(a, (list, tuple)) and isinstance(b, (list, tuple)):
        return len(a) == len(b) and all(identical(x, y) for x, y in zip(a, b))
    return a is b


def settings_store():
    folder = QTemporaryDir()
    settings = QSettings(folder.filePath("s.ini"), QSettings.IniFormat)
    return (lambda value: settings.setValue("k", value),
            lambda: (folder, settings.value("k"))[1])


def item_model(write):
    """A model holding one value, the way write stores it, and its read through the model."""
    model = QStandardItemModel(1, 1)
    return (lambda value: write(model, value), lambda: model.index(0, 0).data(ROLE))


def queued_signal():
    emitter, receiver = Emitter(), Receiver()
    QObject.connect(emitter, "2sent(QVariant)", receiver, "1take(QVariant)", Qt.ConnectionType.QueuedConnection)
    return (emitter.sent.emit, lambda: (QCoreApplication.processEvents(), receiver.got[-1])[1])


def held_in(make, write, read):
    holder = make()
    return (lambda value: write(holder, value), lambda: read(holder))


# Each storing setter of a family once: how it stores a value and reads it back.
STORES = {
    "QStandardItem.setData": lambda: held_in(QStandardItem, lambda h, v: h.setData(v, ROLE), lambda h: h.data(ROLE)),
    "a clone of the item": lambda: held_in(QStandardItem, lambda h, v: h.setData(v, ROLE),
                                           lambda h: h.clone().data(ROLE)),
    "QStandardItemModel.setData": lambda: item_model(lambda m, v: m.setData(m.index(0, 0), v, ROLE)),
    "QStandardItemModel.setItemData": lambda: item_model(lambda m, v: m.setItemData(m.index(0, 0), {ROLE: v})),
    "QStandardItemModel.setHeaderData": lambda: held_in(
        lambda: QStandardItemModel(1, 1), lambda h, v: h.setHeaderData(0, Qt.Horizontal, v, ROLE),
        lambda h: h.headerData(0, Qt.Horizontal, ROLE)),
    "a proxy model over it": lambda: held_in(
        lambda: (lambda m, p: (m, p, p.setSourceModel(m)))(QStandardItemModel(1, 1), QSortFilterProxyModel()),
        lambda h, v: h[0].setData(h[0].index(0, 0), v, ROLE), lambda h: h[1].index(0, 0).data(ROLE)),
    "QAction.setData": lambda: held_in(QAction, QAction.setData, QAction.data),
    "QComboBox.addItem": lambda: held_in(QComboBox, lambda h, v: h.addItem("a", v), QComboBox.currentData),
    "QTreeWidgetItem.setData": lambda: held_in(QTreeWidgetItem, lambda h, v: h.setData(0, ROLE, v),
                                               lambda h: h.data(0, ROLE)),
    "QGraphicsItem.setData": lambda: held_in(QGraphicsRectItem, lambda h, v: h.setData(0, v), lambda h: h.data(0)),
    "QTabBar.setTabData": lambda: held_in(lambda: (lambda b: (b.addTab("a"), b)[1])(QTabBar()),
                                          lambda h, v: h.setTabData(0, v), lambda h: h.tabData(0)),
    "QVariantAnimation.setStartValue": lambda: held_in(QVariantAnimation, QVariantAnimation.setStartValue,
                                                       QVariantAnimation.startValue),
    "QVariantAnimation.setKeyValueAt": lambda: held_in(QVariantAnimation, lambda h, v: h.setKeyValueAt(0.5, v),
                                                       lambda h: h.keyValueAt(0.5)),
    "QSettings.setValue": settings_store,
    "QMimeData.setColorData": lambda: held_in(QMimeData, QMimeData.setColorData, QMimeData.colorData),
    "QTextFormat.setProperty": lambda: held_in(QTextFormat, lambda h, v: h.setProperty(QTextFormat.UserProperty, v),
                                               lambda h: h.property(QTextFormat.UserProperty)),
    "QTextDocument.addResource": lambda: held_in(
        QTextDocument, lambda h, v: h.addResource(QTextDocument.UserResource, QUrl("r:x"), v),
        lambda h: h.resource(QTextDocument.UserResource, QUrl("r:x"))),
    "QNetworkRequest.setAttribute": lambda: held_in(
        QNetworkRequest, lambda h, v: h.setAttribute(QNetworkRequest.User, v),
        lambda h: h.attribute(QNetworkRequest.User)),
    "QInputMethodQueryEvent.setValue": lambda: held_in(
        lambda: QInputMethodQueryEvent(Qt.ImQueryAll), lambda h, v: h.setValue(Qt.ImHints, v),
        lambda h: h.value(Qt.ImHints)),
    "QSqlField.setValue": lambda: held_in(lambda: QSqlField("f"), QSqlField.setValue, QSqlField.value),
    "a queued Signal('QVariant')": queued_signal,
}

# The value handed over, holding the object, and how the object is taken out of what is read.
SHAPES = {
    "the object": (lambda o: o, lambda read: read),
    "in a list": (lambda o: [o, 1], lambda read: read[0]),
    "in a dict": (lambda o: {"k": o}, lambda read: read["k"]),
}


def made(way):
    """An object to hand over, what must stay referenced for the way it goes, and the way."""
    if way == "its parent deleted":
        parent = QObject()
        return QObject(parent), parent
    return QObject(), None


def make_go(way, value, parent):
    if way == "delete()":
        value.delete()
    elif way == "deleteLater() and a flush":
        value.deleteLater()
        QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete)
    elif way == "its parent deleted":
        parent.delete()
    # its last reference dropped: the caller drops it


WAYS = ("delete()", "deleteLater() and a flush", "its parent deleted", "its last reference dropped")


class VariantObjects(unittest.TestCase):
    def test_a_live_object_reads_back_as_itself(self):
        for (store, make_store), (shape, (wrap, take)) in [(s, h) for s in STORES.items() for h in SHAPES.items()]:
            with self.subTest(store=store, shape=shape):
                write, read = make_store()
                value = QObject()
                write(wrap(value))
                gc.collect()
                self.assertIs(take(read()), value)
                self.assertIs(take(read()), value)   # read again: still itself

    def test_a_gone_object_reads_back_as_none(self):
        for (store, make_store), (shape, (wrap, take)), way in [
                (s, h, w) for s in STORES.items() for h in SHAPES.items() for w in WAYS]:
            with self.subTest(store=store, shape=shape, way=way):
                write, read = make_store()
                value, parent = made(way)
                write(wrap(value))
                make_go(way, value, parent)
                del value, parent
                gc.collect()
                others = [QObject() for _ in range(400)]   # made where the object was, as like as not
                self.assertIsNone(take(read()))
                del others

    def test_a_temporary_reads_back_as_none(self):
        for store, make_store in STORES.items():
            with self.subTest(store=store):
                write, read = make_store()
                write(QObject())
                gc.collect()
                others = [QObject() for _ in range(400)]
                self.assertIsNone(read())
                del others

    def test_a_new_object_where_a_gone_one_was_is_stored(self):
        """A setter that keeps the value it has when given an equal one takes the new object made
        at the gone one's address for that object no more."""
        def combo():
            box = QComboBox()
            box.addItem("a")
            return box
        setters = {
            "QAction.setData": (QAction, QAction.setData, QAction.data),
            "QStandardItem.setData": (QStandardItem, lambda h, v: h.setData(v, ROLE), lambda h: h.data(ROLE)),
            "QTreeWidgetItem.setData": (QTreeWidgetItem, lambda h, v: h.setData(0, ROLE, v),
                                        lambda h: h.data(0, ROLE)),
            "QListWidgetItem.setData": (QListWidgetItem, lambda h, v: h.setData(ROLE, v), lambda h: h.data(ROLE)),
            "QComboBox.setItemData": (combo, lambda h, v: h.setItemData(0, v, ROLE), lambda h: h.itemData(0, ROLE)),
            "a dynamic property": (QObject, lambda h, v: h.setProperty("buddy", v), lambda h: h.property("buddy")),
        }

        def address(obj):
            return repr(obj).rsplit("at: ", 1)[1]

        for setter, (make, write, read) in setters.items():
            with self.subTest(setter):
                holder, gone = make(), QObject()
                write(holder, gone)
                where = address(gone)
                gone.delete()
                made = [QObject()]
                while address(made[-1]) != where and len(made) < 100:   # in the gone one's memory, mostly
                    made.append(QObject())
                write(holder, made[-1])
                self.assertIs(read(holder), made[-1])

    def test_cpp_reads_the_object_while_it_lives(self):
        """A C++ reader of item data reads the object as QObject* and as its own class, and null
        once it is gone."""
        callee = TestFixtureCallee()
        model = QStandardItemModel(1, 1)
        index = model.index(0, 0)
        other = TestFixtureCallee()
        model.setData(index, other, ROLE)
        self.assertIs(callee.objectInData(index, ROLE), other)
        self.assertIs(callee.calleeInData(index, ROLE), other)
        model.setData(index, QObject(), ROLE)
        self.assertIsNone(callee.calleeInData(index, ROLE))   # not of that class
        other.delete()
        model.setData(index, [other], ROLE)                   # a gone object given: None
        self.assertEqual(model.data(index, ROLE), (None,))
        kept = QObject()
        model.setData(index, kept, ROLE)
        kept.delete()
        others = [QObject() for _ in range(400)]
        self.assertIsNone(callee.objectInData(index, ROLE))
        self.assertIsNone(callee.calleeInData(index, ROLE))
        del others

    def test_a_delegate_gets_the_object_while_it_lives(self):
        """Qt's view hands a Python delegate's displayText the object from the model, itself or in
        a list, and None in its place once the object is gone."""
        class Recording(QStyledItemDelegate):
            def displayText(self, value, locale):
                seen.append(value)
                return "shown"
        for form, given, gone in (("itself", lambda o: o, None), ("in a list", lambda o: [o], [None])):
            with self.subTest(form):
                seen = []
                model = QStandardItemModel(1, 1)
                view = QTableView()
                view.setModel(model)
                delegate = Recording()
                view.setItemDelegate(delegate)
                view.resize(200, 100)
                value = QObject()
                model.setData(model.index(0, 0), given(value), Qt.DisplayRole)
                view.grab()
                self.assertTrue(seen)
                self.assertTrue(all(identical(item, given(value)) for item in seen), seen)
                value.delete()
                others = [QObject() for _ in range(400)]
                seen.clear()
                view.grab()
                self.assertTrue(seen)
                self.assertTrue(all(identical(item, gone) for item in seen), seen)
                del others

    def test_qml_reads_the_object(self):
        engine = QQmlEngine()
        component = QQmlComponent(engine)
        component.setData(b"import QtQml\nQtObject { property QtObject typed; property var held\n"
                          b"  property string names: (typed ? typed.objectName : 'none') + ',' +\n"
                          b"                         (held ? held[0].objectName : 'none') }",
                          QUrl("file:///variant_objects.qml"))
        value = QObject()
        value.setObjectName("buddy")
        root = component.createWithInitialProperties({"typed": value, "held": [value]})
        self.assertFalse(component.errors())
        self.assertEqual(root.property("names"), "buddy,buddy")
        self.assertIs(root.property("typed"), value)
        root.delete()


if __name__ == "__main__":
    unittest.main()
