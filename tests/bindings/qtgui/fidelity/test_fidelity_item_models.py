"""Selections, table, proxy and string list models against their reference binding: slot
lists, the one model override set every model shell routes (QtCore's, less what a class
makes private), the selection model's shell and enum, and the slots' ownership markers."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE,
                os.path.join(HERE, "..", "..", "qtcore", "fidelity")]   # fidelity, expected lists

from fidelity import bound_in, build, slot_list_problems  # noqa: E402
from expected_item_models import (EXPECTED, OWN_OVERRIDES, PRIVATE, PURE, QT64_DIFFERENCES,  # noqa: E402
                                  SELECTION_FLAG_KEYS, SELECTION_MODEL_OVERRIDES)
from expected_slots import ITEM_MODEL_OVERRIDES  # noqa: E402


def bound(name):
    """The class as the generator binds it; the module is parsed once for every test."""
    return bound_in([build("bindings/qtgui/qtgui.toml")], name)


class ItemModelFidelity(unittest.TestCase):
    def test_slot_lists(self):
        self.assertEqual(slot_list_problems(EXPECTED, QT64_DIFFERENCES, bound), [])

    def test_model_shells_route_the_one_model_set(self):
        for name, own in OWN_OVERRIDES.items():
            with self.subTest(name):
                overrides = bound(name).shell_overrides
                shared = [o for o in ITEM_MODEL_OVERRIDES if o[0] not in PRIVATE.get(name, [])]
                self.assertEqual([(o.name, o.argument_types) for o in overrides], shared + own)
                self.assertEqual([o.name for o in overrides if o.fallback is None], PURE.get(name, []))

    def test_selection_model_shell_and_enum(self):
        sm = bound("QItemSelectionModel")
        qobject = [o[0] for o in ITEM_MODEL_OVERRIDES[:5]]
        self.assertEqual([(o.name, o.argument_types) for o in sm.shell_overrides][5:], SELECTION_MODEL_OVERRIDES)
        self.assertEqual([o.name for o in sm.shell_overrides][:5], qobject)
        (name, enum, flags), = sm.enums
        self.assertEqual((name, [(k, v) for k, v in enum.keys]), ("SelectionFlag", SELECTION_FLAG_KEYS))

    def test_ownership_markers(self):
        """Only the mime data a proxy makes for its caller changes hands (to Python)."""
        found = {(name, s.name) for name in EXPECTED for s in bound(name).slots
                 if any(p.ownership for p in s.params) or (s.result and s.result.ownership)}
        self.assertEqual(sorted(found), sorted((name, "py_q_mimeData") for name in (
            "QAbstractProxyModel", "QConcatenateTablesProxyModel", "QSortFilterProxyModel")))


if __name__ == "__main__":
    unittest.main()
