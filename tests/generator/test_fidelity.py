"""Checks the generator's output for representative classes and for the core library's
built-in value types against their reference binding: wrapper slot names, order and
overload counts, shell constructors and overrides, registration rows, re-declared enums,
argument checks, and that generation is deterministic."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "generator"))
sys.path.insert(0, HERE)

from tarnwickgen.module import ModuleBuild  # noqa: E402
from expected_slots import EXPECTED, ITEM_MODEL_OVERRIDES, QT64_DIFFERENCES  # noqa: E402
from expected_builtin_slots import (BUILTIN_DIFFERENCES, BUILTIN_REGISTRATIONS, EXPECTED_BUILTINS,  # noqa: E402
                                    PAINT_DEVICE_OVERRIDES)

QTCORE = os.path.join(ROOT, "bindings", "qtcore", "qtcore.toml")
BUILTINS = {"QtCoreBuiltin": os.path.join(ROOT, "core", "builtins", "qtcorebuiltin.toml"),
            "QtGuiBuiltin": os.path.join(ROOT, "core", "builtins", "qtguibuiltin.toml")}


def grouped(slots):
    """Slot list in the reference form: consecutive meta methods of one name
    (overloads and moc clones) become "name (n)". Hand-written slots come as names."""
    out = []
    for s in slots:
        name, count = (s, 1) if isinstance(s, str) else (s.name, s.meta_count())
        if out and out[-1][0] == name:
            out[-1][1] += count
        else:
            out.append([name, count])
    return [name if n == 1 else "%s (%d)" % (name, n) for name, n in out]


def slot_list_problems(expected_lists, differences, bound):
    """The classes whose generated slot list differs from the reference once the listed
    differences are applied (a difference without reference entry appends a slot)."""
    problems = []
    for name, expected in expected_lists.items():
        adjusted = list(expected)
        for cls, reference_entry, ours, reason in differences:
            if cls != name:
                continue
            if reference_entry is None:
                adjusted.append(ours)
                continue
            if reference_entry not in adjusted:
                problems.append("stale difference entry for %s: %s" % (cls, reference_entry))
                continue
            i = adjusted.index(reference_entry)
            if ours is None:
                del adjusted[i]
            else:
                adjusted[i] = ours
        actual = grouped(bound(name).declaration_order())
        if actual != adjusted:
            problems.append("%s\n  expected: %s\n  generated: %s" % (name, adjusted, actual))
    return problems


def installed_qt_version():
    with open("/usr/include/x86_64-linux-gnu/qt6/QtCore/qconfig.h") as f:
        major, minor, patch = map(int, re.search(r'QT_VERSION_STR "(\d+)\.(\d+)\.(\d+)"', f.read()).groups())
    return (major << 16) | (minor << 8) | patch


class Fidelity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.core = ModuleBuild(QTCORE)
        cls.builtins = {m: ModuleBuild(path) for m, path in BUILTINS.items()}

    def bound(self, name):
        for build in (self.core, *self.builtins.values()):
            for b in build.bound:
                if b.name == name:
                    return b
        self.fail("class %s is not generated" % name)

    def test_slot_lists(self):
        problems = slot_list_problems(EXPECTED, QT64_DIFFERENCES, self.bound)
        self.assertFalse(problems, "\n".join(problems))

    def test_qobject_shell(self):
        b = self.bound("QObject")
        self.assertEqual(b.shell_ctors[0][0].type, "QObject*")
        self.assertEqual(b.shell_ctors[0][0].default, "nullptr")
        self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides], [
            ("event", ["bool", "QEvent*"], "QObject"),
            ("eventFilter", ["bool", "QObject*", "QEvent*"], "QObject"),
            ("timerEvent", ["", "QTimerEvent*"], "QObject"),
            ("childEvent", ["", "QChildEvent*"], "QObject"),
            ("customEvent", ["", "QEvent*"], "QObject"),
        ])
        self.assertFalse(self.bound("QCoreApplication").has_shell)

    def test_event_shells(self):
        ctors = {
            "QEvent": [["QEvent::Type"], ["const QEvent&"]],
            "QChildEvent": [["QEvent::Type", "QObject*"], ["const QChildEvent&"]],
            "QTimerEvent": [["const QTimerEvent&"], ["int"]],
            "QDynamicPropertyChangeEvent": [["const QByteArray&"], ["const QDynamicPropertyChangeEvent&"]],
            "QApplicationStateChangeEvent": [["Qt::ApplicationState"], ["const QApplicationStateChangeEvent&"]],
        }
        for name, expected in ctors.items():
            b = self.bound(name)
            self.assertEqual(sorted([p.type for p in c] for c in b.shell_ctors), sorted(expected), name)
            self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides], [
                ("setAccepted", ["", "bool"], "QEvent"),
                ("clone", [name + "*"], name),
            ], name)
            self.assertEqual(b.base_name, "" if name == "QEvent" else "QEvent")
            # A clone made by a Python override is taken over by C++.
            self.assertEqual([o.result_to_cpp for o in b.shell_overrides], [False, True], name)

    def test_extra_shells(self):
        fallbacks = {o.name: o.fallback for o in self.bound("QTimer").shell_overrides}
        self.assertEqual(fallbacks, {"event": "QObject", "eventFilter": "QObject", "timerEvent": "QTimer",
                                     "childEvent": "QObject", "customEvent": "QObject"})
        fallbacks = {o.name: o.fallback for o in self.bound("QEventLoop").shell_overrides}
        self.assertEqual(fallbacks["event"], "QEventLoop")
        keys = self.bound("QFactoryInterface").shell_overrides
        self.assertEqual([(o.name, o.argument_types, o.fallback) for o in keys], [("keys", ["QStringList"], None)])

    def test_item_model_shells(self):
        model = self.bound("QAbstractItemModel")
        self.assertEqual([(o.name, o.argument_types) for o in model.shell_overrides], ITEM_MODEL_OVERRIDES)
        pure = [o.name for o in model.shell_overrides if o.fallback is None]
        self.assertEqual(pure, ["index", "parent", "rowCount", "columnCount", "data"])
        # QAbstractListModel makes parent, columnCount and hasChildren private: not routed.
        names = [n for n, _ in ITEM_MODEL_OVERRIDES]
        list_model = [o.name for o in self.bound("QAbstractListModel").shell_overrides]
        self.assertEqual(list_model, [n for n in names if n not in ("parent", "columnCount", "hasChildren")])
        proxy = [o.name for o in self.bound("QIdentityProxyModel").shell_overrides]
        self.assertEqual(proxy, names + ["setSourceModel", "mapToSource", "mapFromSource", "mapSelectionToSource",
                                         "mapSelectionFromSource"])
        fallbacks = {o.name: o.fallback for o in self.bound("QIdentityProxyModel").shell_overrides}
        self.assertEqual((fallbacks["index"], fallbacks["data"], fallbacks["sort"]),
                         ("QIdentityProxyModel", "QAbstractProxyModel", "QAbstractProxyModel"))
        mime = [s for s in model.slots if s.name in ("mimeData", "py_q_mimeData")]
        self.assertEqual([s.result for s in mime], ["TarnwickPassOwnershipToPython<QMimeData*>"] * 2)

    def test_nested_value_class(self):
        info = self.bound("QAbstractEventDispatcher::TimerInfo")
        self.assertEqual(info.c_name, "QAbstractEventDispatcher__TimerInfo")
        # No virtual destructor: shells made by new_ are remembered so delete_ destroys them as shells.
        self.assertTrue(info.shell_registry)
        self.assertIn("TarnwickShellRegistry<TarnwickShell_QAbstractEventDispatcher__TimerInfo>::destroy",
                      [s for s in info.slots if s.name.startswith("delete_")][0].body)
        timers = [o for o in self.bound("QAbstractEventDispatcher").shell_overrides if o.name == "registeredTimers"]
        self.assertEqual(timers[0].argument_types, ["QList<QAbstractEventDispatcher::TimerInfo >", "QObject*"])

    def test_enums(self):
        name, enum, flags = self.bound("QCoreApplication").enums[0]
        self.assertEqual((name, enum.keys), ("enum_1", [("ApplicationFlags", installed_qt_version())]))
        name, enum, flags = self.bound("QEvent").enums[0]
        keys = dict(enum.keys)
        self.assertEqual((name, keys["None"], keys["Timer"], keys["User"], keys["MaxUser"]), ("Type", 0, 1, 1000, 65535))
        self.assertEqual(keys["ApplicationDeactivated"], keys["ApplicationDeactivate"])  # alias keeps its value
        name, enum, flags = self.bound("QEventLoop").enums[0]
        self.assertEqual((name, flags), ("ProcessEventsFlag", ["ProcessEventsFlags"]))
        self.assertEqual(dict(enum.keys)["X11ExcludeTimers"], 8)
        self.assertEqual([e.name for e in self.core.global_enums],
                         ["QCborKnownTags", "QCborSimpleType", "QCborTag", "QtMsgType"])
        self.assertEqual(self.bound("QObject").enums, [])

    def test_init(self):
        init = self.core.files()["Tarnwick_init_QtCore.cpp"]
        rows = re.findall(r'register(?:CPP)?Class\((?:&(\w+)::staticMetaObject|"([\w:]+)")', init)
        names = [a or b for a, b in rows]
        self.assertEqual(names, sorted(names))
        self.assertIn('registerCPPClass("QTimerEvent", "QEvent", "QtCore", TarnwickCreateObject<TarnwickWrapper_QTimerEvent>, '
                      'TarnwickSetInstanceWrapperOnShell<TarnwickShell_QTimerEvent>, module, 0x0)', init)
        self.assertIn('registerClass(&QCoreApplication::staticMetaObject, "QtCore", '
                      'TarnwickCreateObject<TarnwickWrapper_QCoreApplication>, nullptr, module, 0x0)', init)
        steps = [init.index(s) for s in ("registerClass(", "registerGlobalNamespace(", "addPolymorphicHandler(")]
        self.assertEqual(steps, sorted(steps))
        self.assertIn("TarnwickPassOwnershipToCPP<QEvent*> event",
                      self.core.files()["TarnwickWrapper_QCoreApplication.h"])

    # --- the core library's built-in value types -------------------------------------------
    def test_builtin_slot_lists(self):
        problems = slot_list_problems(EXPECTED_BUILTINS, BUILTIN_DIFFERENCES, self.bound)
        self.assertFalse(problems, "\n".join(problems))

    def test_builtin_init(self):
        row = re.compile(r'registerCPPClass\("([\w:]+)", "([\w:]*)", "(\w+)", TarnwickCreateObject<TarnwickWrapper_\w+>, '
                         r'(nullptr|TarnwickSetInstanceWrapperOnShell<TarnwickShell_\w+>), module, ([^;]+)\);')
        for module, package in (("QtCoreBuiltin", "QtCore"), ("QtGuiBuiltin", "QtGui")):
            build = self.builtins[module]
            files = build.files()
            init = files["Tarnwick_init_%s.cpp" % module]
            self.assertIn("TARNWICK_EXPORT void Tarnwick_init_%s(PyObject* module)" % module, init)
            rows = [(name, base, shell != "nullptr", int(re.sub(r"[^0-9a-fx]", "", flags.replace("int", "")), 16))
                    for name, base, pkg, shell, flags in row.findall(init) if self.assertEqual(pkg, package) is None]
            self.assertEqual(rows, BUILTIN_REGISTRATIONS[module])
            # A core library module has no global namespace wrapper of its own.
            self.assertNotIn("registerGlobalNamespace", init)
            self.assertNotIn("TarnwickWrapper_%s.h" % module, files)
        core = self.builtins["QtCoreBuiltin"].files()["Tarnwick_init_QtCoreBuiltin.cpp"]
        steps = [core.index(s) for s in ('registerCPPClass("Qt"',
                                          'addParameterTypeAlias("QList<QLocale::Country>", "QList<quint16>")',
                                          'addParameterTypeAlias("QList<Qt::DayOfWeek>", "QList<int>")')]
        self.assertEqual(steps, sorted(steps))
        gui = self.builtins["QtGuiBuiltin"].files()["Tarnwick_init_QtGuiBuiltin.cpp"]
        order = [gui.index(s) for s in ('registerCPPClass("QImage"', 'addParentClass("QImage", "QPaintDevice"',
                                         'registerCPPClass("QKeySequence"', 'registerCPPClass("QPixmap"',
                                         'addParentClass("QPixmap", "QPaintDevice"', 'registerCPPClass("QPolygon"')]
        self.assertEqual(order, sorted(order))
        self.assertEqual(gui.count("addParentClass("), 2)
        # Qt 6.4 has no QFont::Tag: no list converter, and the report says why.
        self.assertNotIn("qRegisterMetaType", gui)
        self.assertIn("list converter QList<QFont::Tag>: element class not declared",
                      self.builtins["QtGuiBuiltin"].report())

    def test_builtin_shells(self):
        for name, column in (("QImage", 2), ("QPixmap", 3), ("QBitmap", 3)):
            b = self.bound(name)
            self.assertTrue(b.has_shell, name)
            self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides],
                             [(row[0], row[1], row[column]) for row in PAINT_DEVICE_OVERRIDES], name)
        self.assertEqual(sorted([p.type for p in c] for c in self.bound("QImage").shell_ctors), sorted([
            [], ["const QImage&"], ["const QSize&", "QImage::Format"], ["const QString&", "const char*"],
            ["int", "int", "QImage::Format"]]))
        locale = self.bound("QLocale")
        self.assertTrue(locale.has_shell)
        self.assertEqual(locale.shell_overrides, [])
        self.assertIn("new TarnwickShell_QLocale(", locale.slots[0].body)
        qt = self.bound("Qt")
        self.assertTrue(qt.cpp.is_namespace)
        self.assertEqual({s.name.startswith("static_Qt_") for s in qt.slots}, {True})
        hex_slot = [s for s in qt.slots if s.name == "static_Qt_hex"][0]
        # A manipulator hands back the stream it was given, not a copy.
        self.assertEqual((hex_slot.result, hex_slot.body), ("QTextStream*", "return &(Qt::hex(s));"))

    def test_builtin_checks(self):
        def body(cls, name, index=0):
            return [s for s in self.bound(cls).slots if s.name == name][index].body
        cases = [
            ("QBitArray", "setBit", 0, "i < 0 || i >= theWrappedObject->size()", "throw std::out_of_range"),
            ("QBitArray", "fill", 0, "first < 0 || first > last || last > theWrappedObject->size()",
             "throw std::out_of_range"),
            ("QKeySequence", "operator_subscript", 0, "i >= 4", "throw std::out_of_range"),
            ("QPolygon", "first", 0, "theWrappedObject->isEmpty()", "throw std::out_of_range"),
            ("QPolygon", "sliced", 1, "pos < 0 || n < 0 || pos > theWrappedObject->size() - n",
             "throw std::out_of_range"),
            ("QPoint", "__div__", 0, "c == 0", "PyErr_SetString(PyExc_ZeroDivisionError"),
            ("QPoint", "__idiv__", 0, "divisor == 0", "PyErr_SetString(PyExc_ZeroDivisionError"),
            ("QSize", "__div__", 0, "c == 0", "PyErr_SetString(PyExc_ZeroDivisionError"),
            ("QSize", "__idiv__", 0, "c == 0", "PyErr_SetString(PyExc_ZeroDivisionError"),
        ]
        for cls, name, index, condition, action in cases:
            text = body(cls, name, index)
            self.assertTrue(text.startswith("if (%s) {\n    %s" % (condition, action)), (cls, name, text))
        # Floating-point division is Qt's (an infinite result, no undefined conversion).
        self.assertNotIn("if (", body("QPointF", "__div__"))
        header = self.builtins["QtGuiBuiltin"].files()["TarnwickWrapper_QImage.h"]
        for fragment in ("PyObject* bits(QImage* image)", "PyObject* scanLine(QImage* image, int line)",
                         "QImage* new_QImage(const QByteArray& data, int width, int height, QImage::Format format)"):
            self.assertIn(fragment, header)
        self.assertLess(header.index("new_QImage(const QByteArray&"), header.index("delete_QImage"))
        self.assertIn('#include "builtins/TarnwickImageMemory.h"',
                      self.builtins["QtGuiBuiltin"].files()["TarnwickIncludes_QtGuiBuiltin.h"])

    def test_builtin_enums(self):
        def keys(cls, enum):
            for name, e, flags in self.bound(cls).enums:
                if name == enum:
                    return dict(e.keys), flags
            self.fail("%s has no re-declared enum %s" % (cls, enum))
        values, _ = keys("QTextFormat", "Property")
        self.assertEqual((values["FontCapitalization"], values["FirstFontProperty"]), (0x1FE0, 0x1FE0))
        values, flags = keys("QSizePolicy", "ControlType")
        self.assertEqual((values["DefaultType"], values["ToolButton"], flags), (1, 16384, ["ControlTypes"]))
        values, _ = keys("QUrl", "ComponentFormattingOption")
        self.assertEqual(values["FullyDecoded"], 0x7F00000)
        values, _ = keys("QDateTime", "YearRange")
        self.assertEqual(values, {"First": -292275056, "Last": 292278994})
        values, _ = keys("QLineF", "IntersectionType")
        self.assertEqual(values, {"NoIntersection": 0, "BoundedIntersection": 1, "UnboundedIntersection": 2})
        values, _ = keys("QLocale", "Language")
        self.assertEqual((values["AnyLanguage"], values["C"], values["Uighur"]), (0, 1, values["Uyghur"]))
        self.assertEqual([n for n, _, _ in self.bound("QImage").enums], ["Format", "InvertMode"])
        # The one enum Qt's functions use that its meta object lacks.
        values, _ = keys("Qt", "WhiteSpaceMode")
        self.assertEqual(values["WhiteSpaceModeUndefined"], -1)
        self.assertEqual([n for n, _, _ in self.bound("Qt").enums], ["WhiteSpaceMode"])

    def test_deterministic(self):
        outputs = []
        for _ in range(2):
            with tempfile.TemporaryDirectory() as d:
                for description in (QTCORE, BUILTINS["QtGuiBuiltin"]):
                    subprocess.run([sys.executable, os.path.join(ROOT, "generator", "generate.py"), description,
                                    "--out", d], check=True, stdout=subprocess.DEVNULL)
                files = {}
                for name in sorted(os.listdir(d)):
                    with open(os.path.join(d, name), "rb") as f:
                        files[name] = f.read()
                outputs.append(files)
        self.assertEqual(outputs[0], outputs[1])


if __name__ == "__main__":
    unittest.main()
