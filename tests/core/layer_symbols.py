#!/usr/bin/env python3
"""Checks that no core layer uses a function or object defined in a layer above it.

The compiler keeps the includes one way (each layer sees only its own folder and those below
it); this keeps the definitions there too: a member function declared in a lower layer but
defined in a higher one links fine, yet makes the lower layer depend on the higher one.
A lower layer reaches up only through interfaces it declares itself, whose implementations
the higher layers install at run time.

It also checks the seam between generated and hand-written code: generated sources, the
hand-written snippets pasted or included into them and the binding headers they include reach
the core only through TarnwickBindingSupport.h. An include of any other core header (one that
lies in a layer's folder, the built-ins' own folder aside) is a fault.

  layer_symbols.py --layer NAME OBJECT,OBJECT,... [--layer NAME OBJECTS ...]   (ground up)
                   [--core DIR --seam PATH,PATH,...]   (files, or folders searched for .h/.cpp)
"""
import os
import re
import subprocess
import sys

# Data that every layer reads by address for its type checks (TarnwickWrapperRecords.h):
# the Python types of wrapped objects and classes and of BoolResult, made by the types layer.
SHARED_DATA = {"TarnwickInstanceWrapper_Type", "TarnwickClassWrapper_Type", "TarnwickBoolResult_Type"}


def symbols(objects, *options):
    out = subprocess.run(["nm", *options, *objects], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 2 and not line.endswith(":"):
            yield parts[-2], parts[-1]


# The one core header generated code includes, and the folder whose headers belong to the
# generated built-in value types themselves.
SEAM_HEADER = "TarnwickBindingSupport.h"
OWN_FOLDER = "builtins"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def seam_files(paths):
    for path in paths:
        if os.path.isdir(path):
            for folder, _, names in os.walk(path):
                for name in sorted(names):
                    if name.endswith((".h", ".cpp")):
                        yield os.path.join(folder, name)
        elif os.path.isfile(path):
            yield path


def missing(paths):
    """A message for each path given that is not there: a check of nothing would pass."""
    return ["%s does not exist: nothing of it was checked" % p for p in paths if not os.path.exists(p)]


def seam_faults(core, paths):
    """Each include of a core header other than the seam header in the files, as a message."""
    core_headers = set()
    for layer in os.listdir(core):
        folder = os.path.join(core, layer)
        if layer != OWN_FOLDER and os.path.isdir(folder):
            core_headers.update(n for n in os.listdir(folder) if n.endswith(".h"))
    faults = []
    for path in seam_files(paths):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for match in INCLUDE.finditer(text):
            header = os.path.basename(match.group(1))
            if header in core_headers and header != SEAM_HEADER:
                line = text.count("\n", 0, match.start()) + 1
                faults.append("%s:%d includes the core header %s; generated code and the binding headers "
                              "reach the core only through %s" % (path, line, header, SEAM_HEADER))
    return faults


def main(argv):
    layers = []
    core, seam = None, []
    args = iter(argv)
    for flag in args:
        if flag == "--core":
            core = next(args)
        elif flag == "--seam":
            seam.extend(p for p in next(args).split(",") if p)
        elif flag == "--layer":
            name, objects = next(args), [o for o in next(args).split(",") if o]
            layers.append((name, objects))
        else:
            sys.exit("usage: layer_symbols.py --layer NAME OBJECTS [...] [--core DIR --seam PATHS]")
    objects = [o for _, layer_objects in layers for o in layer_objects]
    absent = missing(objects + ([core] if core else []) + seam)
    if absent or not objects:
        for fault in absent or ["no layer objects given: nothing was checked"]:
            print(fault)
        return 1
    defined_in = {}
    for index, (name, objects) in enumerate(layers):
        for kind, symbol in symbols(objects, "--defined-only"):
            if kind in "TDBRVW":
                defined_in.setdefault(symbol, index)
    faults = []
    for index, (name, objects) in enumerate(layers):
        for kind, symbol in symbols(objects, "--undefined-only"):
            above = defined_in.get(symbol)
            if above is not None and above > index and symbol not in SHARED_DATA:
                readable = subprocess.run(["c++filt", symbol], capture_output=True, text=True).stdout.strip()
                faults.append("%s uses %s, defined in %s" % (name, readable, layers[above][0]))
    faults = sorted(set(faults))
    if core:
        faults.extend(seam_faults(core, seam))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
