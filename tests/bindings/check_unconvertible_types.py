#!/usr/bin/python3
"""Every parameter or result type of a bound slot that the runtime cannot convert must be one
that the descriptions leave so with a reason: a type of a class that a description lists as
pending (not bound yet), or one the class's `unconvertible` table names with its reason.

    check_unconvertible_types.py WALKER

WALKER (tarnwick-unconvertible-types) starts the runtime with every binding and prints the
registered classes and the types Python can neither pass nor receive. Any other such type is a
fault: a slot that fails whenever it is called. Types a table names that every slot of the
class now converts (its class got bound, say) are listed as stale, without failing."""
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


def main(walker):
    output = subprocess.run([walker], check=True, capture_output=True, text=True).stdout
    registered, unconvertible = set(), {}
    for line in output.splitlines():
        fields = line.split("\t")
        if fields[0] == "class":
            registered.add(fields[1])
        elif fields[0] == "unconvertible":
            cls, signature, type_text = fields[1:]
            unconvertible.setdefault((cls, plain(type_text)), []).append(signature)
    if not registered:
        raise SystemExit("the walker registered no class")
    descriptions = description.discover(ROOT).values()
    known = marks(descriptions)
    pending = {name for d in descriptions for name in d.pending_classes}
    faults = ["%s: %s in %s" % (cls, t, ", ".join(sorted(set(sigs))))
              for (cls, t), sigs in sorted(unconvertible.items())
              if (cls, t) not in known and not names_pending_class(t, pending)]
    stale = ["%s: %s (%s)" % (cls, t, reason) for (cls, t), reason in sorted(known.items())
             if cls in registered and (cls, t) not in unconvertible]
    if faults:
        print("Types the runtime cannot convert, which no description leaves out:")
        print("\n".join("  " + f for f in faults))
    if stale:
        print("Types a description leaves out that every slot of their class now converts (stale):")
        print("\n".join("  " + s for s in stale))
    print("%d classes registered; %d of their types the runtime cannot convert, %d of them faults"
          % (len(registered), len(unconvertible), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
