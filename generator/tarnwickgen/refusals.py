"""The list of the pointer parameters that refuse None (docs/refuses-none.md), from the
descriptions' `refuses_none` entries."""
from . import description as description_mod

HEADER = """# Pointer parameters that refuse None

<!-- Written by generator/generate.py --refuses-none from the module descriptions' refuses_none
     entries; not edited by hand. tests: generator.test_refuses_none_list. -->

None (or a deleted object) for a pointer parameter is a null pointer, which Qt mostly tests for
or takes as "none" (`setBuddy(None)` clears the buddy). The parameters below are those whose
null Qt dereferences without a test, as the hostile-argument sweep found them under
AddressSanitizer: there None does not convert, and a call no other overload takes raises
ValueError. A function's entry holds for its reimplementations in the classes below.

Besides these, every event (a pointer to QEvent or a class below it) refuses None, in every
handler, filter and sender of events (`event`, `mousePressEvent`, `eventFilter`, `sendEvent`,
`postEvent`, ...): the sweep found each of them reading its event without a test.
"""


def text(root):
    """The Markdown list of every description's refusals, by module and class."""
    lines = [HEADER]
    descriptions = description_mod.discover(root)
    total = 0
    for module in sorted(descriptions):
        d = descriptions[module]
        rows = [(name, sorted(rule.refuses_none)) for name, rule in sorted(d.classes.items()) if rule.refuses_none]
        if not rows:
            continue
        lines.append("## %s\n" % module)
        for name, keys in rows:
            lines.append("- `%s`: %s" % (name, ", ".join("`%s`" % k for k in keys)))
            total += len(keys)
        lines.append("")
    lines.append("%d parameters in all." % total)
    return "\n".join(lines) + "\n"


def write(root, path):
    """Writes the list to path unless its text is unchanged; True when written."""
    new = text(root)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == new:
                return False
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(new)
    return True
