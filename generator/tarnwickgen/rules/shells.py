"""Shell overrides: every non-private, non-final virtual of the class and its bases, in
vtable order, with the nearest non-pure implementation as fallback."""
import re

from .. import typespell
from ..bound import ShellOverride, SlotParam
from . import checks
from .core import is_rejected, param_ownership

# Virtual functions a shell never overrides: the meta functions are replaced by hand-made
# overrides (metaObject, qt_metacall).
NEVER_OVERRIDDEN = {"metaObject", "qt_metacast", "qt_metacall"}
# QObject's notify hooks stay Qt's, unless a class below QObject declares them again
# (QBuffer watches its readyRead connections): then Python may override them too.
NOTIFY_HOOKS = {"connectNotify", "disconnectNotify"}
# The length that follows a byte buffer parameter.
LENGTH_TYPES = {"qint64"}


def bind(ctx, b):
    if not b.has_shell:
        return
    cls = b.cpp
    chain = ctx.model.subclass_chain(cls.name)
    order = []
    _vtable_keys(ctx, cls.name, order, set())
    for key in order:
        owner, decl = next(((c, g) for c in chain for g in ctx.model.classes[c].functions
                            if g.is_virtual and g.kind != "dtor" and g.key() == key), (None, None))
        if decl is None or decl.access == "private" or decl.is_final or decl.name in NEVER_OVERRIDDEN:
            continue
        if decl.name in NOTIFY_HOOKS and owner == "QObject":
            continue
        if _hidden_below(ctx, chain, owner, decl):
            b.skipped.append("shell %s: %s not overridden (hidden by %s's own %s)" % (
                cls.name, decl.name, _hidden_below(ctx, chain, owner, decl), decl.name))
            continue
        # No Python method bears an operator's C++ name, and a comparison that a Python
        # subclass defines must not change how Qt sorts (QStandardItem's operator<).
        if decl.name.startswith("operator"):
            continue
        if decl.ref_qualifier == "&&" or any(p.is_rvalue_ref for p in decl.params):
            continue
        # A virtual the description leaves out of the class stays C++ in its shell too: its
        # types are ones Python cannot be handed safely (an untyped hook, an unsized buffer).
        # Left out of the nearest class declaring it, it stays C++ in the shells of subclasses
        # that do not declare it again, as Python has no slot for it there either.
        # The class's own description may also leave out a virtual it inherits (a Quick
        # item routes only event of QObject's virtuals to Python).
        owner_rule = b.rule if owner == cls.name else ctx.class_rule(owner)
        if is_rejected(b.rule, decl) or (owner_rule is not None and is_rejected(owner_rule, decl)):
            continue
        fallback = None
        for c in chain:
            impl = [g for g in ctx.model.classes[c].functions if g.is_virtual and g.key() == key]
            if impl and not impl[0].is_pure:
                fallback = c
                break
            if impl and impl[0].is_pure:
                break
        unknown = ctx.function_unknowns(decl)
        python_callable = not unknown and not typespell.is_reference(decl.result)
        if not python_callable and fallback is not None:
            b.skipped.append("shell %s: %s not overridden (types %s)" % (
                cls.name, decl.name, ", ".join(unknown) or decl.result))
            continue
        # Outside the class a protected virtual is reached only through a virtual call: the
        # py_q_ slots mark it, and the override then runs its fallback, not Python.
        protected = any(g.access == "protected" for c in chain for g in ctx.model.classes[c].functions
                        if g.is_virtual and g.key() == key)
        params = [SlotParam(p.type, p.name) for p in decl.params]
        types = ["" if decl.result_override == "void" else decl.result_override] + \
            [p.override_type for p in decl.params]
        types = [_as_declared(ctx, owner, t) for t in types]
        result_to_cpp = typespell.is_pointer(decl.result) and bool(decl.result_class_names) and \
            ctx.is_bound_class(decl.result_class_names[0])
        b.shell_overrides.append(ShellOverride(decl.name, decl.result, params, decl.is_const,
                                               decl.is_noexcept, decl.ref_qualifier, types, fallback,
                                               python_callable, result_to_cpp,
                                               protected and python_callable and fallback is not None,
                                               _buffer_position(decl.params),
                                               _null_falls_back(b.rule, decl, fallback),
                                               [i for i, p in enumerate(decl.params)
                                                if typespell.is_in_out_value(p.type)],
                                               _taken(ctx, chain, decl), _stand_in(ctx, b.rule, decl, fallback),
                                               _keeps_offered(ctx, chain, decl),
                                               _counted_by(ctx, chain, decl),
                                               _fills_outputs(decl),
                                               [i for i, p in enumerate(decl.params) if typespell.is_out_text(p.type)],
                                               _fallback_checks(ctx, owner_rule, decl, fallback)))


