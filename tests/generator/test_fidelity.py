"""Checks the generator's output for representative classes against their reference
binding: wrapper slot names, order and overload counts, shell constructors and overrides,
registration rows, re-declared enums, and that generation is deterministic."""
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

QTCORE = os.path.join(ROOT, "bindings", "qtcore", "qtcore.toml")
EXTRA = os.path.join(HERE, "data", "fidelity_extra.toml")


def grouped(slots):
    """Slot list in the reference form: consecutive meta methods of one name
    (overloads and moc clones) become "name (n)"."""
    out = []
    for s in slots:
        if out and out[-1][0] == s.name:
            out[-1][1] += s.meta_count()
        else:
            out.append([s.name, s.meta_count()])
    return [name if n == 1 else "%s (%d)" % (name, n) for name, n in out]


def installed_qt_version():
    with open("/usr/include/x86_64-linux-gnu/qt6/QtCore/qconfig.h") as f:
        major, minor, patch = map(int, re.search(r'QT_VERSION_STR "(\d+)\.(\d+)\.(\d+)"', f.read()).groups())
    return (major << 16) | (minor << 8) | patch


class Fidelity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.core = ModuleBuild(QTCORE)
        cls.extra = ModuleBuild(EXTRA, [QTCORE])

    def bound(self, name):
        for build in (self.core, self.extra):
            for b in build.bound:
                if b.name == name:
                    return b
        self.fail("class %s is not generated" % name)

    def test_slot_lists(self):
        problems = []
        for name, expected in EXPECTED.items():
            adjusted = list(expected)
            for cls, reference_entry, ours, reason in QT64_DIFFERENCES:
                if cls != name:
                    continue
                self.assertIn(reference_entry, adjusted, "stale difference entry for %s: %s" % (cls, reference_entry))
                i = adjusted.index(reference_entry)
                if ours is None:
                    del adjusted[i]
                else:
                    adjusted[i] = ours
            actual = grouped(self.bound(name).slots)
            if actual != adjusted:
                problems.append("%s\n  expected: %s\n  generated: %s" % (name, adjusted, actual))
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

    def test_deterministic(self):
        outputs = []
        for _ in range(2):
            with tempfile.TemporaryDirectory() as d:
                subprocess.run([sys.executable, os.path.join(ROOT, "generator", "generate.py"), QTCORE, "--out", d],
                               check=True, stdout=subprocess.DEVNULL)
                files = {}
                for name in sorted(os.listdir(d)):
                    with open(os.path.join(d, name), "rb") as f:
                        files[name] = f.read()
                outputs.append(files)
        self.assertEqual(outputs[0], outputs[1])


if __name__ == "__main__":
    unittest.main()
