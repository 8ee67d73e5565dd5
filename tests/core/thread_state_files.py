#!/usr/bin/env python3
"""Checks that what a thread is doing is kept in one place.

The runtime keeps what each thread is doing in the thread's context (core/base/
TarnwickThreadContext.h): the frames that say what the thread does now, what it keeps between
them, and the one answer to whether Python may run on it now. So no other file of the core
declares per-thread state (thread_local, __thread, QThreadStorage, pthread keys), nor reads the
interpreter's private thread state or its lifecycle flags to decide whether Python may run there:
each such line elsewhere is a fault, printed with its file and line. Comments are not read.

  thread_state_files.py --allowed FILE [--allowed FILE ...] PATH [PATH ...]   (files, or folders searched)
"""
import os
import re
import sys

import source_walk

SUFFIXES = (".h", ".cpp", ".c", ".inc", ".def")

RULES = [
    ("declares per-thread state",
     re.compile(r"\b(thread_local|__thread|QThreadStorage|pthread_key_create|pthread_setspecific|pthread_getspecific)\b")),
    ("reads the interpreter's thread state to decide whether Python may run",
     re.compile(r"\b(_PyThreadState_UncheckedGet|_PyThreadState_GET|PyThreadState_GET|PyThreadState_Get|PyGILState_Check|"
                r"PyGILState_GetThisThreadState|_Py_IsFinalizing|Py_IsFinalizing|Py_IsInitialized)\b")),
]

COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')


def code_of(text):
    """The text with comments and string literals blanked, line breaks kept."""
    blank = lambda match: re.sub(r"[^\n]", " ", match.group(0))
    return COMMENT.sub(blank, STRING.sub(blank, text))


def faults(allowed, paths):
    allowed = {os.path.realpath(a) for a in allowed}
    names = ", ".join(sorted(os.path.basename(a) for a in allowed))
    found = []
    for path in source_walk.files(paths, SUFFIXES):
        if os.path.realpath(path) in allowed:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            code = code_of(f.read())
        for what, pattern in RULES:
            for match in pattern.finditer(code):
                line = code.count("\n", 0, match.start()) + 1
                found.append("%s:%d %s (%s); only %s does, for every thread" % (path, line, what, match.group(1), names))
    return sorted(set(found))


def main(argv):
    allowed, paths = [], []
    i = 0
    while i < len(argv):
        if argv[i] == "--allowed" and i + 1 < len(argv):
            allowed.append(argv[i + 1])
            i += 2
        else:
            paths.append(argv[i])
            i += 1
    if not allowed or not paths:
        sys.exit("usage: thread_state_files.py --allowed FILE [--allowed FILE ...] PATH [PATH ...]")
    problems = source_walk.missing(allowed + paths)
    problems += faults(allowed, paths)
    return source_walk.report(problems)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
