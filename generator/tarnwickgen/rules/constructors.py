"""new_ slots (and the shell constructors they call) and the delete_ slot.

The runtime tries a class's constructors in the order of its chain: the first one the wrapper
declares, then the others from the last declared back. So the constructors a description
orders (`constructor_order`, the order in which calls try them) are declared after all others,
the first of the list last: a call tries them right after the first declared constructor's
full form, in the listed order, for whatever number of arguments it gives. (When the list
holds every constructor, the first declared is the last listed, whose full form then comes
first for its own number of arguments.)"""
from ..bound import RANK_DELETE, RANK_NEW, Slot, SlotKind, SlotParam
from . import checks
from .core import is_rejected, is_string_view_twin, param_ownership, renamed, signature_types

# Sort names that put constructors after every other one: the implicit copy, then those the
# description orders, last listed first.
AFTER_DECLARED = "\x7f"
ORDERED = "\x7f\x7f"


def bind(ctx, b):
    cls = b.cpp
    dtor = next((f for f in cls.functions if f.kind == "dtor"), None)
    if not dtor or (dtor.access == "public" and not dtor.is_deleted):
        b.slots.append(Slot("delete_" + b.c_name, SlotKind.DESTROY, rank=RANK_DELETE))
    if b.rule.constructors and (b.has_shell or not cls.is_abstract):
        _constructors(ctx, b)
    elif not b.is_qobject and not cls.is_namespace and not cls.is_abstract and ctx.is_copyable(cls.name) and \
            not ctx.lacks_default_constructor(cls.name) and not (dtor and dtor.access != "public") and \
            (cls.fields or cls.bases):
        # A value Python cannot make but receives by value (QPixelFormat from an image): the
        # runtime makes the result object through its meta type. A class without data of its
        # own (QTextItem, whose members read the item Qt made of a subclass) has nothing a copy
        # could hold: its objects reach Python as Qt's own.
        b.registers_meta_type = True


def _constructors(ctx, b):
    cls, rule = b.cpp, b.rule
    short = cls.name.split("::")[-1]
    declared_copy = False
    ordered = list(rule.constructor_order)
    found = set()
    for f in cls.functions:
        if f.kind != "ctor" or f.is_deleted or f.is_move_ctor:
            continue
        if f.is_copy_ctor:
            declared_copy = True
        if f.access == "private":
            continue
        # A protected constructor is reachable only through the shell, a subclass.
        if f.access == "protected" and not (b.has_shell and (f.is_copy_ctor or rule.protected_constructors)):
            continue
        if any(p.is_rvalue_ref for p in f.params):
            continue
        rejected = is_rejected(rule, f) or is_rejected(rule, renamed(f, short))
        key = "%s(%s)" % (short, signature_types(f))
        # A string view twin the description orders is bound: it is what the order is for.
        if (rejected and not rule.hand_written_constructors) or \
                (is_string_view_twin(f, cls.functions) and key not in ordered):
            continue
        unknown = ctx.function_unknowns(f)
        if unknown:
            b.skipped.append("%s(%s): unknown types %s" % (cls.name, signature_types(f), ", ".join(unknown)))
            continue
        if rejected:
            # No slot, but the shell keeps the constructor: a hand-written one may build it.
            b.shell_ctors.append([SlotParam(p.type, p.name, p.default) for p in f.params])
            continue
        # An ownership rule of a constructor is keyed by the class's short name.
        params = [SlotParam(p.type, p.name, p.default, ownership=param_ownership(rule, short, p))
                  for p in f.params]
        sort_name = ""
        if key in ordered:
            found.add(key)
            sort_name = ORDERED + chr(0x40 + len(ordered) - ordered.index(key))
        _add(b, params, sort_name=sort_name, guards=checks.for_function(rule, renamed(f, short), ctx=ctx))
        b.shell_ctors.append([SlotParam(p.type, p.name, p.default) for p in f.params])
    if not any(f.kind == "ctor" for f in cls.functions):
        # No declared constructor: C++ gives the class a default one.
        _add(b, [])
        b.shell_ctors.append([])
    if rule.implicit_copy and not declared_copy:
        params = [SlotParam(cls.name, "other", const_ref=True)]
        # After every declared constructor, whatever its parameters.
        _add(b, params, sort_name=AFTER_DECLARED)
        b.shell_ctors.append(params)
    for key in ordered:
        if key not in found:
            b.skipped.append("%s: constructor %s (constructor_order) missing from the installed headers"
                             % (b.name, key))


def _add(b, params, sort_name="", guards=()):
    # A constructor's checks fail with the Python error and a null object.
    b.slots.append(Slot("new_" + b.c_name, SlotKind.CONSTRUCT, params=params, through_shell=b.has_shell,
                        rank=RANK_NEW, sort_name=sort_name, checks=list(guards)))

