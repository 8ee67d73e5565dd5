"""Loads a module description (bindings/<module>/<module>.toml); see generator/README.md."""
import glob
import os
import re
import tomllib
from dataclasses import dataclass, field
from typing import Dict, List, Optional, Union

from . import nulltable


@dataclass
class ClassRule:
    name: str
    shell: bool = False
    flags: Optional[int] = None      # None: derived from the slots
    constructors: bool = True
    implicit_copy: bool = False
    protected_constructors: bool = False   # new_ slots of protected constructors build the shell
    enums: List[str] = field(default_factory=list)
    reject: List[str] = field(default_factory=list)
    return_address: List[str] = field(default_factory=list)
    copy_result: List[str] = field(default_factory=list)
    ownership: Dict[str, str] = field(default_factory=dict)
    # Pointer parameters the rules let take None whose null Qt reads all the same (keyed as
    # ownership): None does not convert.
    refuses_none: List[str] = field(default_factory=list)
    # Pointer parameters beyond the rules whose null a binding test shows Qt testing (keyed as
    # ownership), each with what Qt does with the null: None is a null pointer.
    accepts_none: Dict[str, str] = field(default_factory=dict)
    keep_alive: List[str] = field(default_factory=list)
    # Of the kept arguments, those the object uses without noticing their deletion (a raw pointer
    # Qt never clears): Python's delete() of one is refused while the object keeps it.
    unwatched: List[str] = field(default_factory=list)
    # Results that are parts whose deletion the object notices only as their parent (a widget's
    # layout): setParent of one is refused while its parent answers it.
    # Setters that add to what the object points to rather than replace it (a deprecated name
    # of an addition): their keep_alive arguments are held as long as the object.
    setters_that_add: List[str] = field(default_factory=list)
    # Parameters that convert only what the strict pass takes, in both passes (keyed as ownership).
    strict: List[str] = field(default_factory=list)
    # Parameters with which the call waits for another thread that may run Python (keyed as
    # ownership): the call gives the interpreter lock up, where it would keep it.
    waits_for_threads: List[str] = field(default_factory=list)
    no_default: List[str] = field(default_factory=list)   # parameters whose C++ default the slot drops
    to_string: Optional[str] = None
    nonzero: Optional[Union[str, bool]] = None   # None: derived; False: none; else the test
    hand_written: Optional[str] = None
    hand_written_constructors: Optional[str] = None
    # Classes of this module whose shells the hand-written slots make (the items a scene's
    # convenience calls make): the class's header includes their wrapper headers.
    makes_shells: List[str] = field(default_factory=list)
    parents: List[str] = field(default_factory=list)
    # Virtuals a base already offers whose plain slot the class declares again, as its own
    # (QQuickItem's event): found on the class before the base's.
    own_slots: List[str] = field(default_factory=list)
    checks: Dict[str, str] = field(default_factory=dict)
    watch: Optional[str] = None      # accessor of the QObject a value points into (QModelIndex.model),
                                     # or a function of an init include taking the value
    null_falls_back: List[str] = field(default_factory=list)   # overrides whose null result runs C++
    # Virtuals returning the item at an index ("itemAt") that Qt dereferences for every index
    # below what another virtual of the class answers ("count"), by name -> that virtual.
    counted_by: Dict[str, str] = field(default_factory=dict)
    meta_type: bool = False          # the init registers the class's Qt meta type: copied through it
    guard_fallback: List[str] = field(default_factory=list)   # virtuals whose C++ overloads call each other
    # Void virtuals whose "holds" checks also stand before their shell's C++ implementation: Qt's
    # own call that fails them does nothing.
    checked_fallback: List[str] = field(default_factory=list)
    # Types of the class's slots that Python can neither pass nor receive, each with the reason
    # it is left so (tests/bindings/check_unconvertible_types.py holds every other such type
    # for a fault).
    unconvertible: Dict[str, str] = field(default_factory=dict)
    # Constructors ("QMovie(QIODevice*, const QByteArray&, QObject*)") in the order a call
    # from Python tries them, before the others (see rules/constructors.py).
    constructor_order: List[str] = field(default_factory=list)
    # The cast template with which Qt takes an object of the class for a subclass by its fields
    # ("qstyleoption_cast"): objects Python made are refused where their fields name another class.
    field_cast: Optional[str] = None
    # Virtuals ("itemChange") whose result Qt must get as the value it offered for some values
    # of their enum parameter (["ItemParentChange", "ItemSceneChange"]), whatever a Python
    # override answers; in the shells of the class and of every class below it.
    keeps_offered: Dict[str, List[str]] = field(default_factory=dict)
    # The test (isValid) without which the object holds none of what its members read: a value
    # Python made without its source (QTextLine()). Unless it is true, every other member
    # answers its result type's default value (and does nothing).
    inert_unless: Optional[str] = None
    # Signals ("clicked") whose emitter tests that the object lives after each handler (a guard
    # in QAbstractButton's click()): a deferred deletion Python has Qt deliver inside such a
    # handler runs there; in a handler of any other signal Qt emits it waits for the handler's end.
    emits_guarded: List[str] = field(default_factory=list)
    # Member << operators returning the object (a message stream such as QQmlInfo) become
    # __lshift__ slots, which Python reaches by that name.
    stream_slots: bool = False
    # A handle onto data that Qt frees with another object's last handle (a DOM node, whose
    # document goes with its last handle): results of such classes, and copies constructors
    # make of them, need the object they came from (see rules/sources.py).
    needs_source: bool = False
    # Members the runtime gives the class's Python objects itself (QObject's findChild), which the
    # lists of what is not bound leave out.
    runtime_members: List[str] = field(default_factory=list)

    @property
    def c_name(self):
        return self.name.replace("::", "__")


