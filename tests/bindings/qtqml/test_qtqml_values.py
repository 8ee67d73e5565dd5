"""JavaScript values from Python: the constructor a Python value picks, truth and text,
primitive values with JavaScript's operators, managed values that cannot be copied, and the
list converter of JavaScript values."""
import unittest

from Tarnwick.QtCore import QObject
from Tarnwick.QtQml import QJSEngine, QJSManagedValue, QJSPrimitiveNull, QJSPrimitiveUndefined, QJSPrimitiveValue, QJSValue


class JSValues(unittest.TestCase):
    def test_constructor_follows_the_python_type(self):
        cases = [(5, "isNumber", "5"), (True, "isBool", "true"), ("text", "isString", "text"),
                 (1.5, "isNumber", "1.5"), (2**32 - 1, "isNumber", "4294967295"),
                 (QJSValue.NullValue, "isNull", "null"), (QJSValue.UndefinedValue, "isUndefined", "undefined")]
        for value, test, text in cases:
            with self.subTest(value=value):
                v = QJSValue(value)
                self.assertTrue(getattr(v, test)(), test)
                self.assertEqual(str(v), text)
        self.assertTrue(QJSValue().isUndefined())
        self.assertTrue(QJSValue(QJSValue(7)).strictlyEquals(QJSValue(7)))

    def test_truth_is_false_for_null_only(self):
        for value, truth in [(QJSValue(), True), (QJSValue(QJSValue.NullValue), False), (QJSValue(0), True),
                             (QJSValue(""), True), (QJSValue(False), True)]:
            with self.subTest(value=str(value)):
                self.assertIs(bool(value), truth)

    def test_engine_values_and_calls(self):
        engine = QJSEngine()
        self.assertEqual(engine.evaluate("6 * 7").toInt(), 42)
        self.assertEqual(engine.evaluate("new Error('x')").errorType(), QJSValue.GenericError)
        add = engine.evaluate("(function(a, b) { return a + b; })")
        self.assertTrue(add.isCallable())
        self.assertEqual(add.call([QJSValue(2), QJSValue(3)]).toInt(), 5)
        self.assertTrue(add.call().isNumber())   # NaN of undefined + undefined
        array = engine.newArray(3)
        array.setProperty(1, QJSValue("b"))
        self.assertEqual(array.property("length").toInt(), 3)
        self.assertEqual(array.property(1).toString(), "b")
        stack = engine.evaluate("throw new Error('boom')")
        self.assertTrue(stack.isError())
        self.assertEqual(stack.property("message").toString(), "boom")
        engine.throwError(QJSValue.TypeError)
        self.assertTrue(engine.hasError())
        self.assertEqual(engine.catchError().errorType(), QJSValue.TypeError)
        self.assertIn(int(QJSEngine.AllExtensions), (-1, 0xffffffff))   # every bit

    def test_engine_takes_over_no_object_it_belongs_to(self):
        # A parentless object becomes the engine's, which deletes it with itself.
        engine = QJSEngine()
        with self.assertRaisesRegex(ValueError, "cannot take over itself or an object it belongs to"):
            engine.newQObject(engine)
        owner = QObject()
        inner = QJSEngine(owner)
        with self.assertRaises(ValueError):
            inner.newQObject(owner)
        self.assertTrue(engine.newQObject(QObject(owner)).isQObject())
        del engine, inner, owner

    def test_managed_values_give_no_meta_type_object(self):
        # Qt's meta type object is no JavaScript value: reading it as one ends the process.
        self.assertFalse(hasattr(QJSManagedValue, "jsMetaType"))
        engine = QJSEngine()
        value = QJSManagedValue(engine.evaluate("({a: 1})"), engine)
        self.assertEqual((value.isJsMetaType(), str(value)), (False, "[object Object]"))

    def test_list_converter_hands_out_copies_and_refuses_foreign_items(self):
        engine = QJSEngine()
        join = engine.evaluate("(function() { return Array.prototype.join.call(arguments, '-'); })")
        self.assertEqual(join.call((QJSValue(1), QJSValue("x"))).toString(), "1-x")
        for bad in ([QJSValue(1), 2], [None], 5):
            with self.subTest(bad=repr(bad)):
                with self.assertRaises(ValueError):
                    join.call(bad)


class PrimitiveValues(unittest.TestCase):
    def test_operators_follow_javascript(self):
        three, four = QJSPrimitiveValue(3), QJSPrimitiveValue(4)
        self.assertEqual((three + four).toInteger(), 7)
        self.assertEqual((three - four).toInteger(), -1)
        self.assertEqual((three * four).toInteger(), 12)
        self.assertEqual((three / four).toDouble(), 0.75)
        self.assertEqual((QJSPrimitiveValue(7) % four).toInteger(), 3)
        self.assertEqual((QJSPrimitiveValue("1") + four).toString(), "14")   # JavaScript's +
        self.assertEqual((-three).toInteger(), -3)
        self.assertEqual((+QJSPrimitiveValue("5")).toDouble(), 5.0)
        self.assertTrue(three < four and three <= four and four > three and four >= three)
        self.assertFalse(three > four)

    def test_equality_is_strict(self):
        self.assertTrue(QJSPrimitiveValue(3) == QJSPrimitiveValue(3))
        self.assertTrue(QJSPrimitiveValue(3).equals(QJSPrimitiveValue("3")))       # JavaScript's ==
        self.assertFalse(QJSPrimitiveValue(3) == QJSPrimitiveValue("3"))           # its ===
        self.assertTrue(QJSPrimitiveValue(3) != QJSPrimitiveValue("3"))
        self.assertEqual(QJSPrimitiveValue(QJSPrimitiveNull()).type(), QJSPrimitiveValue.Null)
        self.assertEqual(QJSPrimitiveValue(QJSPrimitiveUndefined()).type(), QJSPrimitiveValue.Undefined)

    def test_increment_changes_the_value_in_place(self):
        value = QJSPrimitiveValue(1)
        self.assertIs(value.operator_increment(), value)
        self.assertEqual(value.toInteger(), 2)
        self.assertIs(value.operator_decrement(), value)
        self.assertEqual(str(value), "1")
        self.assertTrue(QJSPrimitiveValue(0))   # no truth test of its own

    def test_untyped_value_pointer_is_refused(self):
        from Tarnwick.QtCore import QMetaType
        for value in (None, 0):
            with self.subTest(value=value):
                with self.assertRaises(ValueError):
                    QJSPrimitiveValue(QMetaType(2), value)


class ManagedValues(unittest.TestCase):
    def test_results_are_moved(self):
        engine = QJSEngine()
        managed = QJSManagedValue(engine.evaluate("({a: 1})"), engine)
        self.assertTrue(managed.isObject())
        self.assertEqual(managed.type(), QJSManagedValue.Object)
        prototype = managed.prototype()   # a move-only result
        self.assertIsInstance(prototype, QJSManagedValue)
        self.assertTrue(prototype.isObject())
        self.assertEqual(managed.property("a").toInt(), 1)
        self.assertEqual(str(QJSManagedValue("s", engine)), "s")
        self.assertFalse(QJSManagedValue(QJSValue(QJSValue.NullValue), engine))
        self.assertTrue(QJSManagedValue())   # undefined


if __name__ == "__main__":
    unittest.main()
