"""Decides, per bound class, the wrapper slots, the shell constructors and overrides.

This is the generator's rule book. It works on the plain data of cppmodel and the class
rules of the description, and produces a BoundClass that the C++ writer prints as is.
"""
import re
from dataclasses import dataclass, field
from typing import List, Optional

from . import cppmodel
from .description import ClassRule

# Q_OBJECT / Q_GADGET boilerplate and other members that are never slots.
BOILERPLATE = {"metaObject", "qt_metacast", "qt_metacall", "tr", "trUtf8", "d_func",
               "qt_static_metacall", "qt_check_for_QGADGET_macro", "qt_check_for_QOBJECT_macro",
               "qt_getEnumMetaObject", "qt_getEnumName"}
# Implicit-sharing internals: how Qt shares the data is not part of the Python API.
SHARING_INTERNALS = {"detach", "isDetached", "data_ptr"}
# Virtual functions a shell never overrides: the meta functions are replaced by hand-made
# overrides (metaObject, qt_metacall), the notify hooks stay Qt's.
NEVER_OVERRIDDEN = {"metaObject", "qt_metacast", "qt_metacall", "connectNotify", "disconnectNotify"}

# Types the runtime converts without a class registration, and the class it registers itself.
VALUE_BUILTINS = {
    "QMetaObject", "QStringList", "QByteArrayList", "QString", "QByteArray", "QVariant", "QChar", "QList", "QMap", "QHash", "QMultiMap", "QMultiHash",
    "QPair", "std::pair", "QFlags", "QAnyStringView", "QStringView", "QByteArrayView",
    "QLatin1String", "QLatin1StringView", "QKeyCombination", "QJsonValue", "QSet", "QUrlTwoFlags",
}
# Types that make a function unusable from Python wherever they appear.
EXCLUDED_TYPE_PATTERNS = [
    re.compile(r"QPrivateSignal$"), re.compile(r"^QBindable$"), re.compile(r"^QProperty$"),
    re.compile(r"^QtPrivate::"), re.compile(r"^std::(?!pair$)"), re.compile(r"^<"),
    re.compile(r"Private$"), re.compile(r"^QBindingStorage$"), re.compile(r"^QPostEventList$"),
    # Tag types of Qt's transition overloads (bitmap(Qt::ReturnByValue)) and of its
    # uninitialised constructors: nothing Python can ask for.
    re.compile(r"^Qt::ReturnByValueConstant$"), re.compile(r"^Qt::Initialization$"),
]

BINARY_OPERATORS = {
    "+": "__add__", "-": "__sub__", "*": "__mul__", "/": "__div__", "%": "__mod__",
    "&": "__and__", "|": "__or__", "^": "__xor__",
}
INPLACE_OPERATORS = {
    "+=": "__iadd__", "-=": "__isub__", "*=": "__imul__", "/=": "__idiv__", "%=": "__imod__",
    "&=": "__iand__", "|=": "__ior__", "^=": "__ixor__",
}
COMPARE_OPERATORS = {"==": "__eq__", "!=": "__ne__", "<": "__lt__", "<=": "__le__", ">": "__gt__", ">=": "__ge__"}

OWNERSHIP_MARKERS = {"cpp": "TarnwickPassOwnershipToCPP", "python": "TarnwickPassOwnershipToPython",
                     "this": "TarnwickNewOwnerOfThis"}

# Ranks of the slot groups in declaration order.
RANK_NEW, RANK_DELETE, RANK_MEMBER, RANK_TO_STRING, RANK_NONZERO = range(5)

# Text parameter types that only repeat an overload taking a QString.
STRING_VIEW_TYPES = {"QStringView", "QLatin1String", "QLatin1StringView", "QUtf8StringView",
                     "QAnyStringView", "const char*"}

# Operator tokens and the protocol bits their presence implies (report cross-check only).
OPERATOR_FLAG_BITS = {
    "+": 0x1, "-": 0x2, "*": 0x4, "/": 0x8, "%": 0x10, "&": 0x20, "|": 0x40, "^": 0x80,
    "+=": 0x400, "-=": 0x800, "*=": 0x1000, "/=": 0x2000, "%=": 0x4000, "&=": 0x8000, "|=": 0x10000,
    "^=": 0x20000, "~": 0x20000000,
    "==": 0x40000000, "!=": 0x40000000, "<": 0x40000000, "<=": 0x40000000, ">": 0x40000000, ">=": 0x40000000,
}


def is_string_view_twin(f, siblings):
    """True when f differs from another overload only by taking a string view (or a
    const char*) where that overload takes a QString, or a byte array view where it takes
    a QByteArray: Python passes the same str or bytes to both."""
    for i, p in enumerate(f.params):
        if p.type in STRING_VIEW_TYPES:
            owners = ("const QString&", "QString")
        elif p.type == "QByteArrayView":
            owners = ("const QByteArray&", "QByteArray")
        else:
            continue
        for g in siblings:
            if g is f or g.name != f.name or g.kind != f.kind or len(g.params) != len(f.params):
                continue
            if g.params[i].type not in owners:
                continue
            if all(a.type == b.type for j, (a, b) in enumerate(zip(f.params, g.params)) if j != i):
                return True
    return False


