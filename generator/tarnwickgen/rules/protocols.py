"""The Python protocols of a class: its text form (py_toString), its truth value
(__nonzero__), its hash (__hash__) and the protocolFlags word, derived from the slots the class
ends up with."""
import re

from .. import cppmodel
from . import checks
from ..bound import RANK_HASH, RANK_NONZERO, RANK_TO_STRING, TRUTH_TESTS, Check, Result, Slot, SlotKind

# Slot names and the protocol bits their presence gives.
SLOT_FLAG_BITS = {
    "__add__": 0x1, "__sub__": 0x2, "__mul__": 0x4, "__div__": 0x8, "__mod__": 0x10, "__and__": 0x20,
    "__or__": 0x40, "__xor__": 0x80, "__lshift__": 0x100, "__rshift__": 0x200,
    "__iadd__": 0x400, "__isub__": 0x800, "__imul__": 0x1000, "__idiv__": 0x2000, "__imod__": 0x4000,
    "__iand__": 0x8000, "__ior__": 0x10000, "__ixor__": 0x20000, "__ilshift__": 0x40000, "__irshift__": 0x80000,
    "__len__": 0x100000, "__setitem__": 0x200000, "__getitem__": 0x400000, "__enter__": 0x800000,
    "__invert__": 0x20000000,
    "__eq__": 0x40000000, "__ne__": 0x40000000, "__lt__": 0x40000000, "__le__": 0x40000000,
    "__gt__": 0x40000000, "__ge__": 0x40000000,
    "__nonzero__": 0x80000000,
    "__hash__": 0x1000000,
}

# Operator tokens and the protocol bits their presence in the headers suggests (for the report).
OPERATOR_FLAG_BITS = {
    "+": 0x1, "-": 0x2, "*": 0x4, "/": 0x8, "%": 0x10, "&": 0x20, "|": 0x40, "^": 0x80,
    "+=": 0x400, "-=": 0x800, "*=": 0x1000, "/=": 0x2000, "%=": 0x4000, "&=": 0x8000, "|=": 0x10000,
    "^=": 0x20000, "~": 0x20000000,
    "==": 0x40000000, "!=": 0x40000000, "<": 0x40000000, "<=": 0x40000000, ">": 0x40000000, ">=": 0x40000000,
}


def bind(ctx, b):
    """py_toString, __nonzero__ and __hash__; the flag word once every slot is known (see
    bind_flags)."""
    _to_string(ctx, b)
    test = truth_test(ctx, b)
    if test:
        b.slots.append(Slot("__nonzero__", SlotKind.TRUTH_VALUE, test, rank=RANK_NONZERO))
    if hashes_by_value(b):
        b.slots.append(Slot("__hash__", SlotKind.HASH, "qHash", result=Result("quint64"), rank=RANK_HASH))


def hashes_by_value(b):
    """Whether the class's values hash by Qt's qHash: C++ compares two of them with == and
    hashes them (CppClass.hashes), so equal values hash equal, as Python requires of a value
    that compares by value. A class that compares by value without a qHash gets no __hash__ and
    is unhashable; one compared by identity keeps the hash of its identity (the runtime's rule)."""
    return b.cpp.hashes and "==" in b.cpp.compares


def bind_flags(ctx, b):
    """protocolFlags: the description's word where it gives one, else the bits of the slots
    the wrapper declares, hand-written ones included."""
    if b.rule.flags is not None:
        b.flags = b.rule.flags
        return
    b.flags = 0
    for name in b.slot_names():
        b.flags |= SLOT_FLAG_BITS.get(name, 0)


