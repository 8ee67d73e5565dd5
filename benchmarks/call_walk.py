#!/usr/bin/env python3
"""Counts what one call crosses between Python and Qt, from the debugger's backtrace, or with
--whole from a profile of every call made on the way:

    benchmarks/call_walk.py [--run build/bin/tarnwick-run] [--walk title|paint] [--whole] [--frames] [--json]

Two walks, each run in tarnwick-run (offscreen, thread support on as the host has it) under gdb:

  title  Python calls QWidget.setWindowTitle("x"): the stack at QWidget::setWindowTitle, from
         that Qt frame out to the interpreter frame that made the call.
  paint  Qt calls a Python paintEvent (repaint() of a shown widget): the stack at the Python
         function's first line (a call of id(...)), from its interpreter frame out to the Qt
         frame that called into the runtime.

For the frames between the two ends it prints the project's source files (the function's own
file, headers included, for inlined frames too) and the changes of layer along the stack. A
frame's layer is the folder of its file: core/<folder>, bindings/ (hand-written), the generated
code (bindings' or the core's built-in classes'), Qt, CPython; frames inlined from Qt's,
CPython's or the standard library's headers, and the C library's, belong to the frame around
them and count for nothing.

It also watches, from the Python line before the call to the Python line after it (for paint,
to the paintEvent's first line), every call of Qt's byte-array hashes and comparisons
(qHash of a QByteArray or view, QtPrivate::compareMemory, qstrcmp) and of strcmp and memcmp made
by the project's code (the nearest frame with a file is the project's), and prints each with
its text and the project function that made it: a class name there is a class resolved by
name at call time. --frames prints the whole segment, --json everything as one object.

--whole counts the whole walk instead, the calls made and returned on the way included (the
conversion of an argument, a lookup), which no backtrace shows. It runs the same calls under
valgrind's callgrind, each made once before so that first lookups are not counted, with a marker
call (sys.getswitchinterval) before and after the one counted: callgrind writes its counts out
and zeroes them on entering the marker, so one part of the profile holds just that call. For
title it is everything between the marks, from the interpreter's lookup of the bound method to
its return to the interpreter. For paint it is the part between the entry into the runtime's
paintEvent override and the exit from it (callgrind writes a part there too), with the Qt
function that called it: this keeps the counts of calls exact, which collecting only inside the
override would not (callgrind counts calls while it is not collecting). From the part's files
(fl=, and fi=/fe= for inlined code) and call edges (fn=, cfn=, calls=) it reports:
  - the project's files the walk ran code in (inlined headers included), first met first;
  - the layers (the rules above) in the order a depth-first walk of the call graph meets them,
    each function's code and calls taken by their lines (a profile keeps no order in time);
  - the calls that change layer: distinct caller -> callee edges whose layers differ, the
    caller's layer being that of the file the call is made from, so a call from code inlined
    from a header counts in the header's layer; functions of no layer (the C library's, Qt's
    templates instanced in the project) pass a call on in their caller's layer. Functions that
    run code inlined from another layer's file are counted apart;
  - the project's functions that ran code, and calls of the byte-string hashes and comparisons
    by the project's code (counts, without their texts).
valgrind 3.19 reads some lines of a unity build under the wrong source file of the batch (the
line right); a function's own file is taken from addr2line of its address (nm) and those lines
move there.

Needs gdb and a build with debug information (the default RelWithDebInfo build); the runtime's
Python must have its own (pyenv builds it with -g). --whole needs valgrind, nm and addr2line
instead of gdb.
"""
import argparse
import functools
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# The scripts tarnwick-run runs. id(...) marks the lines the watch starts and stops on: the
# debugger stops in the interpreter's id() only when its argument is the Ellipsis. The first
# call of each walk warms the caches a program's later calls find filled.
SCRIPTS = {
    "title": """
from Tarnwick import QtGui
widget = QtGui.QWidget()
widget.setWindowTitle("warm")
id(...)
widget.setWindowTitle("x")
id(...)
""",
    "paint": """
from Tarnwick import QtGui


class Canvas(QtGui.QWidget):
    def paintEvent(self, event):
        id(...)


canvas = Canvas()
canvas.resize(200, 100)
canvas.show()
for _ in range(5):
    QtGui.QApplication.processEvents()
canvas.repaint()
id(...)
canvas.repaint()
""",
}

