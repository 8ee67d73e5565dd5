"""The class Qt takes an object for by what its fields say (class key "field_cast": the cast
template that reads them, qstyleoption_cast for a style option's type and version). Python
sets those fields freely, so an object Python made is refused wherever its fields name a class
it is not: the init hands the runtime a function that answers, for an object of the class,
the most derived bound class the cast accepts it as."""
from ..bound import FieldCast


def bind(ctx, b):
    template = b.rule.field_cast
    if not template:
        return
    if b.is_qobject:
        raise ValueError("%s: field_cast = %r: a QObject's class is its meta object's" % (b.name, template))
    model = ctx.model
    names = (set(ctx.description.classes) | set(ctx.description.base_entries)) & set(model.classes)
    below = [n for n in names if n != b.name and b.name in model.subclass_chain(n)]
    # Deeper classes first: the cast of a class accepts the objects of the classes below it.
    depth = {n: _first_base_depth(model, n) for n in below}
    b.field_cast = FieldCast(template, sorted(below, key=lambda n: (-depth[n], n)))


def _first_base_depth(model, name):
    depth = 0
    while model.classes[name].bases and model.classes[name].bases[0] in model.classes:
        name = model.classes[name].bases[0]
        depth += 1
    return depth
