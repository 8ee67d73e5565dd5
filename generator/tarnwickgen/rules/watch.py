"""The QObject a value points into without owning it (class key "watch", a model index's
model). The value's wrapper reads it through the named accessor when the value reaches
Python and watches it from then on: once it dies, every use of the wrapper raises instead
of letting Qt read freed memory. The runtime asks the accessor again at each use while the
QObject lives: a value answering null or another object then is refused as well."""
from ..bound import Watch


def bind(ctx, b):
    accessor = b.rule.watch
    if not accessor:
        return
    where = "%s: watch = %r" % (b.name, accessor)
    if b.is_qobject:
        raise ValueError("%s: a QObject is watched by its own wrapper already" % where)
    if "::" in accessor:
        # A function of a header the init includes (init_includes): it answers the QObject
        # while the value still points into it, and null once the object let go of what the
        # value points to (a block its document removed).
        if not ctx.description.init_includes:
            raise ValueError("%s: a function needs the header that declares it in init_includes" % where)
        b.watch = Watch(accessor=accessor, target="QObject", function=True)
        return
    candidates = [f for f in b.cpp.functions
                  if f.name == accessor and f.kind == "method" and f.access == "public" and not f.is_static
                  and f.is_const and all(p.default is not None for p in f.params)]
    if not candidates:
        raise ValueError("%s: no public const member function of that name taking no argument" % where)
    f = candidates[0]
    target = f.result_canonical.replace("const ", "").rstrip("* ").strip()
    if not f.result_canonical.endswith("*") or not ctx.model.is_qobject(target):
        raise ValueError("%s: %s returns %s, not a pointer to a QObject class" % (where, accessor, f.result))
    b.watch = Watch(accessor=accessor, target=target)
