"""A C++ function is one slot: a Qt slot or invokable method that the bindings also give a wrapper
slot (a checked one, the static form of a static slot, one a property hides on objects, a
Q_INVOKABLE method) shows one overload in every text of its slot object: the result types, the
doc line, and the error texts of a call with the wrong arguments."""
import unittest

from Tarnwick.QtCore import QBitArray, QBuffer, QCoreApplication, QIODevice, QMarginsF, QObject
from Tarnwick.QtGui import (QApplication, QGridLayout, QItemSelectionModel, QMargins, QMenu, QPainter, QPolygonF,
                            QVector2D, QWidget)
from Tarnwick.QtNetwork import QSslSocket

KWARGS_TEXT = (" with keyword arguments, but called slot does not support kwargs. Pass the arguments by "
               "position, as one of these takes them:\n")


class OneSlotPerFunction(unittest.TestCase):
    def test_single_overload_texts(self):
        # (slot object, its typeName(), its __doc__, a wrong call, the message that call raises)
        selections = QItemSelectionModel()
        cases = [
            (QObject().deleteLater, ("",), "X.deleteLater()",
             lambda s: s(1), "Called deleteLater() -> void with wrong number of arguments: (1,)"),
            (QObject().deleteLater, ("",), "X.deleteLater()",
             lambda s: s(when=1), "Called deleteLater() -> void" + KWARGS_TEXT + "deleteLater() -> void\n"),
            (QObject.deleteLater, ("",), "X.deleteLater()",
             lambda s: s(1), "slot deleteLater() -> void requires QObject instance as first argument, got int"),
            (QCoreApplication.quit, ("",), "X.quit()",
             lambda s: s(1), "Called static quit() -> void with wrong number of arguments: (1,)"),
            (QApplication.aboutQt, ("",), "X.aboutQt()",
             lambda s: s(1), "Called static aboutQt() -> void with wrong number of arguments: (1,)"),
            (QApplication.closeAllWindows, ("",), "X.closeAllWindows()",
             lambda s: s(1), "Called static closeAllWindows() -> void with wrong number of arguments: (1,)"),
            (QApplication.autoSipEnabled, ("bool",), "X.autoSipEnabled() -> bool",
             lambda s: s(), "slot autoSipEnabled() -> bool requires QApplication instance as first argument."),
            (selections.isSelected, ("bool",), "X.isSelected(index) -> bool",
             lambda s: s("x"), "Called isSelected(QModelIndex index) -> bool with wrong arguments: ('x',)"),
        ]
        for slot, type_names, doc, call, message in cases:
            with self.subTest(message=message):
                self.assertEqual(slot.typeName(), type_names)
                self.assertEqual(len(slot.parameterTypes()), 1)
                self.assertEqual(slot.__doc__, doc)
                with self.assertRaises(ValueError) as raised:
                    call(slot)
                self.assertEqual(str(raised.exception), message)

    def test_checked_slots_keep_the_function_result(self):
        # A check that raises an exception of its own kind leaves the slot the C++ function's
        # result type in its texts. (slot object, its typeName(), a call with the wrong number of
        # arguments and its message, a refused call, the exception it raises and its message)
        device = QBuffer()
        device.open(QIODevice.OpenModeFlag.ReadWrite)
        cases = [
            (QPolygonF().reserve, ("",),
             lambda s: s(), "Called reserve(qsizetype size) -> void with wrong number of arguments: ()",
             lambda s: s(2 ** 40), ValueError, "reserve(qsizetype): value too large"),
            (QGridLayout().setRowStretch, ("",),
             lambda s: s(1), "Called setRowStretch(int row, int stretch) -> void with wrong number of arguments: (1,)",
             lambda s: s(-1, 1), ValueError, "setRowStretch(int, int): size out of range"),
            (device.read, ("QByteArray",),
             lambda s: s(), "Called read(qlonglong maxlen) -> QByteArray with wrong number of arguments: ()",
             lambda s: s(2 ** 62), ValueError, "read(qint64): value too large"),
            (QMarginsF(1, 1, 1, 1).__div__, ("QMarginsF",),
             lambda s: s(), "Called __div__(double divisor) -> QMarginsF with wrong number of arguments: ()",
             lambda s: s(0.0), ZeroDivisionError, "division by zero"),
            # The bytes a device reads into or writes from.
            (device.readData, ("qlonglong",),
             lambda s: s(1), "Called readData(PyObject* data, qlonglong maxlen) -> qlonglong with wrong number of "
             "arguments: (1,)",
             lambda s: s(bytearray(2), 5), ValueError,
             "readData(char*, qint64): length 5 does not fit the 2 bytes given"),
            (device.writeData, ("qlonglong",),
             lambda s: s(), "Called writeData(PyObject* data, qlonglong len) -> qlonglong with wrong number of "
             "arguments: ()",
             lambda s: s(5, 5), TypeError, "writeData(const char*, qint64): expects a bytes-like object"),
            # A hand-written slot that stands before Qt's.
            (QSslSocket().startServerEncryption, ("",),
             lambda s: s(1), "Called startServerEncryption() -> void with wrong number of arguments: (1,)",
             lambda s: s(), RuntimeError, "QSslSocket.startServerEncryption: the socket is not connected"),
        ]
        for slot, type_names, wrong_call, wrong_message, refused_call, error, message in cases:
            with self.subTest(message=message):
                self.assertEqual(slot.typeName(), type_names)
                with self.assertRaises(ValueError) as raised:
                    wrong_call(slot)
                self.assertEqual(str(raised.exception), wrong_message)
                with self.assertRaises(error) as raised:
                    refused_call(slot)
                self.assertEqual(str(raised.exception), message)
        self.assertEqual(device.size(), 0)

    def test_checked_constructors_and_in_place_operators(self):
        # A refused constructor makes nothing; an in-place operator answers the object itself,
        # and a refused one leaves it as it was.
        with self.assertRaises(ValueError) as raised:
            QBitArray(-1)
        self.assertEqual(str(raised.exception), "QBitArray(qsizetype, bool): size out of range")
        vector = before = QVector2D(1, 2)
        vector /= 2.0
        self.assertIs(vector, before)
        with self.assertRaises(ZeroDivisionError):
            vector /= 0.0
        self.assertEqual((vector.x(), vector.y()), (0.5, 1.0))
        margins = before = QMargins(1, 1, 1, 1)
        margins *= 2
        self.assertIs(margins, before)
        margins.setLeft(2 ** 31 - 1)
        with self.assertRaises(OverflowError):
            margins *= 2
        self.assertEqual(margins, QMargins(2 ** 31 - 1, 2, 2, 2))

    def test_overloads_from_default_arguments_are_listed_once(self):
        # The static exit(int retcode = 0) and an invokable with a default: one overload for each
        # argument count, not a second set from the meta object.
        cases = [
            (QCoreApplication.exit, lambda s: s("a"),
             "('a',)", ["static exit(int retcode) -> void", "static exit() -> void"]),
            (QWidget().grab, lambda s: s(1, 2),
             "(1, 2)", ["grab(QRect rectangle) -> QPixmap", "grab() -> QPixmap"]),
        ]
        for slot, call, arguments, overloads in cases:
            with self.subTest(overloads=overloads):
                self.assertEqual(len(slot.typeName()), 2)
                with self.assertRaises(ValueError) as raised:
                    call(slot)
                self.assertEqual(str(raised.exception),
                                 "Could not find matching overload for given arguments:\n" + arguments +
                                 "\n The following slots are available:\n" + "".join(o + "\n" for o in overloads))

    def test_the_docstring_lists_the_overloads_as_a_refused_call_does(self):
        # Each overload's signature, in the order the call tries them: the class's own before
        # its bases' (QMenu's callable forms before QWidget's), as the refused call's message
        # lists them. A slot of one overload shows its call line alone.
        listed = "\n The following slots are available:\n"
        wrong = [object()] * 7
        for slot, first, count in ((QMenu().addAction, [], 19), (QMenu.addAction, [QMenu()], 19),
                                   (QPainter().setBrush, [], 4), (QWidget().grab, [], 2)):
            with self.subTest(slot.__name__):
                with self.assertRaises(ValueError) as raised:
                    slot(*first, *wrong)
                overloads = str(raised.exception).split(listed)[1]
                self.assertEqual(len(overloads.splitlines()), count)
                line, heading, rest = slot.__doc__.partition("\n\nOverloads, in the order a call tries them:\n")
                self.assertRegex(line, r"^X\.%s\([^\n]*\)" % slot.__name__)
                self.assertEqual(rest, overloads)
        self.assertEqual(QObject().deleteLater.__doc__, "X.deleteLater()")

    def test_a_deleted_receiver_is_named_by_the_method(self):
        for obj, name in ((QObject(), "deleteLater"), (QItemSelectionModel(), "isSelected")):
            with self.subTest(name):
                slot = getattr(obj, name)
                cls = type(obj).__name__
                obj.delete()
                with self.assertRaises(ValueError) as raised:
                    slot(*([None] * (len(slot.parameterTypes()[0]) - 1)))
                self.assertEqual(str(raised.exception), "Trying to call '%s' on a destroyed %s object" % (name, cls))

    def test_the_checked_slot_still_refuses(self):
        with self.assertRaises(RuntimeError) as raised:
            QCoreApplication.instance().deleteLater()
        self.assertIn("an object other than the host's application", str(raised.exception))


if __name__ == "__main__":
    unittest.main()
