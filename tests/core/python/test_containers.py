"""Container parameters and results of real slot calls: lists, vectors, pairs, lists of pairs,
integer maps, object handles and string views, through the converters start-up registers."""
import unittest

from Tarnwick.TestFixtures import TestFixtureContainers as C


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
        for given in (["12"], "12", 5, [None]):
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


class StringViews(unittest.TestCase):
    def test_view_results(self):
        self.assertEqual(C.stringView(), "viewed")
        data = C.bytesView()
        self.assertEqual(type(data).__name__, "QByteArray")
        self.assertEqual(str(data), "b'raw bytes'")


if __name__ == "__main__":
    unittest.main()
