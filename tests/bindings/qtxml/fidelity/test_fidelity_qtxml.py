"""Tarnwick_init_QtXml and the QtXml wrappers against their reference binding: the rows in
wrapper-name order with their first bases, shell binders and flag words, the list converters
after them; the slot lists and re-declared enums; the checks that keep list positions inside
an attribute list, and the readers and writers that keep what they read from or write to."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]

from fidelity import bound_in, build, registration_rows, slot_list_problems  # noqa: E402
from tarnwickgen.bound import Handling  # noqa: E402
from expected_qtxml import (ENUMS, EXPECTED, FLAGS, LIST_CONVERTERS, QT64_ABSENT, QT64_ABSENT_ENUMS,  # noqa: E402
                            QT64_DIFFERENCES, ROWS, SHELL)


class QtXmlFidelity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.xml = build("bindings/qtxml/qtxml.toml")
        cls.init = cls.xml.files()["Tarnwick_init_QtXml.cpp"]
        cls.rows = registration_rows(cls.init, "QtXml")

    def bound(self, name):
        return bound_in([self.xml], name)

    def test_rows_follow_the_table(self):
        expected = [(name, base) for name, base in ROWS if name not in QT64_ABSENT]
        self.assertEqual([(m["cpp"], m["base"]) for m in self.rows], expected)
        for m in self.rows:
            with self.subTest(m["cpp"]):
                self.assertEqual(m["w"], m["cpp"].replace("::", "__"))
                self.assertEqual(m["binder"] != "nullptr", m["cpp"] in SHELL, m["binder"])
                self.assertEqual(hex(int(m["flags"], 16)), hex(FLAGS.get(m["cpp"], 0)))
        for absent in ("addParentClass", "addPolymorphicHandler", "addParameterTypeAlias", "registerGlobalNamespace"):
            self.assertNotIn(absent, self.init)

    def test_list_converters_after_the_rows(self):
        converters = re.findall(r"qRegisterMetaType<QList<(\w+)>>\(\"QList<(\w+)>\"\)", self.init)
        self.assertEqual(converters, [(t, t) for t in LIST_CONVERTERS])
        self.assertGreater(self.init.index("qRegisterMetaType<"), self.init.rindex("TarnwickBindingSupport::register"))

    def test_slot_lists(self):
        problems = slot_list_problems(EXPECTED, QT64_DIFFERENCES, self.bound)
        self.assertFalse(problems, "\n".join(problems))

    def test_absent_class_is_reported_without_a_row(self):
        report = self.xml.report()
        for name in QT64_ABSENT:
            self.assertIsNone(self.bound(name).cpp)
            self.assertNotIn('"%s"' % name, self.init)
            self.assertIn("class %s: not declared by the installed Qt headers" % name, report)

    def test_enums(self):
        for cls, enums in ENUMS.items():
            found = {name: ([k for k, _ in enum.keys], flags) for name, enum, flags in self.bound(cls).enums}
            expected = {name: e for name, e in enums.items() if (cls, name) not in QT64_ABSENT_ENUMS}
            self.assertEqual(found, expected, cls)

    def test_attribute_list_positions_are_checked(self):
        """Qt only asserts on positions outside the list: each raises IndexError instead."""
        checks = {}
        for s in self.bound("QXmlStreamAttributes").slots:
            checks.setdefault(s.name, set()).update(c.kind for c in s.checks)
        for name in ("first", "last", "constFirst", "constLast", "removeFirst", "removeLast"):
            self.assertIn("nonempty", checks[name], name)
        for name in ("takeAt", "removeAt", "move", "swapItemsAt"):
            self.assertEqual(checks[name], {"index"}, name)
        self.assertEqual(checks["sliced"], {"count", "span"})
        self.assertEqual(checks["remove"], {"span"})
        # Single elements come back as copies, never as addresses into the list.
        for s in self.bound("QXmlStreamAttributes").slots:
            if s.name in ("first", "last", "constFirst", "constLast") and not s.params:
                self.assertEqual(s.result.handling, Handling.VALUE, s.name)

    def test_dom_handles_need_their_source(self):
        """Qt frees a document's nodes with its last handle: every DOM handle a DOM call gives,
        or a constructor copies, needs the object it came from; other results do not."""
        needing = {(cls, s.name) for cls in ("QDomNode", "QDomElement", "QDomDocument", "QDomNamedNodeMap")
                   for s in self.bound(cls).slots if s.result.needs_this}
        for expected in [("QDomNode", "firstChild"), ("QDomNode", "ownerDocument"), ("QDomNode", "childNodes"),
                         ("QDomElement", "attributes"), ("QDomDocument", "createElement"),
                         ("QDomDocument", "implementation"), ("QDomNamedNodeMap", "namedItem")]:
            self.assertIn(expected, needing)
        self.assertNotIn(("QDomNode", "nodeName"), needing)
        copies = [s for s in self.bound("QDomElement").slots if s.name == "new_QDomElement" and s.params]
        self.assertTrue(copies and all(p.needed_by_this for s in copies for p in s.params))
        self.assertFalse(any(s.result.needs_this for s in self.bound("QXmlStreamReader").slots))
        wrapper = self.xml.files()["TarnwickWrapper_QDomNode.h"]
        self.assertIn("TarnwickNeedsThis<QDomNode> firstChild(", wrapper)

    def test_readers_and_writers_keep_their_devices(self):
        kept = {(cls, s.name, p.name) for cls in ("QXmlStreamReader", "QXmlStreamWriter")
                for s in self.bound(cls).slots for p in s.params if p.keep_alive}
        self.assertEqual(kept, {
            ("QXmlStreamReader", "new_QXmlStreamReader", "device"), ("QXmlStreamReader", "setDevice", "device"),
            ("QXmlStreamReader", "setEntityResolver", "resolver"),
            ("QXmlStreamWriter", "new_QXmlStreamWriter", "device"), ("QXmlStreamWriter", "new_QXmlStreamWriter", "array"),
            ("QXmlStreamWriter", "setDevice", "device"),
        })
        wrapper = self.xml.files()["TarnwickWrapper_QXmlStreamWriter.h"]
        self.assertNotIn("QString*", wrapper)   # no writer on text that lives only for the call


if __name__ == "__main__":
    unittest.main()
