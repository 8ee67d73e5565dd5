"""docs/bound.md's list of the Qt properties each bound class declares, held to the classes Python
sees: each line names the properties the class's meta object adds to its bases', every class that
adds some has its line, and what a line says of a property's getter and of the member it hides is
what the class's attribute and an object's attribute give. The web engine's classes are checked by
tests/bindings/qtwebengine/webengine/test_webengine_property_list.py, which loads this file."""
import importlib
import os
import re
import types
import unittest

import Tarnwick
from Tarnwick.QtCore import QObject, QTimer

DOCUMENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "docs", "bound.md")
# The packages whose classes a runner registers only as the web engine's host.
WEB_ENGINE = "QtWebEngineWidgets"
SLOT_FUNCTION = type(QObject.deleteLater)


def documented():
    """package -> {class name: {property: its bracket's text, "" for none}}, from the document."""
    with open(DOCUMENT, encoding="utf-8") as f:
        text = f.read()
    section = text[text.index("\n## Qt properties\n"):]
    packages, package = {}, None
    for line in section.splitlines():
        heading = re.match(r"### (\w+)$", line)
        entry = re.match(r"- `(\w+)`: (.*)$", line)
        if heading:
            package = packages.setdefault(heading.group(1), {})
        elif entry:
            items = re.findall(r"`(\w+)`(?: \(((?:[^()]|\(\))*)\))?(?:, |$)", entry.group(2))
            package[entry.group(1)] = dict(items)
    return packages


def all_properties(cls):
    """The names of every property of the class's meta object, as its help gives them."""
    text = cls.help()
    if "\nProperties:\n" not in text:
        return set()
    block = text.split("\nProperties:\n", 1)[1]
    return {m.group(1) for m in re.finditer(r"^(\w+) \(", block.split("\nConstructors:\n")[0].split("\nSlots:\n")[0],
                                            re.M)}


class PropertyChecks:
    """The checks, for the classes of the packages given."""

    def check_packages(self, names):
        listed = documented()
        classes = {}
        for name in names:
            package = importlib.import_module("Tarnwick." + name)
            # A package makes its classes as they are first asked for: dir() names them all.
            for n in dir(package):
                c = getattr(package, n)
                # The core registers QObject itself before the bindings do, in its own package.
                if isinstance(c, type) and issubclass(c, QObject) and \
                        c.__module__ in (package.__name__, "Tarnwick.private"):
                    classes[n] = (name, c)
        # The listed classes of every package: a class's bases may be another package's.
        bases = [getattr(importlib.import_module("Tarnwick." + p), n) for p in listed for n in listed[p]
                 if p != WEB_ENGINE or WEB_ENGINE in names]
        for name, (package, cls) in sorted(classes.items()):
            inherited = set()
            for base in bases:
                if base is not cls and issubclass(cls, base):
                    inherited |= all_properties(base)
            own = all_properties(cls) - inherited
            entries = listed.get(package, {}).get(name)
            with self.subTest(name):
                if entries is None:
                    self.assertEqual(own, set(), "%s adds properties, but has no line in %s" % (name, package))
                    continue
                # A property the class declares anew, as a base does (QDialog's modal), is its own
                # too, which the names alone do not show.
                self.assertEqual(own - set(entries), set())
                self.assertEqual(set(entries) - own - inherited, set())
                for prop, note in entries.items():
                    self.check_note(cls, prop, note)

    def check_note(self, cls, prop, note):
        attribute = getattr(cls, prop)
        getter = re.match(r"`(\w+)\(\)`", note)
        if cls is QTimer and prop == "singleShot":
            # The one name whose attribute is not the property, on objects too.
            self.assertIsInstance(QTimer().singleShot, SLOT_FUNCTION)
            self.assertIn("the attribute is the static function", note)
            return
        if not note or "hides the method" in note or "hides the static function" in note:
            # The class's attribute stays the function the property hides on objects.
            self.assertIsInstance(attribute, SLOT_FUNCTION, "%s.%s" % (cls.__name__, prop))
        else:
            self.assertNotIsInstance(attribute, SLOT_FUNCTION, "%s.%s" % (cls.__name__, prop))
        if getter:
            self.assertIsInstance(getattr(cls, getter.group(1)), SLOT_FUNCTION,
                                  "%s.%s" % (cls.__name__, getter.group(1)))


class PropertyList(PropertyChecks, unittest.TestCase):
    def test_each_class_lists_the_properties_it_adds(self):
        # Every package of the bindings this runner registers (all but the web engine's); "Qt"
        # holds them all.
        names = [n for n in dir(Tarnwick)
                 if isinstance(getattr(Tarnwick, n), types.ModuleType) and n.startswith("Qt") and n != "Qt"]
        self.assertEqual(set(documented()) - set(names), {WEB_ENGINE})
        self.check_packages(names)

    def test_the_class_keeps_the_function_a_property_hides(self):
        from Tarnwick.QtCore import QRect
        from Tarnwick.QtGui import QLabel
        from Tarnwick.QtSvg import QSvgRenderer
        label = QLabel("hi")
        self.assertEqual(QLabel.text(label), "hi")
        # A property hides a member of its name that is not its getter as well.
        renderer = QSvgRenderer()
        self.assertEqual(renderer.viewBox, renderer.viewBoxF())
        self.assertIsInstance(QSvgRenderer.viewBox(renderer), QRect)


if __name__ == "__main__":
    unittest.main()
