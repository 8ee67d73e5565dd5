#!/usr/bin/env python3
"""Checks that what the runtime knows of a thread, or reads of an object's deletion, is kept in one place.

  --what thread-state: the runtime keeps what each thread is doing in the thread's context
    (core/base/TarnwickThreadContext.h): the frames that say what the thread does now, what it
    keeps between them, and the one answer to whether Python may run on it now. No other file of
    the core declares per-thread state (thread_local, __thread, QThreadStorage, pthread keys), nor
    reads the interpreter's private thread state or its lifecycle flags to decide whether Python
    may run there.
  --what qt-deletion-state: Qt's private marks of an object's deletion (a QObject's or a widget's
    destructor begun, a deferred deletion posted) are read in one file
    (core/base/TarnwickQtDeletionState.h) and written nowhere; what the runtime knows of an
    object's life is its life record's.
  --what object-life: a wrapped object's life word (the bits a use asks with one load) is read
    and written in the files given (the wrapper record, which reads it, and the life's
    transitions, which write it); no other file touches the word or names its bits.

Each such line elsewhere is a fault, printed with its file and line. Comments and strings are not
read.

  kept_in_one_place.py --what WHAT --allowed FILE [--allowed FILE ...] PATH [PATH ...]   (files, or folders searched)
"""
import os
import re
import sys

import source_walk

SUFFIXES = (".h", ".cpp", ".c", ".inc", ".def")

RULES = {
    "thread-state": [
        ("declares per-thread state",
         re.compile(r"\b(thread_local|__thread|QThreadStorage|pthread_key_create|pthread_setspecific|pthread_getspecific)\b")),
        ("reads the interpreter's thread state to decide whether Python may run",
         re.compile(r"\b(_PyThreadState_UncheckedGet|_PyThreadState_GET|PyThreadState_GET|PyThreadState_Get|"
                    r"PyGILState_Check|PyGILState_GetThisThreadState|_Py_IsFinalizing|Py_IsFinalizing|Py_IsInitialized)\b")),
    ],
    "object-life": [
        ("reads or writes an object's life word",
         re.compile(r"(?:\.|->)\s*(life)\b|\b(?:TarnwickObjectLife::)?(LifeBit|DestroyedWithoutLock|MadeByPython|Destroying|DeletionAsked|OutlivesWrapper)\b")),
    ],
    "qt-deletion-state": [
        ("reads or writes Qt's private deletion state",
         re.compile(r"\b(wasDeleted|deleteLaterCalled|in_destructor|isDeletingChildren|QWidgetPrivate)\b")),
    ],
}

COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')


def code_of(text):
    """The text with comments and string literals blanked, line breaks kept."""
    blank = lambda match: re.sub(r"[^\n]", " ", match.group(0))
    return COMMENT.sub(blank, STRING.sub(blank, text))


def faults(rules, allowed, paths):
    allowed = {os.path.realpath(a) for a in allowed}
    names = ", ".join(sorted(os.path.basename(a) for a in allowed))
    found = []
    for path in source_walk.files(paths, SUFFIXES):
        if os.path.realpath(path) in allowed:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            code = code_of(f.read())
        for what, pattern in rules:
            for match in pattern.finditer(code):
                line = code.count("\n", 0, match.start()) + 1
                name = next(group for group in match.groups() if group)
                found.append("%s:%d %s (%s); only %s does, for every thread" % (path, line, what, name, names))
    return sorted(set(found))


def main(argv):
    allowed, paths, what = [], [], None
    i = 0
    while i < len(argv):
        if argv[i] in ("--allowed", "--what") and i + 1 < len(argv):
            if argv[i] == "--what":
                what = argv[i + 1]
            else:
                allowed.append(argv[i + 1])
            i += 2
        else:
            paths.append(argv[i])
            i += 1
    if what not in RULES or not allowed or not paths:
        sys.exit("usage: kept_in_one_place.py --what %s --allowed FILE [--allowed FILE ...] PATH [PATH ...]"
                 % "|".join(RULES))
    problems = source_walk.missing(allowed + paths)
    problems += faults(RULES[what], allowed, paths)
    return source_walk.report(problems)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
