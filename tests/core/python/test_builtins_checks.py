"""Arguments that Qt only asserts on in debug builds, or that make its arithmetic
undefined, raise a Python error instead: IndexError out of bounds, ValueError for sizes
Qt could not allocate and for enum arguments that are none of their enum's values,
OverflowError where int geometry leaves int, ZeroDivisionError where Qt asserts on the
divisor. Runs only in builds that compile the generated built-in wrappers."""
import unittest

from Tarnwick.QtCore import QBitArray, QLine, QLineF, QLocale, QPoint, QPointF, QRect, QRectF, QSize, QSizeF, Qt
from Tarnwick.QtGui import (QBrush, QColor, QFont, QImage, QKeySequence, QMatrix4x4, QPalette, QPen, QPixmap,
                            QPolygon, QTransform)

INT_MAX = 2**31 - 1
INT_MIN = -2**31


def polygon(n):
    return QPolygon([QPoint(i, i) for i in range(n)])


class IndexChecks(unittest.TestCase):
    def test_out_of_range_raises(self):
        cases = [
            ("QBitArray.at", lambda: QBitArray(3).at(3)),
            ("QBitArray.testBit negative", lambda: QBitArray(3).testBit(-1)),
            ("QBitArray.setBit", lambda: QBitArray(3).setBit(3)),
            ("QBitArray.setBit value", lambda: QBitArray(3).setBit(5, True)),
            ("QBitArray.clearBit", lambda: QBitArray(0).clearBit(0)),
            ("QBitArray.toggleBit", lambda: QBitArray(2).toggleBit(2)),
            ("QBitArray.fill range past the end", lambda: QBitArray(4).fill(True, 1, 5)),
            ("QBitArray.fill reversed range", lambda: QBitArray(4).fill(True, 3, 1)),
            ("QKeySequence subscript", lambda: QKeySequence("Ctrl+A").operator_subscript(4)),
            ("QPolygon.first of empty", lambda: QPolygon().first()),
            ("QPolygon.constLast of empty", lambda: QPolygon().constLast()),
            ("QPolygon.pop_back of empty", lambda: QPolygon().pop_back()),
            ("QPolygon.removeFirst of empty", lambda: QPolygon().removeFirst()),
            ("QPolygon.takeAt", lambda: polygon(3).takeAt(3)),
            ("QPolygon.removeAt", lambda: polygon(3).removeAt(-1)),
            ("QPolygon.remove past the end", lambda: polygon(3).remove(2, 2)),
            ("QPolygon.move", lambda: polygon(3).move(0, 3)),
            ("QPolygon.swapItemsAt", lambda: polygon(3).swapItemsAt(0, 7)),
            ("QPolygon.first(n)", lambda: polygon(3).first(4)),
            ("QPolygon.last(n)", lambda: polygon(3).last(-1)),
            ("QPolygon.sliced(pos)", lambda: polygon(3).sliced(4)),
            ("QPolygon.sliced(pos, n)", lambda: polygon(3).sliced(2, 2)),
            ("QPolygon.resize negative", lambda: polygon(3).resize(-3)),
            ("QBitArray.resize negative", lambda: QBitArray(3).resize(-1)),
            ("QBitArray.truncate negative", lambda: QBitArray(3).truncate(-1000)),
            ("QMatrix4x4.row", lambda: QMatrix4x4().row(4)),
            ("QMatrix4x4.column negative", lambda: QMatrix4x4().column(-7)),
            ("QMatrix4x4 element", lambda: QMatrix4x4().operator_cast_(1, 4)),
            ("QImage.color without a colour table", lambda: QImage(2, 2, QImage.Format_RGB32).color(3)),
            # Keys of the enums that are no index of Qt's brush table.
            ("QPalette.color role", lambda: QPalette().color(QPalette.Active, QPalette.NColorRoles)),
            ("QPalette.setColor role", lambda: QPalette().setColor(QPalette.Active, QPalette.NColorRoles, QColor(1, 2, 3))),
            ("QPalette.brush role", lambda: QPalette().brush(QPalette.NColorRoles)),
            ("QPalette.setCurrentColorGroup", lambda: QPalette().setCurrentColorGroup(QPalette.All)),
        ]
        for name, call in cases:
            with self.subTest(name):
                with self.assertRaises(IndexError):
                    call()

    def test_in_range_still_works(self):
        a = QBitArray(4)
        a.setBit(3)
        self.assertTrue(a.at(3))
        self.assertTrue(a.toggleBit(3))
        self.assertFalse(a.testBit(3))
        a.fill(True, 0, 4)
        self.assertEqual(a.count(True), 4)
        p = polygon(3)
        self.assertEqual(p.takeAt(2), QPoint(2, 2))
        p.remove(0, 2)
        self.assertTrue(p.isEmpty())
        self.assertEqual(list(polygon(3).sliced(1, 2)), [QPoint(1, 1), QPoint(2, 2)])
        m = QMatrix4x4(*range(16))
        self.assertEqual(m.operator_cast_(1, 2), 6.0)
        palette = QPalette()
        palette.setColor(QPalette.Active, QPalette.Window, QColor(1, 2, 3))
        self.assertEqual(palette.color(QPalette.Active, QPalette.Window), QColor(1, 2, 3))
        # value and mid accept any position, as Qt does.
        self.assertEqual(polygon(3).value(5), QPoint(0, 0))
        self.assertEqual(list(polygon(3).mid(1)), [QPoint(1, 1), QPoint(2, 2)])


