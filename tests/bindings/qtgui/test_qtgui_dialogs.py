"""Dialogs from Python: Python subclasses answering accept, reject, done and exec and reaching
QDialog's own code through the class, the dialogs whose open(receiver, member) keeps QDialog's
open() as Qt's, button boxes made from standard buttons and what their buttons' owners become,
and the standard dialogs with their statics answered from inside their own loops (message box
buttons as ints or standard buttons, the BoolResult flag, filters, directories, colours and
fonts), progress dialogs and error messages."""
import gc
import os
import tempfile
import unittest
import weakref

import Tarnwick
from modal import Modals
from Tarnwick.QtCore import QCoreApplication, QDir, QEvent, QObject, QSize, QTimer, Qt, Slot
from Tarnwick.QtGui import (QAbstractButton, QAbstractPrintDialog, QColor, QColorDialog, QDialog, QDialogButtonBox, QErrorMessage,
                            QFileDialog, QFileIconProvider, QFont, QFontDialog, QInputDialog, QKeyEvent, QLabel,
                            QLineEdit, QMessageBox, QPageSetupDialog, QPrintDialog, QPrintPreviewDialog, QPrinter,
                            QProgressDialog, QPushButton, QWidget, QWizard)
from event_loop import process_until


def press(widget, key):
    QCoreApplication.sendEvent(widget, QKeyEvent(QEvent.KeyPress, key, Qt.NoModifier))


def click_button(which):
    """An answer that clicks a message box's standard button."""
    return lambda box: box.button(which).click()


class Recording(QDialog):
    """Records the dialog virtuals C++ calls, reaching QDialog's own code for reject and done."""

    def __init__(self, *args):
        super().__init__(*args)
        self.calls = []

    def accept(self):
        self.calls.append("accept")                # QDialog's accept does not run

    def reject(self):
        self.calls.append("reject")
        QDialog.reject(self)

    def done(self, result):
        self.calls.append(("done", result))
        QDialog.done(self, result)


