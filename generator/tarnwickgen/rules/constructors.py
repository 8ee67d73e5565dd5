"""new_ slots (and the shell constructors they call) and the delete_ slot."""
from ..bound import RANK_DELETE, RANK_NEW, Slot, SlotKind, SlotParam
from . import checks
from .core import is_rejected, is_string_view_twin, param_ownership, renamed, signature_types


def bind(ctx, b):
    cls = b.cpp
    dtor = next((f for f in cls.functions if f.kind == "dtor"), None)
    if not dtor or (dtor.access == "public" and not dtor.is_deleted):
        b.slots.append(Slot("delete_" + b.c_name, SlotKind.DESTROY, rank=RANK_DELETE))
    if b.rule.constructors and (b.has_shell or not cls.is_abstract):
        _constructors(ctx, b)
    elif not b.is_qobject and not cls.is_namespace and not cls.is_abstract and ctx.is_copyable(cls.name) and \
            not ctx.lacks_default_constructor(cls.name) and not (dtor and dtor.access != "public"):
        # A value Python cannot make but receives by value (QPixelFormat from an image): the
        # runtime makes the result object through its meta type.
        b.registers_meta_type = True


def _constructors(ctx, b):
    cls, rule = b.cpp, b.rule
    short = cls.name.split("::")[-1]
    declared_copy = False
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
        if (rejected and not rule.hand_written_constructors) or is_string_view_twin(f, cls.functions):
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
        _add(b, params, guards=checks.for_function(rule, renamed(f, short)))
        b.shell_ctors.append([SlotParam(p.type, p.name, p.default) for p in f.params])
    if not any(f.kind == "ctor" for f in cls.functions):
        # No declared constructor: C++ gives the class a default one.
        _add(b, [])
        b.shell_ctors.append([])
    if rule.implicit_copy and not declared_copy:
        params = [SlotParam(cls.name, "other", const_ref=True)]
        # After every declared constructor, whatever its parameters.
        _add(b, params, sort_name="\x7f")
        b.shell_ctors.append(params)


def _add(b, params, sort_name="", guards=()):
    # A constructor's checks fail with the Python error and a null object.
    b.slots.append(Slot("new_" + b.c_name, SlotKind.CONSTRUCT, params=params, through_shell=b.has_shell,
                        rank=RANK_NEW, sort_name=sort_name, checks=list(guards)))