class ArithmeticChecks(unittest.TestCase):
    def test_overflow_raises(self):
        def inplace(value, op):
            op(value)
        cases = [
            ("QPoint * int", lambda: QPoint(3, 4) * INT_MAX),
            ("QPoint * double", lambda: QPoint(3, 4) * 1e10),
            ("QPoint * nan", lambda: QPoint(3, 4) * float("nan")),
            ("QPoint / tiny", lambda: QPoint(3, 4) / 1e-300),   # no assertion: the result overflows
            ("QPoint + QPoint", lambda: QPoint(INT_MAX, 0) + QPoint(1, 0)),
            ("QPoint - QPoint", lambda: QPoint(0, INT_MIN) - QPoint(0, 1)),
            ("-QPoint", lambda: -QPoint(INT_MIN, 0)),
            ("QPoint += QPoint", lambda: inplace(QPoint(INT_MAX, 0), lambda p: p.__iadd__(QPoint(1, 1)))),
            ("QPoint *= int", lambda: inplace(QPoint(2, 2), lambda p: p.__imul__(INT_MAX))),
            ("QPoint * QTransform", lambda: QPoint(1, 1) * QTransform.fromScale(1e10, 1)),
            ("QSize + QSize", lambda: QSize(INT_MAX, 1) + QSize(1, 1)),
            ("QSize * double", lambda: QSize(2, 2) * 2.0**31),
            ("QSize / tiny", lambda: QSize(2, 2) / 1e-10),
        ]
        for name, call in cases:
            with self.subTest(name):
                with self.assertRaises(OverflowError):
                    call()

    def test_results_at_the_limits(self):
        self.assertEqual(QPoint(INT_MAX - 1, INT_MIN + 1) + QPoint(1, -1), QPoint(INT_MAX, INT_MIN))
        self.assertEqual(-QPoint(INT_MAX, 0), QPoint(-INT_MAX, 0))
        self.assertEqual(QPoint(3, 4) * 2, QPoint(6, 8))
        self.assertEqual(QPoint(3, 4) * 0.5, QPoint(2, 2))
        self.assertEqual(QSize(INT_MAX - 1, 0) + QSize(1, 0), QSize(INT_MAX, 0))
        # A failed in-place operation leaves the value as it was.
        p = QPoint(INT_MAX, 5)
        with self.assertRaises(OverflowError):
            p += QPoint(1, 0)
        self.assertEqual(p, QPoint(INT_MAX, 5))

    def test_inline_int_geometry_that_leaves_int_raises(self):
        def moved(rect, move, *args):
            getattr(rect, move)(*args)
        cases = [
            ("QRect(x, y, w, h)", lambda: QRect(INT_MAX, 0, 1, 1)),
            ("QRect.isNull at the least left", lambda: QRect(INT_MIN, 1, 1, 1).isNull()),
            ("QRect.width", lambda: QRect(QPoint(INT_MIN, 0), QPoint(INT_MAX, 0)).width()),
            ("QRect.adjust", lambda: QRect().adjust(1, 1, INT_MIN, 1)),
            ("QRect.adjusted", lambda: QRect().adjusted(1, 1, INT_MIN, 1)),
            ("QRect.moveLeft", lambda: moved(QRect(), "moveLeft", INT_MIN)),
            ("QRect.moveRight", lambda: moved(QRect(), "moveRight", INT_MAX)),
            ("QRect.moveTo", lambda: moved(QRect(), "moveTo", INT_MIN, 1)),
            ("QRect.moveCenter", lambda: moved(QRect(0, 0, 10, 10), "moveCenter", QPoint(INT_MAX, 0))),
            ("QRect.translated", lambda: QRect().translated(INT_MIN, 1)),
            ("QRect.setWidth", lambda: moved(QRect(), "setWidth", INT_MIN)),
            ("QRect.setRect", lambda: moved(QRect(), "setRect", INT_MAX, 1, 1, 1)),
            ("QLine.dx", lambda: QLine(INT_MIN, 1, 1, 1).dx()),
            ("QLine.translated", lambda: QLine(INT_MAX, 0, 0, 0).translated(1, 0)),
            ("QPoint.manhattanLength", lambda: QPoint(INT_MIN, 0).manhattanLength()),
            ("QPoint.dotProduct", lambda: QPoint.dotProduct(QPoint(INT_MAX, 0), QPoint(2, 0))),
            ("QRect.toRectF", lambda: QRect(1, 1, INT_MIN, 1).toRectF()),
            ("QRectF(QRect)", lambda: QRectF(QRect(1, 1, INT_MIN, 1))),
            ("QRectF.toRect of nan", lambda: QRectF(float("nan"), 1.0, 1.0, 1.0).toRect()),
            ("QPointF.toPoint", lambda: QPointF(1e10, 0).toPoint()),
            ("QLineF.toLine", lambda: QLineF(0, 0, 0, -1e10).toLine()),
            ("QImage.copy", lambda: QImage().copy(INT_MAX, 1, 1, 1)),
            ("QPixmap.copy", lambda: QPixmap().copy(INT_MAX, 1, 1, 1)),
            ("QPixmap.scroll", lambda: QPixmap().scroll(1, 1, INT_MAX, 1, 1, 1)),
        ]
        for name, call in cases:
            with self.subTest(name):
                with self.assertRaises(OverflowError):
                    call()
        # The same calls within int, up to its limits.
        r = QRect(0, 0, 10, 10)
        r.moveRight(INT_MAX)
        self.assertEqual((r.left(), r.right()), (INT_MAX - 9, INT_MAX))
        self.assertEqual(QRect(INT_MIN, 0, 10, 1).right(), INT_MIN + 9)
        self.assertFalse(QRect(INT_MIN + 1, 1, 1, 1).isNull())
        self.assertEqual(QRect(0, 0, 4, 4).adjusted(1, 1, -1, -1), QRect(1, 1, 2, 2))
        self.assertEqual(QLine(INT_MIN, 0, -1, 0).dx(), INT_MAX)
        self.assertEqual(QPoint(-INT_MAX, 0).manhattanLength(), INT_MAX)
        self.assertEqual(QRectF(0.4, 0.6, 10, 10).toRect(), QRect(0, 1, 10, 10))
        self.assertEqual(QPointF(INT_MAX, INT_MIN).toPoint(), QPoint(INT_MAX, INT_MIN))
        # Compared from its corners, a rectangle wider than int still compares.
        self.assertNotEqual(QRect(1, 1, INT_MIN, 1), QRectF(0, 0, 1, 1))

    def test_division_by_zero(self):
        def idiv(value, divisor):
            value /= divisor
        for name, call in [
            ("QPoint /", lambda: QPoint(1, 2) / 0),
            ("QPoint /=", lambda: idiv(QPoint(1, 2), 0)),
            ("QPointF /", lambda: QPointF(1, 2) / 0),
            ("QPointF /=", lambda: idiv(QPointF(1, 2), 0.0)),
            ("QSize /", lambda: QSize(1, 2) / 0),
            ("QSize / fuzzily zero", lambda: QSize(1, 2) / 1e-12),
            ("QPointF / nan", lambda: QPointF(1, 2) / float("nan")),
            ("QSizeF / -0.0", lambda: QSizeF(1, 2) / -0.0),
            ("QSizeF /", lambda: QSizeF(1, 2) / 0),
            ("QSizeF /=", lambda: idiv(QSizeF(1, 2), 0)),
        ]:
            with self.subTest(name):
                with self.assertRaises(ZeroDivisionError):
                    call()
        self.assertEqual(QPointF(1, 2) / 2, QPointF(0.5, 1))
        # Qt defines this one: a transform divided by zero stays as it was.
        self.assertEqual(QTransform.fromScale(2, 3) / 0, QTransform.fromScale(2, 3))