@dataclass
class SlotParam:
    type: str
    name: str
    default: Optional[str] = None
    unnamed: bool = False   # declared without a name in the wrapper header


@dataclass
class Slot:
    name: str
    result: str
    params: List[SlotParam]
    body: str
    rank: int = RANK_MEMBER
    sort_name: str = ""
    subrank: int = 0

    def param_key(self):
        return ", ".join("%s %s" % (p.type, p.name) for p in self.params if p.name != "theWrappedObject")

    def sort_key(self):
        return (self.rank, self.sort_name, self.subrank, self.param_key())

    def meta_count(self):
        """Meta methods moc makes of this slot: itself plus one per omitted trailing default."""
        return 1 + sum(1 for p in self.params if p.default is not None)


@dataclass
class ShellOverride:
    name: str
    result: str
    params: List[SlotParam]
    is_const: bool
    is_noexcept: bool
    ref_qualifier: str
    argument_types: List[str]     # overrideArgumentTypes: result ("" for void), then parameters
    fallback: Optional[str]       # class whose implementation runs without a Python method; None when pure
    python_callable: bool = True  # False for a pure virtual with types Python cannot see
    result_to_cpp: bool = False   # the result points to a wrapped object that C++ takes over


@dataclass
class BoundClass:
    rule: ClassRule
    cpp: Optional[cppmodel.CppClass]
    is_qobject: bool = False
    has_shell: bool = False
    base_name: str = ""
    slots: List[Slot] = field(default_factory=list)
    shell_ctors: List[List[SlotParam]] = field(default_factory=list)
    shell_overrides: List[ShellOverride] = field(default_factory=list)
    shell_virtual_dtor: bool = True
    shell_registry: bool = False   # new_ slots record shells: the class has no virtual destructor
    promoted: list = field(default_factory=list)  # (kind, name, params, result) for the promoter
    enums: list = field(default_factory=list)     # (emitted name, Enum, [flag alias names])
    further_bases: List[str] = field(default_factory=list)  # bound public bases after the first
    hand_written: str = ""
    hand_written_constructors: str = ""
    skipped: List[str] = field(default_factory=list)  # human-readable notes for the report

    @property
    def name(self):
        return self.rule.name

    def declaration_order(self):
        """The wrapper's slots as declared: generated slots, hand-written constructors right
        after the generated new_ slots, the other hand-written slots last. Entries are Slot
        objects, or for hand-written ones their names."""
        out, ctors = [], hand_written_slot_names(self.hand_written_constructors)
        for i, s in enumerate(self.slots):
            out.append(s)
            if s.name.startswith("new_") and (i + 1 == len(self.slots) or not self.slots[i + 1].name.startswith("new_")):
                out += ctors
                ctors = []
        return out + ctors + hand_written_slot_names(self.hand_written)

    @property
    def c_name(self):
        return self.rule.c_name


