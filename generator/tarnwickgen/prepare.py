"""Prepares the header model for the rules: respellings that must hold everywhere before
any slot is made."""
from . import typespell
from .cppmodel import CppClass


def alias_classes(ctx):
    """A class the description names that Qt declares only as a member alias of another
    (QTouchEvent::TouchPoint, an alias of QEventPoint) becomes a class of its own deriving
    from that one, with C++'s implicit constructors and destructor: Python tells the two
    apart, and the target's members reach the alias through its base."""
    model = ctx.model
    for name in ctx.description.classes:
        target = model.class_aliases.get(name)
        if name in model.classes or target not in model.classes:
            continue
        outer = model.classes.get(name.rsplit("::", 1)[0])
        model.classes[name] = CppClass(name=name, header=outer.header if outer else model.classes[target].header,
                                       bases=[target])


def rehome_base_enums(ctx, other_rules=()):
    """An enum that a bound class re-declares from a direct base nobody binds (QIODevice
    re-declaring QIODeviceBase::OpenModeFlag) is named through that class everywhere
    (QIODevice::OpenMode, the same C++ type), so the runtime finds its Python enum type;
    the first such class in ASCII order is the enum's home. A home that a module this one
    depends on gives (other_rules, its class tables) stays the home here too."""
    model = ctx.model
    homes = {}
    own = sorted(ctx.description.classes.values(), key=lambda r: r.name)
    for rule in list(other_rules) + own:
        cls = model.classes.get(rule.name)
        if cls is None:
            continue
        for wanted in rule.enums:
            if any(e.name == wanted for e in cls.enums):
                continue
            base_cls = ctx.unbound_base_declaring(cls, wanted)
            if base_cls is not None:
                for name in [wanted] + [f for f, e in base_cls.flags.items() if e == wanted]:
                    homes.setdefault(base_cls.name + "::" + name, rule.name + "::" + name)
    ctx.enum_homes = homes
    if not homes:
        return
    respell = typespell.respeller(homes)
    for cls in list(model.classes.values()):
        for f in cls.functions + cls.from_template:
            f.result, f.result_override = respell(f.result), respell(f.result_override)
            f.result_class_names = [homes.get(n, n) for n in f.result_class_names]
            for p in f.params:
                p.type, p.override_type = respell(p.type), respell(p.override_type)
                p.class_names = [homes.get(n, n) for n in p.class_names]
        for fd in cls.fields:
            fd.type = respell(fd.type)
            fd.class_names = [homes.get(n, n) for n in fd.class_names]
