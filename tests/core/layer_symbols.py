#!/usr/bin/env python3
"""Checks that no core layer uses a function or object defined in a layer above it.

The compiler keeps the includes one way (each layer sees only its own folder and those below
it); this keeps the definitions there too: a member function declared in a lower layer but
defined in a higher one links fine, yet makes the lower layer depend on the higher one.
A lower layer reaches up only through interfaces it declares itself, whose implementations
the higher layers install at run time.

  layer_symbols.py --layer NAME OBJECT,OBJECT,... [--layer NAME OBJECTS ...]   (ground up)
"""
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


def main(argv):
    layers = []
    args = iter(argv)
    for flag in args:
        if flag != "--layer":
            sys.exit("usage: layer_symbols.py --layer NAME OBJECTS [...]")
        name, objects = next(args), [o for o in next(args).split(",") if o]
        layers.append((name, objects))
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
    for fault in sorted(set(faults)):
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
