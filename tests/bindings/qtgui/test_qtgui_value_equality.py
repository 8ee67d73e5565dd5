"""Values compare as C++ compares them, whichever operator C++ finds: the class's own, a template
base's (the polygons' and selections' QList), an unbound base's, one reached through a conversion
(QRgba64's 64-bit value); never by identity where C++ compares by value."""
import unittest

from Tarnwick.QtCore import QCborError, QHashSeed, QPoint, QPointF, QRandomGenerator64
from Tarnwick.QtXml import QXmlStreamAttributes
from Tarnwick.QtGui import (QFont, QFontMetrics, QFontMetricsF, QGraphicsPolygonItem, QItemSelection, QPageRanges,
                            QPolygon, QPolygonF, QRgba64, QStandardItemModel, QTextCharFormat, QTextLayout)


def selection(model, row):
    return QItemSelection(model.index(row, 0), model.index(row, 0))


def format_range(start, length):
    r = QTextLayout.FormatRange()
    r.start, r.length, r.format = start, length, QTextCharFormat()
    return r


def attributes(value):
    a = QXmlStreamAttributes()
    a.append("name", value)
    return a


class ValueEquality(unittest.TestCase):
    def test_equal_values_compare_equal(self):
        model = QStandardItemModel(3, 1)
        fonts = {k: QFont("Sans", 10 + k) for k in (1, 2)}   # metrics are equal when made of one font
        # (class, a maker of a value from a key: equal keys give equal values, different keys different ones)
        cases = [
            ("QPolygon", lambda k: QPolygon([QPoint(k, 1), QPoint(2, 3)])),
            ("QPolygonF", lambda k: QPolygonF([QPointF(k, 1.5), QPointF(2, 3)])),
            ("QItemSelection", lambda k: selection(model, k)),
            ("QXmlStreamAttributes", lambda k: attributes(str(k))),
            ("QRgba64", lambda k: QRgba64.fromRgba64(k, 2, 3, 4)),
            ("QHashSeed", lambda k: QHashSeed(k)),
            ("QCborError", lambda k: QCborError() if k == 1 else self.cbor_error()),
            ("QRandomGenerator64", lambda k: QRandomGenerator64(k)),
            ("QFontMetrics", lambda k: QFontMetrics(fonts[k])),
            ("QFontMetricsF", lambda k: QFontMetricsF(fonts[k])),
            ("QPageRanges.Range", lambda k: self.page_range(k)),
            ("QTextLayout.FormatRange", lambda k: format_range(k, 4)),
        ]
        for name, make in cases:
            with self.subTest(name):
                a, same, other = make(1), make(1), make(2)
                self.assertIsNot(a, same)
                self.assertEqual((a == same, a != same), (True, False))
                self.assertEqual((a == other, a != other), (False, True))

    def test_a_polygon_read_back_equals_the_one_given(self):
        polygon = QPolygonF([QPointF(0, 0), QPointF(4, 0), QPointF(4, 3)])
        self.assertTrue(QGraphicsPolygonItem(polygon).polygon() == polygon)
        self.assertFalse(QPolygon() == QPolygon([QPoint(0, 0)]))

    @staticmethod
    def cbor_error():
        from Tarnwick.QtCore import QCborStreamReader
        reader = QCborStreamReader(b"\xff")
        reader.next()
        return reader.lastError()

    @staticmethod
    def page_range(k):
        ranges = QPageRanges()
        ranges.addRange(k, k + 2)
        return ranges.toRangeList()[0]


if __name__ == "__main__":
    unittest.main()
