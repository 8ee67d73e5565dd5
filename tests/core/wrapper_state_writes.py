#!/usr/bin/env python3
"""Checks that a wrapper record's state is written in one file only.

What a wrapper holds, who owns it, whether a shell keeps it and what it keeps alive are the
fields of TarnwickInstanceWrapper (TarnwickWrapperRecords.h), which that header alone writes,
through the record's named transitions (made by Python, handed to C++, taken back, ...). Every
other file of the core, of the bindings (hand-written, generated and their descriptions) and of
the generator only reads them: an assignment, a Py_CLEAR, a placement new or a destructor call
of one of them anywhere else is a fault, printed with its file and line.

  wrapper_state_writes.py --allowed FILE PATH [PATH ...]   (files, or folders searched)
"""
import os
import re
import sys

import source_walk

FIELDS = ("guardedObject", "objectKey", "plainObject", "ownedByRuntime", "destroyViaMetaType", "isShellObject",
          "shellHoldsWrapper", "keptArguments", "castByFields", "givenAnObject", "identityHash")
SUFFIXES = (".h", ".cpp", ".c", ".inc", ".py", ".toml")

_FIELD = r"(?:->|\.)\s*(%s)\b" % "|".join(FIELDS)
WRITES = [
    # field = ..., field += ..., field++ (not ==); bare inside a member function of the record
    re.compile(_FIELD + r"\s*(?:[-+*/%&|^]|<<|>>)?=(?!=)"),
    re.compile(r"(?<![\w.>:])(%s)\s*(?:[-+*/%%&|^]|<<|>>)?=(?!=)" % "|".join(FIELDS)),
    re.compile(_FIELD + r"\s*(?:\+\+|--)"),
    re.compile(r"(?:\+\+|--)\s*[\w\]\)]+\s*" + _FIELD),
    # Py_CLEAR(w->field), Py_SETREF(w->field, ...)
    re.compile(r"\bPy_X?(?:CLEAR|SETREF)\s*\(\s*[^,;)]*?" + _FIELD),
    # new (&w->field) T(), w->field.~T(), w->field.clear()
    re.compile(r"\bnew\s*\(\s*&[^;)]*?" + _FIELD),
    re.compile(_FIELD + r"\s*\.\s*(?:~|clear\s*\(|reset\s*\(|swap\s*\()"),
    re.compile(r"\bstd::swap\s*\([^;]*?" + _FIELD),
]


def faults(allowed, paths):
    found = []
    allowed = os.path.realpath(allowed)
    for path in source_walk.files(paths, SUFFIXES):
        if os.path.realpath(path) == allowed:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for pattern in WRITES:
            for match in pattern.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                found.append("%s:%d writes the wrapper field %s; only %s does, through the record's "
                             "transitions" % (path, line, match.group(1), os.path.basename(allowed)))
    return sorted(set(found))


def main(argv):
    if len(argv) < 3 or argv[0] != "--allowed":
        sys.exit("usage: wrapper_state_writes.py --allowed FILE PATH [PATH ...]")
    allowed, paths = argv[1], argv[2:]
    problems = source_walk.missing([allowed] + paths)
    problems += faults(allowed, paths)
    return source_walk.report(problems)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