@dataclass
class PolymorphicCase:
    values: List[int]                 # empty where the case tests `test` instead (a fallback)
    class_name: str
    where: Dict[str, int] = field(default_factory=dict)   # further members and the values they must have
    moves: bool = False               # the object starts before the base part the handler is given
    test: Optional[str] = None        # the truth member a case without values asks


@dataclass
class PolymorphicHandler:
    base: str
    discriminator: str
    cases: List[PolymorphicCase]
    ordered: bool = False             # cases in turn, the discriminator read anew for each
    fallback: Optional[PolymorphicCase] = None


@dataclass
class Description:
    path: str
    module: str
    package: str
    headers: List[str]
    export_macro: str
    export_header: str
    classes: Dict[str, ClassRule]
    global_enums: List[str]
    polymorphic_handlers: List[PolymorphicHandler]
    list_converters: List[str]
    aliases: List[tuple]
    core_library: bool = False
    includes: List[str] = field(default_factory=list)
    # Headers only the module's init includes: those of the functions a class's watch names.
    init_includes: List[str] = field(default_factory=list)
    # The Qt components (CMake's Qt6::<name>) the module's headers and code need.
    qt_components: List[str] = field(default_factory=lambda: ["Core"])
    # Modules whose classes the slots of this one may name.
    depends: List[str] = field(default_factory=list)
    # Classes of this module that no class table binds yet, which slots may already name.
    pending_classes: List[str] = field(default_factory=list)
    # Position of the module's init in Tarnwick_Fullset::init, and whether it runs there
    # (QtWebEngine's init is exported for the host to call itself).
    init_order: Optional[int] = None
    called_by_fullset_init: bool = True
    # Enums ("Class::Enum") that take any value of their underlying type, not only their keys.
    open_enums: List[str] = field(default_factory=list)
    # Bases no row registers (Qt's intermediate classes), by name -> the parent the init gives
    # their registry entry after the rows.
    base_entries: Dict[str, str] = field(default_factory=dict)
    # Module-level functions the runtime adds by hand (the Qt helper functions of QtCore), which
    # the list of what is not bound leaves out.
    hand_written_functions: List[str] = field(default_factory=list)
    # The table beside the description of the pointer parameters whose null Qt's own source
    # tests (nulltable.py): key -> how the source shows it.
    null_tested: Dict[str, str] = field(default_factory=dict)
    # False while generate.py --null-tested makes that table anew: the rules bind without it.
    null_tested_read: bool = True

    @property
    def directory(self):
        return os.path.dirname(self.path)


_CLASS_KEYS = {"shell", "flags", "constructors", "implicit_copy", "protected_constructors", "enums",
               "reject", "return_address", "copy_result",
               "ownership", "refuses_none", "accepts_none", "keep_alive", "unwatched", "setters_that_add", "strict", "waits_for_threads", "no_default", "to_string", "nonzero", "hand_written",
               "hand_written_constructors", "makes_shells", "parents", "own_slots", "checks", "watch", "null_falls_back", "counted_by", "meta_type",
               "guard_fallback", "checked_fallback", "unconvertible", "constructor_order", "field_cast", "inert_unless",
               "stream_slots", "keeps_offered", "needs_source", "emits_guarded", "runtime_members"}


_TOP_KEYS = {"module", "package", "headers", "export_macro", "export_header", "class",
             "global_namespace", "polymorphic_handler", "list_converters", "aliases",
             "core_library", "includes", "init_includes", "qt_components", "depends", "pending_classes", "init_order",
             "called_by_fullset_init", "open_enums", "base_entries", "hand_written_functions"}
_HANDLER_KEYS = {"base", "discriminator", "cases", "ordered", "fallback"}
_CASE_KEYS = {"values", "class", "where", "moves", "test"}
_FALLBACK_KEYS = {"test", "class", "moves"}


