"""The tables of pointer parameters whose null Qt's own source tests (rule 5 of
rules/pointers.py), one beside each description: bindings/<module>/<module>_null_tested.txt.

generate.py --null-tested writes them from Qt's unpacked sources (nulltests.py); the build
reads them and never needs the sources. A line names one parameter, keyed as the model writes
it, with how the source shows the test and where:

    QListWidget::row(const QListWidgetItem*).item  forwarded to QListModel::index, which tests it  <file>:<line>

A virtual function's note may end in the reimplementations below that read the null, each in a
class whose meta object names it: its objects refuse None (read_by).

    QStandardItemModel::dropMimeData(...).data  tested  <file>:<line>; read by QUrlModel::dropMimeData  <file>:<line>
"""
import os
import re

SUFFIX = "_null_tested.txt"

HEADER = """\
# Pointer parameters whose null Qt 6.4.2's own source tests before any use, or documents (rule 5
# of generator/README.md): None is a null pointer for them. Written by generator/generate.py
# --null-tested from Qt's unpacked sources; not edited by hand (see docs/none-for-pointers.md).
# Each line: Class::function(parameter types).parameter, how the source shows it, and where.
"""

_LINE = re.compile(r"^(?P<key>(?P<cls>[\w:]+?)::(?P<function>~?\w+|operator\S+?)\((?P<types>.*)\)\.(?P<param>\w+))"
                   r"\s+(?P<note>\S.*)$")


def key(class_name, function, types, param):
    """The table's key of a parameter: "QListWidget::row(const QListWidgetItem*).item"."""
    return "%s::%s(%s).%s" % (class_name, function, ", ".join(types), param)


def parse_key(entry_key):
    """The parts of a key ("cls", "function", "types", "param"), or None."""
    m = _LINE.match(entry_key + "  x")
    return m.groupdict() if m else None


def class_of(entry_key):
    parts = parse_key(entry_key)
    return parts["cls"] if parts else None


_READ_BY = re.compile(r"; read by (?P<function>[\w:]+)  [^\s;]+")


def read_by_note(qualified, where):
    """The end of a note naming a reimplementation that reads the null."""
    return "; read by %s  %s" % (qualified, where)


def read_by(note):
    """The classes whose reimplementations the note says read the null, in its order."""
    return [m.group("function").rsplit("::", 1)[0] for m in _READ_BY.finditer(note)]


def path_for(description_path):
    """The table beside a description (bindings/qtgui/qtgui.toml: qtgui_null_tested.txt)."""
    stem = os.path.splitext(description_path)[0]
    return stem + SUFFIX


def read(description_path):
    """The table beside the description, key -> note; empty when there is none."""
    path = path_for(description_path)
    entries = {}
    if not os.path.exists(path):
        return entries
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            m = _LINE.match(line)
            if not m:
                raise ValueError("%s:%d: not an entry of the table: %s" % (path, number, line))
            if m.group("key") in entries:
                raise ValueError("%s:%d: %s listed twice" % (path, number, m.group("key")))
            entries[m.group("key")] = m.group("note")
    return entries


def text(entries):
    """The table's text: the header and the entries sorted by key."""
    return HEADER + "".join("%s  %s\n" % (k, entries[k]) for k in sorted(entries))


def write(description_path, entries):
    """Writes the table beside the description (removes it when there are no entries);
    True when the file changed."""
    path = path_for(description_path)
    if not entries:
        if os.path.exists(path):
            os.remove(path)
            return True
        return False
    from .emit import write_if_changed   # the emitter needs the descriptions, which read the tables
    return write_if_changed(path, text(entries))
