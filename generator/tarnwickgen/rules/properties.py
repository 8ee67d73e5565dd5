"""py_set_ and py_get_ slots of the Qt properties whose setter or getter the description
checks. A property is written and read through Qt's meta object, past every wrapper slot: its
py_set_ or py_get_ slot, which the runtime calls in its place, makes the same call with the
function's checks first."""
from ..bound import RANK_FIELD, Result, Slot, SlotKind
from . import checks
from .core import is_rejected
from .members import slot_params, slot_result


def bind(ctx, b):
    cls, rule = b.cpp, b.rule
    if not b.is_qobject:
        return   # a gadget's properties are not the runtime's attributes
    for name, setter in sorted(cls.properties.items()):
        f = next((f for f in cls.functions if f.name == setter and f.kind == "method" and len(f.params) == 1 and
                  f.access == "public" and not f.is_static), None)
        if f is None or is_rejected(rule, f):
            continue
        guards = checks.for_function(rule, f, ctx=ctx)
        if not guards:
            continue
        result = Result("void")
        b.slots.append(Slot("py_set_" + name, SlotKind.CALL, setter, slot_params(rule, f), result, guards,
                            rank=RANK_FIELD, sort_name=name, subrank=0))
    for name, getter in sorted(cls.property_readers.items()):
        f = next((f for f in cls.functions if f.name == getter and f.kind == "method" and not f.params and
                  f.access == "public" and not f.is_static), None)
        if f is None or is_rejected(rule, f) or ctx.function_unknowns(f):
            continue
        guards = checks.for_function(rule, f, ctx=ctx)
        if not guards:
            continue
        result = slot_result(ctx, rule, f)
        b.slots.append(Slot("py_get_" + name, SlotKind.CALL, getter, [], result, guards,
                            rank=RANK_FIELD, sort_name=name, subrank=1))
