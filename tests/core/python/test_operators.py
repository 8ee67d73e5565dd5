"""Python operators of wrapped classes, installed from their protocol flags."""
import unittest

from Tarnwick.TestFixtures import TestFixtureClaims, TestFixtureVector


def coords(vector):
    return (vector.x, vector.y)


class Operators(unittest.TestCase):
    def test_binary_and_unary(self):
        a, b = TestFixtureVector(1, 2), TestFixtureVector(10, 20)
        cases = [
            (lambda: a + b, (11, 22)),
            (lambda: b - a, (9, 18)),
            (lambda: a * 3, (3, 6)),
            (lambda: 3 * a, (3, 6)),
            (lambda: +a, (1, 2)),
            (lambda: -a, (-1, -2)),
            (lambda: ~a, (2, 1)),
        ]
        for operation, expected in cases:
            with self.subTest(expected=expected):
                self.assertEqual(coords(operation()), expected)

    def test_reflected_operation_is_unsupported(self):
        with self.assertRaises(ArithmeticError) as raised:
            5 + TestFixtureVector(1, 2)
        self.assertEqual(str(raised.exception), "Unsupported operation __add__(int, TestFixtureVector)")

    def test_in_place_with_fallback(self):
        a = TestFixtureVector(1, 2)
        before = a
        a += TestFixtureVector(1, 1)
        self.assertIs(a, before, "__iadd__ changes the object in place")
        self.assertEqual(coords(a), (2, 3))
        with self.assertRaises(ValueError) as raised:
            a += 5  # "__iadd__" refuses, then "__add__" refuses too
        self.assertTrue(str(raised.exception).startswith("Could not find matching overload"))

    def test_mapping(self):
        vector = TestFixtureVector(4, 5)
        self.assertEqual(len(vector), 2)
        self.assertEqual((vector[0], vector[1]), (4, 5))
        vector[1] = 9
        self.assertEqual(vector.y, 9)
        with self.assertRaises(IndexError):
            vector[2]
        with self.assertRaises(AttributeError) as raised:
            del vector[0]
        self.assertEqual(str(raised.exception), "No method '__delitem__' on class 'TestFixtureVector'")

    def test_truth_value(self):
        self.assertTrue(TestFixtureVector(1, 0))
        self.assertFalse(TestFixtureVector(0, 0))
        gone = TestFixtureVector(1, 1)
        gone.delete()
        self.assertFalse(gone)

    def test_context_manager(self):
        vector = TestFixtureVector(1, 2)
        with vector as entered:
            self.assertIs(entered, vector)
        self.assertEqual(vector.x, -1)

    def test_hash_follows_equality(self):
        # The class's own "__hash__": equal vectors are one key.
        self.assertEqual(hash(TestFixtureVector(1, 2)), hash(TestFixtureVector(1, 2)))
        self.assertEqual({TestFixtureVector(1, 2): "found"}.get(TestFixtureVector(1, 2)), "found")
        self.assertNotIn(TestFixtureVector(2, 1), {TestFixtureVector(1, 2)})
        # Compared by identity: hashed by it.
        claims = TestFixtureClaims()
        self.assertEqual({claims: 1}[claims], 1)
        self.assertNotIn(TestFixtureClaims(), {claims})

    def test_subclass_inherits_operators(self):
        class Sub(TestFixtureVector):
            pass

        self.assertEqual(coords(Sub(1, 1) + TestFixtureVector(1, 1)), (2, 2))

    def test_flags_without_members(self):
        claims = TestFixtureClaims()
        with self.assertRaises(TypeError):
            claims + claims
        with self.assertRaises(TypeError):
            claims / 2
        with self.assertRaises(TypeError):
            +claims
        with self.assertRaises(TypeError):
            claims += claims
        self.assertIsInstance(claims, TestFixtureClaims)
        with self.assertRaises(TypeError):
            len(claims)
        with self.assertRaises(AttributeError) as raised:
            claims[0] = 1
        self.assertEqual(str(raised.exception), "No method '__setitem__' on class 'TestFixtureClaims'")
        # A raising "__nonzero__" fails the truth test.
        with self.assertRaises(RuntimeError):
            bool(claims)


if __name__ == "__main__":
    unittest.main()