# Functions that hash or compare names: (gdb location, how to read its text arguments).
# Arguments are read from the registers at the function's entry (x86-64 System V).
WATCHED = [
    ("'qHash(QByteArrayView, unsigned long)'", "view_in_registers"),
    ("'qHash(QByteArray const&, unsigned long)'", "byte_array_at_rdi"),
    ("'qHash(QByteArrayView const&, unsigned long)'", "view_at_rdi"),
    ("'QtPrivate::compareMemory(QByteArrayView, QByteArrayView)'", "two_views_in_registers"),
    ("'qstrcmp(char const*, char const*)'", "two_strings"),
    ("strcmp", "two_strings"),
    ("memcmp", "two_memories"),
]


def layer_of(file_name, library):
    """(layer, project file or None) of a frame; layer None for a frame that belongs to the
    frame around it (inlined from a system header, the C library)."""
    if library and "libpython" in library:
        return "CPython", None
    if library and "libQt6" in library:
        return "Qt", None
    if file_name:
        path = os.path.realpath(file_name)
        generated = re.search(r"/generated/(.*)", path)
        if generated:
            owner = "core" if "/core/generated/" in path else "bindings"
            return "generated (%s)" % owner, "<build>/%s/generated/%s" % (owner, generated.group(1))
        project = re.search(r"/(core/[^/]+|bindings|host|benchmarks)/(.*)", path)
        if project and not path.startswith("/usr/"):
            folder = project.group(1)
            layer = "bindings (hand-written)" if folder == "bindings" else folder
            return layer, "%s/%s" % (folder, project.group(2))
    return None, None   # a system header inlined into the frame around it, or the C library


def summarize(report):
    """Files, layers and changes of layer of the segment, from its frames."""
    layers, files = [], []
    for frame in report["segment"]:
        layer, file_name = layer_of(frame["file"], frame["library"])
        frame["layer"] = layer
        if layer is None:
            continue
        if not layers or layers[-1] != layer:
            layers.append(layer)
        if file_name and file_name not in files:
            files.append(file_name)
    report["layers"] = layers
    report["layer_changes"] = len(layers) - 1
    report["files"] = files
    return report


def walk_script(folder, text, **variables):
    """Writes a walk's script into folder: (its path, the environment tarnwick-run runs it in)."""
    script = os.path.join(folder, "walk.py")
    with open(script, "w") as stream:
        stream.write(text)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TARNWICK_DISABLE_ASYNCIO="1",
               XDG_RUNTIME_DIR=folder, **variables)
    return script, env


def run_walk(walk, runner):
    with tempfile.TemporaryDirectory() as folder:
        output = os.path.join(folder, "walk.json")
        script, env = walk_script(folder, SCRIPTS[walk], CALL_WALK=walk, CALL_WALK_OUTPUT=output)
        command = ["gdb", "-nx", "--batch", "-x", os.path.abspath(__file__), "--args", runner, script]
        done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if not os.path.exists(output):
            sys.exit("gdb wrote no walk for %s:\n%s" % (walk, done.stdout[-4000:]))
        with open(output) as stream:
            return summarize(json.load(stream))


