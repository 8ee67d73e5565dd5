"""Values crossing a slot call in both directions: arguments by parameter type (one
overload, so the lenient pass), results by return type, and QVariant type guessing."""
import gc
import math
import unittest
import weakref

from Tarnwick.TestFixtures import TestFixtureCallee, TestFixturePoint

FAILS = object()  # the argument does not convert: the call raises ValueError


class Arguments(unittest.TestCase):
    def check(self, cases):
        callee = TestFixtureCallee()
        for method, argument, expected in cases:
            with self.subTest(method=method, argument=argument):
                call = getattr(callee, method)
                if expected is FAILS:
                    with self.assertRaises(ValueError) as raised:
                        call(argument)
                    self.assertIn(" with wrong arguments: ", str(raised.exception))
                else:
                    self.assertEqual(call(argument), expected)

    def test_numbers_and_their_ranges(self):
        self.check([
            ("takeInt", 5, 5), ("takeInt", True, 1), ("takeInt", 2.7, 2), ("takeInt", -2.5, -3),
            ("takeInt", 2 ** 31 - 1, 2 ** 31 - 1), ("takeInt", 2 ** 31, FAILS), ("takeInt", -2 ** 31 - 1, FAILS),
            ("takeInt", "5", FAILS), ("takeInt", math.nan, FAILS), ("takeInt", math.inf, FAILS),
            ("takeUInt", 4294967295, 4294967295), ("takeUInt", 4294967296, FAILS), ("takeUInt", -1, FAILS),
            ("takeUShort", 65535, 65535), ("takeUShort", 70000, FAILS), ("takeUShort", -1, FAILS),
            ("takeChar", 127, 127), ("takeChar", -128, -128), ("takeChar", 128, FAILS),
            ("takeQChar", 97, 97), ("takeQChar", "a", FAILS),
            ("takeULongLong", 2 ** 64 - 1, 2 ** 64 - 1), ("takeULongLong", -1, FAILS),
            ("takeULongLong", 2 ** 64, FAILS),
            ("takeDouble", 1, 1.0), ("takeDouble", 0.5, 0.5), ("takeDouble", "x", FAILS),
            ("takeBool", True, True), ("takeBool", 0, False), ("takeBool", [], False), ("takeBool", "a", True),
        ])

    def test_strings_and_bytes(self):
        self.check([
            # None is the empty text; an enum value is no text, and a text no list.
            ("takeStringPointer", "abc", "abc"), ("takeStringPointer", None, ""),
            ("takeStringPointer", TestFixtureCallee.High, FAILS),
            ("takeStringList", ["x", "y"], "x|y"), ("takeStringList", "ab", FAILS), ("takeStringList", "", FAILS),
            ("takeStringList", b"ab", FAILS), ("takeStringList", ["x", TestFixtureCallee.High], FAILS),
            ("takeBytes", b"abc", 3), ("takeBytes", "h\u00e9", 3), ("takeBytes", bytearray(b"ab"), 2),
            ("takeBytes", memoryview(b"abc")[1:], 2), ("takeBytes", None, 0), ("takeBytes", 7, FAILS),
            ("levelName", TestFixtureCallee.High, "High"), ("levelName", 1, "High"), ("levelName", "x", FAILS),
            # Values no key names do not reach C++, whether plain ints or enum values.
            ("levelName", 2, FAILS), ("levelName", -1, FAILS), ("levelName", 2 ** 32, FAILS),
            ("levelName", TestFixtureCallee.Level(7), FAILS), ("levelName", TestFixtureCallee.Level(2 ** 64), FAILS),
        ])
        callee = TestFixtureCallee()
        self.assertEqual(callee.takeBytes(callee.bytes()), 3, "a wrapped QByteArray is the value itself")
        self.check([
            ("takeStringView", "abc", 3), ("takeStringView", 5, 1),
            ("takeBytesView", b"ab", 2), ("takeBytesView", "h\u00e9", 3), ("takeBytesView", callee.bytes(), 3),
        ])

    def test_pointers_and_wrappers(self):
        callee = TestFixtureCallee()
        self.check([
            ("isNull", None, True), ("isNull", 0, True), ("isNull", callee, False),
            ("isNull", TestFixturePoint(), FAILS), ("isNull", 1, FAILS),
            ("countObjects", [callee, TestFixtureCallee()], 2), ("countObjects", (), 0),
            ("countObjects", [callee, 5], FAILS), ("countObjects", 5, FAILS), ("countObjects", "", FAILS),
        ])
        anything = object()
        self.assertIs(callee.identity(anything), anything)
        self.assertIs(callee.identity(None), None)
        self.assertIs(callee.identity(callee), callee, "a PyObject* parameter receives the wrapper itself")

    def test_pointer_markers(self):
        deleted = TestFixtureCallee()
        deleted.delete()
        self.check([
            ("notNull", None, FAILS), ("notNull", 0, FAILS), ("notNull", deleted, FAILS),
            ("notNull", TestFixtureCallee(), True),
            ("takeText", None, "null"), ("takeText", "abc", "abc"),   # never the text "None"
        ])
        keeper, argument = TestFixtureCallee(), TestFixtureCallee()
        argument.count = 7
        ref = weakref.ref(argument)
        keeper.keep(argument)
        del argument
        gc.collect()
        self.assertEqual(keeper.keptCount(), 7)
        del keeper
        gc.collect()
        self.assertIsNone(ref(), "released with the object that kept it")

    def test_property_writes_check_ranges(self):
        # A typed property refuses a number its type would cut, through the attribute and
        # through setProperty alike.
        writes = {"attribute": setattr, "setProperty": lambda o, name, value: o.setProperty(name, value)}
        cases = [("small", 70000, "ushort"), ("small", -1, "ushort"), ("count", 2 ** 31, "int"),
                 ("count", 2 ** 32 + 5, "int"), ("count", -2 ** 63 - 1, "int"), ("count", 2 ** 64, "int")]
        for how, write in writes.items():
            for name, value, type_name in cases:
                with self.subTest(how=how, name=name, value=value):
                    callee = TestFixtureCallee()
                    setattr(callee, name, 7)
                    with self.assertRaises(OverflowError) as raised:
                        write(callee, name, value)
                    if value.bit_length() < 64:
                        self.assertEqual(str(raised.exception),
                                         "Property '%s' of type '%s' cannot hold %d" % (name, type_name, value))
                    self.assertEqual(getattr(callee, name), 7)
        callee = TestFixtureCallee()
        callee.small = 65535
        self.assertTrue(callee.setProperty("count", -2 ** 31))
        self.assertEqual((callee.small, callee.count), (65535, -2 ** 31))


