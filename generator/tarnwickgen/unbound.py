"""What a module's Qt headers declare that no description binds, each with its reason: the
model of the module's list of names that are not bound (emit_unbound.py writes it).

A module's Qt headers are the public headers of the Qt folders it owns (QtGui's: QtGui,
QtWidgets, QtOpenGL, ...): the folder named like the module, and any other folder its
description takes headers from that no module of that name and no other module takes headers
from. The list holds the classes
(with the public classes nested in bound ones) and the free functions those headers declare
that no description binds, by name, and the member templates of the bound classes that Python
has no member of that name for; Qt's internal helpers and operators are not listed."""
import os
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
MEMBER_TEMPLATE = "member template"
RAW_POINTER = "takes a raw pointer or a callback"
PENDING = "not bound yet: slots that name it cannot be called"
# A QObject class Python meets through the meta objects of bound subclasses.
META_OBJECT_ONLY = "known to Python from its meta object only, with QObject's members"
# The classes the runtime converts itself (rules.core.VALUE_BUILTINS) but gives no Python class,
# with what Python passes and gets for them. QMetaObject, the runtime's too, has its class.
CONVERTED = "no class: the runtime converts it to and from %s"
CONVERTED_CLASSES = {
    "QString": "a `str`",
    "QStringView": "a `str`",
    "QAnyStringView": "a `str`",
    "QLatin1String": "a `str`",
    "QByteArray": "`bytes` (or a `str`, as UTF-8; not a `bytearray`); a result is a bytes-like copy",
    "QByteArrayView": "`bytes` (or a `str`, as UTF-8; not a `bytearray`)",
    "QChar": "an `int`, the character's code (`ord('x')`), not a one-character `str`",
    "QVariant": "the Python value (None for the empty one)",
    "QKeyCombination": "an `int` (`Qt.Key_S` or'd with `Qt.CTRL`); a result (`QKeyEvent.keyCombination()`) is an "
                       "object without members that `QKeySequence` takes",
}
RUNTIME_CLASSES = {"QMetaObject"}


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
    # The member templates of the module's bound classes that Python has no member of that
    # name for ("QAction::setMenu"), and those the runtime answers itself ("QObject::findChild"),
    # which the lists leave out.
    members: List[NotBound] = field(default_factory=list)
    runtime_members: List[str] = field(default_factory=list)
    # The templates of the headers that the runtime treats as its own (QList, QFlags, ...).
    runtime_templates: List[str] = field(default_factory=list)
    # The bound classes of the module whose << is a slot (a description's stream_slots).
    stream_slot_classes: List[str] = field(default_factory=list)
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


# Headers of a module's folder that are not its API on this platform, each named for why:
# another platform's (Windows, VxWorks) and Qt's bootstrap tools' configuration, which do not
# compile here, and the Khronos GL extension headers Qt ships beside its own, which declare no
# Qt name. The module's umbrella header leaves them out too.
NOT_API_HEADERS = ("qt_windows.h", "qwindowdefs_win.h", "qfunctions_vxworks.h", "qconfig-bootstrapped.h",
                   "qatomic_bootstrap.h", "qopenglext.h", "qopengles2ext.h")
# The parts of a header kept in a file of their own (qfuture_impl.h of qfuture.h): that header
# includes them, and they have no include guard to be read twice.
IMPLEMENTATION_PART_SUFFIX = "_impl.h"


def public_headers(folders, include_dirs):
    """Every public header of the folders, as "QtGui/qvulkanwindow.h": the header files at the
    top of each folder (Qt keeps the private ones in a folder of their own) but those of
    NOT_API_HEADERS and the implementation parts of other headers. Not only the umbrella
    header's: it leaves out headers a user still includes (the OpenGL function tables of each GL
    version, the Vulkan classes)."""
    headers = []
    for folder in folders:
        path = next((os.path.join(d, folder) for d in include_dirs
                     if os.path.isfile(os.path.join(d, folder, folder))), None)
        if path is None:
            raise RuntimeError("no include folder holds the Qt folder %s" % folder)
        headers += ["%s/%s" % (folder, name) for name in sorted(os.listdir(path))
                    if name.endswith(".h") and not name.endswith(IMPLEMENTATION_PART_SUFFIX)
                    and name not in NOT_API_HEADERS and os.path.isfile(os.path.join(path, name))]
    return headers


def is_internal(name):
    parts = name.split("::")
    if parts[-1].startswith("<") or any("Private" in p for p in parts):
        return True
    return any(p[:1].islower() or p in INTERNAL_SCOPES for p in parts[:-1])


def build(d, descriptions, model):
    """The NotBoundList of module d, from every description and the model of the public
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
    described = {name for other in descriptions.values() for name in other.classes}
    for name, cls in sorted(model.classes.items()):
        outer = name.rpartition("::")[0]
        if name in VALUE_BUILTINS and name not in described and name not in RUNTIME_CLASSES and mine(cls.header):
            if name not in CONVERTED_CLASSES:
                raise RuntimeError("%s: the runtime converts %s: unbound.CONVERTED_CLASSES lacks what Python passes "
                                   "for it" % (cls.header, name))
            result.classes.append(NotBound(name, cls.header, CONVERTED % CONVERTED_CLASSES[name]))
            continue
        if name in bound or not mine(cls.header) or is_internal(name):
            continue
        if outer in model.classes and outer not in bound:
            continue     # the outer class is listed
        if name in model.class_templates:
            continue     # a specialisation (QTypeInfo<QPoint>): the template is listed where declared
        result.classes.append(NotBound(name, cls.header, _class_reason(name, model, pending, derived)))
    listed = {c.name for c in result.classes}
    result.stream_slot_classes = sorted(name for name, rule in d.classes.items() if rule.stream_slots)
    result.runtime_templates = sorted(name for name, header in model.class_templates.items()
                                      if name in VALUE_BUILTINS and mine(header))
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
    runtime_members = {(c, m) for other in descriptions.values() for c, rule in other.classes.items()
                       for m in rule.runtime_members}
    result.runtime_members = sorted("%s::%s" % (c, m) for c, m in runtime_members
                                    if c in model.classes and mine(model.classes[c].header))
    # A class the runtime converts has no members in Python: its row says so.
    result.members = [NotBound("%s::%s" % (name, member), model.classes[name].header, MEMBER_TEMPLATE)
                      for name in sorted(bound - listed) if name in model.classes and mine(model.classes[name].header)
                      for member in _member_templates_python_lacks(name, model)
                      if (name, member) not in runtime_members]
    return result


def _member_templates_python_lacks(name, model):
    """The names of the public member templates of class name (operators and constructors aside)
    that neither the class nor a base declares a plain public function of: Python has no member
    of that name, where a plain one would be bound and take the calls Python can make."""
    plain = {f.name for c in model.subclass_chain(name) for f in model.classes[c].functions
             if not f.is_template and f.access == "public"}
    short = name.rpartition("::")[2]
    return sorted({f.name for f in model.classes[name].functions
                   if f.is_template and f.access == "public" and not f.name.startswith("operator") and
                   f.name != short and f.name not in plain})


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