def _hidden_below(ctx, chain, owner, decl):
    """The class between the shell's class and owner that declares decl's name again as
    another function (QTcpSocket's bind(SpecialAddress) beside QAbstractSocket's virtual
    bind), else None: the class makes the name its own, and the virtual stays the base's."""
    for c in chain[:chain.index(owner)]:
        if any(g.name == decl.name and g.key() != decl.key() for g in ctx.model.classes[c].functions):
            return c
    return None


def _taken(ctx, chain, decl):
    """The parameters that the description of the class introducing the virtual hands to C++
    on its slot (QLayout's addItem): whichever class implements it takes them over."""
    root, first = [(c, g) for c in chain for g in ctx.model.classes[c].functions
                   if g.is_virtual and g.key() == decl.key()][-1]
    rule = ctx.class_rule(root)
    if rule is None:
        return []
    # Named as the introducing class names them (QFormLayout calls QLayout's arg__1 "item").
    return [i for i, p in enumerate(first.params) if param_ownership(rule, decl.name, p) == "cpp"]


def _fallback_checks(ctx, rule, decl, fallback):
    """The "holds" checks of the declaring class's description that a void virtual listed in its
    checked_fallback runs its C++ implementation under (QTextEdit's insertFromMimeData: Qt 6.4
    reads the first format of what it is given, which Python may have left without any)."""
    if rule is None or decl.name not in rule.checked_fallback:
        return []
    tests = [c for c in checks.for_function(rule, decl, ctx=ctx) if c.kind == "holds"]
    if fallback is None or decl.result != "void" or not tests:
        raise ValueError("%s: checked_fallback %s needs a void virtual with a C++ implementation and a holds check"
                         % (rule.name, decl.name))
    return tests


def _null_falls_back(rule, decl, fallback):
    if decl.name not in rule.null_falls_back:
        return False
    if not typespell.is_pointer(decl.result):
        raise ValueError("%s: null_falls_back names %s, which returns no pointer" % (rule.name, decl.name))
    return True


def _stand_in(ctx, rule, decl, fallback):
    """The class whose default-made shell answers a pure virtual of null_falls_back."""
    if decl.name not in rule.null_falls_back or fallback is not None:
        return None
    target = decl.result_class_names[0] if decl.result_class_names else None
    target_rule = ctx.description.classes.get(target)
    if target_rule is None or not target_rule.shell:
        raise ValueError("%s: null_falls_back names %s, which has no C++ implementation and returns no class "
                         "with a shell of this module" % (rule.name, decl.name))
    return target


