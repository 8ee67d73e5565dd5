"""Objects deleted while Qt is running one of their own functions: a dialog whose modal loop
ends with the dialog deleted (by itself on close, or with its parent), and delete() from Python
inside an override of the object's own or a handler of a signal it is emitting (or of a widget
it holds), which waits until Qt has left the object; so does a deferred deletion delivered
inside an override or a handler of a signal Qt emits, while one delivered in a handler of a
signal Python emits, or of a button's clicked, runs there (deleteLater() and sendPostedEvents() in
such a handler). An object whose blocking function a call from Python runs (a loop's exec(), a
dialog's, a menu's, a thread's) is deleted once that function has returned, which its deletion asks
it to: the code it was given first is what it returns."""
import unittest

from Tarnwick.QtCore import QCoreApplication, QEvent, QEventLoop, QObject, QPoint, QThread, QTimer, Qt, Signal
from Tarnwick.QtGui import QCheckBox, QComboBox, QDialog, QLineEdit, QMenu, QPushButton, QVBoxLayout, QWidget
from event_loop import process_until
from qtcore_fixtures import Holding


def watch(obj):
    """A list that gets an entry when the C++ object is destroyed."""
    gone = []
    obj.destroyed.connect(lambda *args: gone.append(True))
    return gone


def deferred_deletions():
    QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete)


class DeletedByTheirOwnCall(unittest.TestCase):
    """The call returns through the object's own meta call, which must not read it again."""

    def test_modal_loop_ends_with_the_dialog_deleted(self):
        closing = QDialog()
        closing.setAttribute(Qt.WA_DeleteOnClose)
        QTimer.singleShot(50, closing.reject)

        top = QWidget()
        child = QDialog(top)
        QTimer.singleShot(50, top.deleteLater)

        for dialog in (closing, child):
            with self.subTest(dialog=dialog):
                gone = watch(dialog)
                self.assertEqual(dialog.exec(), QDialog.Rejected)
                self.assertEqual(gone, [True])
                self.assertFalse(dialog)
        self.assertFalse(top)


