"""The built-in value types the core library registers at start-up: packages, text forms,
truth values, operators (in place, reversed, division by zero), comparisons, enums and the
list aliases. Runs only in builds that compile the generated built-in wrappers."""
import re
import unittest

import Tarnwick
from Tarnwick.QtCore import (QBitArray, QDate, QDateTime, QLine, QLineF, QLocale, QPoint, QPointF, QRect,
                             QRectF, QRegularExpression, QSize, QSizeF, QTime, QUrl, Qt)
from Tarnwick.QtGui import (QBrush, QColor, QCursor, QFont, QIcon, QImage, QKeySequence, QMatrix4x4, QPalette,
                            QPen, QPixmap, QPolygon, QRegion, QSizePolicy, QTextFormat, QTextLength, QTransform)


class Registration(unittest.TestCase):
    def test_packages(self):
        for package, names in (("QtCore", ["QPoint", "QDateTime", "QLocale", "Qt"]),
                               ("QtGui", ["QColor", "QTransform", "QImage", "QBitmap"])):
            for name in names:
                with self.subTest(package=package, name=name):
                    cls = getattr(getattr(Tarnwick, package), name)
                    self.assertIs(getattr(Tarnwick.Qt, name), cls)

    def test_bitmap_answers_pixmap_members(self):
        from Tarnwick.QtGui import QBitmap
        b = QBitmap(4, 2)
        self.assertEqual((b.width(), b.height()), (4, 2))
        self.assertTrue(b)
        self.assertFalse(QBitmap())

    def test_qt_namespace_functions(self):
        self.assertIn("a&lt;b", Qt.convertFromPlainText("a<b"))
        self.assertTrue(Qt.mightBeRichText("<b>x</b>"))


class TruthValues(unittest.TestCase):
    CASES = [
        (QPoint(), False), (QPoint(0, 1), True), (QPointF(0, 0), False),
        (QSize(), False), (QSize(0, 5), False), (QSizeF(3.0, 0.0), False), (QSize(1, 1), True),
        (QRect(), False), (QRect(0, 0, 1, 1), True), (QRect(0, 0, 0, 0), False), (QRectF(0, 0, 0, 5), False),
        (QLine(1, 1, 1, 1), False), (QLine(0, 0, 1, 0), True),
        (QDate(2024, 2, 29), True), (QDate(2023, 2, 29), False), (QDate(), False),
        (QTime(0, 0), True), (QTime(), False), (QTime(25, 0), False),
        (QBitArray(), False), (QBitArray(3), True),
        (QRegularExpression("("), False), (QRegularExpression(), True),
        (QUrl(), False), (QUrl("http://example.org"), True),
        (QColor(), False), (QColor(255, 0, 0), True), (QColor(256, 0, 0), False),
        (QKeySequence(), False), (QImage(), False), (QImage(1, 1, QImage.Format_RGB32), True),
        (QPixmap(), False), (QPixmap(4, 4), True), (QIcon(), False),
        (QPolygon(), False), (QPolygon([QPoint(1, 2)]), True), (QRegion(), False), (QRegion(0, 0, 2, 2), True),
        (QTextFormat(), False), (QTextFormat(QTextFormat.CharFormat), False),
        # Classes without a truth test are always true.
        (QLocale(), True), (QBrush(), True), (QPen(), True), (QPalette(), True), (QFont(), True),
        (QCursor(), True), (QSizePolicy(), True), (QTextLength(), True), (QTransform(), True),
        (QMatrix4x4(), True),
    ]

    def test_truth_values(self):
        for value, expected in self.CASES:
            with self.subTest(value=repr(value)):
                self.assertIs(bool(value), expected)