class Binder:
    def __init__(self, model, description, other_known=()):
        self.model = model
        self.description = description
        self.known = VALUE_BUILTINS | set(description.classes) | set(description.pending_classes) | \
            set(other_known) | \
            set(description.global_enums)   # re-declared by the module's namespace wrapper
        self._rehome_base_enums()

    def _rehome_base_enums(self):
        """An enum that a bound class re-declares from a direct base nobody binds (QIODevice
        re-declaring QIODeviceBase::OpenModeFlag) is named through that class everywhere
        (QIODevice::OpenMode, the same C++ type), so the runtime finds its Python enum type;
        the first such class in ASCII order is the enum's home."""
        homes = {}
        for rule in sorted(self.description.classes.values(), key=lambda r: r.name):
            cls = self.model.classes.get(rule.name)
            if cls is None:
                continue
            for wanted in rule.enums:
                if any(e.name == wanted for e in cls.enums):
                    continue
                base_cls = self._unbound_base_declaring(cls, wanted)
                if base_cls is not None:
                    for name in [wanted] + [f for f, e in base_cls.flags.items() if e == wanted]:
                        homes.setdefault(base_cls.name + "::" + name, rule.name + "::" + name)
        if not homes:
            return
        pattern = re.compile(r"\b(%s)\b" % "|".join(re.escape(n) for n in homes))

        def respell(text):
            return pattern.sub(lambda m: homes[m.group(1)], text) if text else text

        for cls in list(self.model.classes.values()):
            for f in cls.functions + cls.from_template:
                f.result, f.result_override = respell(f.result), respell(f.result_override)
                f.result_class_names = [homes.get(n, n) for n in f.result_class_names]
                for p in f.params:
                    p.type, p.override_type = respell(p.type), respell(p.override_type)
                    p.class_names = [homes.get(n, n) for n in p.class_names]
            for fd in cls.fields:
                fd.type = respell(fd.type)
                fd.class_names = [homes.get(n, n) for n in fd.class_names]

    def _unbound_base_declaring(self, cls, enum_name):
        """The direct base of cls that nobody binds and that declares the enum, or None."""
        for base in cls.bases:
            base_cls = self.model.classes.get(base)
            if base_cls is not None and not self.is_known_name(base) and \
                    any(e.name == enum_name for e in base_cls.enums):
                return base_cls
        return None

    # --- type knowledge -------------------------------------------------------------------
    def is_known_name(self, name):
        for pattern in EXCLUDED_TYPE_PATTERNS:
            if pattern.search(name):
                return False
        if name in self.known:
            return True
        parts = name.split("::")
        for i in range(len(parts) - 1, 0, -1):
            if "::".join(parts[:i]) in self.known:
                return True
        return False

    def is_copyable(self, name):
        cls = self.model.classes.get(name)
        if cls is None:
            return False   # only declared here: nothing Python could copy
        return not any(f.kind == "ctor" and f.is_copy_ctor and (f.is_deleted or f.access != "public")
                       for f in cls.functions)

    def unknown_names(self, names):
        return [n for n in names if not self.is_known_name(n)]

    def function_unknowns(self, f):
        names = list(f.result_class_names)
        for p in f.params:
            names += p.class_names
        return self.unknown_names(names)

    # --- helpers ------------------------------------------------------------------------------
    def wrapped_base(self, name, parents=()):
        """The first base (along first bases) that is bound anywhere, or "". Bases the
        description declares as further parents are not the first wrapped base."""
        for base in self.model.subclass_chain(name)[1:]:
            if base in self.known and base not in VALUE_BUILTINS and base not in parents:
                return base
        return ""

    def is_rejected(self, rule, f):
        for r in rule.reject:
            if r == f.name:   # also "operator()", whose name holds parentheses
                return True
            if "(" in r:
                name, sig = r.split("(", 1)
                sig = sig.rstrip(")")
                if name == f.name and sig == ", ".join(p.type for p in f.params):
                    return True
            elif r == f.name:
                return True
        return False

    def overrides_base(self, cls, f):
        key = f.key()
        for base in self.model.subclass_chain(cls.name)[1:]:
            for g in self.model.classes[base].functions:
                if g.is_virtual and g.key() == key:
                    return True
        return False

    # --- the class ---------------------------------------------------------------------------
    def bind(self, rule):
        cls = self.model.classes.get(rule.name) or self.model.namespaces.get(rule.name)
        b = BoundClass(rule=rule, cpp=cls)
        if cls is None:
            return b
        if cls.is_namespace:
            # A namespace holder: its functions as static slots, nothing else.
            self._members(b, cls, rule)
            self._dedupe(b)
            b.slots.sort(key=lambda s: s.sort_key())
            self._enums(b, cls, rule)
            return b
        b.is_qobject = self.model.is_qobject(cls.name)
        b.has_shell = rule.shell and not cls.is_final
        b.base_name = "" if b.is_qobject else self.wrapped_base(cls.name, rule.parents)
        b.further_bases = list(rule.parents) + [
            base for base in cls.bases[1:]
            if base in self.known and base not in VALUE_BUILTINS and base not in rule.parents]
        dtors = [f for f in cls.functions if f.kind == "dtor"]
        dtor = dtors[0] if dtors else None
        if dtor and (dtor.access == "private" or dtor.is_deleted):
            b.has_shell = False
            b.skipped.append("%s: destructor not accessible, no shell and no delete_ slot" % cls.name)
        virtual_dtor = any(f.kind == "dtor" and f.is_virtual
                           for c in self.model.subclass_chain(cls.name)
                           for f in self.model.classes[c].functions)
        b.shell_virtual_dtor = virtual_dtor
        b.shell_registry = b.has_shell and not virtual_dtor
        self._constructors(b, cls, rule)
        if not dtor or (dtor.access == "public" and not dtor.is_deleted):
            b.slots.append(Slot("delete_" + rule.c_name, "void",
                                [SlotParam(cls.name + "*", "obj")],
                                "TarnwickShellRegistry<TarnwickShell_%s>::destroy<%s>(obj);" % (rule.c_name, cls.name)
                                if b.shell_registry else "delete obj;",
                                rank=RANK_DELETE))
        self._members(b, cls, rule)
        self._fields(b, cls, rule)
        self._operators(b, cls, rule)
        self._to_string(b, cls, rule)
        if rule.nonzero:
            b.slots.append(Slot("__nonzero__", "bool", [SlotParam(cls.name + "*", "obj")],
                                "return %s;" % rule.nonzero, rank=RANK_NONZERO))
        self._dedupe(b)
        b.slots.sort(key=lambda s: s.sort_key())
        if b.has_shell:
            self._shell_overrides(b, cls, rule)
        self._enums(b, cls, rule)
        return b

    def _constructors(self, b, cls, rule):
        if not rule.constructors:
            return
        if cls.is_abstract and not b.has_shell:
            return
        maker = ("TarnwickShell_" + rule.c_name) if b.has_shell else cls.name
        short = cls.name.split("::")[-1]
        declared_copy = False
        for f in cls.functions:
            if f.kind != "ctor" or f.is_deleted or f.is_move_ctor:
                continue
            if f.is_copy_ctor:
                declared_copy = True
            if f.access == "private" or (f.access == "protected" and not (f.is_copy_ctor and b.has_shell)):
                continue
            if any(p.is_rvalue_ref for p in f.params):
                continue
            if self.is_rejected(rule, f) or self.is_rejected(rule, _renamed(f, short)):
                continue
            if is_string_view_twin(f, cls.functions):
                continue
            unknown = self.function_unknowns(f)
            if unknown:
                b.skipped.append("%s(%s): unknown types %s" % (cls.name, _sig(f), ", ".join(unknown)))
                continue
            params = []
            for p in f.params:
                # An ownership rule of a constructor is keyed by the class's short name.
                marker = rule.ownership.get("%s.%s" % (short, p.name))
                t = "%s<%s>" % (OWNERSHIP_MARKERS[marker], p.type) if marker else p.type
                params.append(SlotParam(t, p.name, p.default))
            args = ", ".join(p.name for p in params)
            body = "return new %s(%s);" % (maker, args)
            if b.shell_registry:
                body = "return TarnwickShellRegistry<%s>::add(new %s(%s));" % (maker, maker, args)
            b.slots.append(Slot("new_" + rule.c_name, cls.name + "*", params, body, rank=RANK_NEW))
            b.shell_ctors.append([SlotParam(p.type, p.name, p.default) for p in f.params])
        if not any(f.kind == "ctor" for f in cls.functions):
            # No declared constructor: C++ gives the class a default one.
            body = "return new %s();" % maker
            if b.shell_registry:
                body = "return TarnwickShellRegistry<%s>::add(new %s());" % (maker, maker)
            b.slots.append(Slot("new_" + rule.c_name, cls.name + "*", [], body, rank=RANK_NEW))
            b.shell_ctors.append([])
        if rule.implicit_copy and not declared_copy:
            params = [SlotParam("const %s&" % cls.name, "other")]
            body = "return new %s(other);" % maker
            if b.shell_registry:
                body = "return TarnwickShellRegistry<%s>::add(new %s(other));" % (maker, maker)
            # After every declared constructor, whatever its parameters.
            b.slots.append(Slot("new_" + rule.c_name, cls.name + "*", params, body,
                                rank=RANK_NEW, sort_name="\x7f"))
            b.shell_ctors.append(params)

    def _call_params(self, b, rule, f):
        params = [SlotParam(cls_ptr(b), "theWrappedObject")]
        for p in f.params:
            t = p.type
            marker = rule.ownership.get("%s.%s" % (f.name, p.name))
            if marker:
                t = "%s<%s>" % (OWNERSHIP_MARKERS[marker], t)
            params.append(SlotParam(t, p.name, p.default))
        return params

    def _result(self, rule, f):
        r = f.result
        if f.name in rule.return_address:
            return "const %s*" % _strip_ref(r), True
        if _is_mutable_class_ref(f) and (_strip_ref(r) == rule.name or not self.is_copyable(_strip_ref(r))):
            # A reference to the object itself (rotate() returning *this) or to an object
            # that cannot be copied (a stream): Python gets that object. References to
            # elements stay copies, since storage a later change may free must not be
            # reachable from Python.
            return r[:-1] + "*", True
        marker = rule.ownership.get("%s.return" % f.name)
        r = _strip_ref(r)
        if marker:
            r = "%s<%s>" % (OWNERSHIP_MARKERS[marker], r)
        return r, False

    @staticmethod
    def _check_text(rule, f, params):
        """The signature text of f and the argument check the description gives for it
        (keyed by that signature or by the bare name); None when there is none."""
        sig = "%s(%s)" % (f.name, ", ".join(p.type for p in params))
        return sig, rule.checks.get(sig, rule.checks.get(f.name))

    def _check_for(self, rule, f, params):
        """The argument check the description asks for before the call (see README), as C++
        statements that raise a Python error and return; "" when there is none."""
        sig, check = self._check_text(rule, f, params)
        if check is None:
            return ""
        return check_statements(check, [p.name for p in params], sig, rule.name)

    def _inherited_from_template(self, cls):
        """Members of a template base (QList<QPoint> of QPolygon) that Python sees on the
        class: those the class does not hide by declaring the same name itself."""
        own = {f.name for f in cls.functions}
        return [f for f in cls.from_template if f.name not in own and f.name != "operator="]

    def _copied_pointer_result(self, rule, f):
        """The class of a `const T*` result that the description asks to return as a copy
        (key "copy_result"); None otherwise."""
        if f.name not in rule.copy_result:
            return None
        m = re.match(r"^const\s+([\w:]+)\s*\*$", f.result.strip())
        if not m:
            raise ValueError("%s::%s: copy_result needs a const T* result, not %s" % (rule.name, f.name, f.result))
        return m.group(1)

    def _sized_bytes_param(self, rule, f):
        """The `const char*` parameter that a "bytes" check turns into a QByteArray, so that
        the slot knows how many bytes Python gave; None for other functions."""
        check = self._check_text(rule, f, f.params)[1]
        if not check or check.partition(":")[0] != "bytes":
            return None
        return check.partition(":")[2].split(",")[0].strip()

    def _check_kind(self, rule, f, params):
        check = self._check_text(rule, f, params)[1]
        return check.split(";")[0].partition(":")[0].strip() if check else None

    def _members(self, b, cls, rule):
        promoter = "TarnwickPublicPromoter_" + rule.c_name
        for f in cls.functions + self._inherited_from_template(cls):
            if f.kind not in ("method",) or f.is_template or f.is_deleted:
                continue
            if f.name in BOILERPLATE or f.name in SHARING_INTERNALS or f.access == "private":
                continue
            if _is_mutable_number_ref(f):
                # rx(), rwidth() and the like: Python numbers cannot write through a reference.
                b.skipped.append("%s::%s: returns a reference to a number" % (cls.name, f.name))
                continue
            if self.is_rejected(rule, f):
                continue
            if any(p.is_rvalue_ref for p in f.params) or f.ref_qualifier == "&&":
                continue
            if f.access == "protected" and cls.is_final:
                continue
            if is_string_view_twin(f, cls.functions):
                continue
            is_signal_or_slot = b.is_qobject and f.qt_section in ("qt_slot", "qt_signal")
            if is_signal_or_slot and not f.is_virtual:
                continue
            unknown = self.function_unknowns(f)
            if unknown:
                b.skipped.append("%s::%s(%s): unknown types %s" % (cls.name, f.name, _sig(f), ", ".join(unknown)))
                continue
            result, address = self._result(rule, f)
            sized = self._sized_bytes_param(rule, f)
            args = ", ".join(p.name + (".constData()" if p.name == sized else "") for p in f.params)
            check = self._check_for(rule, f, f.params)
            if address:
                wrap = lambda e: check + "return &(%s);" % e  # noqa: E731
            else:
                wrap = lambda e: check + "return %s;" % e  # noqa: E731
            copied = self._copied_pointer_result(rule, f)
            if copied:
                # A pointer into the object's own storage: Python gets an owned copy made
                # through the meta type (None for a null pointer), never a view that dies
                # with the object.
                result = "PyObject*"
                wrap = lambda e: check + (  # noqa: E731
                    "if (const %s* tarnwickResult = %s) {\n"
                    "    return TarnwickConv::createCopyFromMetaType(qMetaTypeId<%s>(), tarnwickResult);\n"
                    "  }\n  Py_RETURN_NONE;" % (copied, e, copied))
            if f.is_static:
                if "_" in rule.c_name:
                    b.skipped.append("%s::%s: static functions of a class whose name contains \"_\" cannot be slots"
                                     % (cls.name, f.name))
                    continue
                params = [SlotParam("const QByteArray&" if p.name == sized else p.type, p.name, p.default)
                          for p in self._call_params(b, rule, f)[1:]]
                if f.access == "protected":
                    # QThread::setTerminationEnabled: a static of the promoter calls it.
                    expr = "%s::promoted_%s(%s)" % (promoter, f.name, args)
                    b.promoted.append(("promoted", f))
                else:
                    expr = "%s::%s(%s)" % (cls.name, f.name, args)
                b.slots.append(Slot("static_%s_%s" % (rule.c_name, f.name), result, params,
                                    wrap(expr), sort_name=f.name))
                continue
            params = self._call_params(b, rule, f)
            if sized:
                params = [SlotParam("const QByteArray&", p.name, p.default) if p.name == sized else p for p in params]
            overrides = f.is_virtual and self.overrides_base(cls, f)
            if not is_signal_or_slot and not overrides:
                if f.access == "protected":
                    expr = "((%s*)theWrappedObject)->promoted_%s(%s)" % (promoter, f.name, args)
                    b.promoted.append(("promoted", f))
                else:
                    expr = "theWrappedObject->%s(%s)" % (f.name, args)
                b.slots.append(Slot(f.name, result, params, wrap(expr), sort_name=f.name))
            if f.is_virtual and f.qt_section != "qt_signal":
                if f.access == "protected":
                    expr = "((%s*)theWrappedObject)->py_q_%s(%s)" % (promoter, f.name, args)
                    b.promoted.append(("py_q", f))
                elif f.is_pure:
                    expr = "(TarnwickPureVirtualGuard(theWrappedObject, \"%s::%s\"), theWrappedObject->%s(%s))" % (
                        cls.name, f.name, f.name, args)
                else:
                    expr = "theWrappedObject->%s::%s(%s)" % (cls.name, f.name, args)
                b.slots.append(Slot("py_q_" + f.name, result, params, wrap(expr), sort_name=f.name, subrank=1))

    def _fields(self, b, cls, rule):
        for fd in sorted(cls.fields, key=lambda x: x.name):
            if fd.access != "public" or not fd.name:
                continue
            unknown = self.unknown_names(fd.class_names)
            if unknown:
                b.skipped.append("%s::%s: unknown types %s" % (cls.name, fd.name, ", ".join(unknown)))
                continue
            obj = SlotParam(cls_ptr(b), "theWrappedObject")
            if not fd.is_const:
                b.slots.append(Slot("py_set_" + fd.name, "void", [obj, SlotParam(fd.type, fd.name)],
                                    "theWrappedObject->%s = %s;" % (fd.name, fd.name),
                                    sort_name=fd.name, subrank=0))
            b.slots.append(Slot("py_get_" + fd.name, fd.type, [obj],
                                "return theWrappedObject->%s;" % fd.name, sort_name=fd.name, subrank=1))

    def _operators(self, b, cls, rule):
        promoter = "TarnwickPublicPromoter_" + rule.c_name
        candidates = [(f, False) for f in cls.functions + self._inherited_from_template(cls)
                      if f.kind in ("operator", "conversion")]
        for op in self.model.free_operators:
            if op.params and op.params[0].class_names[:1] == [cls.name]:
                candidates.append((op, True))
        for f, free in candidates:
            if getattr(f, "is_deleted", False) or getattr(f, "access", "public") == "private":
                continue
            if self.is_rejected(rule, f):
                continue
            params = f.params[1:] if free else f.params
            if any(p.is_rvalue_ref for p in params) or getattr(f, "ref_qualifier", "") == "&&":
                continue
            names = list(f.result_class_names) + [n for p in params for n in p.class_names]
            if self.unknown_names(names):
                continue
            token = f.name[len("operator"):].strip()
            protected = getattr(f, "access", "public") == "protected"
            obj = SlotParam(cls_ptr(b), "theWrappedObject")
            sp = [SlotParam(p.type, p.name, p.default) for p in params]
            result = _strip_ref(f.result)
            slot = None
            if f.kind == "conversion":
                if token == "QVariant":
                    continue  # the runtime turns any value into a QVariant itself
                cast = re.sub(r"\W+", "_", token).strip("_")
                slot = Slot("operator_cast_" + cast, result, [obj],
                            "return theWrappedObject->operator %s();" % token)
            elif token == "=":
                if len(sp) != 1:
                    continue
                if protected:
                    b.promoted.append(("promoted", f))
                    expr = "((%s*)theWrappedObject)->promoted_%s(%s);" % (promoter, _op_ident(f.name), sp[0].name)
                else:
                    expr = "(*theWrappedObject) = %s;" % sp[0].name
                slot = Slot("operator_assign", cls_ptr(b), [obj] + sp, expr + "\n  return theWrappedObject;")
            elif protected:
                continue
            elif token in ("<<", ">>"):
                continue  # stream operators are not slots
            elif token in COMPARE_OPERATORS and len(sp) == 1:
                slot = Slot(COMPARE_OPERATORS[token], "bool", [obj] + sp,
                            "return (*theWrappedObject) %s %s;" % (token, sp[0].name))
            elif token in INPLACE_OPERATORS and len(sp) == 1:
                slot = Slot(INPLACE_OPERATORS[token], cls_ptr(b), [obj] + sp,
                            "(*theWrappedObject) %s %s;\n  return theWrappedObject;" % (token, sp[0].name))
            elif token in BINARY_OPERATORS and len(sp) == 1:
                if f.result.endswith("&") and _strip_ref(f.result).replace("const ", "") == cls.name:
                    slot = Slot(BINARY_OPERATORS[token], cls_ptr(b), [obj] + sp,
                                "return &((*theWrappedObject) %s %s);" % (token, sp[0].name))
                else:
                    slot = Slot(BINARY_OPERATORS[token], result, [obj] + sp,
                                "return (*theWrappedObject) %s %s;" % (token, sp[0].name))
            elif token in ("+", "-", "~") and not sp:
                name = {"+": "__add__", "-": "__sub__", "~": "__invert__"}[token]
                slot = Slot(name, result, [obj], "return %s(*theWrappedObject);" % token)
            elif token == "[]" and len(sp) == 1:
                slot = Slot("operator_subscript", result, [obj] + sp,
                            "return (*theWrappedObject)[%s];" % sp[0].name)
            elif token == "()":
                slot = Slot("operator_cast_", result, [obj] + sp,
                            "return (*theWrappedObject)(%s);" % ", ".join(p.name for p in sp))
            elif token in ("++", "--") and not sp:
                slot = Slot("operator_increment" if token == "++" else "operator_decrement", cls_ptr(b), [obj],
                            "%s(*theWrappedObject);\n  return theWrappedObject;" % token)
            if slot:
                if self._check_kind(rule, f, params) == "divisor":
                    _result_through_python(slot, cls.name)
                slot.body = self._check_for(rule, f, params) + slot.body
                slot.sort_name = "operator" + (" " + token if f.kind == "conversion" else token)
                b.slots.append(slot)

    def _to_string(self, b, cls, rule):
        how = rule.to_string
        if how is None:
            how = "qdebug" if self._has_qdebug_value_operator(cls.name) else "none"
        if how == "none":
            return
        if how == "qdebug":
            body = "QString result;\n  {\n    QDebug d(&result);\n    d << *obj;\n  }\n  return result;"
        elif how == "pointer":
            body = ("QString result;\n  {\n    QDebug d(&result);\n    d << static_cast<const void*>(obj);\n  }\n"
                    "  return result;")
        elif how.startswith("expr:"):
            body = "return %s;" % how[len("expr:"):].strip()
        else:
            raise ValueError("%s: unknown to_string %r" % (cls.name, how))
        b.slots.append(Slot("py_toString", "QString", [SlotParam(cls.name + "*", "obj", unnamed=True)], body,
                            rank=RANK_TO_STRING))

    def _has_qdebug_value_operator(self, name):
        for op in self.model.free_operators:
            if op.name == "operator<<" and len(op.params) == 2 and op.params[0].class_names[:1] == ["QDebug"]:
                p = op.params[1]
                if p.class_names[:1] == [name] and "*" not in p.type:
                    return True
        return False

    def implied_flags(self, b):
        """Protocol bits the class's C++ operators and validity test suggest (before any
        rejection); the description's flag word is the authority, this only cross-checks it."""
        bits = 0
        cls = b.cpp
        ops = [f for f in cls.functions if f.kind == "operator" and f.access == "public" and not f.is_deleted]
        ops += [op for op in self.model.free_operators
                if op.params and op.params[0].class_names[:1] == [cls.name]]
        for f in ops:
            token = f.name[len("operator"):].strip()
            arity = len(f.params) - (1 if isinstance(f, cppmodel.FreeOperator) else 0)
            if token in ("+", "-") and arity == 0:
                continue
            bits |= OPERATOR_FLAG_BITS.get(token, 0)
        if b.rule.nonzero:
            bits |= 0x80000000
        return bits

    def _dedupe(self, b):
        """Const and non-const twins give the same slot signature; keep the first."""
        seen, kept = set(), []
        for s in b.slots:
            key = (s.name, tuple(_moc_type(p.type) for p in s.params))
            if key in seen:
                continue
            seen.add(key)
            kept.append(s)
        b.slots = kept

    # --- shell ---------------------------------------------------------------------------------
    def _shell_overrides(self, b, cls, rule):
        chain = self.model.subclass_chain(cls.name)
        order = []
        self._vtable_keys(cls.name, order, set())
        for key in order:
            decl, owner = None, None
            for c in chain:
                for g in self.model.classes[c].functions:
                    if g.is_virtual and g.kind != "dtor" and g.key() == key:
                        decl, owner = g, c
                        break
                if decl:
                    break
            if decl is None or decl.access == "private" or decl.is_final or decl.name in NEVER_OVERRIDDEN:
                continue
            if decl.ref_qualifier == "&&" or any(p.is_rvalue_ref for p in decl.params):
                continue
            fallback = None
            for c in chain:
                impl = [g for g in self.model.classes[c].functions if g.is_virtual and g.key() == key]
                if impl and not impl[0].is_pure:
                    fallback = c
                    break
                if impl and impl[0].is_pure:
                    break
            unknown = self.function_unknowns(decl)
            python_callable = not unknown and not decl.result.endswith("&")
            if not python_callable and fallback is not None:
                b.skipped.append("shell %s: %s not overridden (types %s)" % (
                    cls.name, decl.name, ", ".join(unknown) or decl.result))
                continue
            params = [SlotParam(p.type, p.name) for p in decl.params]
            types = ["" if decl.result_override == "void" else decl.result_override] + \
                [p.override_type for p in decl.params]
            result_to_cpp = decl.result.endswith("*") and bool(decl.result_class_names) and \
                decl.result_class_names[0] in self.known and decl.result_class_names[0] not in VALUE_BUILTINS
            b.shell_overrides.append(ShellOverride(decl.name, decl.result, params, decl.is_const,
                                                   decl.is_noexcept, decl.ref_qualifier, types, fallback,
                                                   python_callable, result_to_cpp))

    def _vtable_keys(self, name, order, seen_classes):
        if name in seen_classes or name not in self.model.classes:
            return
        seen_classes.add(name)
        cls = self.model.classes[name]
        for base in cls.bases:
            self._vtable_keys(base, order, seen_classes)
        for f in cls.functions:
            if f.is_virtual and f.kind != "dtor" and f.key() not in order:
                order.append(f.key())

    def _enums(self, b, cls, rule):
        anonymous = [e for e in cls.enums if not e.name]
        for wanted in rule.enums:
            m = re.match(r"^enum_(\d+)$", wanted)
            if m:
                i = int(m.group(1)) - 1
                if i < len(anonymous):
                    b.enums.append((wanted, anonymous[i], []))
                else:
                    b.skipped.append("%s: no anonymous enum %s" % (cls.name, wanted))
                continue
            owner = cls
            found = [e for e in cls.enums if e.name == wanted]
            if not found:
                # An enum of a direct base nobody binds (see _rehome_base_enums).
                owner = self._unbound_base_declaring(cls, wanted) or cls
                found = [e for e in owner.enums if e.name == wanted]
            if not found:
                b.skipped.append("%s: enum %s missing" % (cls.name, wanted))
                continue
            flags = sorted(f for f, e in owner.flags.items() if e == wanted)
            b.enums.append((wanted, found[0], flags))


