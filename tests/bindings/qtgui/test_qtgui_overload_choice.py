"""Which C++ overload a call with arguments of mixed Python types reaches: numbers, bools and
enums, text and bytes, None, wrappers of related classes and sequences, each against
overloads that differ in the parameter it fits. The strict pass takes the first overload whose
parameters match the arguments' types exactly; only when none does, the lenient pass the first
that converts them."""
import unittest

from Tarnwick.QtCore import QPoint, QPointF, QRect, QRectF, Qt
from Tarnwick.QtGui import (QBrush, QColor, QFont, QGraphicsRectItem, QImage, QLinearGradient, QPen, QPixmap,
                            QPolygonF, QRadialGradient, QSyntaxHighlighter, QTextCharFormat, QTextDocument,
                            QTreeWidget, QTreeWidgetItem)


class Recorder(QSyntaxHighlighter):
    """Calls setFormat with the arguments it is given and keeps the format it made."""

    arguments = None
    seen = None
    raised = None

    def highlightBlock(self, text):
        if self.arguments is not None:
            try:
                self.setFormat(*self.arguments)
            except ValueError as error:
                self.raised = error
            self.seen = self.format(1)


def set_format(*arguments):
    """The format setFormat(*arguments) gave the second character; what it raised is raised
    here (Qt calls highlightBlock, which cannot pass an exception on)."""
    document = QTextDocument()
    document.setPlainText("abcdef")
    recorder = Recorder(document)
    recorder.arguments = arguments
    recorder.rehighlight()
    if recorder.raised:
        raise recorder.raised
    return recorder.seen


def blue_format():
    char_format = QTextCharFormat()
    char_format.setForeground(QColor(0, 0, 255))
    char_format.setFontItalic(True)
    return char_format


class SetFormatOverloads(unittest.TestCase):
    """setFormat(int, int, QTextCharFormat | QColor | QFont)."""

    def test_third_argument_picks_the_overload(self):
        cases = [
            ("a format", (0, 3, blue_format()), lambda f: (f.foreground().color().name(), f.fontItalic()),
             ("#0000ff", True)),
            ("a colour", (0, 3, QColor(255, 0, 0)), lambda f: (f.foreground().color().name(), f.fontItalic()),
             ("#ff0000", False)),
            ("a font", (0, 3, QFont("Serif", 31)), lambda f: (f.font().pointSize(), f.fontItalic()), (31, False)),
            # No overload takes a float start strictly: the lenient pass goes through them in
            # order, and each third argument still reaches its own.
            ("float start, format", (0.0, 3.0, blue_format()), lambda f: f.foreground().color().name(), "#0000ff"),
            ("float start, colour", (0.0, 3, QColor(255, 0, 0)), lambda f: f.foreground().color().name(),
             "#ff0000"),
            ("float start, font", (0.0, 3, QFont("Serif", 31)), lambda f: f.font().pointSize(), 31),
            ("a bool start", (False, 3, QColor(255, 0, 0)), lambda f: f.foreground().color().name(), "#ff0000"),
            # A colour enum makes a colour in the lenient pass.
            ("a colour enum", (0, 3, Qt.GlobalColor.green), lambda f: f.foreground().color().name(), "#00ff00"),
        ]
        for name, arguments, read, expected in cases:
            with self.subTest(name):
                self.assertEqual(read(set_format(*arguments)), expected)

    def test_nothing_fits(self):
        cases = [(0, 3, None), (0, 3, QPoint(1, 2)), (0, 3, [1, 2]), (0, 3, "#102030"), ("0", 3, QColor(1, 2, 3))]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                with self.assertRaises(ValueError) as raised:
                    set_format(*arguments)
                self.assertIn("Could not find matching overload", str(raised.exception))


