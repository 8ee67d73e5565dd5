"""Container parameters and results of real slot calls: lists, vectors, pairs, lists of pairs,
integer maps, object handles and string views, through the converters start-up registers."""
import unittest

import Tarnwick
from Tarnwick.TestFixtures import TestFixtureContainers as C

HAVE_VALUE_CLASSES = hasattr(Tarnwick.QtCore, "QDate") and hasattr(Tarnwick.QtGui, "QPixmap")


class ValueContainers(unittest.TestCase):
    def test_lists_accept_sequences_and_give_tuples(self):
        for given, expected in (([1, 2, 3], (1, 2, 3)), ((4,), (4,)), (range(3), (0, 1, 2)),
                                ([2.5], (2,)), ([], ())):
            with self.subTest(given=given):
                self.assertEqual(C.ints(given), expected)
        self.assertEqual(C.bools([True, 0, 1]), (True, False, True))
        self.assertEqual(C.reals([1, 0.5]), (1.0, 0.5))
        self.assertEqual(C.bigs([2 ** 64 - 1]), (2 ** 64 - 1,))

    def test_unconvertible_lists_are_refused(self):
        for given in (["12"], "12", "", b"", bytearray(), 5, [None]):
            with self.subTest(given=given):
                with self.assertRaises(ValueError):
                    C.ints(given)

    def test_pairs(self):
        self.assertEqual(C.swap((1, 2)), (2, 1))
        self.assertEqual(C.swap([3, 4]), (4, 3))
        for given in ((1, 2, 3), 5):
            with self.subTest(given=given):
                with self.assertRaises(ValueError):
                    C.swap(given)

    def test_lists_of_pairs(self):
        self.assertEqual(C.stops([(0, "a"), [1, 2]]), ((0.0, "a"), (1.0, 2)))
        with self.assertRaises(ValueError):
            C.stops([(0.5, None)])

    def test_integer_maps(self):
        self.assertEqual(C.names({1: "a", 2.9: "b"}), {1: "a", 2: "b"})
        with self.assertRaises(ValueError):
            C.names({"1": "a"})
        result = C.bytes()
        self.assertEqual(list(result), [1])
        # A QByteArray value comes back as a wrapped copy, not as bytes.
        self.assertEqual(type(result[1]).__name__, "QByteArray")
        self.assertEqual(str(result[1]), "b'one'")

    def test_enum_lists_are_int_lists(self):
        self.assertEqual(C.countries([1, 2]), 2)


class ObjectHandles(unittest.TestCase):
    def test_any_object_passes_unchanged(self):
        marker = object()
        for given in (marker, None, 3, [1]):
            with self.subTest(given=given):
                self.assertIs(C.handle(given), given)

    def test_handle_lists(self):
        a, b = object(), object()
        result = C.handles([a, b])
        self.assertIsInstance(result, tuple)
        self.assertIs(result[0], a)
        self.assertIs(result[1], b)
        self.assertEqual(C.handles("ab"), ("a", "b"))
        with self.assertRaises(ValueError):
            C.handles(3)


@unittest.skipUnless(HAVE_VALUE_CLASSES, "the built-in value classes are not compiled into this build")
class ListsOfValueClasses(unittest.TestCase):
    def test_sequences_of_wrappers(self):
        from Tarnwick.QtCore import QDate
        first = QDate(2020, 1, 1)
        result = C.nextDays([first, QDate(2021, 1, 1)])
        self.assertIsInstance(result, tuple)
        self.assertEqual([d.toString("yyyy-MM-dd") for d in result], ["2020-01-02", "2021-01-02"])
        self.assertEqual(first.toString("yyyy-MM-dd"), "2020-01-01")
        self.assertEqual(C.nextDays(()), ())

    def test_unusable_elements(self):
        from Tarnwick.QtCore import QDate
        for given in ([None], [3], [(2020, 1, 1)], "ab", [QDate(2020, 1, 1), 0]):
            with self.subTest(given=given):
                with self.assertRaises(ValueError):
                    C.nextDays(given)

    def test_derived_classes_are_copied_as_the_element_class(self):
        from Tarnwick.QtGui import QBitmap, QPixmap
        self.assertEqual(C.widths([QPixmap(3, 1), QBitmap(4, 1)]), 7)

    def test_gradient_stops(self):
        from Tarnwick.QtGui import QColor
        stops = C.gradient([(0, QColor(255, 0, 0)), (1.0, QColor(0, 0, 255))])
        self.assertEqual(stops[0][0], 0.0)
        self.assertEqual(stops[1][1].blue(), 255)


class StringViews(unittest.TestCase):
    def test_view_results(self):
        self.assertEqual(C.stringView(), "viewed")
        data = C.bytesView()
        self.assertEqual(type(data).__name__, "QByteArray")
        self.assertEqual(str(data), "b'raw bytes'")


if __name__ == "__main__":
    unittest.main()
