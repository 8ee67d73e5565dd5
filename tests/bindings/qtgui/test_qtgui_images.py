"""Pictures, the pixmap cache, image reading and writing, movies, pixel formats, 64-bit
colours, colour spaces and colour transforms from Python."""
import os
import tempfile
import unittest

from qtcore_fixtures import as_bytes
from Tarnwick.QtCore import QBuffer, QEvent, QCoreApplication, QIODevice, QObject, QPointF, QSize
from Tarnwick.QtGui import (QColor, QColorSpace, QColorTransform, QImage, QImageIOHandler, QImageReader,
                            QImageWriter, QMovie, QPicture, QPixelFormat, QPixmap, QPixmapCache, QRgba64)

# A 1x1 GIF of two frames, black then red, 100 ms each, looping.
TWO_FRAME_GIF = bytes.fromhex(
    "47494638396101000100800000000000ff000021ff0b4e45545343415045322e30030100000021f904000a0000002c00000000"
    "0100010000020244010021f904000a0000002c00000000010001000002024c01003b")


def buffer_with(data):
    buffer = QBuffer()
    buffer.setData(data)
    buffer.open(QIODevice.OpenModeFlag.ReadOnly)
    return buffer


class Pictures(unittest.TestCase):
    def test_null_picture_and_copies(self):
        p = QPicture()
        self.assertTrue(p.isNull())
        self.assertFalse(p)
        self.assertEqual((p.size(), p.data()), (0, b""))
        self.assertFalse(QPicture(p))

    def test_data_is_every_byte_of_the_picture(self):
        raw = b"QPIC\x00\x00\x14\x00\x00\x00\x1e\x04rest"
        p = QPicture()
        buffer = buffer_with(raw)
        p.load(buffer)   # not a valid recording, but the picture holds the bytes
        self.assertTrue(p)
        self.assertEqual(p.size(), len(raw))
        self.assertEqual(p.data(), raw)
        copy = QPicture(p)
        empty = QPicture()
        empty.swap(copy)
        self.assertEqual((empty.data(), copy.data()), (raw, b""))

    def test_python_subclass_answers_its_device_type(self):
        class Tagged(QPicture):
            def devType(self):
                return 99

        t = Tagged()
        self.assertEqual(t.devType(), 99)
        self.assertEqual(t.py_q_devType(), QPicture().py_q_devType())   # QPicture's own


class PixmapCache(unittest.TestCase):
    def setUp(self):
        QPixmapCache.clear()

    def test_keys(self):
        key = QPixmapCache.Key()
        self.assertFalse(key.isValid())
        self.assertFalse(key)
        inserted = QPixmapCache.insert(QPixmap(2, 2))
        self.assertTrue(inserted)
        copy = QPixmapCache.Key(inserted)
        self.assertTrue(copy == inserted)
        self.assertFalse(copy != inserted)
        self.assertTrue(copy != key)

    def test_replace_updates_the_callers_key(self):
        key = QPixmapCache.insert(QPixmap(2, 2))
        old = QPixmapCache.Key(key)
        self.assertTrue(QPixmapCache.replace(key, QPixmap(5, 3)))
        self.assertTrue(key.isValid())
        self.assertTrue(key != old)
        found = QPixmap()
        self.assertTrue(QPixmapCache.find(key, found))
        self.assertEqual(found.size(), QSize(5, 3))
        self.assertFalse(QPixmapCache.find(old, QPixmap()))

    def test_replace_with_an_invalid_key_changes_nothing(self):
        key = QPixmapCache.Key()
        self.assertFalse(QPixmapCache.replace(key, QPixmap(2, 2)))
        self.assertFalse(key.isValid())

    def test_text_keys(self):
        self.assertFalse(QPixmapCache.find("missing", QPixmap()))
        self.assertTrue(QPixmapCache.insert("seven", QPixmap(7, 7)))
        found = QPixmap()
        self.assertTrue(QPixmapCache.find("seven", found))
        self.assertEqual(found.size(), QSize(7, 7))
        QPixmapCache.remove("seven")
        self.assertFalse(QPixmapCache.find("seven", found))


