"""Calling methods of wrapped objects: slot objects, overload resolution in a strict and a
lenient pass, keyword arguments, the error texts, C++ exceptions and BoolResult."""
import unittest
import weakref

import Tarnwick
from Tarnwick.TestFixtures import TestFixtureCallee, TestFixturePoint, TestFixtureVector


class SlotObjects(unittest.TestCase):
    def test_type_and_text_forms(self):
        callee = TestFixtureCallee()
        slot = callee.text
        self.assertEqual(type(slot).__name__, "builtin_qt_slot")
        self.assertRegex(repr(slot), r"^<qt slot text of TestFixtureCallee instance at 0x[0-9a-f]+>$")
        self.assertIs(slot.__self__, callee)
        self.assertIsNone(slot.__module__)
        self.assertEqual(slot.__name__, "text")
        with self.assertRaises(TypeError):
            class Sub(type(slot)):
                pass

    def test_equality_and_hash(self):
        a, b = TestFixtureCallee(), TestFixtureCallee()
        self.assertEqual(a.text, a.text)
        self.assertEqual(hash(a.text), hash(a.text))
        self.assertNotEqual(a.text, b.text)
        self.assertNotEqual(a.text, a.addOne)
        self.assertFalse(a.text == "text")

    def test_introspection(self):
        callee = TestFixtureCallee()
        self.assertEqual(callee.single.parameterTypes(), (("int",),))
        self.assertEqual(callee.single.parameterNames(), (("value",),))
        self.assertEqual(callee.takeInt.typeName(), ("int",))
        self.assertEqual(callee.throwInt.typeName(), ("",))
        self.assertEqual(callee.pick.parameterTypes(), (("double",), ("int",), ("QString", "int")))

    def test_doc(self):
        callee = TestFixtureCallee()
        cases = [
            (callee.text, "X.text() -> str"),
            (callee.addOne, "X.addOne(value) -> int"),
            (callee.names, "X.names() -> tuple"),
            (callee.throwInt, "X.throwInt()"),
            # An overloaded slot lists every overload too, in the order a call tries them.
            (callee.pick, "X.pick(text, times) -> str\n\nOverloads, in the order a call tries them:\n"
                          "pick(double value) -> QString\npick(int value) -> QString\n"
                          "pick(QString text, int times) -> QString\n"),
            (callee.echo, "X.echo(value) -> object"),
            (callee.isNull, "X.isNull(object) -> bool"),
            (callee.pointAt, "X.pointAt(x, y) -> Tarnwick.TestFixtures.TestFixturePoint"),
            (TestFixturePoint().manhattanLength, "X.manhattanLength() -> int"),
        ]
        for slot, doc in cases:
            with self.subTest(doc=doc):
                self.assertEqual(slot.__doc__, doc)

    def test_binding_as_descriptor(self):
        class Holder:
            pass

        callee = TestFixtureCallee()
        Holder.text = TestFixtureCallee.text
        # Read through the class there is no receiver: the slot object itself comes back.
        self.assertIs(Holder.__dict__["text"], Holder.text)
        bound = Holder.__dict__["text"].__get__(callee, TestFixtureCallee)
        self.assertIs(bound.__self__, callee)
        self.assertEqual(bound(), "text")
        with self.assertRaises(TypeError):
            Holder().text()


