#!/usr/bin/python3
"""Tarnwick binding generator.

    generate.py DESCRIPTION --qt-flags FILE --out DIR [--stamp FILE]
    generate.py DESCRIPTION --list-outputs
    generate.py --not-bound DIR --qt-flags FILE [--properties FILE] [--stamp FILE]
    generate.py --put-properties FILE DOCUMENT
    generate.py --modules --out DIR
    generate.py --none-for-pointers FILE
    generate.py --null-tested QTSOURCE [QTSOURCE ...] --qt-flags FILE

Reads the module description and the installed Qt headers (with the include folders and
definitions FILE lists) and writes the module's C++ sources into DIR. --modules reads all
descriptions and writes the binding library's wiring: the module inits' declarations and
order, the empty inits, and the CMake plan. --not-bound writes per binding module the list of
the classes and free functions of its Qt headers that no description binds, with the reasons,
as DIR/<Module>.md (FILE: the Qt flags of every module's components), and with --properties the
section of docs/bound.md that lists the Qt properties of the bound classes into FILE;
--put-properties puts such a section into the document in place of its own. --none-for-pointers
writes the rule on None for pointer parameters with the descriptions' entries that take or refuse
it beyond the rule (docs/none-for-pointers.md). --null-tested reads Qt's unpacked sources (each
QTSOURCE a source package's folder, holding src/) and writes beside each description the table
of the pointer parameters whose null Qt's code tests or documents (<module>_null_tested.txt;
FILE: the Qt flags of every module's components).
Files whose text is unchanged are left alone.
Run it with Debian's /usr/bin/python3, which has libclang's Python bindings (python3-clang-14).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tarnwickgen import description, emit  # noqa: E402


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("description", nargs="?")
    parser.add_argument("--out")
    parser.add_argument("--stamp")
    parser.add_argument("--qt-flags", help="include folders and definitions of the module's Qt components")
    parser.add_argument("--modules", action="store_true", help="write the wiring of all binding modules")
    parser.add_argument("--qt-components", action="store_true",
                        help="print the module's Qt components (a CMake list) and stop")
    parser.add_argument("--not-bound", metavar="DIR",
                        help="write each module's list of the names that are not bound (Markdown) and stop")
    parser.add_argument("--properties", metavar="FILE",
                        help="with --not-bound: write the section of the bound classes' Qt properties (Markdown)")
    parser.add_argument("--put-properties", metavar=("FILE", "DOCUMENT"), nargs=2,
                        help="put the section of the Qt properties in FILE into DOCUMENT, in place of its own, "
                             "and stop")
    parser.add_argument("--none-for-pointers", metavar="FILE",
                        help="write the rule on None for pointers and its listed exceptions (Markdown) and stop")
    parser.add_argument("--null-tested", metavar="QTSOURCE", nargs="+",
                        help="read Qt's sources and write each description's table of the pointer parameters "
                             "whose null Qt tests, and stop")
    parser.add_argument("--list-outputs", action="store_true",
                        help="print the files the module generates, one per line, and stop")
    args = parser.parse_args(argv)
    if args.modules:
        if not args.out:
            parser.error("--out is required")
        from tarnwickgen import emit_wiring, wiring
        from tarnwickgen.module import REPO_ROOT
        emit_wiring.write(wiring.ModuleSet(REPO_ROOT), args.out)
        return 0
    if args.put_properties:
        from tarnwickgen import property_list
        section_path, document_path = args.put_properties
        with open(section_path, encoding="utf-8") as f:
            section = f.read()
        with open(document_path, encoding="utf-8") as f:
            document = f.read()
        emit.write_if_changed(document_path, property_list.splice(document, section))
        return 0
    if args.none_for_pointers:
        from tarnwickgen import none_for_pointers
        from tarnwickgen.module import REPO_ROOT
        none_for_pointers.write(REPO_ROOT, args.none_for_pointers)
        return 0
    if args.null_tested:
        if not args.qt_flags:
            parser.error("--qt-flags is required")
        from tarnwickgen import nulltests
        from tarnwickgen.module import REPO_ROOT, QtFlags
        nulltests.build_tables(REPO_ROOT, QtFlags.read(args.qt_flags), args.null_tested,
                               progress=lambda text: print("tarnwick generator: " + text))
        return 0
    if args.not_bound:
        if not args.qt_flags:
            parser.error("--qt-flags is required")
        from tarnwickgen.module import QtFlags, write_not_bound
        for nb in write_not_bound(QtFlags.read(args.qt_flags), args.not_bound, args.properties):
            print("tarnwick generator: %s: %d classes and %d functions not bound"
                  % (nb.module, len(nb.classes), len(nb.functions)))
        write_stamp(args.stamp)
        return 0
    if not args.description:
        parser.error("a description is required")
    if args.qt_components:
        print(";".join(description.load(args.description).qt_components))
        return 0
    if args.list_outputs:
        d = description.load(args.description)
        for name in emit.file_names(d) + ["%s_report.txt" % d.module]:
            print(name)
        return 0
    if not args.out or not args.qt_flags:
        parser.error("--out and --qt-flags are required")
    from tarnwickgen.module import ModuleBuild, QtFlags
    build = ModuleBuild(args.description, QtFlags.read(args.qt_flags))
    changed = build.write(args.out)
    print("tarnwick generator: %s: %d classes, %d files changed, %.1f s (headers %.1f s)"
          % (build.description.module, len(build.bound), changed, build.seconds, build.parse_seconds))
    write_stamp(args.stamp)
    return 0


def write_stamp(path):
    if path:
        with open(path, "w") as f:
            f.write("done\n")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
