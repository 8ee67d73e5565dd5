"""The standard decorators every wrapped QObject has, the QObject static functions and
the Qt helper functions of "QtCore" and "Qt"."""
import unittest

import Tarnwick
from Tarnwick import Qt, QtCore
from Tarnwick.TestFixtures import TestFixtureObject, TestFixtureVirtualChild, TestFixtureVirtualObject
from Tarnwick.private import QObject


class Sub(TestFixtureVirtualChild):
    """A Python subclass: as a criterion it stands for its C++ class."""


def tree():
    """root -> a (named "x") -> a1 (child class, named "x"); root -> b (child class); root -> c (named "x")"""
    root = TestFixtureVirtualObject()
    a = TestFixtureVirtualObject(root)
    a.objectName = "x"
    a1 = Sub(a)
    a1.objectName = "x"
    b = Sub(root)
    c = TestFixtureVirtualObject(root)
    c.objectName = "x"
    return root, a, a1, b, c


class Connect(unittest.TestCase):
    def test_callable_connect_forms_reach_the_same_signal(self):
        obj = TestFixtureVirtualObject()
        calls = []
        self.assertTrue(obj.connect("valueChanged(int)", lambda v: calls.append(("plain", v))))
        self.assertTrue(obj.connect(QtCore.SIGNAL("valueChanged(int)"), lambda v: calls.append(("SIGNAL", v))))
        self.assertTrue(QObject.connect(obj, "valueChanged(int)", lambda: calls.append(("static",))))
        obj.valueChanged(4)
        self.assertEqual(calls, [("plain", 4), ("SIGNAL", 4), ("static",)])

    def test_unknown_or_empty_signal_is_refused(self):
        obj = TestFixtureVirtualObject()
        self.assertFalse(obj.connect("noSuchSignal()", print))
        self.assertFalse(obj.connect("", print))
        self.assertFalse(obj.connect("", obj, "deleteLater()"))
        self.assertFalse(obj.disconnect("", print))

    def test_bound_method_handler_receives_what_it_declares(self):
        class Handler:
            def __init__(self):
                self.calls = []

            def first(self, a):
                self.calls.append(a)

        handler = Handler()
        obj = TestFixtureVirtualObject()
        self.assertTrue(obj.connect("twoValues(int,QString)", handler.first))
        obj.twoValues(1, "dropped")
        self.assertEqual(handler.calls, [1])

    def test_object_to_object_forms(self):
        sender = TestFixtureVirtualObject()
        receiver = TestFixtureVirtualObject()
        self.assertTrue(sender.connect("destroyed()", receiver, "deleteLater()"))
        self.assertTrue(receiver.connect(sender, "objectNameChanged(QString)", "deleteLater()"))
        self.assertTrue(QObject.connect(sender, QtCore.SIGNAL("valueChanged(int)"), receiver,
                                        QtCore.SLOT("deleteLater()")))
        self.assertTrue(sender.disconnect("destroyed()", receiver, "deleteLater()"))
        self.assertFalse(sender.disconnect("destroyed()", receiver, "deleteLater()"))
        self.assertTrue(QObject.disconnect(sender, "valueChanged(int)", receiver, "deleteLater()"))

    def test_disconnect_by_callable_and_all(self):
        obj = TestFixtureVirtualObject()
        other = TestFixtureVirtualObject()
        calls = []

        def handler(v):
            calls.append(v)

        self.assertTrue(obj.connect("valueChanged(int)", handler))
        self.assertTrue(obj.disconnect("valueChanged(int)", handler))
        self.assertFalse(obj.disconnect("valueChanged(int)", handler))
        obj.connect("valueChanged(int)", handler)
        obj.connect("valueChanged(int)", other, "deleteLater()")
        # Without a callable every handler goes, C++ connections included.
        self.assertTrue(QObject.disconnect(obj, "valueChanged(int)"))
        self.assertFalse(obj.disconnect("valueChanged(int)"))
        obj.valueChanged(1)
        self.assertEqual(calls, [])


