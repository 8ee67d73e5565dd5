"""Down-cast handlers of the init: which of a description's handlers and cases this build
answers, and whether a case confirms the object's class before naming it."""
from ..bound import DownCast


def bind(ctx, bound):
    """The handlers whose base class is registered (here or by a module this one depends on),
    each with the cases whose class this module binds."""
    here = {b.name for b in bound if b.cpp is not None}
    out = []
    for h in ctx.description.polymorphic_handlers:
        if h.base not in here and not (ctx.is_registered(h.base) and h.base in ctx.model.classes):
            continue
        cases = [(list(c.values), c.class_name) for c in h.cases if c.class_name in here]
        out.append(DownCast(h.base, h.discriminator, ctx.model.is_polymorphic(h.base), cases))
    return out