def print_report(walk, report, frames):
    print("%s: %d project files, %d changes of layer, %d frames" % (
        {"title": "QWidget.setWindowTitle(\"x\") from Python",
         "paint": "Python paintEvent from Qt"}[walk],
        len(report["files"]), report["layer_changes"], len(report["segment"])))
    print("  layers: %s" % " > ".join(report["layers"]))
    for file_name in report["files"]:
        print("    %s" % file_name)
    if frames:
        for frame in report["segment"]:
            where = "%s:%s" % (frame["file"], frame["line"]) if frame["file"] else frame["library"] or "?"
            print("  %-26s %s%s  %s" % (frame["layer"] or "-", "(inline) " if frame["inline"] else "",
                                        frame["function"], where))
    names = report["names"]
    print("  name hashes and comparisons by the project's code: %d on the path, %d elsewhere in the watch"
          " (of %d watched calls by anyone)"
          % (sum(1 for hit in names if hit["on_path"]), sum(1 for hit in names if not hit["on_path"]),
             report["watched"]))
    for hit in names:
        print("    %s %-40s %-24s by %s (%s)" % ("path " if hit["on_path"] else "other", hit["function"],
                                                 " / ".join(repr(text) for text in hit["texts"]),
                                                 hit["caller"], hit["caller_file"]))


# ----------------------------------------------------------------------------------------------
# The whole walk (--whole): every call made during the call, returned ones included, from a
# callgrind profile.

# The scripts of the whole walk: the same calls as SCRIPTS, each made once before to warm the
# caches, with mark() (sys.getswitchinterval, which nothing else calls) before and after the call
# that is counted. callgrind writes its counts out and zeroes them on each entry of the marker
# (--dump-before), so the part that begins at the first mark holds exactly what ran between the
# two marks.
WHOLE_MARKER = "sys_getswitchinterval"
WHOLE_SCRIPTS = {
    "title": """
import sys
from Tarnwick import QtGui
mark = sys.getswitchinterval
widget = QtGui.QWidget()
widget.setWindowTitle("warm")
mark()
widget.setWindowTitle("x")
mark()
""",
    "paint": """
import sys
from Tarnwick import QtGui
mark = sys.getswitchinterval


class Canvas(QtGui.QWidget):
    def paintEvent(self, event):
        pass


canvas = Canvas()
canvas.resize(200, 100)
canvas.show()
for _ in range(5):
    QtGui.QApplication.processEvents()
canvas.repaint()
mark()
canvas.repaint()
mark()
""",
}

# The function Qt calls into the runtime, for a walk that starts there: callgrind also writes its
# counts out on entering it and on leaving it (--dump-before, --dump-after), and the walk is the
# part between the two that follow the first mark, the one Qt call of it and all it called.
# (Collecting only while it runs, --toggle-collect, would leave the number of calls wrong:
# callgrind counts calls while it does not collect, those of the other overrides Qt calls too.)
WHOLE_ENTRY = {"title": None, "paint": "TarnwickShell_QWidget::paintEvent(QPaintEvent*)"}

# Callees that hash or compare byte strings (libc's are named after the variant the CPU chose).
WHOLE_WATCHED = re.compile(r"^(qHash\(QByteArray|QtPrivate::compareMemory\(|qstrcmp\(|"
                           r"(__)?(strcmp|memcmp)($|_|@))")


def read_callgrind(path):
    """The functions of a callgrind profile (--dump-instr=no, positions by line, first event
    counted), keyed by (object, file, name as written, with callgrind's 'N recursion suffix):
    each with its own cost per (line, file) where its code ran, inlined files included, and its
    calls as (line, file of the call site, callee key, count, inclusive cost)."""
    names = {"ob": {}, "fl": {}, "fn": {}}
    space = {"ob": "ob", "cob": "ob", "fl": "fl", "fi": "fl", "fe": "fl", "cfi": "fl", "cfl": "fl",
             "fn": "fn", "cfn": "fn"}
    functions = {}

    def name(kind, text):
        table = names[space[kind]]
        match = re.match(r"\((\d+)\)(?: (.*))?$", text)
        if not match:
            return text
        if match.group(2) is not None:
            table[match.group(1)] = match.group(2)
        return table[match.group(1)]

    def node(key):
        return functions.setdefault(key, {"object": key[0], "file": key[1], "name": key[2],
                                          "self": {}, "calls": []})

    obj = source = current = function = None
    callee = {}
    pending = None
    line = 0
    with open(path, errors="replace") as stream:
        for text in stream:
            text = text.rstrip("\n")
            if not text or text.startswith("#"):
                continue
            head = text[0]
            if head.isdigit() or head in "+-*":
                fields = text.split()
                position = fields[0]
                if position.startswith(("+", "-")):
                    line += int(position)
                elif position != "*":
                    line = int(position)
                cost = int(fields[1]) if len(fields) > 1 else 0
                if pending is not None:
                    count, key = pending
                    function["calls"].append((line, current, key, count, cost))
                    pending = None
                elif function is not None:
                    where = (line, current)
                    function["self"][where] = function["self"].get(where, 0) + cost
                continue
            kind, _, value = text.partition("=")
            if kind == "ob":
                obj = name(kind, value)
            elif kind == "fl":
                source = current = name(kind, value)
            elif kind in ("fi", "fe"):
                current = name(kind, value)
            elif kind == "fn":
                current = source
                function = node((obj, source, name(kind, value)))
            elif kind == "cob":
                callee["object"] = name(kind, value)
            elif kind in ("cfi", "cfl"):
                callee["file"] = name(kind, value)
            elif kind == "cfn":
                callee["name"] = name(kind, value)
            elif kind == "calls":
                key = (callee.get("object", obj), callee.get("file", current), callee["name"])
                node(key)
                pending = (int(value.split()[0]), key)
                callee = {}
    return functions