class TextForms(unittest.TestCase):
    def test_text_forms(self):
        cases = [
            (str(QPoint(1, 2)), "1, 2"), (str(QSize(3, 4)), "3, 4"), (str(QRect(1, 2, 3, 4)), "1, 2, 3, 4"),
            (str(QDate(2024, 3, 5)), "2024-03-05"), (str(QTime(7, 8, 9)), "07:08:09"),
            (QDate(2024, 3, 5).py_toString(), "Tue Mar 5 2024"),   # Qt::TextDate
            (str(QUrl("http://example.org/a")), "http://example.org/a"),
            (QKeySequence("Ctrl+A").py_toString(), "Ctrl+A"),
            (str(QImage(640, 480, QImage.Format_RGB32)), "Image 640, 480"),
            (str(QPixmap(16, 8)), "Pixmap 16, 8"),
        ]
        for actual, expected in cases:
            with self.subTest(expected=expected):
                self.assertEqual(actual, expected)
        font = QFont("Sans", 12)
        self.assertEqual(str(font), font.toString())
        self.assertTrue(QFont().fromString(str(font)))
        # Debug texts of classes the runtime has no text form of its own for.
        self.assertIn("QLine", str(QLine(1, 2, 3, 4)))
        self.assertIn("QPoint", QPoint(1, 2).py_toString())


class Operators(unittest.TestCase):
    def test_results(self):
        cases = [
            (QPoint(1, 2) + QPoint(3, 4), QPoint(4, 6)), (-QPoint(1, 2), QPoint(-1, -2)),
            (2 * QPoint(1, 2), QPoint(2, 4)), (QPoint(4, 6) / 2, QPoint(2, 3)),
            (QSize(2, 4) * 1.5, QSize(3, 6)),
            (QRect(0, 0, 10, 10) & QRect(5, 5, 10, 10), QRect(5, 5, 5, 5)),
            (QRect(0, 0, 10, 10) | QRect(5, 5, 10, 10), QRect(0, 0, 15, 15)),
            (QRegion(QRect(0, 0, 10, 10)) & QRect(5, 5, 10, 10), QRegion(QRect(5, 5, 5, 5))),
        ]
        for actual, expected in cases:
            with self.subTest(expected=repr(expected)):
                self.assertEqual(actual, expected)
        bits = ~QBitArray(3)
        self.assertEqual([bits.testBit(i) for i in range(3)], [True] * 3)
        both = QBitArray(2, True) & QBitArray(4, True)
        self.assertEqual([both.testBit(i) for i in range(4)], [True, True, False, False])

    def test_in_place_operators_keep_the_object(self):
        def iadd(v, o):
            v += o
            return v

        def iand(v, o):
            v &= o
            return v

        def ior(v, o):
            v |= o
            return v

        def imul(v, o):
            v *= o
            return v

        def idiv(v, o):
            v /= o
            return v

        cases = [
            (QPoint(1, 1), iadd, QPoint(1, 1), QPoint(2, 2)),
            (QSize(2, 2), imul, 2.0, QSize(4, 4)),
            (QPoint(4, 6), idiv, 2, QPoint(2, 3)),
            (QSize(4, 6), idiv, 2.0, QSize(2, 3)),
            (QRect(0, 0, 10, 10), iand, QRect(5, 5, 10, 10), QRect(5, 5, 5, 5)),
            (QBitArray(2), ior, QBitArray(2, True), QBitArray(2, True)),
        ]
        for value, op, operand, expected in cases:
            with self.subTest(expected=repr(expected)):
                self.assertIs(op(value, operand), value)
                self.assertEqual(value, expected)

    def test_integer_division_by_zero(self):
        for value in (QPoint(1, 2), QSize(3, 4)):
            with self.subTest(value=repr(value)):
                with self.assertRaises(ZeroDivisionError):
                    value / 0
                with self.assertRaises(ZeroDivisionError):
                    value /= 0.0
        # Floating-point points divide as Qt does.
        self.assertEqual(QPointF(1, 2) / 2, QPointF(0.5, 1))

    def test_locale_country_lists(self):
        # Country values are two bytes wide: every entry must be a real country.
        countries = QLocale.countriesForLanguage(QLocale.German)
        self.assertIn(int(QLocale.Germany), [int(c) for c in countries])
        self.assertTrue(all(0 < int(c) <= int(QLocale.LastCountry) for c in countries))

    def test_comparisons(self):
        self.assertTrue(QDate(2024, 1, 1) < QDate(2024, 1, 2))
        self.assertTrue(QTime(10, 0) >= QTime(9, 59, 59, 999))
        self.assertTrue(QUrl("http://a") < QUrl("http://b"))
        a, b = QKeySequence("Ctrl+A"), QKeySequence("Ctrl+A")
        self.assertTrue(a <= b and a >= b)
        self.assertEqual(QLocale(QLocale.German), QLocale(QLocale.German))
        self.assertNotEqual(QLocale(QLocale.German), object())
        with self.assertRaises(TypeError):
            QLocale() < QLocale()
        self.assertEqual(QColor("#ff0000"), QColor(255, 0, 0))
        self.assertEqual(QTextLength(), QTextLength(QTextLength.VariableLength, 0.0))

    def test_integer_and_floating_point_forms_compare(self):
        cases = [
            (QPoint(1, 2), QPointF(1.0, 2.0), QPointF(1.5, 2.0)),
            (QSize(1, 2), QSizeF(1.0, 2.0), QSizeF(1.0, 2.5)),
            (QLine(1, 2, 3, 4), QLineF(1.0, 2.0, 3.0, 4.0), QLineF(1.0, 2.0, 3.0, 4.5)),
            (QRect(1, 2, 3, 4), QRectF(1.0, 2.0, 3.0, 4.0), QRectF(1.0, 2.0, 3.5, 4.0)),
        ]
        for integral, same, other in cases:
            with self.subTest(cls=type(integral).__name__):
                self.assertTrue(integral == same and same == integral)
                self.assertFalse(integral != same or same != integral)
                self.assertTrue(integral != other and other != integral)
                self.assertFalse(integral == other or other == integral)


