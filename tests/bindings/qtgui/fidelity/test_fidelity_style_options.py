"""The style option family against its reference binding: slot lists, shells with the version
constructors, re-declared enums, registration rows with the complex options' base entry, and
the fields whose getters give values or the field's address."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_style_options

from fidelity import ModuleFidelity, registration_rows  # noqa: E402
from tarnwickgen import slottext  # noqa: E402
import expected_style_options as expected  # noqa: E402


class StyleOptionFidelity(ModuleFidelity, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = expected.EXPECTED, expected.QT64_DIFFERENCES   # the module's lists

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.init = cls.gui.files()["Tarnwick_init_QtGui.cpp"]

    def slot(self, cls, name):
        return [s for s in self.bound(cls).slots if s.name == name][0]

    def test_absent_class_is_reported_without_a_row(self):
        for name in expected.QT64_ABSENT:
            self.assertIsNone(self.bound(name).cpp)
            self.assertIn("class %s: not declared by the installed Qt headers" % name, self.gui.report())
            self.assertNotIn('"%s"' % name, self.init)

    def test_shells_reach_the_version_constructors(self):
        for name in expected.EXPECTED:
            with self.subTest(name):
                b = self.bound(name)
                self.assertTrue(b.has_shell)
                self.assertEqual(b.shell_overrides, [])     # nothing virtual: identity only
                ctors = sorted([(p.type, p.default) for p in c] for c in b.shell_ctors)
                if name == "QStyleOption":
                    self.assertEqual(ctors, [[("const QStyleOption&", None)],
                                             [("int", "QStyleOption::Version"), ("int", "QStyleOption::SO_Default")]])
                else:
                    self.assertEqual(ctors, [[], [("const %s&" % name, None)], [("int", None)]])

    def test_enums(self):
        absent = {(c, e, k) for c, e, k in expected.QT64_ABSENT_KEYS}
        for name, (type_, version) in expected.TYPE_VERSION.items():
            with self.subTest(name):
                wanted = {"StyleOptionType": ([("Type", type_)], []), "StyleOptionVersion": ([("Version", version)], [])}
                for enum, keys, flags in expected.ENUMS.get(name, []):
                    wanted[enum] = ([(k, v) for k, v in keys if (name, enum, k) not in absent],
                                    [flags] if flags else [])
                found = [(enum, (e.keys, flags)) for enum, e, flags in self.bound(name).enums]
                self.assertEqual([n for n, _ in found], sorted(wanted))   # ASCII order
                self.assertEqual(dict(found), wanted)

    def test_registration_rows(self):
        rows = {m["cpp"]: m for m in registration_rows(self.init, "QtGui") if m["cpp"]}
        for name, base in expected.FIRST_BASES.items():
            with self.subTest(name):
                row = rows[name]
                self.assertEqual((row["base"], row["binder"], int(row["flags"], 16)),
                                 (base, "TarnwickSetInstanceWrapperOnShell<TarnwickShell_%s>" % name, 0))
        # The complex options' base has no row, wrapper or shell: one link gives its registry
        # entry QStyleOption as parent, after every row and before the down-cast handlers.
        self.assertNotIn("QStyleOptionComplex", rows)
        self.assertNotIn("TarnwickWrapper_QStyleOptionComplex.h", self.gui.files())
        link = '  Tarnwick::self()->addParentClass("QStyleOptionComplex", "QStyleOption", 0);\n'
        self.assertEqual(self.init.count(link), 1)
        at = self.init.index(link)
        self.assertGreater(at, registration_rows(self.init, "QtGui")[-1].end())
        self.assertLess(at, self.init.index("addPolymorphicHandler("))

    def test_fields(self):
        """Fields of a bound class, and the header's sort indicator, give the field's address;
        others their value. Fields Python may not change have no setter."""
        for cls, name, result in [("QStyleOption", "py_get_rect", "TarnwickPartOfThis<const QRect*>"),
                                  ("QStyleOption", "py_get_palette", "TarnwickPartOfThis<const QPalette*>"),
                                  ("QStyleOption", "py_get_styleObject", "QObject*"),
                                  ("QStyleOptionViewItem", "py_get_index", "TarnwickPartOfThis<const QModelIndex*>"),
                                  ("QStyleOptionViewItem", "py_get_widget", "const QWidget*"),
                                  ("QStyleOptionHeader", "py_get_sortIndicator",
                                   "TarnwickPartOfThis<const QStyleOptionHeader::SortIndicator*>"),
                                  ("QStyleOptionHeaderV2", "py_get_textElideMode", "Qt::TextElideMode")]:
            self.assertEqual(slottext.result_type(self.bound(cls), self.slot(cls, name)), result, (cls, name))
        self.assertIn("&(theWrappedObject->sortIndicator)",
                      slottext.body(self.bound("QStyleOptionHeader"), self.slot("QStyleOptionHeader",
                                                                               "py_get_sortIndicator")))
        report = self.gui.report()
        self.assertNotIn("py_set_sortIndicator", report)   # a field's setter is a name the description may reject
        self.assertNotIn("QStyleOption", report.split("Left out")[1])


if __name__ == "__main__":
    unittest.main()
