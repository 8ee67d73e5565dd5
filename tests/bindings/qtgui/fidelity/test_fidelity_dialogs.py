"""The dialogs and the print support classes against their reference binding: slot lists, the
shells' override sets with their fallbacks (open() only where the class declares no
open(receiver, member) of its own), shell constructors, re-declared enums, ownership markers,
the arguments kept alive, the guarded slots of the pure virtuals, the open print engine keys
and the statics' defaults (test_fidelity_registration.py checks the registration rows)."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_*

import expected_dialogs  # noqa: E402
import expected_print_support  # noqa: E402
from fidelity import ModuleFidelity  # noqa: E402
from tarnwickgen.bound import SlotKind  # noqa: E402


class Tables(ModuleFidelity):
    """What both tables check; `tables` is the module of reference lists."""
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    tables = None

    def test_shells(self):
        for name, overrides in self.tables.SHELLS.items():
            with self.subTest(name):
                b = self.bound(name)
                self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides], overrides)
                self.assertEqual({o.name for o in b.shell_overrides if o.result_to_cpp},
                                 {o[0] for o in overrides} & {"paintEngine", "redirected", "sharedPainter"})
                self.assertEqual([[p.type for p in c] for c in b.shell_ctors], self.tables.SHELL_CONSTRUCTORS[name])

    def test_enums(self):
        """The reference's enums less the keys Qt 6.4 lacks, and those Qt 6.4 declares
        without Q_ENUM."""
        missing = {(cls, enum): set(keys) for cls, enum, keys, _ in self.tables.QT64_ENUM_DIFFERENCES}
        added = getattr(self.tables, "QT64_ENUMS", {})
        for name in self.tables.EXPECTED:
            expected = {}
            for enum, (keys, flags) in self.tables.ENUMS.get(name, {}).items():
                kept = [(k, v) for k, v in keys if k not in missing.get((name, enum), ())]
                if kept:
                    expected[enum] = (kept, flags)
            expected.update(added.get(name, {}))
            found = {e: (enum.keys, flags) for e, enum, flags in self.bound(name).enums if e != "PageSizeId"}
            self.assertEqual(found, expected, name)

    def test_kept_alive(self):
        found = [(name, s.name, p.name) for name in self.tables.EXPECTED for s in self.bound(name).slots
                 for p in s.params if p.keep_alive]
        self.assertEqual(sorted(set(found)), sorted(self.tables.KEEP_ALIVE))


class DialogFidelity(Tables, unittest.TestCase):
    tables = expected_dialogs
    expected, differences = expected_dialogs.EXPECTED, expected_dialogs.QT64_DIFFERENCES

    def test_ownership_markers(self):
        found = [(name, s.name, p.name, p.ownership) for name in self.tables.EXPECTED
                 for s in self.bound(name).slots for p in s.params if p.ownership]
        self.assertEqual(found, self.tables.OWNERSHIP)

    def test_qt64_parameters(self):
        for name, slot, params, _ in self.tables.QT64_PARAMETERS:
            [s] = [s for s in self.bound(name).slots if s.name == slot]
            defaults = [p for p in s.params if p.default is not None]
            self.assertEqual([[p.type for p in s.params[:len(s.params) - n]] for n in range(len(defaults) + 1)],
                             params)

    def test_statics_defaults(self):
        """What the shorter forms of the choosers and getters pass: ShowDirsOnly for the
        directory choosers, a null filter and no option for the file choosers, the widest int
        range for the number getters (the lower bound the negated upper one), Ok or Yes and No
        for the message boxes, a white initial colour."""
        cases = [
            ("QFileDialog", "static_QFileDialog_getExistingDirectory", "options", "QFileDialog::ShowDirsOnly"),
            ("QFileDialog", "static_QFileDialog_getOpenFileName", "selectedFilter", "nullptr"),
            ("QFileDialog", "static_QFileDialog_getOpenFileName", "options", "QFileDialog::Options()"),
            ("QInputDialog", "static_QInputDialog_getInt", "minValue", "-2147483647"),
            ("QInputDialog", "static_QInputDialog_getInt", "maxValue", "2147483647"),
            ("QInputDialog", "static_QInputDialog_getDouble", "minValue", "-2147483647"),
            ("QInputDialog", "static_QInputDialog_getDouble", "decimals", "1"),
            ("QInputDialog", "static_QInputDialog_getItem", "editable", "true"),
            ("QMessageBox", "static_QMessageBox_question", "buttons",
             "QMessageBox::StandardButtons(QMessageBox::Yes|QMessageBox::No)"),
            ("QMessageBox", "static_QMessageBox_warning", "buttons", "QMessageBox::Ok"),
            ("QMessageBox", "static_QMessageBox_information", "button1", "QMessageBox::NoButton"),
            ("QColorDialog", "static_QColorDialog_getColor", "initial", "Qt::white"),
        ]
        for name, slot, param, default in cases:
            with self.subTest((slot, param)):
                [p] = [p for s in self.bound(name).slots if s.name == slot for p in s.params if p.name == param]
                self.assertEqual(p.default, default)
        # The single-button forms of the other three take both buttons.
        for slot in ("critical", "question", "warning"):
            [p] = [p for s in self.bound("QMessageBox").slots if s.name == "static_QMessageBox_" + slot
                   for p in s.params if p.name == "button1"]
            self.assertIsNone(p.default, slot)

    def test_out_parameters(self):
        """The getters' ok flag is a bool* (a BoolResult from Python), taking None where it has a
        null default; the selected filter a QString*; registerField's property and signal take
        None as null. The font getter's ok has no default: it is always passed, and takes None,
        which Qt's source tests."""
        for name, slot, param, type_, refuses in [
                ("QInputDialog", "static_QInputDialog_getInt", "ok", "bool*", False),
                ("QFontDialog", "static_QFontDialog_getFont", "ok", "bool*", False),
                ("QFileDialog", "static_QFileDialog_getSaveFileName", "selectedFilter", "QString*", False),
                ("QWizardPage", "registerField", "property", "const char*", False),
                ("QWizardPage", "registerField", "changedSignal", "const char*", False)]:
            params = [p for s in self.bound(name).slots if s.name == slot for p in s.params if p.name == param]
            self.assertTrue(params, (slot, param))
            for p in params:
                self.assertEqual((p.type, p.refuses_none), (type_, refuses), (slot, param))
        self.assertTrue(all(p.default is None for s in self.bound("QFontDialog").slots
                            if s.name == "static_QFontDialog_getFont" for p in s.params if p.name == "ok"))

    def test_none_where_qt_accepts_null(self):
        """None is a null pointer where Qt takes one (placed by its parent, no check box, no
        cancel button or label) or tests it first (a bar, a page or a button to remove: a
        warning); the icon provider, which Qt asks for icons all the same, refuses it."""
        cases = [("QDialog", "adjustPosition", False), ("QMessageBox", "setCheckBox", False),
                 ("QProgressDialog", "setCancelButton", False), ("QProgressDialog", "setLabel", False),
                 ("QProgressDialog", "setBar", False), ("QWizard", "setPage", False), ("QWizard", "addPage", False),
                 ("QFileDialog", "setIconProvider", True), ("QDialogButtonBox", "removeButton", False)]
        for name, slot, refuses in cases:
            [s] = [s for s in self.bound(name).slots if s.name == slot]
            self.assertEqual([p.refuses_none for p in s.params if p.type.endswith("*")], [refuses], slot)


