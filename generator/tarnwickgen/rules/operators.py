"""Operator slots: member operators and free ones whose first operand is the class, and
conversion operators. Stream operators are not slots, except the << of a class whose
description asks for them (stream_slots)."""
from .. import typespell
from ..bound import Handling, Result, Slot, SlotKind, SlotParam
from . import checks
from .core import is_rejected, member_type_of

BINARY_OPERATORS = {
    "+": "__add__", "-": "__sub__", "*": "__mul__", "/": "__div__", "%": "__mod__",
    "&": "__and__", "|": "__or__", "^": "__xor__",
}
INPLACE_OPERATORS = {
    "+=": "__iadd__", "-=": "__isub__", "*=": "__imul__", "/=": "__idiv__", "%=": "__imod__",
    "&=": "__iand__", "|=": "__ior__", "^=": "__ixor__",
}
COMPARE_OPERATORS = {"==": "__eq__", "!=": "__ne__", "<": "__lt__", "<=": "__le__", ">": "__gt__", ">=": "__ge__"}
UNARY_OPERATORS = {"+": "__add__", "-": "__sub__", "~": "__invert__"}
PREFIX_OPERATORS = {"++": "operator_increment", "--": "operator_decrement"}


def candidates(ctx, cls):
    """The class's operators: (function, declared outside the class)."""
    out = [(f, False) for f in cls.functions + ctx.inherited_from_template(cls) if f.kind in ("operator", "conversion")]
    out += [(op, True) for op in ctx.model.free_operators if op.params and op.params[0].class_names[:1] == [cls.name]]
    return out


def bind(ctx, b):
    cls, rule = b.cpp, b.rule
    operators = candidates(ctx, cls)
    for f, free in operators:
        if getattr(f, "is_deleted", False) or getattr(f, "access", "public") == "private":
            continue
        if is_rejected(rule, f):
            continue
        params = f.params[1:] if free else f.params
        if any(p.is_rvalue_ref for p in params) or getattr(f, "ref_qualifier", "") == "&&":
            continue
        if ctx.unknown_names(list(f.result_class_names) + [n for p in params for n in p.class_names]):
            continue
        slot = _slot(b, f, params)
        if slot:
            slot.checks = checks.for_operator(cls, rule, f, params, free, operators, ctx)
            b.slots.append(slot)
    _value_comparisons(ctx, b)


def _value_comparisons(ctx, b):
    """== and != for a class whose values C++ compares by an operator the class does not declare
    (QPolygon's is QList<QPoint>'s, QRgba64's its conversion to quint64, QRandomGenerator64's its
    unbound base's): Python compares by value as C++ does, not by identity. Not where a bound base
    declares the operator, whose slot the class reaches already (QConicalGradient, QGradient's)."""
    cls, rule = b.cpp, b.rule
    have = set(b.slot_names())
    for token in cls.compares:
        name = COMPARE_OPERATORS[token]
        if name in have or "operator" + token in rule.reject or _bound_base_declares(ctx, cls, token):
            continue
        b.slots.append(Slot(name, SlotKind.COMPARE, token, [SlotParam("const %s&" % cls.name, "other")],
                            Result("bool"), sort_name="operator" + token))


def _bound_base_declares(ctx, cls, token):
    """A bound base of cls declares the operator for two of its own values."""
    for name in ctx.model.subclass_chain(cls.name)[1:]:
        if not ctx.is_bound_class(name):
            continue
        for f, free in candidates(ctx, ctx.model.classes[name]):
            operands = f.params[1:] if free else f.params
            if f.name == "operator" + token and not getattr(f, "is_deleted", False) and \
                    len(operands) == 1 and operands[0].class_names[:1] == [name]:
                return True
    return False


def _slot(b, f, params):
    """The slot of one operator, or None when it gets none."""
    cls = b.cpp
    token = f.name[len("operator"):].strip()
    protected = getattr(f, "access", "public") == "protected"
    sp = [SlotParam(p.type, p.name, p.default) for p in params]
    sort_name = "operator" + token
    value = Result(f.result)
    if f.kind == "conversion":
        if token == "QVariant":
            return None   # the runtime turns any value into a QVariant itself
        return Slot("operator_cast_" + typespell.identifier(token), SlotKind.CONVERSION, token, [], value,
                    sort_name="operator " + token)
    if token == "=":
        if len(sp) != 1:
            return None
        if protected:
            return Slot("operator_assign", SlotKind.PROTECTED_ASSIGN, token, sp, Result(cls.name, Handling.SELF),
                        sort_name=sort_name, member_type=member_type_of(cls.name, f))
        return Slot("operator_assign", SlotKind.ASSIGN, token, sp, Result(cls.name, Handling.SELF),
                    sort_name=sort_name)
    if token == "<<" and not protected and b.rule.stream_slots and len(sp) == 1 and \
            typespell.is_reference(f.result) and typespell.referred(f.result) == cls.name:
        return Slot("__lshift__", SlotKind.BINARY, token, sp, Result(cls.name, Handling.SELF_ADDRESS),
                    sort_name=sort_name)
    if protected or token in ("<<", ">>"):
        return None
    if token in COMPARE_OPERATORS and len(sp) == 1:
        return Slot(COMPARE_OPERATORS[token], SlotKind.COMPARE, token, sp, Result("bool"), sort_name=sort_name)
    if token in INPLACE_OPERATORS and len(sp) == 1:
        return Slot(INPLACE_OPERATORS[token], SlotKind.INPLACE, token, sp, Result(cls.name, Handling.SELF),
                    sort_name=sort_name)
    if token in BINARY_OPERATORS and len(sp) == 1:
        if typespell.is_reference(f.result) and typespell.referred(f.result) == cls.name:
            value = Result(cls.name, Handling.SELF_ADDRESS)
        return Slot(BINARY_OPERATORS[token], SlotKind.BINARY, token, sp, value, sort_name=sort_name)
    if token in UNARY_OPERATORS and not sp:
        return Slot(UNARY_OPERATORS[token], SlotKind.UNARY, token, [], value, sort_name=sort_name)
    if token == "[]" and len(sp) == 1:
        if sort_name in b.rule.return_address:
            value = Result(f.result, Handling.ADDRESS)
        return Slot("operator_subscript", SlotKind.SUBSCRIPT, token, sp, value, sort_name=sort_name)
    if token == "()":
        return Slot("operator_cast_", SlotKind.CALL_OPERATOR, token, sp, value, sort_name=sort_name)
    if token in PREFIX_OPERATORS and not sp:
        return Slot(PREFIX_OPERATORS[token], SlotKind.PREFIX, token, [], Result(cls.name, Handling.SELF),
                    sort_name=sort_name)
    return None
