#!/usr/bin/python3
"""Tarnwick binding generator.

    generate.py DESCRIPTION --out DIR [--stamp FILE] [--also OTHER_DESCRIPTION ...]
    generate.py DESCRIPTION --list-outputs

Reads the module description and the installed Qt headers and writes the module's C++
sources into DIR (files whose text is unchanged are left alone). Run it with Debian's
/usr/bin/python3, which has libclang's Python bindings (python3-clang-14).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tarnwickgen import description, emit  # noqa: E402


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("description")
    parser.add_argument("--out")
    parser.add_argument("--stamp")
    parser.add_argument("--also", action="append", default=[],
                        help="other module descriptions whose classes slots may name")
    parser.add_argument("--list-outputs", action="store_true",
                        help="print the files the module generates, one per line, and stop")
    args = parser.parse_args(argv)
    if args.list_outputs:
        d = description.load(args.description)
        for name in emit.file_names(d) + ["%s_report.txt" % d.module]:
            print(name)
        return 0
    if not args.out:
        parser.error("--out is required")
    from tarnwickgen.module import ModuleBuild
    build = ModuleBuild(args.description, args.also)
    changed = build.write(args.out)
    print("tarnwick generator: %s: %d classes, %d files changed, %.1f s (headers %.1f s)"
          % (build.description.module, len(build.bound), changed, build.seconds, build.parse_seconds))
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("done\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
