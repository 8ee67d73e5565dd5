#!/usr/bin/python3
"""Every parameter or result type of a bound slot that the runtime cannot convert must be one
that the descriptions leave so with a reason: a type of a class that a description lists as
pending (not bound yet), or one the class's `unconvertible` table names with its reason. The
list of docs/bound.md that tells users of these slots must name only such slots.

    check_unconvertible_types.py WALKER

WALKER (tarnwick-unconvertible-types) starts the runtime with every binding and prints the
registered classes and the types Python can neither pass nor receive. Any other such type is a fault: a slot that fails whenever it is called. So is a
type a table names that every slot of a registered class now converts (its class got bound,
say), and a slot bound.md's list names (`QClass.method`) that converts all its types: the table
or the list is stale and must lose its entry. An out-parameter that takes only None (a number
Python cannot pass by pointer) needs no table entry, and may have one."""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "generator"))

from tarnwickgen import description  # noqa: E402


def plain(type_text):
    """A type as descriptions name it: without the runtime's markers, const and reference."""
    t = type_text.replace(" ", "")
    while True:
        m = re.match(r"^Tarnwick\w+<(.*)>$", t)
        if not m:
            break
        t = m.group(1)
    if t.startswith("const"):
        t = t[len("const"):]
    return t.rstrip("&")


def marks(descriptions):
    """(class, type) -> reason, from the descriptions' unconvertible tables."""
    found = {}
    for d in descriptions:
        for rule in d.classes.values():
            for type_text, reason in rule.unconvertible.items():
                if not reason.strip():
                    raise SystemExit("%s: %s names %s without a reason" % (d.path, rule.name, type_text))
                found[(rule.name, plain(type_text))] = reason
    return found


def names_pending_class(type_text, pending):
    """Whether the type names a pending class, or a member of one (QFrame::Shape)."""
    for name in re.findall(r"[A-Za-z_][\w:]*", type_text):
        parts = name.split("::")
        if any("::".join(parts[:i]) in pending for i in range(1, len(parts) + 1)):
            return True
    return False


BOUND_MD = os.path.join(ROOT, "docs", "bound.md")
# The item of bound.md's "What is not bound" that lists the slots the runtime cannot convert.
LIST_START = "- Slots whose types the runtime cannot convert"


def slot_name(cls, signature):
    """The name Python calls a slot by: getDate of "getDate(QDate*,int*,int*,int*)", currentThreadId
    of "static_QThread_currentThreadId()"."""
    name = signature.split("(")[0]
    for prefix in ("static_%s_" % cls.replace("::", "__"), "py_q_"):
        if name.startswith(prefix):
            return name[len(prefix):]
    return name


def documented_slots(text):
    """(class, name) of each `QClass.method` bound.md's list names."""
    lines = text.splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith(LIST_START))
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("- ")), len(lines))
    documented = set()
    for line in lines[start:end]:
        for span in re.findall(r"`([^`]*)`", line):
            documented.update(re.findall(r"\b(Q\w+)\.(\w+)", span))
    return documented


def main(walker):
    output = subprocess.run([walker], check=True, capture_output=True, text=True).stdout
    registered, unconvertible, none_only = set(), {}, {}
    for line in output.splitlines():
        fields = line.split("\t")
        if fields[0] == "class":
            registered.add(fields[1])
        elif fields[0] == "unconvertible":
            cls, signature, type_text = fields[1:]
            unconvertible.setdefault((cls, plain(type_text)), []).append(signature)
        elif fields[0] == "noneonly":
            cls, signature, type_text = fields[1:]
            none_only.setdefault((cls, plain(type_text)), []).append(signature)
    if not registered:
        raise SystemExit("the walker registered no class")
    descriptions = description.discover(ROOT).values()
    known = marks(descriptions)
    pending = {name for d in descriptions for name in d.pending_classes}
    faults = ["%s: %s in %s" % (cls, t, ", ".join(sorted(set(sigs))))
              for (cls, t), sigs in sorted(unconvertible.items())
              if (cls, t) not in known and not names_pending_class(t, pending)]
    # A table may also give the reason of an out-parameter that takes None alone: no value of it
    # reaches C++ either, and a change of which pointers take None moves it between the two.
    blocked = {**none_only, **unconvertible}
    stale = ["%s: %s (%s)" % (cls, t, reason) for (cls, t), reason in sorted(known.items())
             if cls in registered and (cls, t) not in blocked]
    with open(BOUND_MD, encoding="utf-8") as f:
        documented = documented_slots(f.read())
    failing = {(cls, slot_name(cls, sig)) for (cls, _), sigs in blocked.items() for sig in sigs}
    stale_docs = ["%s.%s" % entry for entry in sorted(documented - failing)]
    findings = [
        ("Types the runtime cannot convert, which no description leaves out:", faults),
        ("Types a description leaves out that every slot of their class now converts (stale: remove them):", stale),
        ("Slots docs/bound.md lists among those that do not convert, which convert (stale: remove them):",
         stale_docs),
    ]
    for title, entries in findings:
        if entries:
            print(title)
            print("\n".join("  " + entry for entry in entries))
    print("%d classes registered; %d of their types the runtime cannot convert, %d of them faults"
          % (len(registered), len(unconvertible), len(faults)))
    return 1 if any(entries for _, entries in findings) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