class SizeChecks(unittest.TestCase):
    def test_huge_sizes_and_precisions_raise(self):
        cases = [
            ("QBitArray(2**40)", lambda: QBitArray(2**40)),
            ("QBitArray(-5)", lambda: QBitArray(-5)),
            ("QBitArray.resize", lambda: QBitArray(3).resize(2**40)),
            ("QBitArray.fill", lambda: QBitArray(3).fill(True, 2**40)),
            ("QPolygon.resize", lambda: QPolygon().resize(2**31)),
            ("QPolygon.reserve", lambda: QPolygon().reserve(2**40)),
            ("QLocale.toString precision", lambda: QLocale().toString(1.5, ord("e"), 2**31 - 1)),
            ("QLocale.toCurrencyString precision", lambda: QLocale().toCurrencyString(1.5, "$", 100000)),
        ]
        for name, call in cases:
            with self.subTest(name):
                with self.assertRaisesRegex(ValueError, "out of range|too large"):
                    call()

    def test_ordinary_sizes_still_work(self):
        self.assertEqual(QBitArray(1000).size(), 1000)
        a = QBitArray(3)
        a.fill(True)   # -1 keeps the size
        self.assertEqual(a.count(True), 3)
        p = QPolygon()
        p.resize(4)
        self.assertEqual(p.size(), 4)
        self.assertEqual(QLocale.c().toString(1.5, ord("f"), 2), "1.50")
        self.assertEqual(len(QLocale.c().toString(1.0, ord("f"), 1000)), 1002)
        self.assertEqual(QLocale.c().toString(0.1, ord("g"), QLocale.FloatingPointShortest), "0.1")