class ConstructorOverloads(unittest.TestCase):
    def test_values(self):
        gradient = QLinearGradient(0, 0, 1, 1)
        tree = QTreeWidget()
        cases = [
            # int, enum and text against QColor(QRgb), QColor(Qt::GlobalColor), QColor(QString)
            ("QColor(int) is an rgb value", lambda: QColor(7).name(), "#000007"),
            ("QColor(enum) is that colour", lambda: QColor(Qt.GlobalColor.red).name(), "#ff0000"),
            ("QColor(str) is a colour name", lambda: QColor("#123456").name(), "#123456"),
            ("QColor of three ints", lambda: QColor(1, 2, 3).name(), "#010203"),
            ("QColor of three floats", lambda: QColor(1.0, 2.0, 3.0).name(), "#010203"),
            ("QColor(QColor)", lambda: QColor(QColor(4, 5, 6)).name(), "#040506"),
            # related classes: a gradient of either kind is a QGradient
            ("QBrush(linear gradient)", lambda: QBrush(gradient).style(), Qt.BrushStyle.LinearGradientPattern),
            ("QBrush(radial gradient)", lambda: QBrush(QRadialGradient(0, 0, 1)).style(),
             Qt.BrushStyle.RadialGradientPattern),
            ("QBrush(image)", lambda: QBrush(QImage(2, 2, QImage.Format.Format_RGB32)).style(),
             Qt.BrushStyle.TexturePattern),
            ("QBrush(colour)", lambda: (QBrush(QColor(1, 2, 3)).color().name(), QBrush(QColor(1, 2, 3)).style()),
             ("#010203", Qt.BrushStyle.SolidPattern)),
            ("QBrush(colour enum)", lambda: QBrush(Qt.GlobalColor.blue).color().name(), "#0000ff"),
            ("QBrush(brush style)", lambda: QBrush(Qt.BrushStyle.CrossPattern).style(), Qt.BrushStyle.CrossPattern),
            ("QPen(pen style)", lambda: QPen(Qt.PenStyle.DashLine).style(), Qt.PenStyle.DashLine),
            ("QPen(colour)", lambda: QPen(QColor(1, 2, 3)).color().name(), "#010203"),
            ("QPen(brush, int width)", lambda: QPen(QBrush(QColor(1, 2, 3)), 3).widthF(), 3.0),
            ("QPen(brush, float width)", lambda: QPen(QBrush(QColor(1, 2, 3)), 2.5).widthF(), 2.5),
            # text against a list of texts
            ("QFont(str)", lambda: list(QFont("Serif").families()), ["Serif"]),
            ("QFont(list)", lambda: list(QFont(["Serif", "Sans"]).families()), ["Serif", "Sans"]),
            ("QFont(QFont)", lambda: QFont(QFont("Serif", 17)).pointSize(), 17),
            # a value of the integer class against the floating one
            ("QPointF(QPoint)", lambda: QPointF(QPoint(1, 2)), QPointF(1.0, 2.0)),
            ("QRectF(QRect)", lambda: QRectF(QRect(1, 2, 3, 4)), QRectF(1.0, 2.0, 3.0, 4.0)),
            # a sequence of points against a rectangle
            ("QPolygonF(list)", lambda: QPolygonF([QPointF(1, 2), QPointF(3, 4)]).size(), 2),
            ("QPolygonF(QRectF)", lambda: QPolygonF(QRectF(0, 0, 1, 1)).size(), 5),
            # None, an int and a list of texts against the item's parent, type and text forms
            ("QTreeWidgetItem(None, list)", lambda: QTreeWidgetItem(None, ["x"]).text(0), "x"),
            ("QTreeWidgetItem(list)", lambda: QTreeWidgetItem(["a", "b"]).text(1), "b"),
            ("QTreeWidgetItem(int)", lambda: QTreeWidgetItem(1001).type(), 1001),
            ("QTreeWidgetItem(tree, list)", lambda: QTreeWidgetItem(tree, ["y"]).text(0), "y"),
        ]
        for name, make, expected in cases:
            with self.subTest(name):
                self.assertEqual(make(), expected)


class ValuesMadeForAParameter(unittest.TestCase):
    """A parameter of one type alone takes, in the lenient pass, a colour or a colour's name for a
    pen or a brush, and a colour's name for a colour, as PyQt6 does; nothing else is made."""

    def test_colours(self):
        item = QGraphicsRectItem()

        def filled(colour):
            pixmap = QPixmap(2, 2)
            pixmap.fill(colour)
            return pixmap.toImage().pixelColor(0, 0).name()

        cases = [
            ("pen of a colour", lambda: item.setPen(QColor(1, 2, 3)), lambda: item.pen().color().name(), "#010203"),
            ("pen of a colour's name", lambda: item.setPen(Qt.GlobalColor.red), lambda: item.pen().color().name(),
             "#ff0000"),
            ("brush of a colour", lambda: item.setBrush(QColor(4, 5, 6)),
             lambda: (item.brush().color().name(), item.brush().style()), ("#040506", Qt.BrushStyle.SolidPattern)),
            ("brush of a colour's name", lambda: item.setBrush(Qt.GlobalColor.blue),
             lambda: (item.brush().color().name(), item.brush().style()), ("#0000ff", Qt.BrushStyle.SolidPattern)),
            ("colour of a colour's name", lambda: None, lambda: filled(Qt.GlobalColor.green), "#00ff00"),
        ]
        for name, give, read, expected in cases:
            with self.subTest(name):
                give()
                self.assertEqual(read(), expected)
        # A brush is no pen: PyQt6 refuses it too.
        with self.assertRaises(ValueError):
            item.setPen(QBrush(QColor(1, 1, 1)))


if __name__ == "__main__":
    unittest.main()
