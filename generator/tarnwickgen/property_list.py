"""The list of the Qt properties each bound QObject class declares, and which member of the
property's name each one hides on the class's objects: the generated section "Qt properties" of
docs/bound.md.

A property is its object's attribute, read and written through its getter and setter, and the
attribute wins over every other member of that name: `label.text` is the property, so the getter
`text()` cannot be called on the object (`label.text()` calls the str it gave). The section
shows, per class and package, the properties the class declares itself, and for each one the
getter of another name that still answers, or the member the property hides. The document keeps
the section between two marker lines; the build writes it (generate.py --not-bound DIR
--properties FILE) and generator.property_list holds the document to it."""
import re
from dataclasses import dataclass, field
from typing import Dict, List

BEGIN = "<!-- The Qt properties: written by generator/generate.py --properties from the installed Qt headers"
END = "<!-- End of the Qt properties written by the generator. -->"

# Where the runtime's attribute is not the property (core/registry/TarnwickClassInfo.cpp): on a
# QTimer, "singleShot" is the static function, which the scripts written for other bindings call
# on objects too; the property answers isSingleShot().
ATTRIBUTE_NOT_THE_PROPERTY = {("QTimer", "singleShot")}


@dataclass
class ClassProperties:
    name: str
    # name -> its READ function ("" for none), in the order of the declarations
    readers: Dict[str, str]
    # name -> the kinds of the other members of that name the class or a base declares ("method",
    # "signal", "static function")
    hidden: Dict[str, List[str]] = field(default_factory=dict)


def _members_by_name(model, cls):
    """Every public function of the class and its bases, by name: the kinds of member it is."""
    kinds, todo, seen = {}, [cls], set()
    while todo:
        c = todo.pop()
        if c.name in seen:
            continue
        seen.add(c.name)
        for f in c.functions + c.from_template:
            if f.access != "public" or f.kind != "method":
                continue
            kind = "signal" if f.qt_section == "qt_signal" else "static function" if f.is_static else "method"
            kinds.setdefault(f.name, set()).add(kind)
        todo += [model.classes[b] for b in c.bases if b in model.classes]
    return kinds


def _python_name(slot_name, c_name):
    """The name by which Python calls a wrapper slot on an object, or None for a constructor, a
    destructor, a field's accessor or a protocol slot."""
    static = "static_%s_" % c_name
    if slot_name.startswith(static):
        return slot_name[len(static):]
    if slot_name.startswith("py_q_"):
        return slot_name[len("py_q_"):]
    if slot_name.startswith(("new_", "delete_", "py_", "__")):
        return None
    return slot_name


class _Functions:
    """The names of the functions Python calls on objects of each bound class: its wrapper's
    slots, as the module's binder makes them, and its Qt slots and signals, reached through its
    meta object."""

    def __init__(self, everything, model, binder_of):
        self.model, self.binder_of, self.names = model, binder_of, {}
        self.descriptions = {}
        for d in everything.values():
            for name in d.classes:
                self.descriptions.setdefault(name, d)

    def of(self, name):
        if name not in self.names:
            cls, d = self.model.classes.get(name), self.descriptions.get(name)
            found = set()
            if cls is not None and d is not None:
                b = self.binder_of(d).bind(d.classes[name])
                found = {_python_name(s.name, b.rule.c_name) for s in b.slots} - {None}
                found |= {f.name for f in cls.functions if f.access == "public" and f.qt_section}
            self.names[name] = found
        return self.names[name]

    def callable(self, cls, function):
        """Whether Python calls the function on an object of the class, by the class or a base."""
        todo, seen = [cls], set()
        while todo:
            c = todo.pop()
            if c.name in seen:
                continue
            seen.add(c.name)
            if function in self.of(c.name):
                return True
            todo += [self.model.classes[b] for b in c.bases if b in self.model.classes]
        return False


def _homes(everything, model):
    """class name -> the package of its Python class: that of the first module whose init names
    the class to the runtime, as a class it binds or as a QObject class it leaves pending (whose
    objects the runtime wraps as their meta object's class meanwhile)."""
    homes = {}
    for d in sorted(everything.values(), key=lambda d: (not d.core_library, d.init_order or 0, d.module)):
        for name in list(d.pending_classes) + list(d.classes):
            if name in d.classes or model.is_qobject(name):
                homes.setdefault(name, d.package)
    return homes