class OverloadResolution(unittest.TestCase):
    def test_strict_pass_first_then_lenient(self):
        callee = TestFixtureCallee()
        self.assertEqual(callee.pick(3), "int 3")        # the later int overload wins strictly
        self.assertEqual(callee.pick(2.5), "double 2.5")
        self.assertEqual(callee.pick(True), "double 1")  # lenient: the first overload that accepts
        self.assertEqual(callee.pick("ab", 3), "ababab")
        self.assertEqual(callee.single(2.5), "2")        # one overload: lenient only

    def test_no_matching_overload(self):
        with self.assertRaises(ValueError) as raised:
            TestFixtureCallee().pick([], [])
        self.assertEqual(str(raised.exception),
                         "Could not find matching overload for given arguments:\n([], [])\n"
                         " The following slots are available:\n"
                         "pick(double value) -> QString\npick(int value) -> QString\n"
                         "pick(QString text, int times) -> QString\n")

    def test_single_overload_errors(self):
        callee = TestFixtureCallee()
        with self.assertRaises(ValueError) as raised:
            callee.single(1, 2)
        self.assertEqual(str(raised.exception), "Called single(int value) -> QString with wrong number of arguments: (1, 2)")
        with self.assertRaises(ValueError) as raised:
            callee.single("x")
        self.assertEqual(str(raised.exception), "Called single(int value) -> QString with wrong arguments: ('x',)")

    def test_long_argument_text_is_cut(self):
        text = "x" * 3000
        with self.assertRaises(ValueError) as raised:
            TestFixtureCallee().single(text, 1)
        shown = str(raised.exception).split("with wrong number of arguments: ", 1)[1]
        full = str((text, 1))
        self.assertEqual(len(shown), 2000)
        self.assertEqual(shown, full[:998] + "..." + full[-999:])

    def test_keyword_arguments(self):
        callee = TestFixtureCallee()
        self.assertEqual(callee.withKwargs(1, b=2, a=3), "1:a,b")
        self.assertEqual(callee.text(**{}), "text")
        # The message says to pass the arguments by position and lists every overload.
        with self.assertRaises(ValueError) as raised:
            callee.single(1, extra=2)
        self.assertEqual(str(raised.exception), "Called single(int value) -> QString with keyword arguments, "
                                                "but called slot does not support kwargs. Pass the arguments by "
                                                "position, as one of these takes them:\n"
                                                "single(int value) -> QString\n")
        with self.assertRaises(ValueError) as raised:
            callee.pick(value=2)
        self.assertEqual(str(raised.exception), "Called pick(double value) -> QString with keyword arguments, "
                                                "but called slot does not support kwargs. Pass the arguments by "
                                                "position, as one of these takes them:\n"
                                                "pick(double value) -> QString\npick(int value) -> QString\n"
                                                "pick(QString text, int times) -> QString\n")
        with self.assertRaises(ValueError) as raised:
            callee.withKwargs(b=2)
        self.assertIn(" with wrong number of arguments: ", str(raised.exception))


class Invocation(unittest.TestCase):
    def test_cpp_exceptions(self):
        callee = TestFixtureCallee()
        cases = [
            (lambda: callee.throwOutOfRange("where"), IndexError, "std::out_of_range: where"),
            (callee.throwRuntime, RuntimeError, "std::runtime_error: boom"),
            (callee.throwLogic, RuntimeError, "std::logic_error: logic"),
            (callee.throwBadAlloc, MemoryError, "std::bad_alloc: std::bad_alloc"),
            (callee.throwInt, RuntimeError, "Unknown C++ exception."),
        ]
        for call, error, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(error) as raised:
                    call()
                self.assertEqual(str(raised.exception), message)

    def test_void_result_is_none(self):
        self.assertIsNone(TestFixtureCallee().setLastText("a"))

    def test_results_of_unknown_types(self):
        callee = TestFixtureCallee()
        point = callee.pointAt(3, 4)
        self.assertEqual((type(point).__name__, point.x, point.y), ("TestFixturePoint", 3, 4))
        with self.assertRaises(ValueError) as raised:
            callee.unknown()
        self.assertIn(", return type 'TestFixtureUnknownValue' is ignored because it is unknown to Tarnwick.",
                      str(raised.exception))

    def test_arguments_live_only_through_their_call(self):
        # Each call gets its own arguments, also one made while another's are converted,
        # and no argument is held once its call returned.
        callee = TestFixtureCallee()

        class CallsWhileConverted:
            def __init__(self, items):
                self.items = items

            def __len__(self):
                return len(self.items)

            def __getitem__(self, index):
                # As many arguments as the call converting this.
                self.inner = callee.single(index)
                return self.items[index]

        converted = CallsWhileConverted([callee, callee])
        self.assertEqual(callee.countObjects(converted), 2)
        self.assertEqual(converted.inner, "1")
        # The error text reads the arguments after the inner calls have run.
        with self.assertRaises(ValueError) as raised:
            callee.countObjects(CallsWhileConverted([object()]))
        self.assertIn("wrong arguments: (<test_slot_calls.", str(raised.exception))
        other, vector = TestFixtureCallee(), TestFixtureVector(1, 2)
        gone = [weakref.ref(other), weakref.ref(vector)]
        self.assertFalse(callee.isNull(other))
        self.assertEqual((vector + vector).x, 2)
        del other, vector
        self.assertEqual([ref() for ref in gone], [None, None])

    def test_bool_result(self):
        result = Tarnwick.BoolResult()
        self.assertEqual(repr(result), "BoolResult(False)")
        callee = TestFixtureCallee()
        self.assertEqual(callee.parse("42", result), 42)
        self.assertTrue(result)
        self.assertEqual(str(result), "BoolResult(True)")
        callee.parse("x", result)
        self.assertFalse(result)
        with self.assertRaises(ValueError) as raised:
            Tarnwick.BoolResult(True)
        self.assertEqual(str(raised.exception), "No arguments supported for BoolResult!")
        with self.assertRaises(TypeError):
            class Sub(Tarnwick.BoolResult):
                pass


if __name__ == "__main__":
    unittest.main()