class DialogBase(unittest.TestCase):
    def test_constructors_result_and_codes(self):
        parent = QWidget()
        cases = [(QDialog(), None, Qt.Dialog), (QDialog(parent), parent, Qt.Dialog),
                 (QDialog(parent, Qt.Tool), parent, Qt.Tool)]
        for dialog, owner, kind in cases:
            self.assertEqual((dialog.parent(), dialog.windowType()), (owner, kind))
        dialog = QDialog()
        dialog.setResult(7)
        dialog.adjustPosition(None)               # placed on the screen
        self.assertEqual((dialog.result(), QDialog.Accepted, QDialog.Rejected), (7, 1, 0))

    def test_exec_answered_inside_its_loop(self):
        dialog = QDialog()
        with Modals(lambda d: d.done(5)) as modals:
            self.assertEqual(dialog.exec(), 5)
        self.assertEqual((modals.seen, modals.hung), ([dialog], []))

    def test_python_virtuals_and_the_dialogs_own_code(self):
        """Escape makes C++ call reject(), whose Python override runs QDialog's reject once,
        which calls done() virtually: the Python done. A C++ accept() runs only Python's."""
        dialog = Recording()
        finished = []
        dialog.finished.connect(finished.append)
        dialog.show()
        press(dialog, Qt.Key_Escape)
        self.assertEqual((dialog.calls, finished, dialog.result()), (["reject", ("done", 0)], [0], 0))
        box = QDialogButtonBox(QDialogButtonBox.Ok, dialog)
        QObject.connect(box, Tarnwick.QtCore.SIGNAL("accepted()"), dialog, Tarnwick.QtCore.SLOT("accept()"))
        box.button(QDialogButtonBox.Ok).click()
        self.assertEqual((dialog.calls[2:], finished), (["accept"], [0]))

    def test_a_delete_on_close_dialog_deleted_in_its_own_answer(self):
        """exec() deletes the dialog after its loop; a deleteLater() sent from its own accepted
        or finished handler meanwhile finds nothing left to delete, and its Python object
        raises."""
        for signal in ("accepted", "finished", "both"):
            with self.subTest(signal):
                dialog = QDialog()
                dialog.setAttribute(Qt.WA_DeleteOnClose)
                gone = []
                dialog.destroyed.connect(lambda: gone.append(True))
                if signal in ("accepted", "both"):
                    dialog.accepted.connect(lambda: dialog.deleteLater())
                if signal in ("finished", "both"):
                    dialog.finished.connect(lambda result: dialog.deleteLater())
                with Modals(lambda d: d.accept()):
                    self.assertEqual(dialog.exec(), QDialog.Accepted)
                QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete)
                QCoreApplication.processEvents()
                self.assertEqual(gone, [True])
                with self.assertRaises(ValueError):
                    dialog.isVisible()
                del dialog
                gc.collect()

    def test_exec_override_reaches_the_modal_loop(self):
        class Counted(QDialog):
            calls = 0

            def exec(self):
                Counted.calls += 1
                return self.py_q_exec() * 10
        dialog = Counted()
        with Modals(lambda d: d.done(3)):
            self.assertEqual(dialog.exec(), 30)
        self.assertEqual(Counted.calls, 1)

    def test_open_connects_the_answer_to_a_receivers_member(self):
        """The member is a const char*: the text Qt's connections by name take, from a str (its
        UTF-8) or bytes, as SLOT() makes it."""
        for member in (Tarnwick.QtCore.SLOT("setText(QString)"), b"1setText(QString)"):
            with self.subTest(member):
                dialog, label = QInputDialog(), QLabel()
                dialog.setTextValue("typed")
                dialog.open(label, member)
                self.assertTrue(dialog.isVisible())
                dialog.accept()
                self.assertEqual(label.text, "typed")
        dialog = QInputDialog()
        dialog.open(QLabel(), None)                    # Qt connects by the text: a null one, nothing
        self.assertTrue(dialog.isVisible())
        dialog.reject()

    def test_open_is_pythons_only_without_an_open_of_the_class(self):
        """A C++ call of open() reaches a Python open unless the class declares an
        open(receiver, member) of its own, whose shell keeps QDialog's open()."""
        cases = [(QDialog, True), (QErrorMessage, True), (QWizard, True), (QColorDialog, False),
                 (QFileDialog, False), (QFontDialog, False), (QInputDialog, False), (QMessageBox, False),
                 (QProgressDialog, False), (QPrintDialog, False), (QPageSetupDialog, False),
                 (QPrintPreviewDialog, False), (QAbstractPrintDialog, True)]
        for cls, python in cases:
            with self.subTest(cls.__name__):
                opened = []
                subclass = type("Opening" + cls.__name__, (cls,), {"open": lambda self: opened.append(self)})
                dialog = subclass(QPrinter()) if cls is QAbstractPrintDialog else subclass()
                QTimer.singleShot(0, dialog, "1open()")
                self.assertTrue(process_until(lambda: opened or dialog.isVisible()))
                self.assertEqual((bool(opened), dialog.isVisible()), (python, not python))
                dialog.done(0)


