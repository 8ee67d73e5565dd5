"""The functions each Qt property of a QObject class names for its READ and WRITE, which the
module's init records. The runtime reads and writes a property by calling those functions through
the class's own slots, so that a write converts, checks and keeps alive what a call of the setter
by name does, and a read records what the getter's call does: one route for both."""
from ..bound import PropertyAccessors


def bind(ctx, b):
    if not b.is_qobject:
        return   # a gadget's properties are not the runtime's attributes
    cls = b.cpp
    for name in sorted(cls.properties):
        getter, setter = cls.property_readers.get(name, ""), cls.properties[name]
        if getter or setter:
            b.property_accessors.append(PropertyAccessors(name, getter, setter))
