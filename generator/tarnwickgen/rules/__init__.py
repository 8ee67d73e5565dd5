"""The generator's rule book: per bound class, which slots (as models of what each does),
in which order, which shell constructors and overrides, which enums and protocol flags.

Each module holds one concern and offers bind(ctx, b), which adds to the BoundClass b what
that concern decides; this module runs them in order.
"""
import os

from .. import typespell
from ..bound import BoundClass
from .. import prepare
from . import (constructors, downcasts, enums, fieldcast, fields, members, operators, painters, pointers, properties,
               protocols, shells, sources, watch)
from .core import Context, known_names


class Binder:
    """Binder(model, description, other_known, other_bound, other_rules).bind(rule) -> BoundClass.
    other_bound: the classes the modules this one depends on bind (other_known adds the
    pending ones); other_rules: their class tables, whose re-declared base enums keep
    their homes here and whose rules of virtuals hold for the shells of subclasses bound here."""

    def __init__(self, model, description, other_known=(), other_bound=(), other_rules=()):
        self.ctx = Context(model, description, known_names(description, other_known),
                           set(description.classes) | set(other_bound), other_rules)
        prepare.alias_classes(self.ctx)
        prepare.rehome_base_enums(self.ctx, other_rules)

    def down_casts(self, bound):
        return downcasts.bind(self.ctx, bound)

    def pending_qobjects(self):
        """The pending classes the headers make QObjects: the init names them to the runtime,
        which then wraps their objects as the class of their meta object (with QObject's
        members, and tracked until Qt deletes them), not as plain C++ objects."""
        return sorted(n for n in self.ctx.description.pending_classes if self.ctx.model.is_qobject(n))

    def base_entries(self, bound):
        """The description's base entries some bound class names as its first base, with their
        parents: [(entry, parent)]. The parent must be the entry's first base in the headers,
        which C++ places at the start of the object (the init links them at offset 0)."""
        named = {b.base_name for b in bound if b.cpp is not None}
        links = []
        for entry, parent in sorted(self.ctx.description.base_entries.items()):
            cls = self.ctx.model.classes.get(entry)
            if cls is None or cls.bases[:1] != [parent]:
                raise ValueError("%s: base entry %s does not have %s as its first base"
                                 % (self.ctx.description.path, entry, parent))
            if entry in named:
                links.append((entry, parent))
        return links

    def header_operator_bits(self, b):
        return protocols.header_operator_bits(self.ctx, b)

    def bind(self, rule):
        ctx = self.ctx
        cls = ctx.model.classes.get(rule.name) or ctx.model.namespaces.get(rule.name)
        b = BoundClass(rule=rule, cpp=cls)
        if cls is None:
            return b
        _read_hand_written(ctx, b)
        if cls.is_namespace:
            # A namespace holder: its functions as static slots, nothing else.
            members.bind(ctx, b)
            pointers.bind(ctx, b)
        else:
            _describe_class(ctx, b)
            for concern in (constructors, members, properties, fields, operators, pointers, painters, sources, protocols):
                concern.bind(ctx, b)
        _dedupe(b)
        b.slots.sort(key=lambda s: s.sort_key())
        shells.bind(ctx, b)
        enums.bind(ctx, b)
        watch.bind(ctx, b)
        fieldcast.bind(ctx, b)
        protocols.bind_flags(ctx, b)
        return b


def _describe_class(ctx, b):
    """QObject or not, shell or not, the wrapped bases, how shells are destroyed."""
    cls, rule = b.cpp, b.rule
    b.is_qobject = ctx.model.is_qobject(cls.name)
    b.has_shell = rule.shell and not cls.is_final
    b.base_name = "" if b.is_qobject else ctx.wrapped_base(cls.name, rule.parents)
    b.further_bases = list(rule.parents) + [
        base for base in cls.bases[1:] if ctx.is_registered(base) and base not in rule.parents]
    dtor = next((f for f in cls.functions if f.kind == "dtor"), None)
    if dtor and (dtor.access == "private" or dtor.is_deleted):
        b.has_shell = False
        b.skipped.append("%s: destructor not accessible, no shell and no delete_ slot" % cls.name)
    b.shell_virtual_dtor = any(f.kind == "dtor" and f.is_virtual
                               for c in ctx.model.subclass_chain(cls.name)
                               for f in ctx.model.classes[c].functions)
    b.shell_registry = b.has_shell and not b.shell_virtual_dtor


def _read_hand_written(ctx, b):
    """The hand-written slots count among the class's slots (protocol flags)."""
    for attr in ("hand_written", "hand_written_constructors"):
        path = getattr(b.rule, attr)
        if path:
            with open(os.path.join(ctx.description.directory, path)) as f:
                setattr(b, attr, f.read())


def _dedupe(b):
    """Const and non-const twins give the same slot signature; keep the first."""
    seen, kept = set(), []
    for s in b.slots:
        key = (s.name, tuple((typespell.moc_normal(p.type), p.ownership, p.as_bytes, p.const_ref, p.refuses_none,
                                p.keep_alive, p.keep_while_set, p.unwatched, p.releases_kept, p.strict,
                                p.waits_for_threads, p.needed_by_this, p.paints_on) for p in s.params))
        if key in seen:
            continue
        seen.add(key)
        kept.append(s)
    b.slots = kept
