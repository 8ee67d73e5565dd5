"""A C++ function is one slot: a Qt slot or invokable method that the bindings also give a wrapper
slot (a checked one, the static form of a static slot, one a property hides on objects, a
Q_INVOKABLE method) shows one overload in every text of its slot object: the result types, the
doc line, and the error texts of a call with the wrong arguments."""
import unittest

from Tarnwick.QtCore import QCoreApplication, QObject
from Tarnwick.QtGui import QApplication, QItemSelectionModel, QWidget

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
