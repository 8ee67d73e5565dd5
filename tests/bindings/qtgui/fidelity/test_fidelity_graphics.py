"""The graphics view framework against its reference binding: slot lists, the item, widget,
layout, effect and event virtual sets of the shells with their fallbacks, shell constructors,
re-declared enums, ownership markers, the parent and scene that every itemChange hands Qt as
offered, the margins every getContentsMargins fills before Python runs, what the py_q_ slots
of pure virtuals call, and the QGraphicsItem down-cast handler (test_fidelity_registration.py
checks the registration rows)."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_graphics

from fidelity import DeclaresEnums, ModuleFidelity  # noqa: E402
from tarnwickgen.bound import SlotKind  # noqa: E402
from expected_graphics import ENUMS, EXPECTED, OWNERSHIP, QT64_DIFFERENCES, SHELL_CONSTRUCTORS, SHELLS  # noqa: E402

# Type numbers of the item classes, in the order the handler asks for them.
ITEM_TYPES = [(4, "QGraphicsEllipseItem"), (10, "QGraphicsItemGroup"), (6, "QGraphicsLineItem"),
              (2, "QGraphicsPathItem"), (7, "QGraphicsPixmapItem"), (5, "QGraphicsPolygonItem"),
              (3, "QGraphicsRectItem"), (9, "QGraphicsSimpleTextItem"), (8, "QGraphicsTextItem")]


class GraphicsFidelity(ModuleFidelity, DeclaresEnums, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES
    enums = ENUMS

    def test_shells(self):
        self.assertEqual(set(SHELLS), set(EXPECTED) - {"QGraphicsAnchor"})
        for name, overrides in SHELLS.items():
            with self.subTest(name):
                b = self.bound(name)
                found = [(o.name, o.argument_types, o.fallback) for o in b.shell_overrides]
                if name in ("QGraphicsTextItem", "QGraphicsProxyWidget"):
                    # Its reimplementations of the item's virtuals stand in the primary table
                    # where its own declarations put them, not in the item's order.
                    found, overrides = sorted(found), sorted(overrides)
                self.assertEqual(found, overrides)
                self.assertEqual([[(p.type, p.default) for p in c] for c in b.shell_ctors], SHELL_CONSTRUCTORS[name])
        self.assertEqual([len(SHELLS[n]) for n in ("QGraphicsScene", "QGraphicsView", "QGraphicsWidget")], [26, 53, 62])

    def test_offered_parent_and_scene_and_filled_margins(self):
        for name in SHELLS:
            for o in self.bound(name).shell_overrides:
                if o.name == "itemChange":
                    self.assertEqual(o.keeps_offered, ("change", ["QGraphicsItem::ItemParentChange",
                                                                  "QGraphicsItem::ItemSceneChange"], "value"), name)
                else:
                    self.assertIsNone(o.keeps_offered, (name, o.name))
                self.assertEqual(o.fills_outputs, o.name == "getContentsMargins", (name, o.name))

    def test_ownership_markers(self):
        found = self.parameter_ownership()
        self.assertEqual(sorted(found), sorted(OWNERSHIP))

    def test_py_q_slots_of_pure_virtuals_call_through_the_table(self):
        """Guarded against their own Python override coming back to them."""
        pure = {("QGraphicsItem", "py_q_boundingRect"), ("QGraphicsItem", "py_q_paint"),
                ("QGraphicsEffect", "py_q_draw"), ("QGraphicsTransform", "py_q_applyTo"),
                ("QGraphicsLayoutItem", "py_q_sizeHint"), ("QGraphicsLayout", "py_q_count"),
                ("QGraphicsLayout", "py_q_itemAt"), ("QGraphicsLayout", "py_q_removeAt")}
        for name in EXPECTED:
            for s in self.bound(name).slots:
                if s.name.startswith("py_q_"):
                    guarded = s.kind in (SlotKind.GUARDED_CALL, SlotKind.PROTECTED_GUARDED_CALL)
                    self.assertEqual(guarded, (name, s.name) in pure, (name, s.name))

    def test_item_down_cast_handler(self):
        init = self.gui.files()["Tarnwick_init_QtGui.cpp"]
        handler = init[init.index("static void* polymorphicHandler_QtGui_QGraphicsItem("):]
        handler = handler[:handler.index("\n}\n")]
        # A graphics object first, at its QObject start; then the item types, each asking type() anew.
        tests = [line.strip() for line in handler.splitlines() if line.startswith("  if (")]
        self.assertEqual(tests, ["if (base->toGraphicsObject()) {"] +
                         ["if (quint32(base->type()) == %d) {" % value for value, _ in ITEM_TYPES] +
                         ["if (base->isWidget()) {"])
        for name in ["QGraphicsObject"] + [n for _, n in ITEM_TYPES] + ["QGraphicsWidget"]:
            self.assertIn("dynamic_cast<const %s*>(base)" % name, handler)


if __name__ == "__main__":
    unittest.main()
