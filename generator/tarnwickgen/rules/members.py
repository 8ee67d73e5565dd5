"""Slots of member functions: plain calls, statics, protected ones through the access class,
and py_q_ slots calling the class's own implementation of a virtual."""
from .. import nulltable, typespell
from ..bound import Check, Handling, Result, Slot, SlotKind, SlotParam
from . import checks, pointers
from .core import (BOILERPLATE, SHARING_INTERNALS, VALUE_BUILTINS, is_rejected, is_string_view_twin, member_type_of,
                   ownership_key, param_ownership, signature_types)


def bind(ctx, b):
    cls, rule = b.cpp, b.rule
    for f in cls.functions + ctx.inherited_from_template(cls):
        if f.kind != "method" or f.is_template or f.is_deleted:
            continue
        if f.name in SHARING_INTERNALS or f.access == "private":
            continue
        # Q_OBJECT's metaObject() is virtual; a plain one (QMetaType's) is an accessor like any other.
        if f.name in BOILERPLATE and not (f.name == "metaObject" and not f.is_virtual):
            continue
        if typespell.is_mutable_number_reference(f.result):
            # rx(), rwidth() and the like: Python numbers cannot write through a reference.
            b.skipped.append("%s::%s: returns a reference to a number" % (cls.name, f.name))
            continue
        if is_rejected(rule, f):
            continue
        if any(p.is_rvalue_ref for p in f.params) or f.ref_qualifier == "&&":
            continue
        if f.access == "protected" and cls.is_final:
            continue
        if is_string_view_twin(f, cls.functions):
            continue
        is_signal_or_slot = b.is_qobject and f.qt_section in ("qt_slot", "qt_signal")
        # A Qt slot is reached through the class's own meta object, where no argument check
        # runs, no argument is kept alive and None is a null pointer everywhere; one the
        # description checks or keeps arguments of, or one taking a pointer (whose None the
        # rules of rules/pointers.py decide), also gets a wrapper slot, which the member lookup
        # takes in place of the meta object's.
        checked_slot = is_signal_or_slot and f.qt_section == "qt_slot" and (
            checks.text_for(rule, f)[1] is not None or
            any(ownership_key(f.name, p.name) in rule.keep_alive for p in f.params) or
            any(pointers.is_pointer_type(p.type) for p in f.params))
        # A Qt slot that reads a property of its own name (QApplication's autoSipEnabled) is
        # hidden on objects by the property: the wrapper slot is the method the class offers.
        checked_slot = checked_slot or (is_signal_or_slot and f.qt_section == "qt_slot" and not f.params and
                                        cls.property_readers.get(f.name) == f.name)
        # A static Qt slot (QCoreApplication::quit) is called through the meta object only on
        # an object: its static wrapper slot, which the member lookup takes in its place, is what the
        # class offers, so that QApplication.quit() needs no instance.
        if is_signal_or_slot and not f.is_virtual and not checked_slot and not f.is_static:
            continue
        unknown = ctx.function_unknowns(f)
        if unknown:
            b.skipped.append("%s::%s(%s): unknown types %s" % (cls.name, f.name, signature_types(f), ", ".join(unknown)))
            continue
        result = slot_result(ctx, rule, f)
        params = slot_params(rule, f)
        guards = checks.inert(rule, f) + checks.for_function(rule, f, ctx=ctx) + checks.for_conversion(cls, f)
        if f.access == "protected":
            guards += _protected_enum_params(ctx, cls, f, params)
            _protected_enum_result(ctx, cls, f, result)
        if f.is_virtual:
            # The texts a virtual writes through pointers come back with its result, as its
            # shell's Python override returns them.
            for p in params:
                p.out = typespell.is_out_text(p.type)
        result.through_python = any(p.out for p in params)
        if f.is_static:
            if "_" in rule.c_name.replace("__", ""):   # a nested class's "::" is "__"
                b.skipped.append("%s::%s: static functions of a class whose name contains \"_\" cannot be slots"
                                 % (cls.name, f.name))
                continue
            kind = SlotKind.STATIC_CALL
            if f.access == "protected":
                # QThread::setTerminationEnabled: named through the access class.
                kind = SlotKind.PROTECTED_STATIC_CALL
            b.slots.append(Slot("static_%s_%s" % (rule.c_name, f.name), kind, f.name, params, result, guards,
                                sort_name=f.name))
            continue
        # A reimplementation whose own source tests a pointer's null (QApplication::notify's
        # receiver) is a slot of its own, which the member lookup finds before the base's slot
        # that refuses None: the object's own function takes it, however it is called.
        overrides = f.is_virtual and ctx.overrides_base(cls, f) and f.name not in rule.own_slots and \
            not _source_tests_a_null(ctx, cls, f)
        member_type = member_type_of(cls.name, f) if f.access == "protected" else None
        if (checked_slot or not is_signal_or_slot) and not overrides:
            kind = SlotKind.CALL
            if f.access == "protected":
                kind = SlotKind.PROTECTED_CALL
            b.slots.append(Slot(f.name, kind, f.name, params, result, guards, sort_name=f.name,
                                member_type=member_type))
        if f.is_virtual and f.qt_section != "qt_signal":
            if f.access == "protected":
                kind = SlotKind.PROTECTED_GUARDED_CALL if f.is_pure else SlotKind.PROTECTED_BASE_CALL
            elif f.is_pure:
                kind = SlotKind.GUARDED_CALL
            else:
                kind = SlotKind.BASE_CALL
            b.slots.append(Slot("py_q_" + f.name, kind, f.name, params, result, guards, sort_name=f.name, subrank=1,
                                member_type=member_type))


