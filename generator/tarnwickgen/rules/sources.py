"""Handles onto data that Qt frees with another object (class key "needs_source"): a DOM node,
list or map refers to its document's data, which Qt frees with the document's last handle,
even while a node handle still points into it.

Every value of such a class (of this module) that a slot of such a class returns needs the
object the slot was called on, and every such object a constructor copies from an argument
needs that argument: its wrapper keeps alive what the source needs in its turn (or the
source), so that a node outlives neither its document nor its document's Python object, and
is refused once that object lets go of its C++ object (delete())."""
from .. import typespell
from ..bound import Handling, SlotKind

# Slots called on an object, whose result may come from it.
ON_OBJECT = {SlotKind.CALL, SlotKind.PROTECTED_CALL, SlotKind.BASE_CALL, SlotKind.PROTECTED_BASE_CALL,
             SlotKind.GUARDED_CALL, SlotKind.PROTECTED_GUARDED_CALL, SlotKind.BINARY, SlotKind.SUBSCRIPT,
             SlotKind.CALL_OPERATOR}


def bind(ctx, b):
    if not b.rule.needs_source:
        return
    handles = {name for name, rule in ctx.description.classes.items() if rule.needs_source}
    for s in b.slots:
        if s.kind == SlotKind.CONSTRUCT:
            for p in s.params:
                if typespell.referred(p.type) in handles:
                    p.needed_by_this = True
        elif s.kind in ON_OBJECT and s.result.handling == Handling.VALUE and not s.result.through_python and \
                typespell.referred(s.result.type) in handles:
            s.result.needs_this = True