class EnumsAndAliases(unittest.TestCase):
    def test_enum_keys(self):
        self.assertEqual(QLocale.AnyCountry, 0)
        self.assertEqual(QUrl.None_, 0)   # reserved names get a trailing underscore
        self.assertEqual(QRegularExpression.AnchorAtOffsetMatchOption, QRegularExpression.AnchoredMatchOption)
        self.assertEqual(QLineF.BoundedIntersection, 1)
        self.assertEqual(QTextFormat.FontCapitalization, QTextFormat.FirstFontProperty)

    def test_qt_namespace_enums(self):
        # The Qt namespace's enums are types of class Qt. Keys of its plain enums are class
        # attributes too; those of a flags-only enum (Qt::Alignment) live on the flags type.
        self.assertIs(type(Qt.ApplicationActive), Qt.ApplicationState)
        self.assertEqual((Qt.ISODate, Qt.red, Qt.CoarseTimer), (1, 7, 1))
        self.assertEqual(Qt.DateFormat.ISODate, Qt.ISODate)
        align = Qt.Alignment
        self.assertEqual((align.AlignLeft, align.AlignRight, align.AlignTop), (0x1, 0x2, 0x20))
        self.assertIs(type(align.AlignLeft), align)
        self.assertEqual(align.AlignLeft | align.AlignTop, 0x21)
        self.assertEqual(Qt.ShiftModifier | Qt.ControlModifier, 0x06000000)

    def test_qt_namespace_enum_arguments(self):
        d = QDate(2024, 1, 2)
        for fmt, text in ((Qt.ISODate, "2024-01-02"), (int(Qt.ISODate), "2024-01-02"),
                          (Qt.TextDate, "Tue Jan 2 2024")):
            with self.subTest(fmt=fmt):
                self.assertEqual(d.toString(fmt), text)
        self.assertEqual(QDate.fromString("2024-01-02", Qt.ISODate), d)
        self.assertEqual(QColor(Qt.red), QColor(255, 0, 0))
        self.assertEqual(QBrush(Qt.blue).color(), QColor(0, 0, 255))
        # Qt::WhiteSpaceMode is no enum of the namespace's meta object.
        for mode in (Qt.WhiteSpacePre, int(Qt.WhiteSpacePre), Qt.WhiteSpaceMode.WhiteSpacePre):
            with self.subTest(mode=mode):
                self.assertEqual(Qt.convertFromPlainText("a  b", mode), "<p>a\xa0\xa0b</p>")
        self.assertEqual(Qt.convertFromPlainText("a  b", Qt.WhiteSpaceNormal), "<p>a  b</p>")

    def test_qt_has_every_enum_its_functions_use(self):
        used = set()
        for package in (Tarnwick.QtCore, Tarnwick.QtGui):
            for cls in {getattr(package, name) for name in dir(package) if not name.startswith("_")}:
                if not isinstance(cls, type):
                    continue
                for member in dir(cls):
                    function = getattr(cls, member, None)
                    if hasattr(function, "parameterTypes"):
                        used.update(re.findall(r"\bQt::(\w+)", str((function.parameterTypes(), function.typeName()))))
        used.discard("HANDLE")   # a pointer type, not an enum
        self.assertIn("WhiteSpaceMode", used)
        self.assertEqual(sorted(name for name in used if not isinstance(getattr(Qt, name, None), type)), [])

    def test_locale_lists_are_integers(self):
        weekdays = QLocale().weekdays()
        self.assertTrue(weekdays)
        self.assertTrue(all(type(d) is int for d in weekdays))
        countries = QLocale.countriesForLanguage(QLocale.German)
        self.assertTrue(countries and all(type(c) is int for c in countries))