class EnumArguments(unittest.TestCase):
    def test_values_outside_the_enum_raise(self):
        image = QImage(2, 2, QImage.Format_RGB32)
        cases = [
            ("QPalette(2**31)", lambda: QPalette(2 ** 31)),
            ("QPalette.isEqual", lambda: QPalette().isEqual(-1, 0)),
            ("QPalette.color role", lambda: QPalette().color(QPalette.Active, 10000000)),
            ("QPalette.color negative group", lambda: QPalette().color(-100000000, QPalette.Window)),
            ("QPalette.color role of another enum", lambda: QPalette().color(QPalette.Active, Qt.Key_A)),
            ("QPalette.color wrapper of no key", lambda: QPalette().color(QPalette.ColorRole(999))),
            ("QPalette.brush role", lambda: QPalette().brush(-1)),
            ("QPalette.setCurrentColorGroup", lambda: QPalette().setCurrentColorGroup(-5)),
            ("QBrush.setColor", lambda: QBrush().setColor(2 ** 31)),
            ("QBrush.setStyle 2**32", lambda: QBrush().setStyle(2 ** 32)),
            ("QImage.convertToFormat", lambda: image.convertToFormat(2 ** 31)),
            ("QImage.convertToFormat negative", lambda: image.convertToFormat(-1)),
            ("QImage.convertToFormat wrapper beyond 64 bits", lambda: image.convertToFormat(QImage.Format(2 ** 70))),
            ("QPen of a colour no key names", lambda: QPen(Qt.GlobalColor(99))),
        ]
        for name, call in cases:
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    call()

    def test_values_of_the_enum_pass(self):
        palette = QPalette()
        palette.setColor(QPalette.Inactive, QPalette.Base, QColor(4, 5, 6))
        # A plain int of the enum's values takes the lenient pass.
        self.assertEqual(palette.color(2, 9), QColor(4, 5, 6))
        self.assertEqual(QImage(2, 2, QImage.Format_RGB32).convertToFormat(QImage.Format_Mono).format(),
                         QImage.Format_Mono)
        self.assertEqual(QPen(Qt.blue).color(), QColor(0, 0, 255))

    def test_flags_take_combinations_of_their_bits(self):
        both = Qt.AlignLeft | Qt.AlignTop
        self.assertIs(type(both), Qt.Alignment)
        self.assertIs(type(Qt.LeftButton | Qt.RightButton), Qt.MouseButtons)
        self.assertIs(type(Qt.LeftButton | 4), int)
        self.assertEqual(Qt.AlignLeft | 0x20, 0x21)

    def test_open_enums_take_any_value(self):
        font = QFont()
        for weight in (QFont.Weight(450), 450):
            with self.subTest(weight=weight):
                font.setWeight(weight)
                self.assertEqual(font.weight(), 450)
                font.setWeight(font.weight())   # a weight Qt gave back goes back in


if __name__ == "__main__":
    unittest.main()