def _keeps_offered(ctx, chain, decl):
    """The enum parameter, the values and the offered parameter of a keeps_offered rule that
    the description of the class or of a base gives for the virtual, else None."""
    for c in chain:
        rule = ctx.class_rule(c)
        if rule is None or decl.name not in rule.keeps_offered:
            continue
        offered = [p for p in decl.params if typespell.referred(p.type) == decl.result]
        for p in decl.params:
            scope, _, enum_name = p.type.rpartition("::")
            cls = ctx.model.classes.get(scope)
            enum = next((e for e in cls.enums + cls.protected_enums if e.name == enum_name), None) if cls else None
            if enum is None:
                continue
            keys = dict(enum.keys)
            missing = [v for v in rule.keeps_offered[decl.name] if v not in keys]
            if missing or len(offered) != 1:
                raise ValueError("%s: keeps_offered of %s names %s, which its enum parameter lacks, or no one "
                                 "parameter offers its result" % (c, decl.name, ", ".join(missing)))
            return (p.name, ["%s::%s" % (scope, v) for v in rule.keeps_offered[decl.name]], offered[0].name)
        raise ValueError("%s: keeps_offered names %s, which takes no enum" % (c, decl.name))
    return None


def _counted_by(ctx, chain, decl):
    """The counting virtual, the index parameter and the stand-in class of a counted_by rule that
    the description of the class or of a base gives for the virtual, else None."""
    for c in chain:
        rule = ctx.class_rule(c)
        if rule is None or decl.name not in rule.counted_by:
            continue
        target = decl.result_class_names[0] if decl.result_class_names else None
        target_rule = ctx.description.classes.get(target)
        ints = [p for p in decl.params if p.type == "int"]
        if not typespell.is_pointer(decl.result) or target_rule is None or not target_rule.shell or len(ints) != 1:
            raise ValueError("%s: counted_by names %s, which takes no one index or returns no class with a shell of "
                             "this module" % (c, decl.name))
        return (rule.counted_by[decl.name], ints[0].name, target)
    return None


def _fills_outputs(decl):
    return decl.result == "void" and decl.is_const and bool(decl.params) and \
        all(typespell.is_number_output(p.type) for p in decl.params)


def _as_declared(ctx, owner, t):
    """The type as the declaring class sees it: an enum re-declared from an unbound base is
    named through its home (QIODevice::OpenMode) everywhere but in the home class itself,
    whose own declarations name the base's (QIODevice::open takes a QIODeviceBase::OpenMode)."""
    for base_name, home_name in ctx.enum_homes.items():
        if home_name.rsplit("::", 1)[0] == owner:
            t = re.sub(r"\b%s\b" % re.escape(home_name), base_name, t)
    return t


def _buffer_position(params):
    """The position of a byte buffer followed by its length (readData(char* data, qint64
    maxlen), writeData(const char* data, qint64 len)), else None."""
    for i, p in enumerate(params[:-1]):
        if p.type.replace(" ", "") in ("char*", "constchar*") and params[i + 1].type in LENGTH_TYPES:
            return i
    return None


def _vtable_keys(ctx, name, order, seen_classes):
    """The primary vtable's order: the primary base's entries, then the class's own virtuals
    in declaration order (its overrides of a further base's functions among them: QWindow's
    surfaceType, format and size come after QObject's), then what only the further bases'
    tables hold. The further bases of the primary bases wait for the whole primary chain:
    QRasterWindow's redirected stands with its own entries, before what only QPaintDevice
    (QPaintDeviceWindow's further base) holds."""
    further = []
    _primary_keys(ctx, name, order, seen_classes, further)
    for base in further:
        _vtable_keys(ctx, base, order, seen_classes)


def _primary_keys(ctx, name, order, seen_classes, further):
    if name in seen_classes or name not in ctx.model.classes:
        return
    seen_classes.add(name)
    cls = ctx.model.classes[name]
    primary = next((base for base in cls.bases if _is_dynamic(ctx, base)), None)
    if primary is not None:
        _primary_keys(ctx, primary, order, seen_classes, further)
    for f in cls.functions:
        if f.is_virtual and f.kind != "dtor" and f.key() not in order:
            order.append(f.key())
    further.extend(base for base in cls.bases if base != primary)


def _is_dynamic(ctx, name):
    """The class or a base declares a virtual function: its objects begin with a vtable."""
    return any(f.is_virtual for c in ctx.model.subclass_chain(name) if c in ctx.model.classes
               for f in ctx.model.classes[c].functions)