class ButtonBoxes(unittest.TestCase):
    def test_constructors_pick_buttons_and_orientation(self):
        """Standard buttons combined with | are the buttons, never an orientation (outside its
        values in both passes): the box is horizontal."""
        ok_cancel = QDialogButtonBox.Ok | QDialogButtonBox.Cancel
        parent = QWidget()
        cases = [((), Qt.Horizontal, 0, None), ((ok_cancel,), Qt.Horizontal, 2, None),
                 ((QDialogButtonBox.Ok,), Qt.Horizontal, 1, None), ((Qt.Vertical,), Qt.Vertical, 0, None),
                 ((parent,), Qt.Horizontal, 0, parent), ((ok_cancel, parent), Qt.Horizontal, 2, parent),
                 ((ok_cancel, Qt.Vertical), Qt.Vertical, 2, None), ((Qt.Vertical, parent), Qt.Vertical, 0, parent),
                 ((ok_cancel, Qt.Vertical, parent), Qt.Vertical, 2, parent)]
        for args, orientation, count, owner in cases:
            with self.subTest(args):
                box = QDialogButtonBox(*args)
                self.assertEqual((box.orientation, len(box.buttons()), box.parent()), (orientation, count, owner))
        self.assertEqual(int(QDialogButtonBox(ok_cancel).standardButtons), int(ok_cancel))

    def test_added_buttons_belong_to_the_box_and_removed_ones_to_python(self):
        class Sized(QPushButton):
            def sizeHint(self):
                return QSize(77, 11)
        box = QDialogButtonBox()
        self.assertEqual(box.buttons(), ())
        button = Sized("mine")
        box.addButton(button, QDialogButtonBox.AcceptRole)
        self.assertEqual(box.buttons(), (button,))
        self.assertIs(box.button(QDialogButtonBox.Help), None)
        self.assertEqual(box.buttonRole(button), QDialogButtonBox.AcceptRole)
        del button
        gc.collect()
        [kept] = box.buttons()
        self.assertEqual((kept.text, kept.property("sizeHint")), ("mine", QSize(77, 11)))   # still Python's
        gone = []
        kept.destroyed.connect(lambda: gone.append(True))
        box.removeButton(kept)
        self.assertIsNone(kept.parent())
        del kept
        gc.collect()
        self.assertEqual(gone, [True])
        self.assertEqual((QDialogButtonBox.InvalidRole, QDialogButtonBox.FirstButton, QDialogButtonBox.LastButton),
                         (-1, QDialogButtonBox.Ok, QDialogButtonBox.RestoreDefaults))

    def test_class_event_is_the_boxs_own(self):
        class Quiet(QDialogButtonBox):
            seen = []

            def event(self, e):
                Quiet.seen.append(e.type())
                return True
        box = Quiet()
        event = QEvent(QEvent.LayoutRequest)
        QDialogButtonBox.event(box, event)
        box.event(event)
        self.assertEqual(Quiet.seen, [QEvent.LayoutRequest])


