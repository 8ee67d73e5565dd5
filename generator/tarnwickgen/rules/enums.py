"""Enums a class re-declares for Python: named ones (protected ones too, which a protected
virtual may take: QAbstractSlider::SliderChange), the Nth anonymous one (enum_N), and those
of a direct base nobody binds (see prepare.rehome_base_enums), each with its flag types. A flag
type over several enums (QUrl::FormattingOptions) is re-declared with the first and takes the
others' values too, once the class re-declares them as well."""

ANONYMOUS_PREFIX = "enum_"


def bind(ctx, b):
    cls, rule = b.cpp, b.rule
    anonymous = [e for e in cls.enums if not e.name]
    for wanted in rule.enums:
        number = wanted[len(ANONYMOUS_PREFIX):]
        if wanted.startswith(ANONYMOUS_PREFIX) and number.isdigit():
            i = int(number) - 1
            if i < len(anonymous):
                b.enums.append((wanted, anonymous[i], []))
            else:
                b.skipped.append("%s: no anonymous enum %s" % (cls.name, wanted))
            continue
        owner = cls
        found = [e for e in cls.enums + cls.protected_enums if e.name == wanted]
        if not found:
            owner = ctx.unbound_base_declaring(cls, wanted) or cls
            found = [e for e in owner.enums if e.name == wanted]
        if not found:
            b.skipped.append("%s: enum %s missing" % (cls.name, wanted))
            continue
        flags = sorted(f for f, e in owner.flags.items() if e == wanted)
        b.enums.append((wanted, found[0], flags))
        for f in flags:
            further = owner.further_flag_enums.get(f, [])
            missing = [e for e in further if e not in rule.enums]
            if missing:
                b.skipped.append("%s: flag type %s combines %s, which the class does not re-declare; it takes "
                                 "only %s" % (cls.name, f, ", ".join(missing), wanted))
            elif further:
                b.combined_flags.append((f, further))
