"""py_set_ and py_get_ slots of public fields (a const field only gets its getter)."""
from ..bound import Result, Slot, SlotKind, SlotParam


def bind(ctx, b):
    cls = b.cpp
    for fd in sorted(cls.fields, key=lambda x: x.name):
        if fd.access != "public" or not fd.name:
            continue
        unknown = ctx.unknown_names(fd.class_names)
        if unknown:
            b.skipped.append("%s::%s: unknown types %s" % (cls.name, fd.name, ", ".join(unknown)))
            continue
        if not fd.is_const:
            b.slots.append(Slot("py_set_" + fd.name, SlotKind.FIELD_SET, fd.name, [SlotParam(fd.type, fd.name)],
                                sort_name=fd.name, subrank=0))
        b.slots.append(Slot("py_get_" + fd.name, SlotKind.FIELD_GET, fd.name, result=Result(fd.type),
                            sort_name=fd.name, subrank=1))
