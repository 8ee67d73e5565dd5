"""What a module's Qt headers declare that no description binds, each with its reason: the
model of the module's list of names that are not bound (emit_unbound.py writes it).

A module's Qt headers are those of the Qt folders it owns (QtGui's: QtGui, QtWidgets, QtOpenGL,
...): the folder named like the module, and any other folder its description takes headers from
that no module of that name and no other module takes headers from. The list holds the classes
(with the public classes nested in bound ones) and the free functions those headers declare
that no description binds, by name; Qt's internal helpers and operators are not listed."""
from dataclasses import dataclass, field
from typing import Dict, List

from .rules.core import VALUE_BUILTINS

# Scopes of Qt's internal helpers (besides those whose name says Private or starts in lower
# case, such as q20): the machinery of its templates, macros and atomics.
INTERNAL_SCOPES = {"QtSharedPointer", "QtStringBuilder", "QtTsan", "QtGlobalStatic", "QTypeTraits",
                   "QtLinuxFutex", "QtDummyFutex", "QtFutex"}
# Free functions named so are the helpers behind Qt's macros (qt_assert behind Q_ASSERT, the
# meta type registrations of Q_DECLARE_METATYPE_EXTERN).
MACRO_HELPER_PREFIXES = ("qt_", "qRegisterNormalizedMetaType_")

NOT_IN_DESCRIPTION = "not in the description"
CLASS_TEMPLATE = "class template"
FUNCTION_TEMPLATE = "function template"
RAW_POINTER = "takes a raw pointer or a callback"
PENDING = "not bound yet: slots that name it cannot be called"
# A QObject class Python meets through the meta objects of bound subclasses.
META_OBJECT_ONLY = "known to Python from its meta object only, with QObject's members"


@dataclass
class NotBound:
    name: str
    header: str      # as the model gives it: QtCore/qmutex.h
    reason: str


@dataclass
class NotBoundList:
    module: str
    folders: List[str]
    classes: List[NotBound] = field(default_factory=list)
    functions: List[NotBound] = field(default_factory=list)
    # The functions the runtime adds by hand, by package (QtCore: qAbs, ...), which the lists
    # leave out.
    hand_written_functions: Dict[str, List[str]] = field(default_factory=dict)


def owned_folders(d, descriptions):
    """The Qt include folders whose headers are module d's (see the module text)."""
    modules = {other.module for other in descriptions.values()}
    takers = {}
    for other in descriptions.values():
        if other.core_library:
            continue
        for h in other.headers:
            takers.setdefault(h.split("/")[0], set()).add(other.module)
    return sorted(folder for folder, who in takers.items()
                  if folder == d.module or (folder not in modules and who == {d.module}))


def umbrella_headers(folders):
    """The header of each folder that includes all its public headers (QtCore/QtCore)."""
    return ["%s/%s" % (folder, folder) for folder in folders]


def is_internal(name):
    parts = name.split("::")
    if parts[-1].startswith("<") or any("Private" in p for p in parts):
        return True
    return any(p[:1].islower() or p in INTERNAL_SCOPES for p in parts[:-1])


def build(d, descriptions, model):
    """The NotBoundList of module d, from every description and the model of the umbrella
    headers of d's folders (read with the Qt of every module, so that a header's classes
    that need another module, QtSql's relational delegate, are declared)."""
    folders = owned_folders(d, descriptions)
    bound = set(VALUE_BUILTINS)
    pending, hand_written = set(), {}
    for other in descriptions.values():
        bound |= set(other.classes)
        pending |= set(other.pending_classes)
        if other.hand_written_functions:
            hand_written.setdefault(other.package, set()).update(other.hand_written_functions)
    result = NotBoundList(d.module, folders,
                          hand_written_functions={p: sorted(names) for p, names in sorted(hand_written.items())})
    everywhere_by_hand = {n for names in hand_written.values() for n in names}

    def mine(header):
        return header.split("/")[0] in folders

    derived = {}    # an unbound class -> the bound classes deriving from it
    for name in bound:
        if name in model.classes:
            for base in model.subclass_chain(name)[1:]:
                derived.setdefault(base, set()).add(name)
    for name, cls in sorted(model.classes.items()):
        outer = name.rpartition("::")[0]
        if name in bound or not mine(cls.header) or is_internal(name):
            continue
        if outer in model.classes and outer not in bound:
            continue     # the outer class is listed
        if name in model.class_templates:
            continue     # a specialisation (QTypeInfo<QPoint>): the template is listed where declared
        result.classes.append(NotBound(name, cls.header, _class_reason(name, model, pending, derived)))
    listed = {c.name for c in result.classes}
    for name, header in sorted(model.class_templates.items()):
        if name not in listed and name not in bound and mine(header) and not is_internal(name) and \
                name.rpartition("::")[0] not in model.classes:
            result.classes.append(NotBound(name, header, CLASS_TEMPLATE))
    result.classes.sort(key=lambda e: e.name)

    overloads = {}
    for f in model.free_functions:
        scope = f.name.rpartition("::")[0]
        if f.is_specialisation:
            continue     # its template is listed where it is declared
        if not mine(f.header) or is_internal(f.name) or f.name.rpartition("::")[2].startswith(MACRO_HELPER_PREFIXES) or \
                scope in bound or f.name in everywhere_by_hand:
            continue
        overloads.setdefault(f.name, []).append(f)
    for name, fs in sorted(overloads.items()):
        result.functions.append(NotBound(name, fs[0].header, _function_reason(fs)))
    return result


def _class_reason(name, model, pending, derived):
    if name in pending:
        return PENDING
    if name in derived:
        below = sorted(derived[name])
        reason = "base of bound classes (%s)" % ", ".join("`%s`" % n for n in below[:3]) + \
            (" and %d more" % (len(below) - 3) if len(below) > 3 else "")
        if model.classes[name].is_qobject_macro and model.is_qobject(name):
            reason += ", " + META_OBJECT_ONLY
        return reason
    return NOT_IN_DESCRIPTION


def _function_reason(overloads):
    plain = [f for f in overloads if not f.is_template]
    if not plain:
        return FUNCTION_TEMPLATE
    if all(any(_is_raw_pointer(p) for p in f.params) for f in plain):
        return RAW_POINTER
    return NOT_IN_DESCRIPTION


def _is_raw_pointer(p):
    """A parameter Python has no object for: a callback, or a pointer to numbers or memory
    (a pointer to an object of a class and a C string are not)."""
    canonical = p.canonical.replace(" ", "")
    if "(*)" in canonical or "(&)" in canonical:
        return True
    depth = canonical.count("*") + canonical.count("[")
    if depth == 0:
        return False
    return depth > 1 or not (p.class_names or canonical == "constchar*")
