"""The list of where None stands for a null pointer (docs/none-for-pointers.md): the rule, and
the descriptions' `accepts_none` and `refuses_none` entries by module and class."""
from . import description as description_mod

HEADER = """# None for pointer parameters

<!-- Written by generator/generate.py --none-for-pointers from the module descriptions' accepts_none
     and refuses_none entries; not edited by hand. tests: generator.test_none_for_pointers_list. -->

A null pointer that Qt reads crashes the host, and no number of calls shows that Qt never reads
one. So None (or an object whose C++ side is gone) passes for a pointer parameter, a `const char*`
text included, only where there is evidence that Qt tests it:

1. its declaration in Qt's headers gives it a null default (`QTimer(parent=None)`,
   `toInt(ok=None)`), or the declaration of the base function it reimplements does;
2. it is the argument of a setter that needs no other, whose class has the matching getter
   returning the same pointer type: Qt clears with null (`setBuddy(None)`, `setModel(None)`,
   `setCentralWidget(None)`, `setCornerWidget(None)`);
3. it is a QObject's parent: a QObject pointer named `parent` (of a constructor, a static
   function making a dialog, a factory) or the argument of `setParent`;
4. it is listed below under "Takes None beyond the rules", with what Qt does with the null,
   which a binding test shows.

Everywhere else None does not convert, and a call no other overload takes raises ValueError
naming the call (`QUndoStack().push(None)`: "Called push(QUndoCommand cmd) -> void with wrong
arguments: (None,)"). Every event (a pointer to QEvent or a class below it) refuses None whatever
the rules say (`event(None)`, `sendEvent(obj, None)`). The parameters under "Refuses None
despite the rules" are those rules 1-3 would let take None whose null Qt reads all the same, as
the hostile-argument sweep found them. An entry of a function holds for its reimplementations
in the classes below.
"""


def _section(descriptions, title, entries):
    """One part of the list: per module and class the entries entries(rule) gives, as
    (key, note) pairs; the lines, and how many entries they hold."""
    lines, total = ["## %s\n" % title], 0
    for module in sorted(descriptions):
        rows = [(name, sorted(entries(rule))) for name, rule in sorted(descriptions[module].classes.items())
                if entries(rule)]
        if not rows:
            continue
        lines.append("### %s\n" % module)
        for name, keys in rows:
            lines.append("- `%s`: %s" % (name, ", ".join("`%s` (%s)" % (k, note) if note else "`%s`" % k
                                                       for k, note in keys)))
            total += len(keys)
        lines.append("")
    lines.append("%d parameters.\n" % total)
    return lines


def text(root):
    """The Markdown list of the rule and every description's entries, by module and class."""
    descriptions = description_mod.discover(root)
    return "\n".join([HEADER] +
                     _section(descriptions, "Takes None beyond the rules",
                              lambda rule: list(rule.accepts_none.items())) +
                     _section(descriptions, "Refuses None despite the rules",
                              lambda rule: [(k, "") for k in rule.refuses_none]))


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
