"""QtCore against its reference binding: wrapper slot names, order and overload counts,
shell constructors and overrides, registration rows and re-declared enums."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "generator"))

from fidelity import ModuleFidelity, installed_qt_version  # noqa: E402,F401
from tarnwickgen import slottext  # noqa: E402,F401
from expected_slots import (DEVICE_FALLBACKS, DEVICE_VIRTUAL_SET, EXPECTED, FILE_DEVICE_OVERRIDES,  # noqa: E402
                            ITEM_MODEL_OVERRIDES, QT64_DIFFERENCES, TIMER_AND_ANIMATION_SHELLS)


class QtCoreFidelity(ModuleFidelity, unittest.TestCase):
    modules = {"core": "bindings/qtcore/qtcore.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES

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

    def test_factory_interface_shell(self):
        keys = self.bound("QFactoryInterface").shell_overrides
        self.assertEqual([(o.name, o.argument_types, o.fallback) for o in keys], [("keys", ["QStringList"], None)])

    def test_timer_and_animation_shells(self):
        for name, (event, timer_event, rest) in TIMER_AND_ANIMATION_SHELLS.items():
            qobject = [("event", ["bool", "QEvent*"], event), ("eventFilter", ["bool", "QObject*", "QEvent*"], "QObject"),
                       ("timerEvent", ["", "QTimerEvent*"], timer_event), ("childEvent", ["", "QChildEvent*"], "QObject"),
                       ("customEvent", ["", "QEvent*"], "QObject")]
            overrides = [(o.name, o.argument_types, o.fallback) for o in self.bound(name).shell_overrides]
            self.assertEqual(overrides, qobject + rest, name)
        self.assertEqual([[p.type for p in c] for c in self.bound("QPauseAnimation").shell_ctors],
                         [["QObject*"], ["int", "QObject*"]])
        self.assertEqual([(p.type, p.default) for p in self.bound("QTimeLine").shell_ctors[0]],
                         [("int", "1000"), ("QObject*", "nullptr")])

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
        self.assertEqual([slottext.result_type(model, s) for s in mime], ["TarnwickPassOwnershipToPython<QMimeData*>"] * 2)

    def test_thread_lock_meta_and_translator_classes(self):
        qobject = [("event", ["bool", "QEvent*"], "QObject"),
                   ("eventFilter", ["bool", "QObject*", "QEvent*"], "QObject"),
                   ("timerEvent", ["", "QTimerEvent*"], "QObject"),
                   ("childEvent", ["", "QChildEvent*"], "QObject"),
                   ("customEvent", ["", "QEvent*"], "QObject")]
        thread = [("event", ["bool", "QEvent*"], "QThread")] + qobject[1:] + [("run", [""], "QThread")]
        translator = qobject + [("translate", ["QString", "const char*", "const char*", "const char*", "int"],
                                 "QTranslator"), ("isEmpty", ["bool"], "QTranslator")]
        # class: (shell overrides or None without a shell, first wrapped base, protocolFlags)
        classes = {
            "QThread": (thread, "", 0), "QThreadPool": (qobject, "", 0), "QRunnable": ([("run", [""], None)], "", 0),
            "QSignalMapper": (qobject, "", 0), "QTranslator": (translator, "", 0x80000000),
            "QBasicMutex": ([], "", 0), "QMutex": (None, "QBasicMutex", 0), "QRecursiveMutex": (None, "", 0),
            # Qt 6.4 has no QBasicReadWriteLock to derive from.
            "QReadWriteLock": ([], "", 0), "QReadLocker": (None, "", 0x800000), "QWriteLocker": (None, "", 0x800000),
            "QSemaphore": (None, "", 0), "QWaitCondition": (None, "", 0), "QSignalBlocker": (None, "", 0),
            "QMetaType": (None, "", 0xc1000000), "QMetaProperty": (None, "", 0x80000000),
            "QMetaMethod": ([], "", 0xc0000000), "QMetaEnum": (None, "", 0x80000000), "QMetaClassInfo": (None, "", 0),
            "QMarginsF": (None, "", 0xc0003c4f), "QDeadlineTimer": ([], "", 0x40000c03),
            "QElapsedTimer": (None, "", 0xc0000000), "QModelIndex": (None, "", 0xc1000000),
            "QPersistentModelIndex": (None, "", 0xc1000000), "QModelRoleData": (None, "", 0),
            "QModelRoleDataSpan": (None, "", 0),
        }
        for name, (overrides, base, flags) in classes.items():
            with self.subTest(name):
                b = self.bound(name)
                self.assertEqual(b.has_shell, overrides is not None)
                if overrides is not None:
                    self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides], overrides)
                self.assertEqual((b.base_name, b.flags), (base, flags))
        ctors = {
            "QThread": [[("QObject*", "nullptr")]], "QRunnable": [[]],
            "QReadWriteLock": [[("QReadWriteLock::RecursionMode", "QReadWriteLock::NonRecursive")]],
            # Qt 6.4 declares QDeadlineTimer() as QDeadlineTimer(Qt::TimerType = Qt::CoarseTimer).
            "QDeadlineTimer": [[("Qt::TimerType", "Qt::CoarseTimer")],
                               [("QDeadlineTimer::ForeverConstant", None), ("Qt::TimerType", "Qt::CoarseTimer")],
                               [("qint64", None), ("Qt::TimerType", "Qt::CoarseTimer")]],
        }
        for name, expected in ctors.items():
            self.assertEqual([[(p.type, p.default) for p in c] for c in self.bound(name).shell_ctors], expected, name)
        enums = {
            ("QThread", "Priority"): ["IdlePriority", "LowestPriority", "LowPriority", "NormalPriority",
                                      "HighPriority", "HighestPriority", "TimeCriticalPriority", "InheritPriority"],
            ("QReadWriteLock", "RecursionMode"): ["NonRecursive", "Recursive"],
            ("QDeadlineTimer", "ForeverConstant"): ["Forever"],
            ("QElapsedTimer", "ClockType"): ["SystemTime", "MonotonicClock", "TickCounter", "MachAbsoluteTime",
                                             "PerformanceCounter"],
            ("QMetaMethod", "MethodType"): ["Method", "Signal", "Slot", "Constructor"],
        }
        for (cls, enum_name), keys in enums.items():
            found = {name: enum for name, enum, _ in self.bound(cls).enums}
            # Qt's values count up from 0 in each of these.
            self.assertEqual(found[enum_name].keys, [(k, v) for v, k in enumerate(keys)], cls)
        name, enum, flag_type = self.bound("QMetaType").enums[0]
        self.assertEqual((name, flag_type), ("TypeFlag", ["TypeFlags"]))
        # Qt 6.4 lacks NeedsCopyConstruction and NeedsMoveConstruction; MovableType is RelocatableType.
        self.assertEqual([k for k, _ in enum.keys], [
            "NeedsConstruction", "NeedsDestruction", "RelocatableType", "MovableType", "PointerToQObject",
            "IsEnumeration", "SharedPointerToQObject", "WeakPointerToQObject", "TrackingPointerToQObject",
            "IsUnsignedEnumeration", "IsGadget", "PointerToGadget", "IsPointer", "IsQmlList", "IsConst"])
        self.assertEqual(dict(enum.keys)["MovableType"], dict(enum.keys)["RelocatableType"])

    def test_device_shells(self):
        """Every device shell overrides the one device virtual set, with its own fallbacks."""
        for name, own in DEVICE_FALLBACKS.items():
            expected = [(n, list(types)) for n, types in DEVICE_VIRTUAL_SET]
            if name != "QIODevice" and name != "QFileDevice":
                expected[6] = ("open", ["bool", "QIODevice::OpenMode"])   # the class declares its own open
            if name == "QBuffer":
                expected[5:5] = [("connectNotify", ["", "const QMetaMethod&"]),
                                 ("disconnectNotify", ["", "const QMetaMethod&"])]
            if "File" in name:
                expected += FILE_DEVICE_OVERRIDES
            if name == "QSaveFile":
                expected.remove(("close", [""]))   # QSaveFile::close stays out of Python's reach
            overrides = self.bound(name).shell_overrides
            self.assertEqual([(o.name, o.argument_types) for o in overrides], expected, name)
            for o in overrides:
                default = "QObject" if o.name in ("event", "eventFilter", "timerEvent", "childEvent",
                                                  "customEvent") else "QIODevice"
                self.assertEqual(o.fallback, own.get(o.name, default), "%s.%s" % (name, o.name))
            # Python gets exactly the bytes of the buffer: a view for readData, bytes for writeData.
            buffers = {o.name: o.buffer for o in overrides if o.buffer is not None}
            self.assertEqual(buffers, {"readData": 0, "readLineData": 0, "writeData": 0}, name)

    def test_qobject_set_shells(self):
        """Files, settings and inter-process classes override the QObject set alone."""
        qobject = [(o.name, o.argument_types) for o in self.bound("QObject").shell_overrides]
        for name in ("QFileSelector", "QFileSystemWatcher", "QLibrary", "QSettings", "QSharedMemory"):
            overrides = self.bound(name).shell_overrides
            self.assertEqual([(o.name, o.argument_types) for o in overrides], qobject, name)
            event = "QSettings" if name == "QSettings" else "QObject"
            self.assertEqual([o.fallback for o in overrides], [event] + ["QObject"] * 4, name)
        # No virtual functions: the shell only carries the Python object, and delete_ knows it.
        resource = self.bound("QResource")
        self.assertEqual((resource.has_shell, resource.shell_overrides, resource.shell_registry), (True, [], True))

    def test_nested_value_class(self):
        info = self.bound("QAbstractEventDispatcher::TimerInfo")
        self.assertEqual(info.c_name, "QAbstractEventDispatcher__TimerInfo")
        # No virtual destructor: shells made by new_ are remembered so delete_ destroys them as shells.
        self.assertTrue(info.shell_registry)
        self.assertIn("TarnwickShellRegistry<TarnwickShell_QAbstractEventDispatcher__TimerInfo>::destroy",
                      slottext.body(info, [s for s in info.slots if s.name.startswith("delete_")][0]))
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
        # Open enums are declared before a registration can make their Python types.
        self.assertIn('TarnwickBindingSupport::addOpenEnum("QEvent::Type", 0, 65535);', init)
        steps = [init.index(s) for s in ("addOpenEnum(", "registerClass(", "registerGlobalNamespace(",
                                         "addPolymorphicHandler(")]
        self.assertEqual(steps, sorted(steps))
        self.assertIn("TarnwickPassOwnershipToCPP<TarnwickNotNull<QEvent*>> event",
                      self.core.files()["TarnwickWrapper_QCoreApplication.h"])


if __name__ == "__main__":
    unittest.main()