class Results(unittest.TestCase):
    def test_result_types(self):
        callee = TestFixtureCallee()
        child = TestFixtureCallee(callee)
        self.assertEqual(callee.names(), ("a", "b"))
        self.assertEqual(callee.children2(), (child,))
        self.assertIsNone(callee.nothing())
        self.assertIsNone(callee.noText())
        level = callee.level(-1)
        self.assertIs(type(level), TestFixtureCallee.Level)
        self.assertEqual(level, -1)
        raw = callee.bytes()
        self.assertEqual(raw.className(), "QByteArray")
        self.assertEqual(str(raw), "b'raw'")


class VariantGuessing(unittest.TestCase):
    def test_round_trip_through_qvariant(self):
        echo = TestFixtureCallee().echo
        generator = (i for i in range(2))
        callee = TestFixtureCallee()
        cases = [
            (5, 5), (2 ** 40, 2 ** 40), (-2 ** 63, -2 ** 63), (2 ** 63, 2 ** 63), (2 ** 64 - 1, 2 ** 64 - 1),
            (True, True), (1.0, 1.0), ("s", "s"), (None, None),
            ({}, {}), ([], ()), ([1, None, "a"], (1, None, "a")), ({"a": {"b": [1.5]}}, {"a": {"b": (1.5,)}}),
            ({1: 2, "1": 3}, {1: 2, "1": 3}), (2 ** 64, 2 ** 64), (-2 ** 63 - 1, -2 ** 63 - 1),
            ([1, {"a": 2 ** 70}], (1, {"a": 2 ** 70})), ({"a": {7: "x"}}, {"a": {7: "x"}}),
        ]
        for value, expected in cases:
            with self.subTest(value=value):
                result = echo(value)
                self.assertEqual(result, expected)
                self.assertIs(type(result), type(expected))
        self.assertIs(echo(generator), generator, "other objects travel through the QVariant as themselves")
        for value in (range(3), {1: "one"}, 2 ** 70):
            self.assertIs(echo(value), value, "values no Qt type holds as they are travel as themselves")
        self.assertIs(echo(callee), callee, "a wrapped QObject travels as its pointer")
        self.assertEqual(str(echo(b"xy")), "b'xy'")

    def test_objects_without_a_variant_stop_the_call(self):
        # The C++ function never runs with an invalid QVariant in place of the value given.
        echo = TestFixtureCallee().echo
        loop = []
        loop.append(loop)
        looping_dict = {}
        looping_dict["me"] = looping_dict
        for value in (loop, looping_dict, (1, [loop])):
            with self.subTest(value=type(value).__name__):
                with self.assertRaises(RecursionError):
                    echo(value)
        self.assertEqual(echo([1]), (1,), "the next conversion starts afresh")


if __name__ == "__main__":
    unittest.main()
