"""The list of where None stands for a null pointer (docs/none-for-pointers.md): the rule, the
descriptions' `accepts_none` and `refuses_none` entries and the parameters the tables of Qt's
source name, by module and class, and where that evidence comes from."""
from . import description as description_mod, nulltable

HEADER = """# None for pointer parameters

<!-- Written by generator/generate.py --none-for-pointers from the module descriptions' accepts_none
     and refuses_none entries and the tables of Qt's source beside them; not edited by hand.
     tests: generator.test_none_for_pointers_list. -->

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
   which a binding test shows;
5. Qt 6.4.2's own source tests it: the function's body tests the pointer before any use on every
   path, or passes it on only to functions that do, or the function's reference comment says what
   a null does (`listWidget.row(None)` is -1, `widget.isAncestorOf(None)` is False,
   `insertAction(None, action)` appends). These are listed below under "Takes None by Qt's
   source"; where their evidence comes from is said at the end. A virtual function's entry
   names the classes below whose own function reads the null, where the call tells their
   objects by their meta object: those refuse None with ValueError (a file dialog's side bar
   model, a `QUrlModel`, refuses `dropMimeData(None, ...)`, which a `QStandardItemModel` answers
   with False).

Everywhere else None does not convert, and a call no other overload takes raises ValueError
naming the call (`QUndoStack().push(None)`: "Called push(QUndoCommand* cmd) -> void with wrong
arguments: (None,)"). Every event (a pointer to QEvent or a class below it) refuses None whatever
the rules say (`event(None)`, `sendEvent(obj, None)`). The parameters under "Refuses None
despite the rules" are those rules 1-3 or 5 would let take None whose null Qt reads all the
same, as the hostile-argument sweep found them, and those whose None goes on to another overload
as a script written for other Qt bindings expects (`QWidget.addAction(None)`, an action with no
text; `layout.setAlignment(None, alignment)`, which looks for no widget); the lists above leave
them out. An entry names the parameter in its class's overloads of
the function and holds for their reimplementations in the classes below, never for another
overload there (`QLineEdit.addAction(None, position)` takes None, `QWidget.addAction(None)` goes
on); rule 5 is read for each class's own function, which Python reaches however it calls it
(`app.notify(None, event)` as `QApplication.notify(app, None, event)` and `super().notify`).
"""

EVIDENCE = """## Where the evidence of rule 5 comes from

The tables beside the descriptions (`bindings/<module>/<module>_null_tested.txt`,
`core/builtins/<module>_null_tested.txt`) name each parameter with how the source shows the test
(`tested`, `forwarded to ...`, `documented`) and the file and line of its function. They are read
from Qt 6.4.2's sources as Debian ships them, unpacked from its source packages `qt6-base` (Core,
Gui, Widgets, Network, Sql, Xml, PrintSupport, OpenGL) and `qt6-multimedia`. The sources of
`qt6-svg`, `qt6-declarative` (QtQml, QtQuick) and `qt6-tools` (QtUiTools) are not reachable from
the package mirror the tables were made with, and QtWebEngine's were not read: those modules
have no table, and their parameters take None by rules 1-4 only.

The reading is mechanical and takes no evidence where it is unsure. The preprocessor's
conditionals are decided for Debian's release build (Linux, the features the installed
`*-config.h` headers list); a function body an undecided one reaches into gives none. A body is
followed as if the pointer were null: any use of it on the way (a dereference, a store, an
assertion, a passing on to a function that does not test it in turn, at most three calls deep,
unless the headers' declaration of that function's parameter takes None by the rules 1-3)
means no evidence; comparing its value and looking it up in a container are no uses, but
another pointer it is compared with holds the null too where they are equal (`o == d->widget`,
and after `if (o != d->widget) return;`), so a use of that pointer there counts. A call
reaches the definitions of its object's class where the source declares that class (a member's
or a variable's type, `this`, `d_func()`): those of the nearest of the class and its bases that
defines the name, and of the classes below it; elsewhere every definition of that name. What a
function answers on every path the null takes (`return false;` after `if (!widget)`) is what its
call gives there, so a caller that returns on that answer (`if (!d->checkWidget(widget))
return;`) takes the null no further. A reference comment counts when a sentence says what a null
does and none says it must not be null. A virtual function counts only when every definition of
its name and parameter types, in its class and the classes below it, does, or when those that do
not are of QObject classes declaring `Q_OBJECT`, whose objects then refuse None. The build and the
tests never need Qt's sources: the tables are part of
the repository, and the generator refuses an entry that names no pointer parameter of a bound
class, or one the rules 1-3 already let take None.

To make the tables again (for another Qt, or after a change to the reading in
`generator/tarnwickgen/nulltests.py`), unpack the sources and run, after a build has written its
Qt flags:

```sh
apt-get source qt6-base qt6-multimedia     # with a deb-src line for the machine's Debian release
/usr/bin/python3 generator/generate.py --null-tested qt6-base-6.4.2+dfsg qt6-multimedia-6.4.2 \\
    --qt-flags build/bindings/generated/not-bound/qt_flags.txt
/usr/bin/python3 generator/generate.py --none-for-pointers docs/none-for-pointers.md
```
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


def _source_section(descriptions):
    """The parameters the tables of Qt's source name, by module and class, as function.parameter
    (overloads once), but those their class's refuses_none entry refuses all the same."""
    lines, total = ["## Takes None by Qt's source\n"], 0
    for module in sorted(descriptions):
        by_class = {}
        classes = descriptions[module].classes
        for key, note in descriptions[module].null_tested.items():
            m = nulltable.parse_key(key)
            entry = "%s.%s" % (m["function"], m["param"])
            rule = classes.get(m["cls"])
            if rule is not None and entry in rule.refuses_none:
                continue
            by_class.setdefault(m["cls"], {}).setdefault(entry, set()).update(nulltable.read_by(note))
            total += 1
        if not by_class:
            continue
        lines.append("### %s\n" % module)
        for name in sorted(by_class):
            lines.append("- `%s`: %s" % (name, ", ".join(
                "`%s` (not on a %s)" % (k, ", ".join("`%s`" % c for c in sorted(read_by))) if read_by else "`%s`" % k
                for k, read_by in sorted(by_class[name].items()))))
        lines.append("")
    lines.append("%d parameters (each overload once).\n" % total)
    return lines


def text(root):
    """The Markdown list of the rule and every description's entries, by module and class."""
    descriptions = description_mod.discover(root)
    return "\n".join([HEADER] +
                     _section(descriptions, "Takes None beyond the rules",
                              lambda rule: list(rule.accepts_none.items())) +
                     _source_section(descriptions) +
                     _section(descriptions, "Refuses None despite the rules",
                              lambda rule: [(k, "") for k in rule.refuses_none]) +
                     [EVIDENCE])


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
