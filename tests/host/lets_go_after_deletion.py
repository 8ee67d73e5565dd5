# What an object's deletion lets go of (the arguments it kept, its Python part, its handlers'
# callables) may hold the last reference to an object Python owns that is the dying object's own
# parent: it goes once the deletion has returned, whichever way the object dies. The case to run
# is the first argument; a model printing when it goes shows when that is.
import sys

from Tarnwick.QtCore import QCoreApplication, QEvent, QObject, QTimer, Signal
from Tarnwick.QtGui import QApplication, QItemSelectionModel, QListView, QStringListModel, QTableView, QWidget


class Model(QStringListModel):
    def __del__(self):
        print("the model is let go of")


def run_deferred_deletions():
    QCoreApplication.sendPostedEvents(None, QEvent.Type.DeferredDelete)


holder = QObject()
# Python's references to the selection models, let go of once they are deleted: a wrapper going
# lets go of the model that is its object's parent, which would take the selection model along.
selection_models = []


def replaced_selection_model(delete_later=False):
    """A selection model whose model is its parent, its view given another model: once this
    returns, the view is gone, and the selection model keeps its model alive while Python holds
    it. The holder's property finds it again."""
    view = QTableView(); m1 = Model(["a", "b"]); m2 = QStringListModel(["c"])
    view.setModel(m1); sm = QItemSelectionModel(m1); view.setSelectionModel(sm); view.setModel(m2)
    holder.setProperty("part", sm)
    selection_models.append(sm)
    if delete_later:
        sm.deleteLater()


def deferred_deletion():
    replaced_selection_model(delete_later=True)
    run_deferred_deletions()
    selection_models.clear()


def deferred_deletion_in_event_loop():
    replaced_selection_model(delete_later=True)
    app = QApplication.instance()
    QTimer.singleShot(50, app.quit)
    app.exec()
    selection_models.clear()


def delete():
    replaced_selection_model()
    part = holder.property("part")
    selection_models.clear()
    part.delete()
    print("deleted:", not part)


def parent_deletion():
    def make():
        model = Model(["a"])
        parent = QObject(model)
        QItemSelectionModel(model).setParent(parent)
        return parent

    make().delete()


def handler_callables():
    """A child's handlers, one of its destroyed signal, hold the last references to its parent:
    they go once the deletion has returned, a delete() or a flush of deferred deletions."""
    for deletion in ("delete", "flush"):
        model = Model(["a"])
        child = QObject(model)
        child.objectNameChanged.connect(lambda name, model=model: None)
        child.destroyed.connect(lambda obj, model=model: print("the destroyed handler ran"))
        del model
        if deletion == "delete":
            child.delete()
        else:
            child.deleteLater()
            run_deferred_deletions()
        print(deletion, "returned")


class Part(QObject):
    def __init__(self, parent):
        super().__init__(parent)
        self.owner = parent   # the only reference left to the parent once the caller's goes


def python_part():
    Part(Model()).deleteLater()
    run_deferred_deletions()


class Communicate(QObject):
    sig = Signal(int)


class Target(QObject):
    def on_sig(self, value):
        pass


class Owner(QObject):
    def __init__(self, keeper):
        super().__init__()
        self.target = Target(self)
        self.c = Communicate()
        self.c.sig.connect(self.target.on_sig)
        keeper.objectNameChanged.connect(self.on_name)

    def on_name(self, name):
        pass

    def __del__(self):
        print("an owner is let go of")


keeper = QObject()


def handlers_at_end():
    for i in range(20):
        Owner(keeper)


class Partner(QObject):
    """Deletes its partner once both have been told that a child left them: the end of the
    script takes their handlers off them, one after another."""
    partner = None
    lost = 0

    def childEvent(self, event):
        if event.removed():
            self.lost += 1
            partner = self.partner
            if partner is not None and partner.lost:
                self.partner = partner.partner = None
                partner.delete()

    def on_name(self, name):
        pass


def handlers_of_partners_at_end():
    for i in range(10):
        a, b = Partner(), Partner()
        a.partner, b.partner = b, a
        for partner in (a, b):
            for signal in (keeper.objectNameChanged, keeper.destroyed, keeper.objectNameChanged):
                signal.connect(partner.on_name)


class ConnectsAsItGoes:
    """Connects a handler to the application's destroyed signal as the interpreter ends, after
    the end of the script took every handler off: Qt emits it once Python has ended."""
    def __del__(self, app=QApplication.instance(), print=print):
        print("connected as the interpreter ends:", app.destroyed.connect(lambda: print("should not run")))


def connected_at_end():
    global connects
    connects = ConnectsAsItGoes()


root = QWidget()


def view_at_end():
    QListView(root).setModel(Model(["a"]))   # the view's wrapper goes, the model stays with it


def application_deletes():
    QItemSelectionModel(QStringListModel(["a"], QApplication.instance()))


case = sys.argv[1]
globals()[case]()
print(case, "ran; last line of the script")