class UrlFormattingOptions(unittest.TestCase):
    """QUrl's FormattingOptions combine two enums, UrlFormattingOption and
    ComponentFormattingOption, as Qt's QUrlTwoFlags does."""
    url = "https://user:pw@example.com:8080/a/b/c.txt?x=1#frag"

    def test_formatting_forms_take_either_enum_and_their_combinations(self):
        u, f = QUrl(self.url), QUrl("file:///a/b/c.txt")
        cases = [
            (lambda: f.adjusted(QUrl.UrlFormattingOption.RemoveFilename).toString(), "file:///a/b/"),
            (lambda: u.toString(QUrl.UrlFormattingOption.RemoveQuery), "https://user:pw@example.com:8080/a/b/c.txt#frag"),
            (lambda: u.toString(QUrl.FullyEncoded | QUrl.RemoveQuery), "https://user:pw@example.com:8080/a/b/c.txt#frag"),
            (lambda: u.toString(QUrl.RemoveQuery | QUrl.RemoveFragment), "https://user:pw@example.com:8080/a/b/c.txt"),
            (lambda: u.toString(QUrl.FormattingOptions(QUrl.RemoveQuery)), "https://user:pw@example.com:8080/a/b/c.txt#frag"),
            (lambda: QUrl("http://h/a b").toString(QUrl.EncodeSpaces | QUrl.EncodeUnicode), "http://h/a%20b"),
            (lambda: u.url(QUrl.RemoveUserInfo), "https://example.com:8080/a/b/c.txt?x=1#frag"),
            (lambda: u.toDisplayString(QUrl.RemovePassword), "https://user@example.com:8080/a/b/c.txt?x=1#frag"),
            (lambda: bytes(u.toEncoded(QUrl.RemoveScheme | QUrl.RemoveAuthority)), b"/a/b/c.txt?x=1#frag"),
            (lambda: QUrl.toStringList([u, f], QUrl.RemoveQuery | QUrl.RemoveFragment),
             ("https://user:pw@example.com:8080/a/b/c.txt", "file:///a/b/c.txt")),
            (lambda: u.matches(QUrl("https://example.com:8080/a/b/c.txt"),
                               QUrl.RemoveUserInfo | QUrl.RemoveQuery | QUrl.RemoveFragment), True),
        ]
        for call, expected in cases:
            with self.subTest(expected=expected):
                self.assertEqual(call(), expected)

    def test_or_gives_the_flags_type_of_both_enums(self):
        url, component = QUrl.UrlFormattingOption, QUrl.ComponentFormattingOption
        cases = [
            (url.RemoveQuery | url.RemoveFragment, QUrl.FormattingOptions),
            (component.FullyEncoded | url.RemoveQuery, QUrl.FormattingOptions),
            (url.RemoveQuery | component.FullyEncoded, QUrl.FormattingOptions),
            (component.EncodeSpaces | component.EncodeUnicode, QUrl.ComponentFormattingOptions),
            ((component.EncodeSpaces | component.EncodeUnicode) | url.RemoveQuery, QUrl.FormattingOptions),
            (url.RemoveQuery | (component.EncodeSpaces | component.EncodeUnicode), QUrl.FormattingOptions),
        ]
        for value, flags in cases:
            with self.subTest(value=int(value)):
                self.assertIs(type(value), flags)
        self.assertEqual(int(url.RemoveQuery | component.FullyEncoded), 0x40 | 0x1F00000)

    def test_values_of_other_enums_are_refused(self):
        u = QUrl(self.url)
        for call in (lambda: u.toString(QUrl.ParsingMode.StrictMode), lambda: u.path(QUrl.RemoveQuery),
                     lambda: u.toString(1 << 30)):
            with self.assertRaises(ValueError):
                call()


