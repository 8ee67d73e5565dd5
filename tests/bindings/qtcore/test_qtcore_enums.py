"""Enum arguments of QtCore calls: a value its enum lacks does not convert (the next overload
may take it, else ValueError), flags take combinations of their bits, and the enums Qt
leaves open take values of the user's."""
import os
import tempfile
import unittest

from Tarnwick.QtCore import (QCalendar, QCborSimpleType, QCborValue, QDeadlineTimer, QEvent, QFile,
                             QFileDevice, QIODevice, QBuffer, QLoggingCategory, Qt, QtMsgType)


class EnumArguments(unittest.TestCase):
    def test_values_outside_the_enum_raise(self):
        cases = [
            ("QIODevice.open beyond the mode bits", lambda: QBuffer().open(0x10000)),
            ("QIODevice.open negative", lambda: QBuffer().open(-2)),
            # A global enum that the runtime passes as int.
            ("QLoggingCategory.isEnabled", lambda: QLoggingCategory.defaultCategory().isEnabled(-1)),
        ]
        for name, call in cases:
            with self.subTest(name):
                with self.assertRaises(ValueError) as raised:
                    call()
                self.assertIn(" with wrong arguments: ", str(raised.exception))
        with self.assertRaises(ValueError):
            QLoggingCategory.defaultCategory().setEnabled(5, True)
        self.assertTrue(QLoggingCategory.defaultCategory().isEnabled(QtMsgType.QtWarningMsg))
        self.assertTrue(QLoggingCategory.defaultCategory().isEnabled(1))

    def test_next_overload_takes_what_the_enum_refuses(self):
        # QCalendar(System) refuses these; QCalendar(QAnyStringView) takes the numbers as
        # names of no calendar, but an enum value is no name.
        for value in (2 ** 31, -7):
            with self.subTest(value=value):
                self.assertFalse(QCalendar(value).isValid())
        for value in (QCalendar.System(77), Qt.Key_A):
            with self.subTest(value=value), self.assertRaisesRegex(ValueError, "Could not find matching overload"):
                QCalendar(value)
        self.assertEqual(QCalendar(QCalendar.System.Julian).name(), "Julian")
        # QDeadlineTimer(Qt::TimerType) refuses 7, QDeadlineTimer(qint64 msecs) takes it.
        timer = QDeadlineTimer(Qt.TimerType(7))
        self.assertFalse(timer.isForever())
        self.assertLessEqual(timer.remainingTime(), 7)
        self.assertEqual(QDeadlineTimer(Qt.VeryCoarseTimer).timerType(), Qt.VeryCoarseTimer)

    def test_flags_take_combinations_of_their_bits(self):
        both = QFileDevice.ReadOwner | QFileDevice.WriteOwner
        self.assertIs(type(both), QFileDevice.Permissions)
        self.assertIs(type(both | QFileDevice.ExeOwner), QFileDevice.Permissions)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "p.txt")
            with open(path, "w"):
                pass
            file = QFile(path)
            for mode in (both, int(both), QFileDevice.ReadOwner):
                with self.subTest(mode=mode):
                    self.assertTrue(file.setPermissions(mode))
            self.assertEqual(os.stat(path).st_mode & 0o777, 0o400)
            with self.assertRaises(ValueError):
                file.setPermissions(0x80000)   # no permission bit
        buffer = QBuffer()
        self.assertTrue(buffer.open(QIODevice.ReadWrite | QIODevice.Truncate))
        self.assertEqual(buffer.openMode() & QIODevice.ReadWrite, QIODevice.ReadWrite)

    def test_open_enums_take_values_of_the_user(self):
        for kind in (QEvent.Type(QEvent.User + 5), QEvent.User + 5, QEvent.MaxUser):
            with self.subTest(kind=kind):
                self.assertEqual(int(QEvent(kind).type()), kind)
        self.assertTrue(QCborValue(QCborSimpleType(200)).isSimpleType(QCborSimpleType(200)))


if __name__ == "__main__":
    unittest.main()


class EnumProperties(unittest.TestCase):
    def test_numbers_outside_the_enum_are_refused(self):
        from Tarnwick.QtCore import QAbstractAnimation, QPropertyAnimation
        animation = QPropertyAnimation()
        for value in (-1, 2, 2**31, 2**40):
            with self.subTest(value):
                with self.assertRaises(ValueError):
                    animation.direction = value
                self.assertEqual(animation.direction, QAbstractAnimation.Forward)
        animation.direction = QAbstractAnimation.Backward
        self.assertEqual(animation.direction, QAbstractAnimation.Backward)
        animation.direction = 0
        self.assertEqual(animation.direction, QAbstractAnimation.Forward)


class OpenEnumBounds(unittest.TestCase):
    def test_open_enums_hold_only_what_their_cpp_type_can(self):
        # QEvent::Type has no spelled-out underlying type: C++ gives it 0..65535.
        self.assertEqual(QEvent(QEvent.User + 5).type(), QEvent.User + 5)
        self.assertEqual(QEvent(65535).type(), 65535)
        for value in (-1, 65536, 2**31):
            with self.subTest(value):
                with self.assertRaises(ValueError):
                    QEvent(value)
        # QCborSimpleType is spelled as quint8-based: every value of it passes.
        self.assertEqual(QCborValue(QCborSimpleType(200)).toSimpleType(), QCborSimpleType(200))
