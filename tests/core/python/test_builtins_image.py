"""QImage's memory views, its constructor from raw bytes and its comparison: views see and
change the pixels, keep the pixel memory alive, reject lines outside the image, the
constructor refuses data shorter than the image, and indexed images whose colour table lacks
some of their indexes compare by the indexes. Runs only in builds that compile the generated
built-in wrappers."""
import gc
import unittest

from Tarnwick.QtGui import QImage


def rgb32(width, height, argb):
    image = QImage(width, height, QImage.Format_RGB32)
    image.fill(argb)
    return image


class MemoryViews(unittest.TestCase):
    def test_bits_is_writable_and_changes_the_image(self):
        image = rgb32(2, 2, 0xff000000)
        view = image.bits()
        self.assertEqual((len(view), view.readonly), (16, False))
        view[0] = 0x7f
        self.assertEqual(image.pixel(0, 0), 0xff00007f)

    def test_const_views_are_read_only(self):
        image = rgb32(2, 2, 0xff000000)
        for view in (image.constBits(), image.constScanLine(1)):
            with self.subTest(length=len(view)):
                self.assertTrue(view.readonly)
                with self.assertRaises(TypeError):
                    view[0] = 1

    def test_writes_through_a_copy_leave_the_original(self):
        a = rgb32(2, 2, 0xff102030)
        before = bytes(a.constBits())
        b = QImage(a)
        b.bits()[0] = 0
        self.assertEqual(bytes(a.constBits()), before)

    def test_scan_line_length_and_range(self):
        image = QImage(3, 2, QImage.Format_RGB888)
        self.assertEqual(len(image.scanLine(0)), 12)   # 9 bytes of pixels, padded to 4
        for line in (-1, 2):
            for name in ("scanLine", "constScanLine"):
                with self.subTest(name=name, line=line):
                    with self.assertRaises(IndexError):
                        getattr(image, name)(line)

    def test_views_keep_the_pixels_alive(self):
        image = rgb32(64, 64, 0xff112233)
        expected = bytes(image.constBits())
        view = image.bits()
        del image
        gc.collect()
        self.assertEqual(bytes(view), expected)
        # A view taken before the image is written reads what is written: it is over the
        # image's own pixels, which the view does not make the image give up.
        image = rgb32(4, 4, 0xff112233)
        view = image.constBits()
        image.fill(0xff445566)
        self.assertEqual(bytes(view), b"\x66\x55\x44\xff" * 16)

    def test_null_image_gives_empty_views(self):
        self.assertEqual(len(QImage().bits()), 0)
        self.assertEqual(len(QImage().constBits()), 0)


def indexed(fmt, colors, fill, width=4, height=3):
    image = QImage(width, height, fmt)
    image.setColorCount(colors)
    image.fill(fill)
    return image


class Comparison(unittest.TestCase):
    def test_indexes_outside_the_colour_table(self):
        Indexed8, Mono = QImage.Format_Indexed8, QImage.Format_Mono
        with_pixel = indexed(Indexed8, 2, 200)
        with_pixel.bits()[5] = 7
        cases = [
            ("empty tables, same indexes", indexed(Indexed8, 0, 0), indexed(Indexed8, 0, 0), True),
            ("short tables, same indexes", indexed(Indexed8, 2, 200), indexed(Indexed8, 2, 200), True),
            ("short tables, one index differs", indexed(Indexed8, 2, 200), with_pixel, False),
            ("one table short", indexed(Indexed8, 2, 1), indexed(Indexed8, 0, 1), True),
            ("other sizes", indexed(Indexed8, 0, 0), indexed(Indexed8, 0, 0, width=5), False),
            ("mono without table", indexed(Mono, 0, 1), indexed(Mono, 0, 1), True),
            ("mono, one colour", indexed(Mono, 1, 1), indexed(Mono, 1, 0), False),
            # Tables that hold every index compare by colour, as Qt does.
            ("full tables, same colours", indexed(Indexed8, 2, 1), indexed(Indexed8, 2, 1), True),
        ]
        for name, a, b, equal in cases:
            with self.subTest(name):
                self.assertEqual((a == b, a != b, b == a), (equal, not equal, equal))

    def test_colours_decide_where_tables_hold_the_indexes(self):
        a, b = indexed(QImage.Format_Indexed8, 2, 0), indexed(QImage.Format_Indexed8, 2, 1)
        a.setColor(0, 0xff112233)
        b.setColor(1, 0xff112233)
        self.assertTrue(a == b)   # other indexes, the same colour


class RawBytesConstructor(unittest.TestCase):
    def test_copies_the_pixels(self):
        data = bytearray(b"\x01\x02\x03\xff" * 4)
        image = QImage(bytes(data), 2, 2, QImage.Format_RGB32)
        self.assertEqual(image.pixel(1, 1), 0xff030201)
        data[0] = 0   # the image owns its copy
        self.assertEqual(image.pixel(0, 0), 0xff030201)

    def test_short_data_is_refused(self):
        with self.assertRaises(ValueError):
            QImage(b"\x00" * 15, 2, 2, QImage.Format_RGB32)

    def test_empty_image_needs_no_data(self):
        self.assertFalse(QImage(b"", 0, 0, QImage.Format_RGB32))


if __name__ == "__main__":
    unittest.main()