def _source_tests_a_null(ctx, cls, f):
    """Whether the table of Qt's source names a pointer parameter of the class's own definition
    of f (rule 5 of rules/pointers.py, which holds for that class's slots alone)."""
    types = [p.type for p in f.params]
    return any(nulltable.key(cls.name, f.name, types, p.name) in ctx.description.null_tested for p in f.params)


def slot_params(rule, f):
    """The parameters of f as its slots take them (defaults, ownership, bytes and buffers)."""
    sized, buffer = checks.bytes_param(rule, f), checks.bytes_param(rule, f, "buffer")
    return [SlotParam(p.type, p.name, None if ownership_key(f.name, p.name) in rule.no_default else p.default,
                      ownership=param_ownership(rule, f.name, p),
                      as_bytes=p.name == sized, as_buffer=p.name == buffer)
            for p in f.params]


def _protected_enum_params(ctx, cls, f, params):
    """A protected enum of the class or a base (sliderChange's QAbstractSlider::SliderChange)
    cannot be named in the wrapper's signature: the slot takes an int and hands it on as the
    enum, named through the access class. Only the enum's own values pass, since C++ may
    assume an enum holds no other (ValueError otherwise); an open enum takes any int."""
    guards = []
    for p, q in zip(f.params, params):
        enum = ctx.protected_enum(cls.name, q.type)
        if enum is None:
            continue
        open_enum = q.type in ctx.description.open_enums
        q.type, q.protected_enum = "int", enum.name
        if open_enum:
            continue
        values = sorted({v for _, v in enum.keys})
        if values == list(range(values[0], values[-1] + 1)):
            test = "%s >= %d && %s <= %d" % (q.name, values[0], q.name, values[-1])
        else:
            test = " || ".join("%s == %d" % (q.name, v) for v in values)
        guards.append(Check("holds", [test], where="%s(%s)" % (f.name, signature_types(f)), expression=True))
    return guards


def _runtime_value(t):
    """A value the runtime converts itself (a QList<QVariant>), which Python gets as a copy."""
    return t.split("<")[0] in VALUE_BUILTINS


def _protected_enum_result(ctx, cls, f, result):
    """A protected enum result (QAbstractItemView::state, QSqlResult's bindingSyntax) cannot be
    named in the wrapper's signature either: the slot gives the int of its value, the member's
    type naming the enum through the access class."""
    enum = ctx.protected_enum(cls.name, f.result)
    if enum is not None:
        result.type, result.protected_enum = "int", enum.name


def _inherits_return_address(ctx, rule, f):
    """Whether a base's description names the virtual f in return_address: the item a
    reimplementation gives (a box layout's itemAt) is the object's part as the base's is."""
    if not f.is_virtual or rule.name not in ctx.model.classes:
        return False
    for base in ctx.model.subclass_chain(rule.name)[1:]:
        base_rule = ctx.class_rule(base)
        if base_rule is not None and f.name in base_rule.return_address:
            return True
    return False


def slot_result(ctx, rule, f):
    r = f.result
    if f.name in rule.copy_result:
        # A pointer into storage Python does not keep alive: Python gets an owned copy made
        # through the meta type (None for a null pointer), never a view that dies with the
        # storage; a value the runtime converts itself (a QVariant) arrives as that value.
        pointee = typespell.pointee(r)
        if pointee in VALUE_BUILTINS:
            return Result(r, Handling.POINTEE_VALUE)
        if typespell.const_pointee(r) is None:
            raise ValueError("%s::%s: copy_result needs a const T* result, not %s" % (rule.name, f.name, r))
        return Result(r, Handling.META_COPY)
    if f.name in rule.return_address or _inherits_return_address(ctx, rule, f):
        return Result(r, Handling.ADDRESS)
    referred = typespell.referred(r)
    if typespell.is_mutable_class_reference(r, f.result_class_names) and \
            (referred == rule.name or not (ctx.is_copyable(referred) or _runtime_value(referred))):
        # A reference to the object itself (rotate() returning *this) or to an object that
        # cannot be copied (a stream): Python gets that object. References to elements stay
        # copies, since storage a later change may free must not be reachable from Python.
        return Result(r, Handling.REFERENCED)
    if referred == r and ctx.is_bound_class(r) and ctx.lacks_default_constructor(r):
        return Result(r, Handling.HEAP_COPY)
    return Result(r, Handling.VALUE, ownership=rule.ownership.get(ownership_key(f.name, "return")))