class DeleteWaitsForQt(unittest.TestCase):
    """delete() while Qt runs a function of the object: the Python object lets go at once, the
    C++ object goes once Qt is back in the event loop."""

    def assertDeferred(self, obj, gone, ran):
        self.assertEqual(ran, [True])
        self.assertFalse(obj)   # Python no longer reaches it
        self.assertEqual(gone, [])
        deferred_deletions()
        self.assertEqual(gone, [True])

    def test_delete_inside_an_override(self):
        def show(w):
            w.show()

        def paint(w):
            w.show()
            process_until(lambda: not w, 2)   # painted once exposed

        def focus(w):
            w.show()
            w.activateWindow()
            w.setFocus()
            process_until(lambda: not w or w.hasFocus(), 2)

        for handler, trigger in [("showEvent", show), ("resizeEvent", show), ("paintEvent", paint),
                                 ("focusInEvent", focus)]:
            with self.subTest(handler=handler):
                ran = []

                def deleting(self, event, ran=ran):
                    if not ran:
                        ran.append(True)
                        self.delete()

                widget = type("Deleting", (QLineEdit,), {handler: deleting})()
                gone = watch(widget)
                trigger(widget)
                self.assertDeferred(widget, gone, ran)

    def test_delete_of_the_sender_inside_a_handler(self):
        def combo():
            box = QComboBox()
            box.addItems(["a", "b"])
            return box

        def dialog():
            return QDialog()

        for make, signal, trigger in [
                (QPushButton, "clicked", lambda b: b.click()),
                (QCheckBox, "toggled", lambda b: b.setChecked(True)),
                (QLineEdit, "textChanged", lambda e: e.setText("x")),
                (combo, "currentIndexChanged", lambda c: c.setCurrentIndex(1)),
                (dialog, "accepted", lambda d: d.accept())]:
            with self.subTest(signal=signal):
                sender = make()
                gone = watch(sender)
                ran = []
                getattr(sender, signal).connect(lambda *args: (ran.append(True), sender.delete()))
                trigger(sender)
                self.assertDeferred(sender, gone, ran)

    def test_delete_of_what_holds_the_sender(self):
        dialog = QDialog()
        button = QPushButton("close", dialog)
        QVBoxLayout(dialog).addWidget(button)
        gone = watch(dialog)
        ran = []
        button.clicked.connect(lambda *args: (ran.append(True), dialog.delete()))
        button.click()
        self.assertDeferred(dialog, gone, ran)
        self.assertFalse(button)

    def test_deferred_deletion_flushed_inside_a_handler_runs_there(self):
        """deleteLater() and the deferred deletions sent inside a handler of a signal Python
        emits, or of a button's clicked (whose emitter tests that the button lives), delete the
        object there, as Qt's own rule has it."""
        class Pinging(QObject):
            ping = Signal()

        def pinging():
            obj = Pinging()
            return None, obj, obj, "ping", lambda o: o.ping.emit()

        def qt_signal_emitted_from_python():
            box = QCheckBox()
            return None, box, box, "toggled", lambda b: b.toggled.emit(True)

        def panel_of_a_button():
            top = QWidget()
            panel = QWidget(top)
            panel.setObjectName("panel")
            QPushButton("close", panel)
            return top, panel, panel.findChild(QPushButton), "clicked", lambda b: b.click()

        for make in (pinging, qt_signal_emitted_from_python, panel_of_a_button):
            with self.subTest(make.__name__):
                top, deleted, sender, signal, trigger = make()
                gone = watch(deleted)
                seen = []

                def handler(*args, deleted=deleted, top=top, seen=seen):
                    deleted.deleteLater()
                    flushes = 0
                    while deleted and flushes < 100:
                        deferred_deletions()
                        flushes += 1
                    seen.append((flushes, list(top.findChildren(QWidget, "panel")) if top else []))

                getattr(sender, signal).connect(handler)
                trigger(sender)
                self.assertEqual((seen, gone), ([(1, [])], [True]))
                self.assertFalse(deleted)

    def test_deferred_deletion_flushed_inside_a_handler_of_a_reading_emitter_waits(self):
        """Where Qt's emitter reads the object after the handler (a dialog's done() emits
        finished after accepted or rejected, setChecked reports to accessibility after toggled,
        setText after textChanged), the deletion waits until the handler has returned."""
        def closing_dialog(end):
            def make():
                dialog = QDialog()
                dialog.setAttribute(Qt.WidgetAttribute.WA_DeleteOnClose)
                dialog.open()
                return dialog, lambda: end(dialog)
            return make

        def checked_box():
            box = QCheckBox()
            return box, lambda: box.setChecked(True)

        def edited_line():
            edit = QLineEdit()
            return edit, lambda: edit.setText("x")

        for name, make, signal in [("accepted", closing_dialog(QDialog.accept), "accepted"),
                                   ("rejected", closing_dialog(QDialog.reject), "rejected"),
                                   ("toggled", checked_box, "toggled"),
                                   ("textChanged", edited_line, "textChanged")]:
            with self.subTest(name):
                deleted, trigger = make()
                gone = watch(deleted)
                ran = []

                def handler(*args, deleted=deleted, ran=ran):
                    deleted.deleteLater()
                    deferred_deletions()
                    ran.append(bool(deleted))

                getattr(deleted, signal).connect(handler)
                trigger()
                self.assertEqual((ran, gone), ([True], []))
                deferred_deletions()
                self.assertEqual(gone, [True])
                self.assertFalse(deleted)

    def test_signal_qt_emits_from_a_handler_of_a_python_emission_waits(self):
        """A handler of a signal Python emits that calls into Qt (setChecked) makes Qt emit
        toggled: its handler's deferred deletion waits as under any Qt emitter, whether Python
        emitted another signal of the object or toggled itself."""
        class Poking(QCheckBox):
            poke = Signal()

        def python_signal(box, handler):
            box.poke.connect(lambda: box.setChecked(True))
            box.toggled.connect(handler)
            return box.poke.emit

        def toggled_itself(box, handler):
            box.toggled.connect(lambda checked: box.setChecked(True) if not checked else handler())
            return lambda: box.toggled.emit(False)

        for connect in (python_signal, toggled_itself):
            with self.subTest(connect.__name__):
                box = Poking()
                gone = watch(box)
                ran = []

                def handler(*args, box=box, ran=ran):
                    box.deleteLater()
                    deferred_deletions()
                    ran.append(bool(box))

                connect(box, handler)()
                self.assertEqual((ran, gone), ([True], []))
                self.assertTrue(box.isChecked())   # setChecked went on with the box
                deferred_deletions()
                self.assertEqual(gone, [True])

    def test_deferred_deletion_delivered_inside_an_override_waits(self):
        ran = []

        class Deleting(QWidget):
            def resizeEvent(self, event):
                if not ran:
                    ran.append(True)
                    self.deleteLater()
                    deferred_deletions()

        widget = Deleting()
        gone = watch(widget)
        widget.resize(50, 40)
        widget.show()   # sends the pending resize event
        self.assertEqual((ran, gone), ([True], []))
        self.assertEqual(widget.width, 50)   # Qt went on with the event
        deferred_deletions()
        self.assertEqual(gone, [True])

    def test_delete_elsewhere_is_at_once(self):
        """Deleting another object from a handler is not deferred."""
        sender, other = QPushButton(), QWidget()
        gone = watch(other)
        sender.clicked.connect(lambda *args: other.delete())
        sender.click()
        self.assertEqual(gone, [True])
        self.assertTrue(sender)