class MessageBoxes(unittest.TestCase):
    def test_constructors(self):
        parent = QWidget()
        plain, owned = QMessageBox(), QMessageBox(parent)
        self.assertEqual((plain.parent(), owned.parent()), (None, parent))
        box = QMessageBox(QMessageBox.Warning, "title", "text")
        self.assertEqual((box.icon, box.text, int(box.standardButtons), box.parent()),
                         (QMessageBox.Warning, "text", 0, None))
        self.assertTrue(box.windowFlags() & Qt.MSWindowsFixedSizeDialogHint)
        box = QMessageBox(QMessageBox.Information, "title", "text", QMessageBox.Ok | QMessageBox.Cancel, parent)
        self.assertEqual((int(box.standardButtons), box.parent()), (int(QMessageBox.Ok | QMessageBox.Cancel), parent))
        self.assertEqual((QMessageBox.ButtonMask, QMessageBox.YesAll, QMessageBox.NoAll, QMessageBox.FirstButton),
                         (-769, QMessageBox.YesToAll, QMessageBox.NoToAll, QMessageBox.Ok))

    def test_statics_answered_by_their_buttons(self):
        """The set forms and information's single-button form answer a standard button; the
        single-button forms of critical, question and warning a plain int. A key is a
        StandardButton (which Qt 6.4's meta object knows only through its flags), so a set of
        buttons with a default one picks the set form."""
        standard = QMessageBox.StandardButton
        self.assertEqual((type(QMessageBox.Ok), type(QMessageBox.Ok | QMessageBox.Cancel)),
                         (standard, QMessageBox.StandardButtons))
        cases = [
            (lambda: QMessageBox.information(None, "t", "x"), QMessageBox.Ok, standard, QMessageBox.Ok),
            (lambda: QMessageBox.information(None, "t", "x", QMessageBox.Ok), QMessageBox.Ok, standard, QMessageBox.Ok),
            (lambda: QMessageBox.question(None, "t", "x"), QMessageBox.No, standard,
             QMessageBox.Yes | QMessageBox.No),
            (lambda: QMessageBox.warning(None, "t", "x", QMessageBox.Save | QMessageBox.Discard, QMessageBox.Save),
             QMessageBox.Discard, standard, QMessageBox.Save | QMessageBox.Discard),
            (lambda: QMessageBox.critical(None, "t", "x"), QMessageBox.Ok, standard, QMessageBox.Ok),
            # Qt adds a default button that is not among the buttons (its Qt 4 form).
            (lambda: QMessageBox.question(None, "t", "x", QMessageBox.Yes, QMessageBox.No), QMessageBox.Yes, int,
             QMessageBox.Yes | QMessageBox.No),
            (lambda: QMessageBox.critical(None, "t", "x", QMessageBox.Retry, QMessageBox.Retry), QMessageBox.Retry,
             int, QMessageBox.Retry),
            (lambda: QMessageBox.warning(None, "t", "x", QMessageBox.Ok, QMessageBox.Ok), QMessageBox.Ok, int,
             QMessageBox.Ok),
        ]
        for call, clicked, kind, buttons in cases:
            with self.subTest(buttons=int(buttons), clicked=int(clicked)):
                offered = []
                with Modals(lambda box: (offered.append(int(box.standardButtons)), box.button(clicked).click())) \
                        as modals:
                    answer = call()
                self.assertEqual((answer, type(answer), offered, modals.hung), (clicked, kind, [int(buttons)], []))
        with Modals() as modals:
            self.assertIsNone(QMessageBox.about(None, "t", "x"))
            self.assertIsNone(QMessageBox.aboutQt(None))
        self.assertEqual((len(modals.seen), modals.hung), (2, []))

    def test_buttons_roles_and_check_box(self):
        box = QMessageBox()
        button = QPushButton("mine")
        box.addButton(button, QMessageBox.ActionRole)
        made = box.addButton("made", QMessageBox.DestructiveRole)
        self.assertEqual((box.buttonRole(button), box.buttonRole(made)), (QMessageBox.ActionRole,
                                                                          QMessageBox.DestructiveRole))
        self.assertEqual(QMessageBox.InvalidRole, -1)
        self.assertIs(box.button(QMessageBox.Ok), None)
        # A combination of the buttons' bits is a button only inside the values C++ gives the
        # enum: ButtonMask's sign bit alone is none.
        self.assertIs(box.button(QMessageBox.ButtonMask), None)
        with self.assertRaises(ValueError):
            box.button(-2 ** 31)
        box.setCheckBox(None)
        self.assertIsNone(box.checkBox())

    def test_open_to_a_member_that_deletes_the_button(self):
        # Qt connects buttonClicked() to the member itself, before the Python handler: the
        # handler's guard of the button is taken ahead of it, and the button arrives as None.
        class Receiver(QObject):
            @Slot(QAbstractButton)
            def clicked(self, button):
                button.delete()

        box, receiver, got = QMessageBox(), Receiver(), []
        ok = box.addButton(QMessageBox.Ok)
        box.open(receiver, "1clicked(QAbstractButton*)")
        box.buttonClicked.connect(got.append)
        ok.click()
        self.assertEqual((got, bool(ok)), ([None], False))
        box.done(0)