class MemberEdgeCases(unittest.TestCase):
    def test_results(self):
        def intersection():
            p = QPointF()
            kind = QLineF(0, 0, 1, 0).intersects(QLineF(0.5, -1, 0.5, 1), p)
            return kind, p   # the point argument is written through

        def fill_to(n):
            bits = QBitArray(3)
            return bits.fill(True, n), bits.size(), bits.count(True)

        def bits_set(size, *positions):
            bits = QBitArray(size)
            for i in positions:
                bits.setBit(i)
            return bits.bits()

        cases = [
            ("fuzzy point equality", lambda: QPointF(0.1 + 0.2, 0) == QPointF(0.3, 0), True),
            ("rect contains", lambda: QRect(1, 2, 3, 4).contains(2, 3), True),
            ("rect span", lambda: QRect.span(QPoint(5, 5), QPoint(1, 1)), QRect(1, 1, 5, 5)),
            ("line intersection", intersection, (QLineF.BoundedIntersection, QPointF(0.5, 0))),
            ("bit array fill resizes", lambda: fill_to(8), (True, 8, 8)),
            ("bit array equality", lambda: (QBitArray(3) == QBitArray(3, False), QBitArray(3) != QBitArray(4)),
             (True, True)),
            # Bytes of (size + 7) // 8, zero bytes and all: never text up to the first NUL.
            ("bits of an empty array", lambda: QBitArray().bits(), b""),
            ("bits across bytes", lambda: bits_set(17, 0, 16), b"\x01\x00\x01"),
            ("bits of a full byte", lambda: QBitArray(8, True).bits(), b"\xff"),
            ("two-digit year", lambda: QDate.fromString("05.03.24", "dd.MM.yy"), QDate(1924, 3, 5)),
            ("text lengths", lambda: [QTextLength(QTextLength.PercentageLength, 50).value(200),
                                      QTextLength(QTextLength.FixedLength, 30).value(200), QTextLength().value(200)],
             [100, 30, 200]),
            ("empty url list", lambda: list(QUrl.fromStringList([])), []),
            ("url list", lambda: list(QUrl.fromStringList(["http://a", "http://b"])), [QUrl("http://a"), QUrl("http://b")]),
        ]
        for name, call, expected in cases:
            with self.subTest(name):
                self.assertEqual(call(), expected)

    def test_size_has_no_unary_minus(self):
        with self.assertRaises(ValueError):
            -QSize(1, 2)


if __name__ == "__main__":
    unittest.main()