@functools.lru_cache(maxsize=None)
def whole_layer(file_name, library):
    """layer_of for the profile's names: files given relative to a build folder of the C
    library's are system files, and a unity build's batch files only include the project's."""
    if file_name and (not file_name.startswith("/") or "/CMakeFiles/" in file_name):
        file_name = None
    return layer_of(file_name, library)


def base_name(name):
    return re.sub(r"'\d+$", "", name)


SOURCE_FILE = re.compile(r"\.(c|cc|cpp|cxx)$")


def mend_files(functions, keys):
    """Gives each function its "home" file and mends the file of the lines valgrind's reader of
    line tables gives to the wrong source file: in a unity build, the first lines of some
    functions come out under another source file of the batch (the line right, the file wrong),
    and callgrind names that file the function's own. binutils reads the tables right: addr2line
    of the function's address (from nm) gives its file, and the lines under the wrong one move
    there."""
    for key in keys:
        functions[key]["home"] = key[1]
    by_object = {}
    for key in keys:
        obj, file_name = key[0], key[1]
        if obj and file_name and SOURCE_FILE.search(file_name) and whole_layer(file_name, obj)[1]:
            by_object.setdefault(obj, []).append(key)
    for obj, owned in by_object.items():
        try:
            symbols = subprocess.run(["nm", "-C", "--defined-only", obj], stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True).stdout
        except OSError:
            return
        addresses = {}
        for text in symbols.splitlines():
            fields = text.split(" ", 2)
            if len(fields) == 3 and fields[1] in "tTwW":
                addresses.setdefault(fields[2], []).append(fields[0])
        wanted = sorted({address for key in owned for address in addresses.get(base_name(key[2]), [])})
        if not wanted:
            continue
        lines = subprocess.run(["addr2line", "-e", obj] + ["0x" + address for address in wanted],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.splitlines()
        file_at = {address: line.rsplit(":", 1)[0] for address, line in zip(wanted, lines)}
        for key in owned:
            function = functions[key]
            ran = {where[1] for where in function["self"]} | {call[1] for call in function["calls"]}
            found = [file_at.get(address) for address in addresses.get(base_name(key[2]), [])]
            found = sorted({name for name in found if name and whole_layer(name, obj)[1]})
            if len(found) > 1:   # the same name in several files (static functions): the one that ran
                found = [name for name in found if os.path.realpath(name) in
                         {os.path.realpath(other) for other in ran if other}]
            if len(found) != 1 or os.path.realpath(found[0]) == os.path.realpath(key[1]):
                continue
            home = found[0]
            function["home"] = home
            moved = {}
            for (line, file_name), cost in function["self"].items():
                where = (line, home if file_name == key[1] else file_name)
                moved[where] = moved.get(where, 0) + cost
            function["self"] = moved
            function["calls"] = [(line, home if file_name == key[1] else file_name) + tuple(rest)
                                 for line, file_name, *rest in function["calls"]]


def summarize_whole(functions):
    """Files, layers, changes of layer and functions of the walk, from its profile."""
    mend_files(functions, list(functions))
    edges = {key: [call for call in function["calls"] if call[3] > 0 and call[4] > 0]
             for key, function in functions.items()}   # calls made (and returned) in the part
    callers = {}
    for key, calls in edges.items():
        for call in calls:
            callers.setdefault(call[2], set()).add(key)
    # The calls still running when the part began (calls=0: the interpreter's frames of the
    # script, the Qt frames around the entry) count for nothing; the function that made the
    # call into the walk is a root.
    walk = {key for key, function in functions.items() if edges[key] or sum(function["self"].values())}
    roots = [key for key in walk if not callers.get(key)]

    def layer(key):
        return whole_layer(functions[key]["home"], key[0])[0]

    def inclusive(key):
        return sum(functions[key]["self"].values()) + sum(call[4] for call in edges[key])

    # The order the layers and files are first met: a depth-first walk of the call graph from
    # the roots (the biggest first), each function's own code and calls taken by their lines.
    layers, files, seen = [], [], set()

    def meet(name, file_name=None):
        if name is not None and name not in layers:
            layers.append(name)
        if file_name is not None and file_name not in files:
            files.append(file_name)

    def visit(key, outer):
        seen.add(key)
        own = layer(key) or outer
        meet(own, whole_layer(functions[key]["home"], key[0])[1] if layer(key) else None)
        steps = [(where[0], 0, where[1], None) for where, cost in functions[key]["self"].items() if cost]
        steps += [(call[0], 1, call[1], call[2]) for call in edges[key]]
        for _, _, file_name, callee in sorted(steps, key=lambda step: step[:2]):
            site, project_file = whole_layer(file_name, key[0])
            meet(site or own, project_file)
            if callee is not None and callee not in seen:
                visit(callee, site or own)

    for root in sorted(roots, key=lambda key: (-inclusive(key), key)):
        if root not in seen:
            visit(root, None)

    # Calls that change layer: functions of no layer (the C library's, instances of templates
    # from system headers) pass a call on in the layer of their caller.
    changes = {}

    def follow(caller, site, key, count, trail):
        own = layer(key)
        if own is not None:
            if own != site:
                change = (base_name(caller[2]), site, base_name(key[2]), own)
                changes[change] = changes.get(change, 0) + count
            return
        if key in trail:
            return
        for _, file_name, callee, inner, _ in edges[key]:
            inlined = whole_layer(file_name, key[0])[0]
            follow(key if inlined else caller, inlined or site, callee, inner, trail | {key})

    for key in walk:
        own = layer(key)
        if own is None:
            continue
        for _, file_name, callee, count, _ in edges[key]:
            follow(key, whole_layer(file_name, key[0])[0] or own, callee, count, frozenset())

    # Code inlined from another layer's file into a function; and the functions of the project
    # that ran code of their own.
    inlined, project = set(), set()
    for key in walk:
        own = layer(key)
        ran = [where[1] for where, cost in functions[key]["self"].items() if cost]
        if own not in (None, "Qt", "CPython") and ran:
            project.add((base_name(key[2]), whole_layer(functions[key]["home"], key[0])[1]))
        for file_name in set(ran):
            other = whole_layer(file_name, key[0])[0]
            if own is not None and other is not None and other != own:
                inlined.add((base_name(key[2]), own, other))

    # Hashes and comparisons of byte strings made by the project's code (through functions of no
    # layer, such as the instances of Qt's container templates, too).
    def makers(key, trail):
        own = layer(key)
        if own is not None:
            return {key} if own not in ("Qt", "CPython") else set()
        found = set()
        for caller in callers.get(key, ()):
            if caller in walk and caller not in trail:
                found |= makers(caller, trail | {key})
        return found

    names = {}
    for key in walk:
        for _, file_name, callee, count, _ in edges[key]:
            if not WHOLE_WATCHED.match(callee[2]):
                continue
            site = whole_layer(file_name, key[0])[0]
            found = {key} if site not in (None, "Qt", "CPython") else makers(key, frozenset())
            for maker in found:
                hit = (base_name(callee[2]), base_name(maker[2]),
                       whole_layer(functions[maker]["home"], maker[0])[1])
                names[hit] = names.get(hit, 0) + count

    return {
        "instructions": sum(sum(functions[key]["self"].values()) for key in walk),
        "files": files,
        "layers": layers,
        "layer_changes": len(changes),
        "changes": [{"caller": caller, "from": site, "callee": callee, "to": to, "calls": count}
                    for (caller, site, callee, to), count in sorted(changes.items())],
        "inlined_changes": [{"function": function, "from": own, "to": other}
                            for function, own, other in sorted(inlined)],
        "functions": [{"function": function, "file": file_name} for function, file_name in sorted(project)],
        "names": [{"function": function, "caller": caller, "caller_file": file_name, "calls": count}
                  for (function, caller, file_name), count in sorted(names.items())],
    }


def run_whole(walk, runner):
    with tempfile.TemporaryDirectory() as folder:
        script, env = walk_script(folder, WHOLE_SCRIPTS[walk])
        profile = os.path.join(folder, "callgrind.out")
        entry = WHOLE_ENTRY[walk]
        command = ["valgrind", "--tool=callgrind", "--dump-instr=no", "--callgrind-out-file=" + profile,
                   "--dump-before=" + WHOLE_MARKER]
        if entry:
            command += ["--dump-before=" + entry, "--dump-after=" + entry]
        command += [runner, script]
        done = subprocess.run(command, env=env, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True)
        # Each part names what made callgrind write it: the walk is the part the second mark
        # ends, or, with an entry, the part between its entry and its exit after the first mark.
        parts = sorted((int(name.rsplit(".", 1)[1]), os.path.join(folder, name)) for name in os.listdir(folder)
                       if re.match(r"callgrind\.out\.\d+$", name))
        triggers = []
        for _, path in parts:
            with open(path, errors="replace") as stream:
                found = re.search(r"^desc: Trigger: --dump-(before|after)=(.*)$", stream.read(4096), re.M)
            triggers.append(found.groups() if found else (None, None))
        marks = [index for index, (_, where) in enumerate(triggers) if where == WHOLE_MARKER]
        wanted = [("before", WHOLE_MARKER)] if not entry else \
            [("before", entry), ("after", entry), ("before", WHOLE_MARKER)]
        if len(marks) != 2 or triggers[marks[0] + 1:marks[1] + 1] != wanted:
            sys.exit("callgrind's parts for %s are not those of one call between two marks (%s; exit %d):\n%s"
                     % (walk, ", ".join("%s %s" % trigger for trigger in triggers) or "none",
                        done.returncode, done.stdout[-4000:]))
        report = summarize_whole(read_callgrind(parts[marks[0] + (2 if entry else 1)][1]))
        if not report["instructions"]:
            sys.exit("the walk %s ran nothing" % walk)
        return report


def print_whole_report(walk, report, frames):
    print("%s, whole walk: %d project files, %d calls that change layer (and %d functions running code"
          " inlined from another layer), %d project functions, %d instructions"
          % ({"title": "QWidget.setWindowTitle(\"x\") from Python",
              "paint": "Python paintEvent from Qt"}[walk],
             len(report["files"]), report["layer_changes"], len(report["inlined_changes"]),
             len(report["functions"]), report["instructions"]))
    print("  layers: %s" % " > ".join(report["layers"]))
    for file_name in report["files"]:
        print("    %s" % file_name)
    if frames:
        print("  calls that change layer:")
        for change in report["changes"]:
            print("    %-26s > %-26s %s -> %s (x%d)" % (change["from"], change["to"], change["caller"],
                                                      change["callee"], change["calls"]))
        print("  code inlined from another layer:")
        for change in report["inlined_changes"]:
            print("    %-26s > %-26s in %s" % (change["from"], change["to"], change["function"]))
        print("  project functions:")
        for function in report["functions"]:
            print("    %s (%s)" % (function["function"], function["file"]))
    print("  byte-string hashes and comparisons by the project's code: %d calls"
          % sum(hit["calls"] for hit in report["names"]))
    for hit in report["names"]:
        print("    %-40s x%-4d by %s (%s)" % (hit["function"], hit["calls"], hit["caller"], hit["caller_file"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--run", default=os.path.join(ROOT, "build", "bin", "tarnwick-run"),
                        help="the tarnwick-run program")
    parser.add_argument("--walk", choices=sorted(SCRIPTS), action="append", help="one walk (default: both)")
    parser.add_argument("--frames", action="store_true", help="print every frame of the segment (with --whole: the calls that change layer, the code"
                        " inlined from another layer and the project functions)")
    parser.add_argument("--json", action="store_true", help="print the reports as one JSON object")
    parser.add_argument("--whole", action="store_true",
                        help="count the whole walk, returned calls included, under callgrind")
    args = parser.parse_args()
    run, show = (run_whole, print_whole_report) if args.whole else (run_walk, print_report)
    reports = {walk: run(walk, args.run) for walk in args.walk or ["title", "paint"]}
    if args.json:
        print(json.dumps(reports, indent=1))
        return
    for walk, report in reports.items():
        show(walk, report, args.frames)


# ----------------------------------------------------------------------------------------------
# Inside gdb (gdb -x call_walk.py): stops, reads the stacks and writes CALL_WALK_OUTPUT.

def frame_record(frame):
    function = frame.function()
    name = frame.name() or "??"
    file_name = line = None
    if function is not None and function.symtab is not None:
        file_name = function.symtab.fullname()
        line = frame.find_sal().line
    import gdb
    return {"function": name, "file": file_name, "line": line, "library": gdb.solib_name(frame.pc()),
            "inline": frame.type() == gdb.INLINE_FRAME}


def stack():
    import gdb
    frames, frame = [], gdb.newest_frame()
    while frame is not None:
        frames.append(frame_record(frame))
        frame = frame.older()
    return frames


def read_text(address, size):
    import gdb
    if not address or size <= 0:
        return ""
    try:
        memory = gdb.selected_inferior().read_memory(address, min(size, 80)).tobytes()
    except gdb.MemoryError:
        return "?"
    return memory.decode("latin-1")


def read_c_string(address):
    import gdb
    if not address:
        return ""
    try:
        memory = gdb.selected_inferior().read_memory(address, 80).tobytes()
    except gdb.MemoryError:
        try:
            memory = gdb.selected_inferior().read_memory(address, 16).tobytes()
        except gdb.MemoryError:
            return "?"
    return memory.split(b"\0")[0].decode("latin-1")


def texts_of(kind):
    import gdb

    def register(name):
        return int(gdb.parse_and_eval("$" + name)) & 0xFFFFFFFFFFFFFFFF

    def word(address):
        return int.from_bytes(gdb.selected_inferior().read_memory(address, 8).tobytes(), "little")

    if kind == "view_in_registers":
        return [read_text(register("rsi"), register("rdi"))]
    if kind == "view_at_rdi":
        view = register("rdi")
        return [read_text(word(view + 8), word(view))]
    if kind == "byte_array_at_rdi":
        array = register("rdi")
        return [read_text(word(array + 8), word(array + 16))]
    if kind == "two_views_in_registers":
        return [read_text(register("rsi"), register("rdi")), read_text(register("rcx"), register("rdx"))]
    if kind == "two_strings":
        return [read_c_string(register("rdi")), read_c_string(register("rsi"))]
    if kind == "two_memories":
        size = register("rdx")
        return [read_text(register("rdi"), size), read_text(register("rsi"), size)]
    return []


def caller_of(frames):
    """(the project frame that made a watched call, whether a Qt frame is nearer to it than
    an interpreter frame), or None when the nearest frame with a file is not the project's."""
    for index, frame in enumerate(frames[1:], 1):
        layer, file_name = layer_of(frame["file"], frame["library"])
        if frame["file"] and file_name is None:
            continue   # inlined from a system header: the caller is further out
        if file_name is None:
            return None   # Qt, CPython or a library of their own made the call
        for outer in frames[index + 1:]:
            outer_layer, _ = layer_of(outer["file"], outer["library"])
            if outer_layer in ("Qt", "CPython"):
                return frame, outer_layer == "Qt"
        return frame, False
    return None


def in_gdb():
    import gdb
    walk, output = os.environ["CALL_WALK"], os.environ["CALL_WALK_OUTPUT"]
    gdb.execute("set pagination off")
    gdb.execute("set confirm off")
    gdb.execute("set breakpoint pending on")
    gdb.execute("set print thread-events off")
    hits = []
    state = {"watching": False}

    class Watch(gdb.Breakpoint):
        def __init__(self, location, kind):
            super().__init__(location, internal=True)
            self.kind = kind
            self.enabled = False

        def stop(self):
            state["watched"] = state.get("watched", 0) + 1
            frames = stack()
            if any(frame["function"].startswith("_dl_") for frame in frames):
                return False   # the dynamic linker binding a symbol at its first call
            made = caller_of(frames)
            if made is not None:
                caller, from_qt = made
                hits.append({"function": self.location.strip("'"), "texts": texts_of(self.kind),
                             "caller": caller["function"], "caller_file": layer_of(caller["file"], None)[1],
                             "from_qt": from_qt, "stack": [frame["function"] for frame in frames]})
            return False

    marker = gdb.Breakpoint("builtin_id", internal=True)
    target = gdb.Breakpoint("QWidget::setWindowTitle", internal=True) if walk == "title" else None
    watches = [Watch(location, kind) for location, kind in WATCHED]
    ellipsis = None
    segment = None
    markers = 0
    gdb.execute("run")
    while gdb.selected_inferior().pid:
        frame = gdb.newest_frame()
        if frame.name() == "builtin_id":
            if ellipsis is None:
                ellipsis = int(gdb.parse_and_eval("&_Py_EllipsisObject"))
            if int(gdb.parse_and_eval("v")) == ellipsis:
                markers += 1
                frames = stack()
                if walk == "paint" and markers == 2:
                    # The paintEvent's first line: out from its interpreter frame to Qt.
                    start = next(i for i, f in enumerate(frames) if f["function"] == "_PyEval_EvalFrameDefault")
                    end = next(i for i, f in enumerate(frames[start:], start)
                               if layer_of(f["file"], f["library"])[0] == "Qt")
                    segment = frames[start:end + 1]
                state["watching"] = markers == 1
                for watch in watches:
                    watch.enabled = state["watching"]
                if markers == 2:
                    break
        elif target is not None and frame.name() and frame.name().startswith("QWidget::setWindowTitle") and \
                state["watching"]:
            frames = stack()
            end = next(i for i, f in enumerate(frames) if f["function"] == "_PyEval_EvalFrameDefault")
            segment = frames[:end + 1]
        gdb.execute("continue")
    # Hits on the path: for title, those the Python call made (an interpreter frame is nearer
    # than Qt); for paint, those made under the runtime's frame Qt called for the paintEvent.
    entry = None
    if walk == "paint" and segment:
        entry = next((f["function"] for f in reversed(segment[:-1]) if layer_of(f["file"], f["library"])[1]), None)
    for hit in hits:
        if walk == "title":
            hit["on_path"] = not hit["from_qt"]
        else:
            hit["on_path"] = entry is not None and entry in hit["stack"]
        del hit["stack"]
    with open(output, "w") as stream:
        json.dump({"segment": segment or [], "names": hits, "watched": state.get("watched", 0),
                   "watch_locations": [watch.location for watch in watches if watch.pending is False]},
                  stream)
    gdb.execute("kill")


if __name__ == "__main__":
    try:
        import gdb  # noqa: F401 (present only inside the debugger)
    except ImportError:
        main()
    else:
        in_gdb()
