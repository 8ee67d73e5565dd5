"""What the fidelity tests of every module share: the generator's model of a module, the
comparison of its wrapper slot lists with a reference list, and the test class setup around
them (ModuleFidelity, LeavesPending, RegistrationOrder).

A module's fidelity test lives beside its other tests (tests/bindings/<module>/fidelity/,
tests/core/builtins/fidelity/) with its reference lists in expected_slots.py; it runs with
Debian's Python (libclang) and reads Qt with the flags the build wrote (TARNWICK_QT_FLAGS)."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "generator"))

from tarnwickgen.module import ModuleBuild, QtFlags  # noqa: E402

# The include folders and definitions of Qt's Core, Gui and Widgets, written by the build.
QT_FLAGS = os.environ["TARNWICK_QT_FLAGS"]

_builds = {}

# The QObject virtuals a QObject shell routes first, with their fallbacks: (name,
# overrideArgumentTypes, class whose implementation runs without a Python method).
QOBJECT_OVERRIDES = [
    ("event", ["bool", "QEvent*"], "QObject"),
    ("eventFilter", ["bool", "QObject*", "QEvent*"], "QObject"),
    ("timerEvent", ["", "QTimerEvent*"], "QObject"),
    ("childEvent", ["", "QChildEvent*"], "QObject"),
    ("customEvent", ["", "QEvent*"], "QObject"),
]


def build(description):
    """The generator's model of the module a description (relative to the repository) gives."""
    if description not in _builds:
        _builds[description] = ModuleBuild(os.path.join(ROOT, description), QtFlags.read(QT_FLAGS))
    return _builds[description]


def bound_in(builds, name):
    for b in (b for build in builds for b in build.bound):
        if b.name == name:
            return b
    raise AssertionError("class %s is not generated" % name)


class ModuleFidelity:
    """What a module's fidelity test class shares, mixed in before unittest.TestCase: the
    descriptions `modules` names ({attribute: description relative to the repository}) are
    built once and set as class attributes, `builds` holds them in that order, `bound` finds a
    class in them, and test_slot_lists compares the slot lists of `expected` ({class: reference
    list}) with the generated ones once `differences` apply."""
    modules = {}
    expected = {}
    differences = []

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        for attribute, description in cls.modules.items():
            setattr(cls, attribute, build(description))
        cls.builds = [build(description) for description in cls.modules.values()]

    def bound(self, name):
        return bound_in(self.builds, name)

    def test_slot_lists(self):
        problems = slot_list_problems(self.expected, self.differences, self.bound)
        self.assertFalse(problems, "\n".join(problems))

    def parameter_ownership(self):
        """(class, slot, parameter, ownership) of each parameter with an ownership marker, in the
        order of `expected` and of the slots."""
        return [(name, s.name, p.name, p.ownership) for name in self.expected for s in self.bound(name).slots
                for p in s.params if p.ownership]


class DeclaresEnums:
    """Mixed in after ModuleFidelity: the enums each wrapper of `expected` declares, with their
    keys and flags types, are those `enums` gives ({class: {enum: (keys, flags)}}), none for a
    class it leaves out."""
    enums = {}

    def test_enums(self):
        for name in self.expected:
            found = {e: (enum.keys, flags) for e, enum, flags in self.bound(name).enums}
            self.assertEqual(found, self.enums.get(name, {}), name)


class LeavesPending:
    """Mixed in after ModuleFidelity: the classes the reference lists name have left the
    pending classes of the descriptions."""
    def test_pending_classes(self):
        for module in self.builds:
            self.assertFalse(set(module.description.pending_classes) & set(self.expected))


class RegistrationOrder:
    """Mixed in before unittest.TestCase: check_rows builds a description and checks that its
    init registers its classes in the order `expected` gives."""
    def check_rows(self, description, package, expected):
        """The module, its init, its registration rows (registration_rows) and their class names."""
        module = build(description)
        init = module.files()["Tarnwick_init_%s.cpp" % package]
        rows = registration_rows(init, package)
        names = [m["qobject"] or m["cpp"] for m in rows]
        self.assertEqual(names, [n for n in expected if n in names])
        return module, init, rows, names


def grouped(slots):
    """Slot list in the reference form: consecutive meta methods of one name
    (overloads and moc clones) become "name (n)". Hand-written slots come as names."""
    out = []
    for s in slots:
        name, count = (s, 1) if isinstance(s, str) else (s.name, s.meta_count())
        if out and out[-1][0] == name:
            out[-1][1] += count
        else:
            out.append([name, count])
    return [name if n == 1 else "%s (%d)" % (name, n) for name, n in out]


