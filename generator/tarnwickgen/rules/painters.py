"""The paint device a painter begins on. Qt paints a widget only inside its paint event: a
painter begun on one paints into what the event lends it (the window's backing store, the
pixmap a grab renders into), which Qt frees once the event is over. In C++ the painter is a
local of the paint event and ends with it; a Python painter may outlive the event (held by
the traceback of an exception the event raised) and end later on freed memory.

So the device parameter of a painter's constructors and begin calls (of QPainter and the
classes below it: the first parameter that is a paint device) is marked: the runtime ends a
painter Python began on a widget once the Python call it began in (the paint event's
override) returns."""
from ..bound import SlotKind

PAINTER = "QPainter"
PAINT_DEVICE = "QPaintDevice"


def bind(ctx, b):
    if PAINTER not in ctx.model.subclass_chain(b.cpp.name):
        return
    for s in b.slots:
        if s.kind == SlotKind.CONSTRUCT or (s.kind == SlotKind.CALL and s.member == "begin"):
            device = next((p for p in s.params if _is_device(ctx, p)), None)
            if device is not None:
                device.paints_on = True


def _is_device(ctx, p):
    if not p.type.endswith("*"):
        return False
    pointee = p.type[:-1].strip()
    pointee = pointee[len("const "):] if pointee.startswith("const ") else pointee
    return PAINT_DEVICE in ctx.model.subclass_chain(pointee)