def truth_test(ctx, b):
    """The test behind __nonzero__: the description's, else the first of isEmpty, isValid and
    isNull that the class or a base offers (a container is true when it holds something);
    None for no truth value."""
    if b.rule.nonzero is False:
        return None
    if b.rule.nonzero is not None:
        if b.rule.nonzero not in TRUTH_TESTS:
            raise ValueError("%s: nonzero %r is none of %s" % (b.name, b.rule.nonzero, ", ".join(TRUTH_TESTS)))
        return b.rule.nonzero
    offered = set()
    for c in ctx.model.subclass_chain(b.cpp.name):
        cls = ctx.model.classes[c]
        for f in cls.functions + cls.from_template:
            if f.kind == "method" and f.access == "public" and not f.is_static and not f.is_deleted and \
                    f.result == "bool" and all(p.default is not None for p in f.params):
                offered.add(f.name)
    return next((t for t in TRUTH_TESTS if t in offered), None)


def _to_string(ctx, b):
    """The description's form where it gives one; else Qt's debug text wherever the headers
    declare a QDebug operator for the class, by value or, as Qt does for most QObject classes
    and the scene-graph nodes, only by pointer (QAction, QQuickItem); else none."""
    how = b.rule.to_string
    declared = _has_qdebug_operator(ctx, b.cpp.name, pointer=False) or \
        _has_qdebug_operator(ctx, b.cpp.name, pointer=True)
    if how is None:
        how = "qdebug" if declared else "none"
    if how == "none":
        return
    if how == "qdebug" and not _has_qdebug_operator(ctx, b.cpp.name, pointer=False):
        if not declared:
            raise ValueError("%s: to_string qdebug, but Qt has no QDebug operator for it" % b.name)
        how = "qdebug_pointer"
    if how in ("qdebug", "qdebug_pointer", "pointer"):
        kind, member = SlotKind.TO_STRING, how
    elif how.startswith("expr:"):
        checks.refuse_code(b.name, how, "to_string")
        kind, member = SlotKind.TO_STRING_EXPRESSION, re.sub(r"\bself\b", "obj", how[len("expr:"):].strip())
    else:
        raise ValueError("%s: unknown to_string %r" % (b.name, how))
    b.slots.append(Slot("py_toString", kind, member, result=Result("QString"), rank=RANK_TO_STRING,
                        checks=_text_form_checks(ctx, b)))


def _text_form_checks(ctx, b):
    """What Qt's text of the object needs and may lack (checks key "py_toString"): only
    "inert:<C++ test>", whose false test gives the runtime's generic text instead (a texture's
    debug text reads its binding through the current OpenGL context)."""
    text = b.rule.checks.get("py_toString")
    if text is None:
        return []
    kind, _, test = text.partition(":")
    if kind != "inert" or not test.strip():
        raise ValueError("%s: the text form takes only an inert check, not %r" % (b.name, text))
    test = checks.object_test(b.rule, ctx, test.strip(), "py_toString()")
    if isinstance(test, str):
        test = re.sub(r"\btheWrappedObject\b", "obj", test)
    return [Check("inert", [test], where="py_toString()", expression=True)]


def _has_qdebug_operator(ctx, name, pointer):
    """Whether Qt's QDebug << takes the class's values (pointer False) or its pointers, const
    or not (Qt 6 declares QQuickItem's without const)."""
    for op in ctx.model.free_operators:
        if op.name == "operator<<" and len(op.params) == 2 and op.params[0].class_names[:1] == ["QDebug"]:
            p = op.params[1]
            if p.class_names[:1] == [name] and ("*" in p.type) == pointer:
                return True
    return False


def header_operator_bits(ctx, b):
    """Protocol bits the class's C++ operators and truth value suggest (before any
    rejection); the report names those the flag word lacks."""
    bits = 0
    cls = b.cpp
    ops = [f for f in cls.functions if f.kind == "operator" and f.access == "public" and not f.is_deleted]
    ops += [op for op in ctx.model.free_operators if op.params and op.params[0].class_names[:1] == [cls.name]]
    for f in ops:
        token = f.name[len("operator"):].strip()
        arity = len(f.params) - (1 if isinstance(f, cppmodel.FreeOperator) else 0)
        if token in ("+", "-") and arity == 0:
            continue
        bits |= OPERATOR_FLAG_BITS.get(token, 0)
    if any(s.kind == SlotKind.TRUTH_VALUE for s in b.slots):
        bits |= 0x80000000
    return bits
