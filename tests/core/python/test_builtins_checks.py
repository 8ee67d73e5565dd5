"""Index arguments that Qt only asserts on in debug builds raise IndexError instead of
reading or writing out of bounds, and enum arguments that are none of their enum's values
do not reach Qt. Runs only in builds that compile the generated built-in wrappers."""
import unittest

from Tarnwick.QtCore import QBitArray, QPoint, Qt
from Tarnwick.QtGui import (QBrush, QColor, QFont, QImage, QKeySequence, QMatrix4x4, QPalette, QPen,
                            QPolygon)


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