def _handler_case(path, base, data, keys):
    unknown = set(data) - keys
    if unknown:
        raise ValueError("%s: a case of the %s handler has unknown keys %s" % (path, base, sorted(unknown)))
    return PolymorphicCase(values=list(data.get("values", [])), class_name=data["class"],
                           where=dict(data.get("where", {})), moves=bool(data.get("moves", False)),
                           test=data.get("test"))


def load(path):
    with open(path, "rb") as f:
        data = tomllib.load(f)
    classes = {}
    for name, rules in sorted(data.get("class", {}).items()):
        unknown = set(rules) - _CLASS_KEYS
        if unknown:
            raise ValueError("%s: class %s has unknown keys %s" % (path, name, sorted(unknown)))
        classes[name] = ClassRule(name=name, **rules)
    unknown = set(data) - _TOP_KEYS
    if unknown:
        raise ValueError("%s: unknown keys %s" % (path, sorted(unknown)))
    handlers = []
    for h in data.get("polymorphic_handler", []):
        if set(h) - _HANDLER_KEYS:
            raise ValueError("%s: polymorphic_handler has unknown keys %s" % (path, sorted(set(h) - _HANDLER_KEYS)))
        cases = [_handler_case(path, h["base"], c, _CASE_KEYS) for c in h["cases"]]
        fallback = _handler_case(path, h["base"], h["fallback"], _FALLBACK_KEYS) if "fallback" in h else None
        handlers.append(PolymorphicHandler(h["base"], h.get("discriminator", "type"), cases,
                                           bool(h.get("ordered", False)), fallback))
    return Description(
        path=os.path.abspath(path),
        module=data["module"],
        package=data.get("package", data["module"]),
        headers=list(data.get("headers", [])),
        export_macro=data.get("export_macro", "TARNWICK_FULLSET_EXPORT"),
        export_header=data.get("export_header", "TarnwickFullset.h"),
        classes=classes,
        global_enums=list(data.get("global_namespace", {}).get("enums", [])),
        polymorphic_handlers=handlers,
        list_converters=list(data.get("list_converters", [])),
        aliases=[tuple(a) for a in data.get("aliases", [])],
        core_library=bool(data.get("core_library", False)),
        includes=list(data.get("includes", [])),
        init_includes=list(data.get("init_includes", [])),
        qt_components=list(data.get("qt_components", ["Core"])),
        depends=list(data.get("depends", [])),
        pending_classes=list(data.get("pending_classes", [])),
        init_order=data.get("init_order"),
        called_by_fullset_init=bool(data.get("called_by_fullset_init", True)),
        open_enums=list(data.get("open_enums", [])),
        base_entries=dict(data.get("base_entries", {})),
        hand_written_functions=list(data.get("hand_written_functions", [])),
        null_tested=nulltable.read(path),
    )


def line_of(path, class_name, text):
    """The line of the description at which the class's tables hold the text (a check as
    written there), else the line of the class's own table, else None: the TOML reader keeps no
    lines, so an error about a value finds its line again in the file."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError:
        return None
    header = re.compile(r'^\s*\[class\.(?:"%s"|%s)(?:\.\w+)?\]' % (re.escape(class_name), re.escape(class_name)))
    own, first = False, None
    for number, line in enumerate(lines, 1):
        if line.lstrip().startswith("["):
            own = bool(header.match(line))
            first = first or (number if own else None)
        elif own and text and text in line.replace('\\"', '"'):
            return number
    return first


# Where descriptions live, relative to the repository: one per binding module, and the
# built-in value types of the core library.
DESCRIPTION_GLOBS = ("bindings/*/*.toml", "core/builtins/*.toml")


def discover(root):
    """Every description of the repository, by module name."""
    found = {}
    for pattern in DESCRIPTION_GLOBS:
        for path in sorted(glob.glob(os.path.join(root, pattern))):
            d = load(path)
            if d.module in found:
                raise ValueError("%s: module %s is described twice (also in %s)" % (path, d.module, found[d.module].path))
            found[d.module] = d
    return found


def names_visible_from(d, descriptions, pending=True):
    """The class names the slots of module d may name besides its own: the classes (bound,
    and with pending also pending) and the module-level enums of the modules it depends on,
    and of theirs."""
    names = set()
    for other in depended_on(d, descriptions):
        names |= set(other.classes) | set(other.global_enums) | \
            (set(other.pending_classes) | set(other.base_entries) if pending else set())
    return names


def depended_on(d, descriptions):
    """The descriptions of the modules d depends on, and of theirs, nearest first."""
    found, seen, todo = [], {d.module}, list(d.depends)
    while todo:
        m = todo.pop(0)
        if m in seen:
            continue
        seen.add(m)
        if m not in descriptions:
            raise ValueError("%s: depends on %s, which no description describes" % (d.path, m))
        found.append(descriptions[m])
        todo += descriptions[m].depends
    return found