class PrintSupportFidelity(Tables, unittest.TestCase):
    tables = expected_print_support
    expected, differences = expected_print_support.EXPECTED, expected_print_support.QT64_DIFFERENCES

    def test_no_ownership_markers(self):
        found = [(name, s.name) for name in self.tables.EXPECTED for s in self.bound(name).slots
                 if any(p.ownership for p in s.params) or s.result.ownership]
        self.assertEqual(found, [])

    def test_page_size_ids(self):
        ids = self.tables.PAGE_SIZE_IDS
        [keys] = [enum.keys for e, enum, _ in self.bound("QPageSize").enums if e == "PageSizeId"]
        self.assertEqual(len(keys), ids["count"])
        self.assertEqual((keys[0], keys[118], keys[31]), (ids["first"], ids["last"], ids["custom"]))
        self.assertEqual(keys[119:], ids["aliases"])

    def test_pure_virtuals_are_guarded(self):
        """A py_q_ slot of a pure virtual calls through the virtual table, guarded against the
        override that called it; the writer's and printer's newPage call their own."""
        for name, guarded in self.tables.GUARDED.items():
            kinds = {s.name: s.kind for s in self.bound(name).slots if s.name.startswith("py_q_")}
            self.assertEqual(sorted(n for n, k in kinds.items() if k == SlotKind.GUARDED_CALL), guarded, name)
        for name in ("QPdfWriter", "QPrinter"):
            [page] = [s for s in self.bound(name).slots if s.name == "py_q_newPage"]
            self.assertEqual(page.kind, SlotKind.BASE_CALL, name)

    def test_protected_members(self):
        """setEngines is protected in Qt 6.4: reached through the access class, both engines
        refusing None (Qt uses them unchecked)."""
        printer = self.bound("QPrinter")
        [engines] = [s for s in printer.slots if s.name == "setEngines"]
        self.assertEqual(engines.kind, SlotKind.PROTECTED_CALL)
        self.assertEqual([p.refuses_none for p in engines.params], [True, True])
        text = self.gui.files()["TarnwickWrapper_QPrinter.h"]
        self.assertIn("&TarnwickProtectedAccess_QPrinter::setEngines", text)

    def test_open_print_engine_keys(self):
        """Keys past the enum's (an engine's own from PPK_CustomBase up) reach Python overrides
        and C++: the enum is open over the bits its keys take."""
        self.assertIn("QPrintEngine::PrintEnginePropertyKey", self.gui.description.open_enums)
        self.assertIn('addOpenEnum("QPrintEngine::PrintEnginePropertyKey", 0, 65535)',
                      self.gui.files()["Tarnwick_init_QtGui.cpp"])

    def test_paged_device_bases(self):
        """The writer reaches its paged device and paint device parts past its QObject part,
        the printer at its start; neither names a first wrapped base."""
        self.assertEqual([(b.base_name, b.further_bases) for b in map(self.bound, ("QPdfWriter", "QPrinter",
                                                                                    "QPagedPaintDevice"))],
                         [("", ["QPagedPaintDevice", "QPaintDevice"]), ("", ["QPagedPaintDevice", "QPaintDevice"]),
                          ("", ["QPaintDevice"])])


if __name__ == "__main__":
    unittest.main()
