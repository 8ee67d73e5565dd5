#!/usr/bin/python3
"""Checks that the section of docs/bound.md listing the Qt properties is the one the build writes.

    check_property_list.py BUILT_SECTION DOCUMENT

BUILT_SECTION is the section the generator wrote in this build, DOCUMENT the committed
docs/bound.md; a difference is printed with the command that brings the document up to date."""
import difflib
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "generator"))

from tarnwickgen import property_list  # noqa: E402

UPDATE = "cmake --build <build> --target tarnwick_update_not_bound_lists"


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    built, document = argv
    if not os.path.isfile(built):
        print("%s: the build wrote no section, so nothing was checked" % built)
        return 1
    with open(built, encoding="utf-8") as f:
        new = f.read()
    with open(document, encoding="utf-8") as f:
        old = property_list.section_of(f.read())
    if not old:
        print("%s holds no section of the Qt properties between its marker lines" % document)
    elif old != new:
        diff = difflib.unified_diff(old.splitlines(), new.splitlines(), document, "built section", lineterm="", n=0)
        print("%s: its Qt properties differ from what the generator writes:\n%s"
              % (document, "\n".join(list(diff)[:40])))
    else:
        return 0
    print("To take the section the build wrote: %s" % UPDATE)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