def build(everything, model, binder_of):
    """package -> [ClassProperties] of the QObject classes the descriptions bind that declare
    properties, by class name; the packages in the order of their names. binder_of(description):
    the module's rules.Binder on the model."""
    packages = {}
    homes = _homes(everything, model)
    functions = _Functions(everything, model, binder_of)
    for d in everything.values():
        for name in d.classes:
            cls = model.classes.get(name)
            if cls is None or not (cls.properties or cls.private_properties) or not model.is_qobject(name):
                continue
            members = _members_by_name(model, cls)
            # A private property's functions are its private part's: the class has no getter.
            declared = dict.fromkeys(cls.private_properties, "")
            declared.update((p, cls.property_readers.get(p, "")) for p in cls.properties)
            # A getter the binding leaves out (QQuickItem's transform(), of a type Python cannot
            # take) is none for Python.
            entry = ClassProperties(name, {p: getter if getter and functions.callable(cls, getter) else ""
                                           for p, getter in declared.items()})
            for p, getter in declared.items():
                # The getter of the property's name is the member every such property hides.
                kinds = set(members.get(p, ())) if getter != p else set()
                if kinds:
                    entry.hidden[p] = sorted(kinds)
            packages.setdefault(homes[name], []).append(entry)
    return {p: sorted(entries, key=lambda e: e.name) for p, entries in sorted(packages.items())}


def _property_text(cls, name, getter, hidden):
    if (cls, name) in ATTRIBUTE_NOT_THE_PROPERTY:
        return "`%s` (the attribute is the static function; the property is `%s()`)" % (name, getter)
    notes = []
    if getter and getter != name:
        notes.append("`%s()`" % getter)
    elif not getter:
        notes.append("no getter")
    if hidden:
        notes.append("hides the %s `%s`" % (" and the ".join(hidden), name))
    return "`%s`" % name + (" (%s)" % "; ".join(notes) if notes else "")


def text(packages):
    """The section, marker lines included."""
    lines = [
        BEGIN,
        "     and the descriptions; not edited by hand. tests: generator.property_list. -->",
        "",
        "## Qt properties",
        "",
        "A Qt property of an object is its attribute: `label.text` reads it, through its getter `text()`, and",
        "`label.text = \"hi\"` writes it, through its setter (as `label.setText(\"hi\")` does). The attribute",
        "hides every other member of its name on the object, the getter first. Where the getter has the",
        "property's name (a name below without brackets), `label.text()` calls the value the property gave",
        "and fails: \"'str' object is not callable\" (\"'int' object is not callable\" for",
        "`mapper.currentIndex()`). Read the attribute, or call the class's function, which stays the",
        "getter: `QLabel.text(label)`. A getter of another name, in brackets, is called as it is",
        "(`button.isChecked()`); \"no getter\": Python has no function that reads the property (Qt reads it",
        "through the class's private part, or the getter takes a type Python cannot take), only the",
        "attribute; and a bracket names any other member the property hides (the `viewBox` of a",
        "`QSvgRenderer` hides its `viewBox()`). Each line gives the properties its class declares; a class",
        "has those of its bases too (a `QLabel` those of `QFrame`, `QWidget` and `QObject`).",
    ]
    for package, entries in packages.items():
        lines += ["", "### %s" % package, ""]
        for e in entries:
            names = sorted(e.readers, key=lambda n: (n.lower(), n))
            lines.append("- `%s`: %s" % (e.name, ", ".join(_property_text(e.name, n, e.readers[n], e.hidden.get(n, []))
                                                          for n in names)))
    lines += ["", END]
    return "\n".join(lines) + "\n"


def section_of(document):
    """The generated section of a document's text, marker lines included; "" when it has none."""
    m = re.search(r"^%s.*?^%s$\n?" % (re.escape(BEGIN), re.escape(END)), document, re.M | re.S)
    return m.group(0) if m else ""


def splice(document, section):
    """The document with its generated section replaced by section (appended when it has none)."""
    old = section_of(document)
    if old:
        return document.replace(old, section, 1)
    return document.rstrip("\n") + "\n\n" + section