# Argument checks a description can ask for (class key "checks"): Qt only asserts on these
# preconditions in debug builds, so the slot tests them and raises a Python error instead of
# reading or writing out of bounds. size() and isEmpty() are the wrapped object's. A range
# error is thrown as std::out_of_range, which the runtime raises as IndexError whatever the
# slot's result type; a zero divisor sets ZeroDivisionError and returns.
_CHECKS = {
    # index:i[,j...]: each argument lies in 0 .. size()-1
    "index": ("range", "{0} < 0 || {0} >= theWrappedObject->size()", "index out of range"),
    # below:i,N: an unsigned argument below the constant N
    "below": ("range", "{0} >= {1}", "index out of range"),
    # within:i[,j...],N: each argument in 0 .. N-1; N is any C++ expression (a constant, an
    # enum's count, theWrappedObject->colorCount())
    "within": ("range", "int({0}) < 0 || int({0}) >= int({1})", "index out of range"),
    # nonnegative:n[,m...]: sizes and enum values Qt would use as offsets
    "nonnegative": ("range", "{0} < 0", "negative value"),
    # count:n: a count of elements in 0 .. size()
    "count": ("range", "{0} < 0 || {0} > theWrappedObject->size()", "count out of range"),
    # span:pos,n: the n elements from pos lie inside
    "span": ("range", "{0} < 0 || {1} < 0 || {0} > theWrappedObject->size() - {1}",
             "position or count out of range"),
    # range:first,last: 0 <= first <= last <= size()
    "range": ("range", "{0} < 0 || {0} > {1} || {1} > theWrappedObject->size()", "range out of bounds"),
    # nonempty: the object holds at least one element
    "nonempty": ("range", "theWrappedObject->isEmpty()", "the object is empty"),
    # bytes:data,n: n bits read from the bytes of data (the slot takes data as a QByteArray)
    "bytes": ("range", "{1} < 0 || {1} > {0}.size() * 8", "bit count exceeds the data given"),
    # divisor:c: a divisor other than zero
    "divisor": ("PyExc_ZeroDivisionError", "{0} == 0", "division by zero"),
}


