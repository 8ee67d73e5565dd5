"""The table of the kinds of parts (core/parts/TarnwickPartKinds.def) holds a row for every getter
and setter the bindings mark as giving or answering a part an object uses without noticing its
deletion, and every row names a getter and setter its class has: a part no row covers would be
neither let go of nor refused."""
import glob
import importlib
import os
import re
import unittest

from Tarnwick.QtCore import QCoreApplication

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
TABLE = os.path.join(ROOT, "core", "parts", "TarnwickPartKinds.def")
ROW = re.compile(r'^TARNWICK_PART_KIND\("(\w+)", "(\w+)", "(\w*)", (\w+), (\w+), (\w+), (\w+)\)', re.M)
# A wrapper slot taking the object: its name and the object's class; a constructor: its name.
METHOD = re.compile(r"\b(\w+)\((?:const )?(\w+)\* (?:theWrappedObject|self)\b")
CONSTRUCTOR = re.compile(r"\bnew_(\w+)\(")
# A slot's result class, its name and the object's class.
RESULT = re.compile(r"^\s*(?:TarnwickUnwatched<)?(?:const )?(\w+)\*>? (?:py_q_)?(\w+)\((?:const )?(\w+)\* theWrappedObject\b")
# The class of a part a marked parameter takes, inside the markers.
MARKED_CLASS = re.compile(r"TarnwickUnwatched<(?:\w+<)*(?:const )?(\w+)\s*\*")


def bound_class(name):
    for module in ("QtCore", "QtGui", "QtNetwork", "QtXml", "QtSvg", "QtSql", "QtMultimedia", "QtQml", "QtQuick",
                   "QtUiTools", "QtWebEngineWidgets"):
        try:
            found = getattr(importlib.import_module("Tarnwick." + module), name, None)
        except ImportError:
            continue
        if isinstance(found, type):
            return found
    return None


def generated_headers():
    build = os.path.dirname(os.path.dirname(QCoreApplication.applicationFilePath()))
    return glob.glob(os.path.join(build, "bindings", "generated", "*", "TarnwickWrapper_*.h"))


def marked_members():
    """(class, member, kind, part class) of each slot of the generated bindings whose result or a
    parameter is marked as a part: kind "getter", "setter" or "constructor"; the part class a
    constructor takes (else None)."""
    marked = set()
    for header in generated_headers():
        with open(header, encoding="utf-8") as f:
            for line in f:
                if "TarnwickUnwatched<" not in line:
                    continue
                constructor = CONSTRUCTOR.search(line)
                method = METHOD.search(line)
                if constructor and constructor.start() < line.index("TarnwickUnwatched<"):
                    part = MARKED_CLASS.search(line, constructor.end()).group(1)
                    marked.add((constructor.group(1), constructor.group(1), "constructor", part))
                elif method:
                    name = method.group(1)[len("py_q_"):] if method.group(1).startswith("py_q_") else method.group(1)
                    result_marked = line.index("TarnwickUnwatched<") < method.start()
                    marked.add((method.group(2), name, "getter" if result_marked else "setter", None))
    return marked


def getter_results():
    """The class each wrapper slot answers a pointer of, by (the object's class, its name)."""
    results = {}
    for header in generated_headers():
        with open(header, encoding="utf-8") as f:
            for line in f:
                found = RESULT.match(line)
                if found:
                    results.setdefault((found.group(3), found.group(2)), found.group(1))
    return results


class PartKindsTable(unittest.TestCase):
    def setUp(self):
        with open(TABLE, encoding="utf-8") as f:
            self.rows = ROW.findall(f.read())

    def constructor_row(self, cls):
        """The row a constructor of the class gives its part by, as the runtime picks it: the first
        of the class's rows with a setter (it gives what the setter gives), else the first of its
        rows (a part only the constructor gives: an expression's scope); else None."""
        rows = [row for row in self.rows if bound_class(row[0]) is not None and issubclass(cls, bound_class(row[0]))]
        return next((row for row in rows if row[2]), rows[0] if rows else None)

    def test_every_marked_member_has_its_row(self):
        missing = []
        results = getter_results()
        for class_name, member, kind, part_class in sorted(marked_members()):
            cls = bound_class(class_name)
            if cls is None:
                continue
            if kind == "constructor":
                # The row's getter answers what the constructor gives, or it would never be found.
                row = self.constructor_row(cls)
                answered = row and bound_class(results.get((row[0], row[1]), ""))
                part = bound_class(part_class)
                covered = bool(answered and part and issubclass(part, answered))
            else:
                covered = any(issubclass(cls, user) for user in [bound_class(row[0]) for row in self.rows
                                                                  if row[1 if kind == "getter" else 2] == member]
                              if user is not None)
            if not covered:
                missing.append("%s.%s (%s)" % (class_name, member, kind))
        self.assertEqual(missing, [], "add a row to core/parts/TarnwickPartKinds.def for each")

    def test_every_row_names_members_of_its_class(self):
        self.assertGreater(len(self.rows), 40)
        for user, getter, setter, users, deletion, no_parent, letting_go in self.rows:
            with self.subTest(user + "." + getter):
                self.assertIn(users, ("OneUser", "Shared"))
                self.assertIn(deletion, ("Refused", "UserLetsGo", "ParentNotices"))
                self.assertIn(no_parent, ("KeptAlive", "Refused"))
                self.assertIn(letting_go, ("GivenNone", "GivenStyledDelegate", "GivenItemDelegate",
                                           "GivenSelectionModel", "CannotLetGo"))
                # A user that lets go needs a way to; one Qt keeps a part for shares it with no one
                # else, so nothing but its own end takes the part from it.
                self.assertFalse(deletion == "UserLetsGo" and letting_go == "CannotLetGo")
                cls = bound_class(user)
                if cls is None:
                    continue   # its module is not bound here
                self.assertTrue(hasattr(cls, getter), getter)
                if setter:
                    self.assertTrue(hasattr(cls, setter), setter)


if __name__ == "__main__":
    unittest.main()
