"""Fonts from Python: the font database, font info and metrics, raw fonts built from files or
bytes, glyph runs and static texts, and the painter, application, style and paint engine members
that take or give them. The fonts are DejaVu's, which the test environment installs."""
import gc
import unittest

from Tarnwick.QtCore import QPoint, QPointF, QRect, QRectF, Qt
from Tarnwick.QtGui import (QApplication, QColor, QFont, QFontDatabase, QFontInfo, QFontMetrics, QFontMetricsF,
                            QGlyphRun, QImage, QPaintDevice, QPaintEngine, QPainter, QProxyStyle, QRawFont,
                            QStaticText, QStyleOption, QTextItem, QTextOption, QTransform, QWidget)

FAMILY = "DejaVu Sans"
FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def font(size=12):
    return QFont(FAMILY, size)


def font_bytes():
    with open(FONT_FILE, "rb") as f:
        return f.read()


class FontDatabase(unittest.TestCase):
    def test_queries(self):
        self.assertIn(FAMILY, QFontDatabase.families())
        self.assertEqual(QFontDatabase.families(), QFontDatabase.families(QFontDatabase.Any))
        self.assertTrue(QFontDatabase.hasFamily(FAMILY))
        systems = QFontDatabase.writingSystems(FAMILY)
        self.assertIn(QFontDatabase.Latin, systems)
        self.assertTrue(all(type(w) is int for w in systems))
        self.assertEqual((int(QFontDatabase.Other), int(QFontDatabase.Symbol)), (30, 30))
        self.assertTrue(QFontDatabase.Other == QFontDatabase.Symbol)
        self.assertEqual(QFontDatabase.writingSystemName(QFontDatabase.Greek), "Greek")
        self.assertIn("Bold", QFontDatabase.styles(FAMILY))
        self.assertTrue(QFontDatabase.isScalable(FAMILY))
        # The font's style and the matched font's: each reaches its own overload.
        self.assertEqual((QFontDatabase.styleString(font()), QFontDatabase.styleString(QFontInfo(font()))),
                         ("Normal", "Book"))

    def test_application_fonts_from_bytes(self):
        font_id = QFontDatabase.addApplicationFontFromData(font_bytes())
        self.assertGreaterEqual(font_id, 0)
        self.assertEqual(QFontDatabase.applicationFontFamilies(font_id), (FAMILY,))
        self.assertTrue(QFontDatabase.removeApplicationFont(font_id))
        self.assertEqual(QFontDatabase.addApplicationFontFromData(b"not a font"), -1)


class InfoAndMetrics(unittest.TestCase):
    def test_without_arguments_the_default_font(self):
        default = QFont()
        self.assertEqual(QFontInfo().family(), QFontInfo(default).family())
        self.assertEqual(QFontMetrics().height(), QFontMetrics(default).height())
        with self.assertRaises(ValueError):
            QFontMetricsF()

    def test_metrics_compare_by_identity(self):
        for cls in (QFontMetrics, QFontMetricsF):
            with self.subTest(cls.__name__):
                a, b = cls(font()), cls(font())
                self.assertTrue(a == a)
                self.assertFalse(a == b)
                self.assertTrue(a != b)
                with self.assertRaises(TypeError):
                    a < b                             # noqa: B015
        info = QFontInfo(font())
        self.assertFalse(info == QFontInfo(font()))   # no comparison at all: the same object only

    def test_measurements(self):
        m, f = QFontMetrics(font()), QFontMetricsF(font())
        self.assertEqual(QFontInfo(font()).family(), FAMILY)
        self.assertEqual(m.horizontalAdvance("abc"), m.horizontalAdvance("abc", -1))   # the whole string
        self.assertGreater(f.horizontalAdvance("abc"), 10.0)
        self.assertEqual(m.horizontalAdvance("abc", QTextOption()), m.horizontalAdvance("abc"))
        self.assertEqual(m.elidedText("a long line of text", Qt.ElideRight, 40)[-1], "\u2026")
        self.assertGreater(m.boundingRect(QRect(0, 0, 100, 100), Qt.TextWordWrap, "a b c d e", 0, None).height(), 0)
        self.assertEqual(m.size(0, "abc"), m.size(0, "abc", 0))
        with self.assertRaises(ValueError):             # Qt would read the tab array
            m.boundingRect(QRect(0, 0, 100, 100), 0, "a\tb", 1, [10])
        self.assertTrue(m.inFont(0x61) and m.inFontUcs4(0x61))
        other = QFontMetrics(QFont(FAMILY, 30))
        other.swap(m)
        self.assertGreater(m.height(), other.height())


