"""Hashes of wrapped objects: values C++ hashes hash by that hash, so that equal values are one
key of a dict or set; values that compare by value without one are unhashable; objects compared
by identity hash by it."""
import unittest

from Tarnwick.QtCore import (QDate, QDateTime, QLocale, QModelIndex, QObject, QPoint, QPointF, QRect, QSize,
                             QTime, QUrl)
from Tarnwick.QtGui import (QCalendarWidget, QColor, QConicalGradient, QFont, QKeySequence, QPolygon, QPolygonF,
                            QStandardItemModel, QTextCharFormat)


class ValueHashes(unittest.TestCase):
    def test_equal_values_hash_equal(self):
        model = QStandardItemModel(3, 3)
        makers = [
            lambda: QDate(2026, 12, 24), lambda: QPoint(1, 2), lambda: QSize(3, 4), lambda: QRect(1, 2, 3, 4),
            lambda: QUrl("https://example.com/a?b=1"), lambda: QDateTime(QDate(2026, 12, 24), QTime(18, 30)),
            lambda: QTime(18, 30), lambda: QKeySequence("Ctrl+S"), lambda: QFont("Sans", 12),
            lambda: QLocale("de_DE"), lambda: QPolygon([QPoint(1, 2), QPoint(3, 4)]), lambda: model.index(2, 1),
        ]
        for make in makers:
            a, b = make(), make()
            with self.subTest(type(a).__name__):
                self.assertIsNot(a, b)
                self.assertEqual(a, b)
                self.assertEqual(hash(a), hash(b))
                self.assertIn(b, {a})
                self.assertEqual({a: "found"}.get(b), "found")

    def test_date_formats_of_a_calendar_are_found_by_date(self):
        calendar = QCalendarWidget()
        bold = QTextCharFormat()
        bold.setFontWeight(75)
        calendar.setDateTextFormat(QDate(2026, 12, 24), bold)
        self.assertEqual(calendar.dateTextFormat().get(QDate(2026, 12, 24)), bold)

    def test_values_compared_without_a_hash_are_unhashable(self):
        # A gradient compares as its base QGradient does, which has no hash either.
        for value in (QPointF(1, 2), QColor("red"), QPolygonF([QPointF(1, 2)]), QConicalGradient()):
            name = type(value).__name__
            with self.subTest(name):
                self.assertEqual(value, type(value)(value))
                with self.assertRaises(TypeError) as raised:
                    hash(value)
                # Python's own text first, then why and what to key such values by.
                self.assertRegex(str(raised.exception), r"^unhashable type: '%s': %s values compare by value but "
                                 r"have no hash; key a dict or set by a tuple of the fields" % (name, name))
                with self.assertRaisesRegex(TypeError, "compare by value"):
                    {value}
        # Its methods stay hashable, as Python's own methods of unhashable objects are.
        color = QColor("red")
        self.assertEqual(hash(color.name), hash(color.name))

    def test_objects_compared_by_identity_hash_by_it(self):
        first, second = QObject(), QObject()
        self.assertNotEqual(first, second)
        self.assertEqual({first: 1, second: 2}[first], 1)
        self.assertEqual(hash(first), hash(first))

    def test_index_of_a_deleted_model_refuses_its_hash(self):
        model = QStandardItemModel(2, 2)
        index = model.index(1, 1)
        kept = {index}
        model.delete()
        with self.assertRaises(RuntimeError):
            hash(index)
        self.assertEqual(len(kept), 1)
        self.assertEqual(hash(QModelIndex()), hash(QModelIndex()))

    def test_subclasses_follow_pythons_rules(self):
        class Day(QDate):
            pass

        class AnyDay(QDate):
            def __eq__(self, other):
                return isinstance(other, QDate)

        self.assertEqual(hash(Day(2026, 12, 24)), hash(QDate(2026, 12, 24)))
        with self.assertRaises(TypeError):
            hash(AnyDay(2026, 12, 24))


if __name__ == "__main__":
    unittest.main()
