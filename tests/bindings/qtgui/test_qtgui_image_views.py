"""Views over an image's pixels (bits(), scanLine(), constBits(), constScanLine()): they write into
and read the image itself whatever calls come between, and what replaces or frees the image's
buffer while a view is held leaves the view over memory that stays valid."""
import gc
import unittest

from Tarnwick.QtGui import QImage

START = 0xff010203


def image():
    made = QImage(4, 2, QImage.Format_RGB32)
    made.fill(START)
    return made


# Calls on the image between taking a view and writing through it.
BETWEEN = {
    "nothing": lambda img: None,
    "scanLine()": lambda img: img.scanLine(0),
    "setPixel()": lambda img: img.setPixel(3, 1, 0xff000000),
    "bits() again": lambda img: img.bits(),
    "a const view": lambda img: img.constBits(),
    "a copy made and dropped": lambda img: QImage(img),
}

# What would replace or free the buffer under a view, and whether the image keeps it.
REPLACING = {
    "swap()": (lambda img: img.swap(QImage(8, 8, QImage.Format_ARGB32)), False),
    "convertTo() a wider format": (lambda img: img.convertTo(QImage.Format_RGBA64), False),
    "convertTo() a narrower format": (lambda img: img.convertTo(QImage.Format_Grayscale8), False),
    "reinterpretAsFormat()": (lambda img: img.reinterpretAsFormat(QImage.Format_ARGB32), True),
    "loadFromData()": (lambda img: img.loadFromData(b"P1 2 1 0 1"), False),
    "delete()": (lambda img: img.delete(), False),
}


class ImageViews(unittest.TestCase):
    def test_writable_views_write_into_the_image(self):
        for shape, take in [("bits()", QImage.bits), ("scanLine(0)", lambda img: img.scanLine(0))]:
            for between, call in BETWEEN.items():
                with self.subTest(shape=shape, between=between):
                    img = image()
                    view = take(img)
                    call(img)
                    view[2] = 200   # the first pixel's red byte
                    self.assertEqual(img.pixel(0, 0), 0xffc80203)
                    img.setPixel(0, 0, 0xff0a0b0c)
                    self.assertEqual(view[0], 0x0c)   # and read what the image holds

    def test_const_views_read_the_image(self):
        for shape, take in [("constBits()", QImage.constBits), ("constScanLine(0)", lambda img: img.constScanLine(0))]:
            with self.subTest(shape=shape):
                img = image()
                view = take(img)
                self.assertTrue(view.readonly)
                img.setPixel(0, 0, 0xff0a0b0c)
                img.bits()[1] = 0x0d
                self.assertEqual(bytes(view[:3]), b"\x0c\x0d\x0a")

    def test_what_replaces_the_buffer_leaves_the_view_valid(self):
        for replacing, (call, kept) in REPLACING.items():
            for shape, take in [("bits()", QImage.bits), ("constScanLine(1)", lambda img: img.constScanLine(1))]:
                with self.subTest(replacing=replacing, shape=shape):
                    img = image()
                    view = take(img)
                    call(img)
                    gc.collect()
                    if replacing == "loadFromData()":
                        self.assertEqual(img.size().width(), 2)   # it loaded the image
                    self.assertEqual(bytes(view[:4]), b"\x03\x02\x01\xff")   # the pixels it was made over
                    if not view.readonly:
                        view[0] = 7
                        self.assertEqual(view[0], 7)
                    if replacing != "delete()":
                        img.fill(0)   # the image goes on with its buffer, or with one of its own
                        self.assertEqual(bytes(view[1:4]), b"\x00\x00\x00" if kept else b"\x02\x01\xff")

    def test_a_view_outlives_its_image(self):
        img = image()
        view = img.bits()
        del img
        gc.collect()
        view[0] = 9
        self.assertEqual(bytes(view[:4]), b"\x09\x02\x01\xff")

    def test_a_null_image_gives_an_empty_view(self):
        self.assertEqual(len(QImage().bits()), 0)
        self.assertEqual(len(QImage().constBits()), 0)


if __name__ == "__main__":
    unittest.main()