class ReadersAndWriters(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def test_round_trip_through_a_file(self):
        path = os.path.join(self.dir.name, "square.png")
        image = QImage(3, 2, QImage.Format.Format_ARGB32)
        image.fill(QColor(10, 20, 30, 255))
        writer = QImageWriter(path)
        self.assertTrue(writer.canWrite())
        writer.setText("Author", "tests")
        self.assertTrue(writer.write(image))
        self.assertEqual(writer.error(), QImageWriter.ImageWriterError.UnknownError)
        reader = QImageReader(path)
        self.assertEqual((as_bytes(reader.format()), reader.size()), (b"png", QSize(3, 2)))
        self.assertEqual(reader.text("Author"), "tests")
        read = reader.read()
        self.assertEqual((read.size(), read.pixelColor(2, 1)), (QSize(3, 2), QColor(10, 20, 30)))
        self.assertEqual(as_bytes(QImageReader.imageFormat(path)), b"png")

    def test_round_trip_through_a_device(self):
        out = QBuffer()
        out.open(QIODevice.OpenModeFlag.WriteOnly)
        self.assertTrue(QImageWriter(out, b"bmp").write(QImage(4, 4, QImage.Format.Format_RGB32)))
        reader = QImageReader(buffer_with(as_bytes(out.data())))   # the reader keeps its device alive
        self.assertEqual(reader.read().size(), QSize(4, 4))

    def test_errors(self):
        reader = QImageReader(os.path.join(self.dir.name, "absent.png"))
        self.assertTrue(reader.read().isNull())
        self.assertEqual(reader.error(), QImageReader.ImageReaderError.FileNotFoundError)
        writer = QImageWriter(os.path.join(self.dir.name, "x.none"), b"no-such-format")
        self.assertFalse(writer.write(QImage(1, 1, QImage.Format.Format_RGB32)))
        self.assertEqual(writer.error(), QImageWriter.ImageWriterError.UnsupportedFormatError)
        self.assertTrue(QImageReader().supportsOption(QImageIOHandler.ImageOption.Size) in (True, False))

    def test_format_lists_and_translation(self):
        self.assertIn(b"png", [as_bytes(f) for f in QImageReader.supportedImageFormats()])
        self.assertIn(b"png", [as_bytes(f) for f in QImageWriter.supportedImageFormats()])
        self.assertEqual(QImageReader.tr("text"), "text")
        self.assertEqual(QImageWriter.tr("text", None, 2), "text")


class Movies(unittest.TestCase):
    def test_plays_a_gif(self):
        self.assertIn(b"gif", [as_bytes(f) for f in QMovie.supportedFormats()])
        buffer = buffer_with(TWO_FRAME_GIF)
        movie = QMovie(buffer, b"")
        self.assertTrue(movie.isValid())
        self.assertTrue(movie)
        self.assertIs(movie.device(), buffer)
        self.assertEqual((movie.frameCount(), movie.nextFrameDelay() >= 0), (2, True))
        movie.setCacheMode(QMovie.CacheMode.CacheAll)
        self.assertTrue(movie.jumpToFrame(1))
        self.assertEqual(movie.currentFrameNumber(), 1)
        self.assertEqual(movie.currentImage().pixelColor(0, 0), QColor(255, 0, 0))
        self.assertEqual(movie.currentPixmap().size(), QSize(1, 1))
        self.assertEqual(movie.state(), QMovie.MovieState.NotRunning)

    def test_constructor_chosen_by_the_arguments(self):
        # A device is a QObject too: one argument that is a device is the movie's device.
        owner = QObject()
        buffer, other = buffer_with(TWO_FRAME_GIF), buffer_with(TWO_FRAME_GIF)
        cases = [
            ("device", lambda: QMovie(buffer), (buffer, None, 2)),
            ("device and format", lambda: QMovie(other, b"gif"), (other, None, 2)),
            ("parent", lambda: QMovie(owner), (None, owner, -1)),
            ("None for the parent", lambda: QMovie(None), (None, None, -1)),
        ]
        for name, make, (device, parent, frames) in cases:
            with self.subTest(name):
                movie = make()
                self.assertIs(movie.device(), device)
                self.assertIs(movie.parent(), parent)
                self.assertEqual(movie.frameCount(), frames)

    def test_from_a_file_and_invalid_movies(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "two.gif")
            with open(path, "wb") as f:
                f.write(TWO_FRAME_GIF)
            movie = QMovie(path)
            self.assertEqual((movie.fileName(), movie.frameCount()), (path, 2))
            self.assertIsNone(movie.parent())
            del movie
        empty = QMovie()
        self.assertEqual((bool(empty), empty.isValid()), (False, False))
        self.assertIsNone(empty.parent())
        broken = QMovie(buffer_with(b"not an image"), b"")
        self.assertFalse(broken)

    def test_python_subclass_receives_its_events(self):
        class Watched(QMovie):
            def __init__(self):
                super().__init__()
                self.seen = []

            def event(self, e):
                self.seen.append(e.type())
                return e.type() != QEvent.Type.User

        m = Watched()
        self.assertTrue(QCoreApplication.sendEvent(m, QEvent(QEvent.Type.Hide)))
        self.assertFalse(QCoreApplication.sendEvent(m, QEvent(QEvent.Type.User)))
        self.assertEqual(m.seen, [QEvent.Type.Hide, QEvent.Type.User])


class PixelFormatsAndColours(unittest.TestCase):
    def test_pixel_formats_come_from_images(self):
        with self.assertRaises(Exception):
            QPixelFormat()
        argb = QImage.toPixelFormat(QImage.Format.Format_ARGB32)
        rgb = QImage(1, 1, QImage.Format.Format_RGB888).pixelFormat()
        self.assertEqual((argb.alphaSize(), argb.redSize(), argb.bitsPerPixel()), (8, 8, 32))
        self.assertEqual(argb.colorModel(), QPixelFormat.ColorModel.RGB)
        self.assertEqual(argb.alphaUsage(), QPixelFormat.AlphaUsage.UsesAlpha)
        self.assertEqual(rgb.alphaUsage(), QPixelFormat.AlphaUsage.IgnoresAlpha)
        self.assertTrue(argb == QImage.toPixelFormat(QImage.Format.Format_ARGB32))
        self.assertTrue(argb != rgb)
        self.assertEqual(QImage.toImageFormat(argb), QImage.Format.Format_ARGB32)

    def test_rgba64(self):
        zero = QRgba64()
        self.assertEqual((zero.red(), zero.green(), zero.blue(), zero.alpha()), (0, 0, 0, 0))
        self.assertTrue(zero.isTransparent())
        c = QRgba64.fromRgba64(1, 2, 3, 65535)
        self.assertEqual((c.red(), c.green(), c.blue(), c.isOpaque()), (1, 2, 3, True))
        red = QRgba64.fromRgba(255, 0, 0, 255)
        self.assertEqual((red.red8(), red.toArgb32()), (255, 0xFFFF0000))
        self.assertEqual(QRgba64.fromArgb32(0xFF00FF00).green8(), 255)
        copy = QRgba64(red)
        copy.setBlue(65535)
        self.assertEqual((copy.blue(), red.blue()), (65535, 0))
        self.assertIs(copy.operator_assign(0), copy)
        self.assertEqual((copy.red(), copy.blue(), copy.alpha()), (0, 0, 0))
        self.assertEqual(QRgba64.fromRgba64(0x0001000200030004).red(), 4)


class ColourSpaces(unittest.TestCase):
    def test_validity_comparison_and_text(self):
        invalid = QColorSpace()
        self.assertFalse(invalid)
        self.assertFalse(invalid.isValid())
        self.assertIn("QColorSpace", str(invalid))
        srgb = QColorSpace(QColorSpace.NamedColorSpace.SRgb)
        self.assertTrue(srgb)
        copy = QColorSpace(srgb)
        self.assertIsNot(copy, srgb)
        self.assertTrue(copy == srgb)
        self.assertFalse(copy != srgb)
        self.assertTrue(srgb != QColorSpace(QColorSpace.NamedColorSpace.AdobeRgb))
        self.assertIn("SRgb", str(srgb))

    def test_class_names_resolve_to_the_unscoped_enum_keys(self):
        # NamedColorSpace is unscoped, Primaries and TransferFunction are scoped enums sharing keys
        # with it: as in C++, the class's name is NamedColorSpace's; the others' through their enum.
        cases = [
            (QColorSpace, "SRgb", QColorSpace.NamedColorSpace, 1),
            (QColorSpace, "AdobeRgb", QColorSpace.NamedColorSpace, 3),
            (QColorSpace, "ProPhotoRgb", QColorSpace.NamedColorSpace, 5),
            (QColorSpace, "Linear", QColorSpace.TransferFunction, 1),   # no unscoped rival
        ]
        for cls, key, enum, value in cases:
            with self.subTest(key=key):
                self.assertIs(type(getattr(cls, key)), enum)
                self.assertEqual(getattr(cls, key), value)
        self.assertEqual(QColorSpace.TransferFunction.SRgb, 3)
        self.assertTrue(QColorSpace(QColorSpace.SRgb) == QColorSpace(QColorSpace.NamedColorSpace.SRgb))

    def test_forms_without_gamma_pass_zero(self):
        P, TF = QColorSpace.Primaries, QColorSpace.TransferFunction
        self.assertTrue(QColorSpace(P.SRgb, TF.Linear) == QColorSpace(P.SRgb, TF.Linear, 0.0))
        srgb = QColorSpace(QColorSpace.NamedColorSpace.SRgb)
        self.assertTrue(srgb.withTransferFunction(TF.Gamma) == srgb.withTransferFunction(TF.Gamma, 0.0))
        points = QColorSpace(QPointF(0.3127, 0.3290), QPointF(0.64, 0.33), QPointF(0.30, 0.60),
                             QPointF(0.15, 0.06), TF.SRgb)
        self.assertTrue(points.isValid())
        changed = QColorSpace(srgb)
        changed.setTransferFunction(TF.Gamma, 2.2)
        self.assertEqual((changed.transferFunction(), round(changed.gamma(), 3)), (TF.Gamma, 2.2))
        self.assertIs(changed.operator_assign(srgb), changed)
        self.assertTrue(changed == srgb)
        a, b = QColorSpace(srgb), QColorSpace()
        a.swap(b)
        self.assertEqual((a.isValid(), b.isValid()), (False, True))

    def test_transforms(self):
        srgb = QColorSpace(QColorSpace.NamedColorSpace.SRgb)
        identity = srgb.transformationToColorSpace(QColorSpace(srgb))
        self.assertIsInstance(identity, QColorTransform)
        self.assertTrue(identity.isIdentity())
        self.assertEqual(identity.map(QColor(10, 200, 30)), QColor(10, 200, 30))
        self.assertEqual(identity.map(0xFF0A141E), 0xFF0A141E)
        self.assertEqual(identity.map(QRgba64.fromRgba(1, 2, 3, 255)).red8(), 1)
        linear = srgb.transformationToColorSpace(QColorSpace(QColorSpace.NamedColorSpace.SRgbLinear))
        self.assertFalse(linear.isIdentity())
        self.assertTrue(linear.map(QColor(128, 128, 128)).red() < 128)   # linear light is darker
        self.assertTrue(QColorTransform(linear) == linear)
        self.assertTrue(QColorTransform() != linear)
        self.assertTrue(QColorTransform())   # no truth slot


if __name__ == "__main__":
    unittest.main()