class FileDialogs(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = os.path.realpath(self.folder.name)
        os.mkdir(os.path.join(self.root, "sub"))
        self.file = os.path.join(self.root, "a.txt")
        with open(self.file, "w") as f:
            f.write("a")

    def tearDown(self):
        self.folder.cleanup()

    def test_constructors_and_directories(self):
        parent = QWidget()
        self.assertEqual(QFileDialog(parent, "caption").windowTitle, "caption")
        self.assertEqual(QFileDialog(parent, Qt.Window).parent(), parent)
        dialog = QFileDialog(None, "c", self.root, "Text (*.txt)")
        self.assertEqual((dialog.directory().absolutePath(), dialog.nameFilters()), (self.root, ("Text (*.txt)",)))
        here = os.getcwd()
        os.chdir(self.root)
        try:
            dialog.setDirectory(QDir("sub"))       # made absolute against the current directory
        finally:
            os.chdir(here)
        self.assertEqual(dialog.directory().absolutePath(), os.path.join(self.root, "sub"))
        dialog.setOption(QFileDialog.DontUseNativeDialog)
        self.assertTrue(dialog.testOption(QFileDialog.DontUseNativeDialog))
        dialog.setOption(QFileDialog.DontUseNativeDialog, False)
        self.assertFalse(dialog.testOption(QFileDialog.DontUseNativeDialog))

    def test_choosers_answered_inside_their_loops(self):
        def choose(path):
            def answer(dialog):
                dialog.selectFile(path)
                dialog.accept()
            return answer
        selected = "Text (*.txt)"
        with Modals(choose(self.file), choose(os.path.join(self.root, "b.txt")), choose(self.file)) as modals:
            self.assertEqual(QFileDialog.getOpenFileName(None, "open", self.root, "Text (*.txt);;All (*)", selected),
                             self.file)
            self.assertEqual(QFileDialog.getSaveFileName(None, "save", self.root),
                             os.path.join(self.root, "b.txt"))
            self.assertEqual(QFileDialog.getOpenFileNames(None, "open", self.root), (self.file,))
            self.assertEqual(QFileDialog.getExistingDirectory(), "")               # rejected
        self.assertEqual((selected, len(modals.seen), modals.hung), ("Text (*.txt)", 4, []))

    def test_saving_content_through_a_dialog_of_its_own(self):
        QFileDialog.saveFileContent(b"saved", "hint.txt")
        [dialog] = [w for w in QCoreApplication.instance().topLevelWidgets()
                    if w.inherits("QFileDialog") and w.isVisible()]
        target = os.path.join(self.root, "saved.txt")
        dialog.selectFile(target)
        dialog.accept()
        with open(target, "rb") as f:
            self.assertEqual(f.read(), b"saved")

    def test_dialog_keeps_its_icon_provider(self):
        dialog = QFileDialog()
        provider = QFileIconProvider()
        kept = weakref.ref(provider)
        dialog.setIconProvider(provider)
        del provider
        gc.collect()
        self.assertIs(dialog.iconProvider(), kept())
        del dialog
        gc.collect()
        self.assertIsNone(kept())


class InputDialogs(unittest.TestCase):
    def test_bool_result_reports_the_answer(self):
        ok = Tarnwick.BoolResult()
        self.assertFalse(ok)
        with Modals(lambda d: d.accept(), lambda d: d.reject()):
            self.assertEqual(QInputDialog.getInt(None, "t", "l", 5, 0, 10, 1, ok), 5)
            self.assertEqual(repr(ok), "BoolResult(True)")
            QInputDialog.getInt(None, "t", "l", 5, 0, 10, 1, ok)      # the same flag, reused
            self.assertFalse(ok)
        with Modals() as modals:
            QInputDialog.getInt(None, "t", "l", 5, 0, 10, 1, None)
            with self.assertRaisesRegex(ValueError, "Tarnwick.BoolResult ok"):
                QInputDialog.getInt(None, "t", "l", 5, 0, 10, 1, True)    # refused before any dialog opens
        self.assertEqual(len(modals.seen), 1)

    def test_getters_defaults(self):
        """The shortest forms pass the widest int range (the lower bound the negated upper),
        one decimal, the first item of an editable list, an empty text."""
        seen = []

        def record(dialog):
            seen.append((dialog.inputMode(), dialog.intMinimum(), dialog.intMaximum(), dialog.doubleDecimals(),
                         dialog.doubleMinimum(), dialog.isComboBoxEditable(), dialog.textValue()))
            dialog.accept()
        with Modals(record, record, record, record) as modals:
            self.assertEqual(QInputDialog.getInt(None, "t", "l"), 0)
            self.assertEqual(QInputDialog.getDouble(None, "t", "l"), 0.0)
            self.assertEqual(QInputDialog.getItem(None, "t", "l", ["a", "b"]), "a")
            self.assertEqual(QInputDialog.getMultiLineText(None, "t", "l"), "")
        self.assertEqual(modals.hung, [])
        integer, double, item, text = seen
        self.assertEqual((integer[0], integer[1:3]), (QInputDialog.IntInput, (-2147483647, 2147483647)))
        self.assertEqual((double[0], double[3:5]), (QInputDialog.DoubleInput, (1, -2147483647.0)))
        self.assertEqual((item[0], item[5], text[0], text[6]),
                         (QInputDialog.TextInput, True, QInputDialog.TextInput, ""))
        with self.assertRaises(ValueError):
            QInputDialog.getItem(None, "t", "l")          # the items are not optional

    def test_text_with_its_echo_mode(self):
        seen = []

        def type_in(dialog):
            seen.append((dialog.textEchoMode(), dialog.textValue()))
            dialog.setTextValue("secret")
            dialog.accept()
        ok = Tarnwick.BoolResult()
        with Modals(type_in, type_in) as modals:
            self.assertEqual(QInputDialog.getText(None, "t", "l", QLineEdit.Password, "old", ok), "secret")
            self.assertEqual(QInputDialog.getText(None, "t", "l"), "secret")
        self.assertEqual((seen, bool(ok), modals.hung), ([(QLineEdit.Password, "old"), (QLineEdit.Normal, "")],
                                                         True, []))
        dialog = QInputDialog()
        dialog.setTextEchoMode(QLineEdit.NoEcho)
        self.assertEqual(dialog.textEchoMode(), QLineEdit.NoEcho)

    def test_options_and_python_done(self):
        class Done(QInputDialog):
            results = []

            def done(self, result):
                Done.results.append(result)
                QInputDialog.done(self, result)
        dialog = Done()
        dialog.setOption(QInputDialog.NoButtons)
        self.assertTrue(dialog.testOption(QInputDialog.NoButtons))
        dialog.setOption(QInputDialog.NoButtons, False)
        self.assertFalse(dialog.testOption(QInputDialog.NoButtons))
        with Modals():
            dialog.exec()
        self.assertEqual(Done.results, [0])


class ColourFontAndProgress(unittest.TestCase):
    def test_colour_and_font_getters(self):
        initial = []

        def pick_red(dialog):
            initial.append(dialog.currentColor)
            dialog.setCurrentColor(QColor(255, 0, 0))
            dialog.accept()
        ok = Tarnwick.BoolResult()
        with Modals(pick_red, lambda d: d.reject(), lambda d: d.accept()) as modals:
            self.assertEqual(QColorDialog.getColor().name(), "#ff0000")
            font = QFont("Serif", 13)
            self.assertEqual((QFontDialog.getFont(ok, font).pointSize(), bool(ok)), (13, False))
            QFontDialog.getFont(ok)
            self.assertTrue(ok)
        self.assertEqual((initial, modals.hung), ([QColor(Qt.white)], []))
        QColorDialog.setCustomColor(0, QColor(1, 2, 3))
        self.assertEqual(QColorDialog.customColor(0), QColor(1, 2, 3))
        dialog = QColorDialog(QColor(0, 0, 255))
        dialog.setOption(QColorDialog.ShowAlphaChannel)
        self.assertEqual((dialog.currentColor, dialog.testOption(QColorDialog.ShowAlphaChannel)),
                         (QColor(0, 0, 255), True))

    def test_progress_dialog(self):
        dialog = QProgressDialog("working", "stop", 0, 10)
        self.assertEqual((dialog.labelText, dialog.maximum, dialog.parent()), ("working", 10, None))
        label = QLabel("replaced")
        dialog.setLabel(label)
        del label
        gc.collect()
        self.assertEqual(dialog.labelText, "replaced")      # the dialog's label now
        dialog.setCancelButton(None)                        # no cancel button
        dialog.setValue(4)
        dialog.cancel()
        self.assertTrue(dialog.wasCanceled)

        class Hinted(QProgressDialog):
            def sizeHint(self):
                return self.py_q_sizeHint() + QSize(100, 0)
        hinted = Hinted()
        self.assertEqual(hinted.property("sizeHint"), QProgressDialog().sizeHint + QSize(100, 0))

    def test_error_message_shows_and_answers_done(self):
        class Counted(QErrorMessage):
            results = []

            def done(self, result):
                Counted.results.append(result)
                QErrorMessage.done(self, result)
        message = Counted()
        message.showMessage("shown")
        self.assertTrue(message.isVisible())
        press(message, Qt.Key_Escape)
        self.assertEqual((Counted.results, message.isVisible()), ([0], False))


if __name__ == "__main__":
    unittest.main()
