#!/usr/bin/env python3
"""Counts what one call crosses between Python and Qt, from the debugger's backtrace:

    benchmarks/call_walk.py [--run build/bin/tarnwick-run] [--walk title|paint] [--frames] [--json]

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

Needs gdb and a build with debug information (the default RelWithDebInfo build); the runtime's
Python must have its own (pyenv builds it with -g).
"""
import argparse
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


def run_walk(walk, runner):
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "walk.py")
        with open(script, "w") as stream:
            stream.write(SCRIPTS[walk])
        output = os.path.join(folder, "walk.json")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TARNWICK_DISABLE_ASYNCIO="1",
                   CALL_WALK=walk, CALL_WALK_OUTPUT=output, XDG_RUNTIME_DIR=folder)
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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--run", default=os.path.join(ROOT, "build", "bin", "tarnwick-run"),
                        help="the tarnwick-run program")
    parser.add_argument("--walk", choices=sorted(SCRIPTS), action="append", help="one walk (default: both)")
    parser.add_argument("--frames", action="store_true", help="print every frame of the segment")
    parser.add_argument("--json", action="store_true", help="print the reports as one JSON object")
    args = parser.parse_args()
    reports = {walk: run_walk(walk, args.run) for walk in args.walk or ["title", "paint"]}
    if args.json:
        print(json.dumps(reports, indent=1))
        return
    for walk, report in reports.items():
        print_report(walk, report, args.frames)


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
