"""Down-cast handlers of the init: which of a description's handlers and cases this build
answers, how each reads the members it decides by, and whether a case confirms the object's
class before naming it."""
from ..bound import DownCast, DownCastCase


def bind(ctx, bound):
    """The handlers whose base class is registered (here or by a module this one depends on),
    each with the cases whose class this module binds."""
    here = {b.name for b in bound if b.cpp is not None}
    out = []
    for h in ctx.description.polymorphic_handlers:
        if h.base not in here and not (ctx.is_registered(h.base) and h.base in ctx.model.classes):
            continue
        if not h.ordered:
            if any(c.test for c in h.cases):
                raise ValueError("down-cast handler of %s: a case that tests a member needs ordered = true" % h.base)
            _check_labels(h)
        cases = [_case(ctx, h.base, c) for c in h.cases if c.class_name in here]
        fallback = _case(ctx, h.base, h.fallback) if h.fallback and h.fallback.class_name in here else None
        out.append(DownCast(h.base, _member(ctx, h.base, h.discriminator), ctx.model.is_polymorphic(h.base),
                            cases, h.ordered, fallback))
    return out


def _check_labels(h):
    """A switch label can appear once: cases of the same values sit next to each other."""
    seen = []
    for c in h.cases:
        if seen and seen[-1] == c.values:
            continue
        if any(set(c.values) & set(values) for values in seen):
            raise ValueError("down-cast handler of %s: values of %s repeat an earlier case's"
                             % (h.base, c.class_name))
        seen.append(c.values)


def _case(ctx, base, c):
    if c.class_name in ctx.model.classes and c.class_name != base:
        # A handler given a further base part must step back to the object's start; one
        # given the first base part must not.
        moves = base not in _first_base_chain(ctx.model, c.class_name)
        if moves != c.moves:
            raise ValueError("down-cast case %s of %s: the description says moves = %s, the headers %s"
                             % (c.class_name, base, str(c.moves).lower(), str(moves).lower()))
    return DownCastCase(list(c.values), c.class_name,
                        [(_member(ctx, base, name), value) for name, value in c.where.items()],
                        c.moves, _member(ctx, base, c.test) if c.test else None)


def _first_base_chain(model, name):
    chain = []
    while name in model.classes and name not in chain:
        chain.append(name)
        bases = model.classes[name].bases
        name = bases[0] if bases else None
    return chain


def _member(ctx, base, name):
    """How a handler reads a member of its base: a call of a public method that needs no
    argument, else a public field."""
    for c in ctx.model.subclass_chain(base):
        cls = ctx.model.classes[c]
        if any(f.name == name and f.access == "public" and f.kind == "method" and not f.is_static
               and all(p.default is not None for p in f.params) for f in cls.functions):
            return name + "()"
        if any(f.name == name and f.access == "public" for f in cls.fields):
            return name
    raise ValueError("down-cast handler of %s: no public method or field %s" % (base, name))