def slot_list_problems(expected_lists, differences, bound):
    """The classes whose generated slot list differs from the reference once the listed
    differences are applied (a difference without reference entry appends a slot; a list
    replaces one reference entry by several)."""
    problems = ["difference entry for %s, which has no reference list" % cls
                for cls, _, _, _ in differences if cls not in expected_lists]
    for name, expected in expected_lists.items():
        adjusted = list(expected)
        for cls, reference_entry, ours, reason in differences:
            if cls != name:
                continue
            if reference_entry is None:
                adjusted.append(ours)
                continue
            if reference_entry not in adjusted:
                problems.append("stale difference entry for %s: %s" % (cls, reference_entry))
                continue
            i = adjusted.index(reference_entry)
            if ours is None:
                del adjusted[i]
            elif isinstance(ours, list):
                adjusted[i:i + 1] = ours
            else:
                adjusted[i] = ours
        actual = grouped(bound(name).declaration_order())
        if actual != adjusted:
            problems.append("%s\n  expected: %s\n  generated: %s" % (name, adjusted, actual))
    return problems


def own_slots_of_reimplementations(entries):
    """Differences of reimplementations whose own source tests a pointer's null (the table of
    Qt's source names it) while their base's slot refuses None or may: each is a slot of its own
    too, before its py_q_ slot, so that the object's method takes what super() takes (entries:
    (class, function))."""
    return [(cls, "py_q_" + function, [function, "py_q_" + function],
             "its own source tests the null of a pointer: the object's method is its own")
            for cls, function in entries]


def hashed_by_value(entries):
    """Differences of classes whose values C++ compares and hashes with qHash: each gets a
    __hash__ slot, after its text form or truth value (entries: (class, the entry it follows)),
    since Python requires equal values to hash equal."""
    return [(cls, after, [after, "__hash__"], "hashes as Qt's qHash does, which equal values share")
            for cls, after in entries]


def list_element_members(cls, entries):
    """Differences of a class with a QList base whose members taking one element (append,
    prepend, push_back, replace, fill, startsWith, ... of one point) are bound, as are == and
    != where C++ compares the lists by value: the entries (reference entry, as generated) the
    classes share, then the class's own."""
    shared = [("empty", ["empty", "endsWith", "fill (2)"]), ("removeLast", ["removeLast", "replace"]),
              ("resize", "resize (2)"), ("squeeze", ["squeeze", "startsWith"])]
    return [(cls, reference, ours, "QList's one-element members; == and != by value")
            for reference, ours in shared + entries]


# The polygons' own entries for list_element_members (QPolygon and QPolygonF alike).
POLYGON_ELEMENT_MEMBERS = [
    ("append", "append (2)"),
    ("move", ["move", "__ne__"]),
    ("__iadd__", ["__iadd__ (2)", "__eq__"]),
    ("pop_front", ["pop_front", "prepend", "push_back", "push_front"]),
    ("value", "value (2)"),
]


def redeclared_enums(bound, names):
    """The enums each class re-declares: {class: {enum: (keys, flag types)}}, classes without any left out."""
    found = {name: {e: (enum.keys, flags) for e, enum, flags in bound(name).enums} for name in names}
    return {name: enums for name, enums in found.items() if enums}


def ownership_markers(bound, names):
    """(class, slot, parameter, marker) of every marked parameter, then ("return") of every
    marked result, class by class in slot order."""
    found = []
    for name in names:
        slots = bound(name).slots
        found += [(name, s.name, p.name, p.ownership) for s in slots for p in s.params if p.ownership]
        found += [(name, s.name, "return", s.result.ownership) for s in slots if s.result.ownership]
    return found


def py_q_kind_problems(bound, names, guarded):
    """The py_q_ slots that do not call as they should: those of pure virtuals (`guarded`,
    {class: [slot]}) through the vtable, guarded against their own override; all others the
    class's own implementation."""
    from tarnwickgen.bound import SlotKind
    problems = []
    for name in names:
        for s in bound(name).slots:
            if not s.name.startswith("py_q_"):
                continue
            if s.name in guarded.get(name, []):
                kinds = (SlotKind.GUARDED_CALL, SlotKind.PROTECTED_GUARDED_CALL)
            else:
                kinds = (SlotKind.BASE_CALL, SlotKind.PROTECTED_BASE_CALL)
            if s.kind not in kinds:
                problems.append("%s.%s: %s" % (name, s.name, s.kind))
    return problems


def installed_qt_version():
    qconfig = [os.path.join(d, "QtCore", "qconfig.h") for d in QtFlags.read(QT_FLAGS).include_dirs]
    with open([p for p in qconfig if os.path.exists(p)][0]) as f:
        major, minor, patch = map(int, re.search(r'QT_VERSION_STR "(\d+)\.(\d+)\.(\d+)"', f.read()).groups())
    return (major << 16) | (minor << 8) | patch


def registration_rows(init, package):
    """The registration lines of a module's init, in order, as matches: `qobject` (the class
    of a row registered by its meta object) or `cpp` and `base` (a C++ row), `w` (the
    wrapper's class suffix), `binder` and `flags`."""
    row = re.compile(r'  TarnwickBindingSupport::register(?:Class\(&(?P<qobject>[\w:]+)::staticMetaObject|'
                     r'CPPClass\("(?P<cpp>[\w:]+)", "(?P<base>[\w:]*)"), "%s", '
                     r'TarnwickCreateObject<TarnwickWrapper_(?P<w>\w+)>, (?P<binder>[\w<>:]+), module, '
                     r'(?:int\()?(?P<flags>0x[0-9a-f]+)u?\)?\);$' % package, re.M)
    return list(row.finditer(init))