class RawFonts(unittest.TestCase):
    def test_built_from_bytes_or_a_file(self):
        data = font_bytes()
        self.assertFalse(QRawFont())
        for raw in (QRawFont(data, 12), QRawFont(data, 12.0), QRawFont(FONT_FILE, 12), QRawFont(FONT_FILE, 12.0)):
            self.assertTrue(raw)
            self.assertEqual((raw.familyName(), raw.pixelSize()), (FAMILY, 12.0))
        self.assertFalse(QRawFont(b"not a font", 12))
        raw = QRawFont(data, 12)
        self.assertTrue(raw == QRawFont(raw) and not raw != QRawFont(raw))
        with self.assertRaises(TypeError):
            raw < QRawFont()                          # noqa: B015

    def test_glyphs_tables_and_writing_systems(self):
        raw = QRawFont(font_bytes(), 20)
        glyphs = raw.glyphIndexesForString("ab")
        self.assertEqual(len(glyphs), 2)
        advances = raw.advancesForGlyphIndexes(glyphs)
        self.assertEqual(len(advances), 2)
        self.assertEqual(raw.advancesForGlyphIndexes(glyphs, QRawFont.KernedAdvances)[1], advances[1])
        self.assertFalse(raw.pathForGlyph(glyphs[0]).isEmpty())
        self.assertEqual(raw.alphaMapForGlyph(glyphs[0]), raw.alphaMapForGlyph(glyphs[0], QRawFont.SubPixelAntialiasing,
                                                                               QTransform()))
        self.assertEqual(str(raw.fontTable("head")), str(raw.fontTable(b"head")))
        self.assertGreater(len(str(raw.fontTable("head"))), 50)
        for tag in ("hea", "", "headx"):
            with self.subTest(tag=tag), self.assertRaises(ValueError):
                raw.fontTable(tag)                     # Qt reads four characters
        self.assertIsInstance(raw.supportedWritingSystems(), tuple)   # integers, through the alias
        self.assertEqual(QRawFont.fromFont(font()), QRawFont.fromFont(font(), QFontDatabase.Any))
        self.assertFalse(hasattr(raw, "glyphIndexesForChars"))

    def test_glyph_runs(self):
        run = QGlyphRun()
        self.assertFalse(run)
        raw = QRawFont(font_bytes(), 16)
        run.setRawFont(raw)
        run.setGlyphIndexes(raw.glyphIndexesForString("hi"))
        run.setPositions([QPointF(0, 16), QPointF(10, 16)])
        self.assertTrue(run)
        run.setFlag(QGlyphRun.Underline)
        self.assertTrue(run.underline())
        self.assertTrue(run == QGlyphRun(run))
        for operation in (lambda: run + run, lambda: run.__iadd__(run)):
            with self.assertRaises(TypeError):
                operation()
        with self.assertRaises(TypeError):
            copy = QGlyphRun(run)
            copy += run
        self.assertFalse(hasattr(run, "setRawData"))
        image = QImage(40, 20, QImage.Format_ARGB32)
        image.fill(0)
        p = QPainter(image)
        p.drawGlyphRun(QPointF(0, 0), run)
        p.end()
        self.assertNotEqual(image.pixel(3, 10), 0)

    def test_static_texts(self):
        text = QStaticText("static")
        text.prepare()                                 # the identity transform, the default font
        text.prepare(QTransform(), font())
        self.assertGreater(text.size().width(), 0)
        self.assertTrue(text == QStaticText(text))
        option = QTextOption(Qt.AlignRight)
        text.setTextOption(option)
        self.assertEqual(text.textOption().alignment(), Qt.AlignRight)
        with self.assertRaises(TypeError):
            text < QStaticText()                        # noqa: B015


class Recorder(QPaintEngine):
    """Records the text items a painter hands it."""

    def __init__(self):
        super().__init__(QPaintEngine.PaintEngineFeature.AllFeatures)
        self.items = []

    def begin(self, device):
        return True

    def end(self):
        return True

    def drawTextItem(self, position, item):
        self.items.append((item.text(), item.font().family(), item.width() > 0, item.renderFlags()))
        self.kept = item

    def type(self):
        return QPaintEngine.Type.User


class Device(QPaintDevice):
    def __init__(self):
        super().__init__()
        self.engine = Recorder()

    def paintEngine(self):
        return self.engine

    def metric(self, m):
        return {QPaintDevice.PdmWidth: 100, QPaintDevice.PdmHeight: 30, QPaintDevice.PdmDepth: 32,
                QPaintDevice.PdmDpiX: 96, QPaintDevice.PdmDpiY: 96, QPaintDevice.PdmPhysicalDpiX: 96,
                QPaintDevice.PdmPhysicalDpiY: 96, QPaintDevice.PdmDevicePixelRatio: 1,
                QPaintDevice.PdmDevicePixelRatioScaled: 65536}.get(m, 100)


class MembersThatNameFonts(unittest.TestCase):
    def test_painter_forms(self):
        image = QImage(100, 40, QImage.Format_ARGB32)
        image.fill(0)
        p = QPainter(image)
        p.setFont(font())
        self.assertEqual((p.fontMetrics().height(), p.fontInfo().family()), (QFontMetrics(font()).height(), FAMILY))
        p.drawStaticText(QPointF(0, 0), QStaticText("abc"))
        p.drawStaticText(1, 1, QStaticText("abc"))
        option = QTextOption(Qt.AlignRight)
        p.drawText(QRectF(0, 20, 100, 20), "right", option)
        self.assertGreater(p.boundingRect(QRectF(0, 0, 100, 20), "right", option).left(), 50)
        p.end()
        self.assertNotEqual(image.pixel(2, 8), 0)

    def test_application_widget_and_style_members(self):
        self.assertGreater(QApplication.fontMetrics().height(), 0)
        widget = QWidget()
        widget.setFont(font(20))
        self.assertEqual(widget.fontMetrics().height(), QFontMetrics(font(20)).height())
        self.assertEqual(widget.fontInfo().pointSize(), 20)
        option = QStyleOption()
        option.fontMetrics = QFontMetrics(font(20))
        self.assertEqual(option.fontMetrics.height(), QFontMetrics(font(20)).height())
        rect = QProxyStyle().itemTextRect(QFontMetrics(font()), QRect(0, 0, 200, 20), Qt.AlignRight, True, "abc")
        self.assertEqual(rect.right(), 199)

    def test_a_python_engine_receives_the_text_items(self):
        device = Device()
        p = QPainter(device)
        p.setFont(font())
        p.drawText(QPointF(0, 20), "hello")
        p.end()
        self.assertEqual(device.engine.items, [("hello", FAMILY, True, QTextItem.RenderFlags(0))])
        with self.assertRaises(ValueError):            # Qt's item lives for the call only
            device.engine.kept.text()


if __name__ == "__main__":
    unittest.main()