def check_statements(check, param_names, where, class_name):
    if ";" in check:   # several checks, made in order
        return "".join(check_statements(part.strip(), param_names, where, class_name)
                       for part in check.split(";"))
    kind, _, args = check.partition(":")
    if kind not in _CHECKS:
        raise ValueError("%s: unknown check %r for %s" % (class_name, check, where))
    error, condition, message = _CHECKS[kind]
    names = [a.strip() for a in args.split(",") if a.strip()]
    bound = names.pop() if kind == "within" else None
    for n in names:
        if n not in param_names and not n.isdigit():
            raise ValueError("%s: check %r names %s, which %s does not take" % (class_name, check, n, where))
    if kind in ("index", "nonnegative"):
        conditions = [condition.format(n) for n in names]
    elif kind == "within":
        conditions = [condition.format(n, bound) for n in names]
    elif kind == "nonempty":
        conditions = [condition]
    else:
        conditions = [condition.format(*names)]
    if error == "range":
        action = 'throw std::out_of_range("%s: %s");' % (where, message)
    else:
        # The slot returns PyObject* (see _result_through_python): null with the error set
        # is a failed call whatever the runtime's conversions.
        action = 'PyErr_SetString(%s, "%s");\n    return nullptr;' % (error, message)
    return "".join("if (%s) {\n    %s\n  }\n  " % (c, action) for c in conditions)