class DeletedInTheirOwnExec(unittest.TestCase):
    """delete(), or a deferred deletion that comes due, from a callback inside the object's own
    blocking function: held until that function returns (the loop exits, the dialog or the menu
    hides, as their destruction would have them), then carried out before Python sees the result.
    A loop deleted in its own exec() was freed under it."""

    def test_deleted_once_its_exec_returns(self):
        shapes = {
            "loop, delete()": (QEventLoop, lambda o: o.delete(), lambda o: o.exec(), 0),
            "loop, deleteLater()": (QEventLoop, lambda o: o.deleteLater(), lambda o: o.exec(), 0),
            "dialog, delete()": (QDialog, lambda o: o.delete(), lambda o: o.exec(), QDialog.Rejected),
            "dialog, deleteLater()": (QDialog, lambda o: o.deleteLater(), lambda o: o.exec(), QDialog.Rejected),
            "menu, delete()": (QMenu, lambda o: o.delete(), lambda o: o.exec(QPoint(0, 0)), None),
            "menu, deleteLater()": (QMenu, lambda o: o.deleteLater(), lambda o: o.exec(QPoint(0, 0)), None),
        }
        for shape, (make, kill, run, returned) in shapes.items():
            with self.subTest(shape):
                obj = make()
                # Destroyed outside its loop, at the level of the loops that ran before it.
                levels, outside = [], QThread.currentThread().loopLevel()
                obj.destroyed.connect(lambda *args: levels.append(QThread.currentThread().loopLevel()))
                QTimer.singleShot(0, lambda: kill(obj))
                self.assertEqual((run(obj), levels), (returned, [outside]))
                self.assertFalse(obj)

    def test_the_code_it_was_given_first_is_what_exec_returns(self):
        shapes = {
            "loop, exit(4), delete()": (QEventLoop, lambda o: (o.exit(4), o.delete()), 4),
            "loop, exit(4), deleteLater()": (QEventLoop, lambda o: (o.exit(4), o.deleteLater()), 4),
            "dialog, done(5), delete()": (QDialog, lambda o: (o.done(5), o.delete()), 5),
            "dialog, done(5), deleteLater()": (QDialog, lambda o: (o.done(5), o.deleteLater()), 5),
        }
        for shape, (make, end, code) in shapes.items():
            with self.subTest(shape):
                obj = make()
                gone = watch(obj)
                QTimer.singleShot(0, lambda: end(obj))
                self.assertEqual(obj.exec(), code)
                deferred_deletions()   # deleteLater()'s, once the loop it was asked in is left
                self.assertEqual(gone, [True])

    def test_a_thread_deleted_in_its_exec_returns_the_code_it_was_given(self):
        # Its loop is busy as exit(7) and delete() come, so it returns only after both.
        class Returns(QThread):
            def run(self):
                returned.append(self.exec())

        returned = []
        thread, holding = Returns(), Holding()
        gone = watch(thread)
        holding.moveToThread(thread)
        thread.start()
        holding.go.emit()
        self.assertTrue(holding.holding.wait(60))
        thread.exit(7)
        thread.delete()
        holding.release.set()
        self.assertTrue(process_until(lambda: returned and gone, 60))
        self.assertEqual((returned, gone), ([7], [True]))

    def test_a_loop_inside_the_object_deleted_waits_too(self):
        # The loop is the object's child: deleting the object would delete it under its exec().
        holder = QObject()
        loop = QEventLoop(holder)
        gone = watch(loop)
        QTimer.singleShot(0, holder.delete)
        self.assertEqual((loop.exec(), gone), (0, [True]))
        self.assertFalse(holder)


if __name__ == "__main__":
    unittest.main()