class ObjectTree(unittest.TestCase):
    def test_parent_and_children(self):
        root, a, a1, b, c = tree()
        self.assertEqual(root.children(), (a, b, c))
        self.assertIs(a1.parent(), a)
        self.assertIsNone(root.parent())
        c.setParent(a)
        self.assertEqual(a.children(), (a1, c))
        c.setParent(None)
        self.assertEqual(root.children(), (a, b))

    def test_find_child_searches_the_first_level_first(self):
        root, a, a1, b, c = tree()
        self.assertIs(root.findChild(Sub), b)
        self.assertIs(root.findChild(TestFixtureVirtualObject, "x"), a)
        self.assertIs(root.findChild(Sub, "x"), a1)
        self.assertIs(a.findChild(a1), a1)
        self.assertIsNone(root.findChild(TestFixtureObject))

    def test_find_child_by_class_name_matches_subclasses(self):
        root, a, a1, b, c = tree()
        self.assertIs(root.findChild("QObject"), a)
        self.assertIs(root.findChild(b"TestFixtureVirtualChild", "x"), a1)
        self.assertIs(root.findChild("TestFixtureVirtualObject", "x"), a)
        self.assertIsNone(root.findChild(""))
        self.assertIsNone(root.findChild(42))

    def test_find_children_is_pre_order(self):
        root, a, a1, b, c = tree()
        self.assertEqual(root.findChildren(TestFixtureVirtualObject), (a, a1, b, c))
        # Matches below a child whose name differs are found too.
        self.assertEqual(root.findChildren(Sub, "x"), (a1,))
        self.assertEqual(root.findChildren(TestFixtureVirtualObject, "x"), (a, a1, c))
        self.assertEqual(root.findChildren(None), ())

    def test_dynamic_properties(self):
        obj = TestFixtureVirtualObject()
        self.assertFalse(obj.setProperty("extra", 5))
        self.assertEqual(obj.property("extra"), 5)
        self.assertIsNone(obj.property("missing"))
        for value in (2 ** 63, 2 ** 64 - 1, -2 ** 63, 2 ** 64, -2 ** 63 - 1):
            obj.setProperty("big", value)
            self.assertEqual(obj.property("big"), value)

    def test_value_without_a_variant_changes_no_property(self):
        obj = TestFixtureVirtualObject()
        obj.setProperty("extra", 5)
        loop = []
        loop.append(loop)
        with self.assertRaises(RecursionError):
            obj.setProperty("extra", loop)
        self.assertEqual(obj.property("extra"), 5)

    def test_meta_object(self):
        obj = Sub()
        meta = obj.metaObject()
        self.assertEqual(meta.getClassName(), "TestFixtureVirtualChild")
        names = []
        while meta is not None:
            names.append(meta.getClassName())
            meta = meta.superClass()
        self.assertEqual(names, ["TestFixtureVirtualChild", "TestFixtureVirtualObject", "QObject"])
        self.assertIn("'f(QString,int)'", str(QtCore.QMetaObject.normalizedSignature("f( const QString & , int )")))
        self.assertIn("'QString'", str(QtCore.QMetaObject.normalizedType("const QString &")))
        self.assertTrue(QtCore.QMetaObject.checkConnectArgs("a(int,QString)", "b(int)"))
        self.assertEqual(obj.metaObject().superClass().indexOfSignal("valueChanged(int)"),
                         obj.metaObject().superClass().methodOffset())

    def test_tr_returns_the_text_without_translator(self):
        obj = TestFixtureVirtualObject()
        self.assertEqual(obj.tr("Hello"), "Hello")
        self.assertEqual(obj.tr("Hello", "greeting", 2), "Hello")


class Helpers(unittest.TestCase):
    def test_helpers_are_in_both_modules(self):
        for name in ("SIGNAL", "SLOT", "qAbs", "qBound", "qDebug", "qWarning", "qCritical", "qFatal",
                     "qFuzzyCompare", "qMax", "qMin", "qRound", "qRound64", "qVersion", "qrand", "qsrand"):
            with self.subTest(name=name):
                self.assertTrue(callable(getattr(QtCore, name)))
                self.assertTrue(callable(getattr(Qt, name)))

    def test_message_types(self):
        for module in (QtCore, Qt):
            self.assertEqual((module.QtDebugMsg, module.QtWarningMsg, module.QtCriticalMsg, module.QtFatalMsg,
                              module.QtSystemMsg), (0, 1, 2, 3, 2))

    def test_declaration_types(self):
        self.assertEqual(QtCore.Signal.__name__, "Signal")
        self.assertEqual(QtCore.Slot.__name__, "Slot")
        self.assertEqual(QtCore.Property.__name__, "Property")

    def test_values(self):
        cases = [
            (QtCore.qRound, (2.5,), 3), (QtCore.qRound, (-2.5,), -3), (QtCore.qRound, (2.4,), 2),
            (QtCore.qRound64, (-2.5,), -3), (QtCore.qRound64, (2.0 ** 40 + 0.5,), 2 ** 40 + 1),
            (QtCore.qBound, (0, 5, 3), 3), (QtCore.qBound, (0, -1, 3), 0),
            (QtCore.qAbs, (-1.5,), 1.5), (QtCore.qMax, (1, 2), 2), (QtCore.qMin, (1, 2), 1),
            (QtCore.qFuzzyCompare, (1.0, 1.0 + 1e-13), True), (QtCore.qFuzzyCompare, (1.0, 1.001), False),
            (QtCore.SIGNAL, ("clicked()",), "2clicked()"), (QtCore.SLOT, ("close()",), "1close()"),
        ]
        for function, args, expected in cases:
            with self.subTest(function=function.__name__, args=args):
                self.assertEqual(function(*args), expected)
        self.assertTrue(QtCore.qVersion().startswith("6."))

    def test_qsrand_repeats_qrand(self):
        QtCore.qsrand(1234)
        first = [QtCore.qrand() for _ in range(3)]
        QtCore.qsrand(1234)
        self.assertEqual([QtCore.qrand() for _ in range(3)], first)
        self.assertIsInstance(first[0], int)


if __name__ == "__main__":
    unittest.main()
