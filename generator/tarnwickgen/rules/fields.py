"""py_set_ and py_get_ slots of public fields (a const field only gets its getter; the
description may reject a setter or a getter by its slot name, and have a getter return the
field's address through return_address). The getter of a field whose type is a bound class
gives the field itself, not a copy: `sel.format.setBackground(...)` changes the selection's
format, as the same line does in C++. Its wrapper keeps the owner's Python object alive and
lets go of the field with it, as the results of return_address do. The fields follow the text
form and the truth value."""
from ..bound import RANK_FIELD, Handling, Result, Slot, SlotKind, SlotParam


def bind(ctx, b):
    cls = b.cpp
    for fd in sorted(cls.fields, key=lambda x: x.name):
        if fd.access != "public" or not fd.name:
            continue
        unknown = ctx.unknown_names(fd.class_names)
        if unknown:
            b.skipped.append("%s::%s: unknown types %s" % (cls.name, fd.name, ", ".join(unknown)))
            continue
        if not fd.is_const and "py_set_" + fd.name not in b.rule.reject:
            b.slots.append(Slot("py_set_" + fd.name, SlotKind.FIELD_SET, fd.name, [SlotParam(fd.type, fd.name)],
                                rank=RANK_FIELD, sort_name=fd.name, subrank=0))
        if "py_get_" + fd.name in b.rule.reject:
            continue
        handling = Handling.ADDRESS if fd.name in b.rule.return_address or _is_class_value(ctx, fd.type) \
            else Handling.VALUE
        b.slots.append(Slot("py_get_" + fd.name, SlotKind.FIELD_GET, fd.name, result=Result(fd.type, handling),
                            rank=RANK_FIELD, sort_name=fd.name, subrank=1))


def _is_class_value(ctx, t):
    """A field held by value whose type is a bound class (not a pointer, an enum or a value the
    runtime converts itself, such as a QString or a QList)."""
    return t in ctx.model.classes and ctx.is_bound_class(t)