def _result_through_python(slot, class_name):
    """Turns a slot into one that returns PyObject*, so that it can fail with a Python
    error of its own (ZeroDivisionError): the runtime takes a PyObject* result that is
    null as a failed call. The result is the same Python object the runtime would make: a
    copy of a value, or the existing wrapper of the object itself for in-place operators."""
    body = slot.body
    if slot.result.endswith("*"):
        assert body.endswith("return theWrappedObject;"), body
        # The Python object of the wrapped value itself, as a pointer result would give.
        slot.body = body[:-len("return theWrappedObject;")] + (
            "TarnwickInstanceWrapper* tarnwickSelf = Tarnwick::_self->p()->findWrapperAndRemoveUnused(theWrappedObject);\n"
            "  if (tarnwickSelf && tarnwickSelf->plainObject == theWrappedObject) {\n"
            "    Py_INCREF(tarnwickSelf);\n"
            "    return reinterpret_cast<PyObject*>(tarnwickSelf);\n"
            "  }\n"
            '  return Tarnwick::_self->p()->wrapPtr(theWrappedObject, "%s");' % class_name)
    else:
        assert body.startswith("return ") and body.endswith(";"), body
        slot.body = "const %s tarnwickResult = %s;\n  return TarnwickConv::createCopyFromMetaType(" \
            "qMetaTypeId<%s>(), &tarnwickResult);" % (slot.result, body[len("return "):-1], slot.result)
    slot.result = "PyObject*"


