"""Values the built-in types exchange with Python beyond their own classes: key
combinations (known to Qt's meta types only), the gradient inside a brush, bit arrays read
from bytes, and the lenient conversions to QColor, QPen, QBrush and QCursor arguments.
Runs only in builds that compile the generated built-in wrappers."""
import gc
import unittest

from Tarnwick.QtCore import QBitArray, Qt
from Tarnwick.QtGui import QBrush, QColor, QCursor, QKeySequence, QPalette, QPen, QPixmap, QSizePolicy
from Tarnwick.TestFixtures import TestFixtureBrushes


class KeyCombinations(unittest.TestCase):
    def test_subscript_result_builds_a_sequence(self):
        for text in ("Ctrl+A", "Shift+F5", "B"):
            with self.subTest(text=text):
                ks = QKeySequence(text)
                self.assertEqual(QKeySequence(ks.operator_subscript(0)), ks)
        two = QKeySequence("Ctrl+A, B")
        self.assertEqual(QKeySequence(two.operator_subscript(0), two.operator_subscript(1)), two)
        self.assertEqual(QKeySequence(two.operator_subscript(1)).toString(), "B")

    def test_key_codes_fill_missing_combinations_with_zero(self):
        for key in (int(Qt.Key_A), int(Qt.CTRL) | int(Qt.Key_A)):
            with self.subTest(key=key):
                self.assertEqual(QKeySequence(key, 0, 0, 0), QKeySequence(key))
                self.assertEqual(QKeySequence(key, 0, 0, 0).count(), 1)


class BitsFromBytes(unittest.TestCase):
    def test_reads_the_bits_of_the_bytes(self):
        bits = QBitArray.fromBits(b"\x05\x01", 9)
        self.assertEqual([bits.testBit(i) for i in range(9)], [True, False, True] + [False] * 5 + [True])
        self.assertEqual(QBitArray.fromBits(b"", 0).size(), 0)

    def test_length_beyond_the_bytes_is_refused(self):
        for data, length in ((b"\x01", 9), (b"\x01", 100), (b"", 1), (b"\x01", -1)):
            with self.subTest(data=data, length=length):
                with self.assertRaises(IndexError):
                    QBitArray.fromBits(data, length)


class BrushGradient(unittest.TestCase):
    def test_solid_brush_has_none(self):
        self.assertIsNone(QBrush(Qt.red).gradient())
        self.assertIsNone(QBrush().gradient())

    def test_gradient_is_a_copy_that_outlives_the_brush(self):
        brush = TestFixtureBrushes.linearGradientBrush()
        gradient = brush.gradient()
        del brush
        gc.collect()
        # Fresh brushes would reuse freed storage, if the gradient pointed into it.
        others = [QBrush(QColor(i, i, i)) for i in range(50)]
        again = QBrush(gradient)
        self.assertEqual(again.style(), Qt.LinearGradientPattern)
        self.assertEqual(again, TestFixtureBrushes.linearGradientBrush())
        self.assertEqual(len(others), 50)


class LenientArguments(unittest.TestCase):
    def test_colours_and_shapes_convert(self):
        def palette_brush(value):
            palette = QPalette()
            palette.setBrush(QPalette.Window, value)
            return palette.window().color(), palette.window().style()

        def palette_color(value):
            palette = QPalette()
            palette.setColor(QPalette.Window, value)
            return palette.window().color()

        def cursor_shape(value):
            cursor = QCursor()
            cursor.swap(value)
            return cursor.shape()

        red, dark = QColor(255, 0, 0), QColor(1, 2, 3)
        cases = [
            ("QBrush from Qt.red", lambda: palette_brush(Qt.red), (red, Qt.SolidPattern)),
            ("QBrush from QColor", lambda: palette_brush(dark), (dark, Qt.SolidPattern)),
            ("QColor from Qt.red", lambda: palette_color(Qt.red), red),
            ("QPen brush from Qt.red", lambda: QPen(Qt.red, 2.0).color(), red),
            ("QPen brush from QColor", lambda: QPen(dark, 2.0).brush().style(), Qt.SolidPattern),
            ("QPen from Qt.red", lambda: QPen(Qt.red) == QPen(red), True),
            ("QPen compared with QColor", lambda: QPen(dark) == dark, True),
            ("QBrush compared with Qt.red", lambda: QBrush(red) == Qt.red, True),
            ("QCursor from a shape", lambda: cursor_shape(Qt.WaitCursor), Qt.WaitCursor),
            ("QCursor compared with a shape", lambda: QCursor(Qt.WaitCursor) == Qt.WaitCursor, True),
        ]
        for name, call, expected in cases:
            with self.subTest(name):
                self.assertEqual(call(), expected)

    def test_pen_from_global_colour_is_a_coloured_line(self):
        # Qt.red must reach the colour constructor, not the pen-style one.
        pen = QPen(Qt.red)
        self.assertEqual((pen.color(), pen.style()), (QColor(255, 0, 0), Qt.SolidLine))


class BrushPenPalette(unittest.TestCase):
    def test_defaults_and_views(self):
        self.assertEqual(QBrush(QColor(1, 2, 3)).style(), Qt.SolidPattern)
        pen = QPen(QBrush(Qt.blue), 3.0)
        self.assertEqual((pen.style(), pen.capStyle(), pen.joinStyle()), (Qt.SolidLine, Qt.SquareCap, Qt.BevelJoin))
        palette = QPalette()
        palette.setColor(QPalette.Window, QColor(9, 8, 7))
        self.assertEqual(palette.window().color(), QColor(9, 8, 7))

    def test_comparisons(self):
        self.assertNotEqual(QBrush(Qt.red), object())
        self.assertNotEqual(QBrush(Qt.red), Qt.blue)
        for a, b in ((QBrush(), QBrush()), (QPen(), QPen()), (QPalette(), QPalette()),
                     (QCursor(), QCursor()), (QSizePolicy(), QSizePolicy())):
            with self.subTest(cls=type(a).__name__):
                with self.assertRaises(TypeError):
                    a < b
        checkbox = QSizePolicy(QSizePolicy.Fixed, QSizePolicy.Fixed, QSizePolicy.CheckBox)
        label = QSizePolicy(QSizePolicy.Fixed, QSizePolicy.Fixed, QSizePolicy.Label)
        self.assertNotEqual(checkbox, label)

    def test_cursor_hot_spot_defaults(self):
        pixmap = QPixmap(4, 4)
        spots = {(c.hotSpot().x(), c.hotSpot().y())
                 for c in (QCursor(pixmap), QCursor(pixmap, -1), QCursor(pixmap, -1, -1))}
        self.assertEqual(len(spots), 1)


if __name__ == "__main__":
    unittest.main()
