"""Tarnwick_init_QtGui against the reference registration table: the rows in wrapper-name
order with their kinds, first bases, shell binders, flag words and further bases; the QEvent
down-cast handler; the phases and the aliases and converters. Every row the build registers
is compared, whichever issue bound its class. Also the event classes bound here."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "generator"))

from fidelity import bound_in, build, slot_list_problems  # noqa: E402
from expected_registration import (ALIASES, EVENT_TYPES, EXPECTED, FIRST_BASES, FLAGS, FURTHER_BASES,  # noqa: E402
                                   LIST_CONVERTERS, NO_SHELL, QT64_DIFFERENCES)

ROW = re.compile(r'  TarnwickBindingSupport::register(?:Class\(&(?P<qobject>[\w:]+)::staticMetaObject|'
                 r'CPPClass\("(?P<cpp>[\w:]+)", "(?P<base>[\w:]*)"), "QtGui", TarnwickCreateObject<TarnwickWrapper_(?P<w>\w+)>, '
                 r'(?P<binder>[\w<>:]+), module, (?:int\()?(?P<flags>0x[0-9a-f]+)u?\)?\);')
PARENT = re.compile(r'  Tarnwick::self\(\)->addParentClass\("([\w:]+)", "([\w:]+)", int\(reinterpret_cast<char\*>'
                    r'\(static_cast<([\w:]+)\*>\(reinterpret_cast<([\w:]+)\*>\(0x1000\)\)\) - '
                    r'reinterpret_cast<char\*>\(0x1000\)\)\);')


class RegistrationFidelity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.gui = build("bindings/qtgui/qtgui.toml")
        cls.init = cls.gui.files()["Tarnwick_init_QtGui.cpp"]
        body = cls.init[cls.init.index("void Tarnwick_init_QtGui("):]
        cls.rows = []        # (name, C++ first base or None for a QObject class, binder, flags, further bases)
        for line in body.splitlines(True):
            row, parent = ROW.match(line), PARENT.match(line)
            if row:
                name = row["qobject"] or row["cpp"]
                cls.rows.append((name, row["base"], row["binder"], int(row["flags"], 16), []))
                assert row["w"] == name.replace("::", "__"), line
            elif parent:
                name, base, cast_to, cast_from = parent.groups()
                assert (name, base) == (cast_from, cast_to) and name == cls.rows[-1][0], line
                cls.rows[-1][4].append(base)
        cls.names = [r[0] for r in cls.rows]

    def test_rows_in_wrapper_name_order(self):
        self.assertTrue(self.rows)
        keys = [name.replace("::", "__") for name in self.names]
        self.assertEqual(keys, sorted(keys))    # byte order: a nested class after its outer class
        self.assertFalse(set(self.names) & set(QT64_DIFFERENCES))

    def test_rows_follow_the_table(self):
        registered = set(self.names)
        for name, base, binder, flags, further in self.rows:
            with self.subTest(name):
                self.assertEqual(hex(flags), hex(FLAGS.get(name, 0)))
                self.assertEqual(binder == "nullptr", name in NO_SHELL, binder)
                if base is not None:
                    self.assertEqual(base, FIRST_BASES.get(name, ""))
                # Further bases of the table whose class is registered, in order, right after the row.
                self.assertEqual(further, [b for b, _ in FURTHER_BASES.get(name, []) if b in registered])

    def test_event_down_cast_handler(self):
        handler = self.init[self.init.index("static void* polymorphicHandler_QtGui_QEvent("):]
        handler = handler[:handler.index("\n}\n")]
        named, pending = {}, []
        for line in handler.splitlines():
            case = re.match(r"  case (\d+):", line)
            if case:
                pending.append(int(case[1]))
            elif "*classInfo" in line:
                name = re.search(r"classRecord_(\w+);", line)[1]
                named.update(dict.fromkeys(pending, name))
                pending = []
        bound = set(self.names)
        self.assertEqual(named, {t: c for t, c in EVENT_TYPES.items() if c in bound})
        # A class is named only for an object of that class, whatever its type number says.
        for name in set(named.values()):
            self.assertIn("dynamic_cast<const %s*>(base)" % name, handler)
        # QtCore's handler is asked first; this one comes after every row.
        register = self.init.index('addPolymorphicHandler("QEvent", polymorphicHandler_QtGui_QEvent)')
        self.assertGreater(register, self.init.rindex("TarnwickBindingSupport::register"))

    def test_aliases_and_converters_after_the_handlers(self):
        aliases = re.findall(r'addParameterTypeAlias\("([^"]+)", "([^"]+)"\)', self.init)
        self.assertEqual(aliases, ALIASES)
        converters = re.findall(r"qRegisterMetaType<QList<([\w:]+)>>", self.init)
        # The index lists are QtCore's classes, registered again; the others come with their rows.
        expected = [t for t in LIST_CONVERTERS if t in self.names or t in ("QModelIndex", "QPersistentModelIndex")]
        self.assertEqual(converters, expected)
        phases = [self.init.index(s) for s in ("addPolymorphicHandler(", "addParameterTypeAlias(", "qRegisterMetaType<")]
        self.assertEqual(phases, sorted(phases))
        self.assertNotIn("registerGlobalNamespace", self.init)   # QtGui has no module-level enums

    def test_event_classes(self):
        bound = lambda name: bound_in([self.gui], name)  # noqa: E731
        problems = slot_list_problems(EXPECTED, [], bound)
        self.assertFalse(problems, "\n".join(problems))
        for name in EXPECTED:
            with self.subTest(name):
                b = bound(name)
                self.assertEqual(b.base_name, "QEvent")
                self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides],
                                 [("setAccepted", ["", "bool"], "QEvent"), ("clone", [name + "*"], name)])
                # A clone a Python override makes passes to C++.
                self.assertEqual([o.result_to_cpp for o in b.shell_overrides], [False, True])
        name, enum, flags = bound("QPlatformSurfaceEvent").enums[0]
        self.assertEqual((name, enum.keys, flags), ("SurfaceEventType",
                                                    [("SurfaceCreated", 0), ("SurfaceAboutToBeDestroyed", 1)], []))


if __name__ == "__main__":
    unittest.main()
