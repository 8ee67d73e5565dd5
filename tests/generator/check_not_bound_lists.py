#!/usr/bin/python3
"""Checks that the committed lists of what is not bound are the ones the build writes.

    check_not_bound_lists.py BUILT_FOLDER DOCS_FOLDER

BUILT_FOLDER holds the <Module>.md lists the generator wrote in this build, DOCS_FOLDER the
committed ones (docs/not-bound). Every list must be in both, with the same text; a difference is
printed with the command that brings the committed lists up to date."""
import difflib
import os
import sys

UPDATE = "cmake --build <build> --target tarnwick_update_not_bound_lists"


def lists(folder):
    return {name for name in os.listdir(folder) if name.endswith(".md")} if os.path.isdir(folder) else set()


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    built, docs = argv
    built_names, docs_names = lists(built), lists(docs)
    faults = []
    if not built_names:
        faults.append("%s holds no list: the build wrote none, so nothing was checked" % built)
    for name in sorted(built_names - docs_names):
        faults.append("%s: not committed in %s" % (name, docs))
    for name in sorted(docs_names - built_names):
        faults.append("%s: committed in %s, but the build writes no such list" % (name, docs))
    for name in sorted(built_names & docs_names):
        with open(os.path.join(built, name), encoding="utf-8") as f:
            new = f.read().splitlines()
        with open(os.path.join(docs, name), encoding="utf-8") as f:
            old = f.read().splitlines()
        if new != old:
            diff = list(difflib.unified_diff(old, new, "docs/not-bound/" + name, "built " + name, lineterm="", n=0))
            faults.append("%s differs from what the generator writes:\n%s" % (name, "\n".join(diff[:40])))
    for fault in faults:
        print(fault)
    if faults:
        print("To take the lists the build wrote: %s" % UPDATE)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