def _is_mutable_number_ref(f):
    r = f.result
    return r.endswith("&") and not r.endswith("&&") and not r.startswith("const ") and r[:-1] in _PLAIN_NUMBER_TYPES


def _is_mutable_class_ref(f):
    r = f.result
    return r.endswith("&") and not r.endswith("&&") and not r.startswith("const ") and \
        bool(f.result_class_names) and not r[:-1].endswith("*") and \
        re.match(r"^[A-Za-z_][\w:]*(<.*>)?&$", r) is not None and r[:-1] not in _PLAIN_NUMBER_TYPES


# Reference results of these types stay values (Python numbers cannot refer to C++ storage).
_PLAIN_NUMBER_TYPES = {"int", "uint", "float", "double", "qreal", "bool", "qsizetype", "qint64", "quint64"}


def cls_ptr(b):
    return b.cpp.name + "*"


def _strip_ref(t):
    if t.endswith("&"):
        t = t.rstrip("&")
        if t.startswith("const "):
            t = t[len("const "):]
    return t


def _moc_type(t):
    t = t.replace(" ", "")
    if t.endswith("&") and t.startswith("const"):
        t = t[len("const"):-1]
    return t


def _sig(f):
    return ", ".join(p.type for p in f.params)


def _renamed(f, name):
    import copy
    g = copy.copy(f)
    g.name = name
    return g


def _op_ident(name):
    return {"operator=": "operator_assign"}.get(name, re.sub(r"\W", "_", name))


def hand_written_slot_names(text):
    """Names of the slots a hand-written snippet declares, in order: every line indented
    by exactly two blanks that starts a declaration "type name(" (bodies are indented deeper)."""
    return re.findall(r"^  (?! )[^(/{}]*?\b(\w+)\(", text, re.M)
