"""The painter, path, gradient, paint device, raster window, polygon, margins and tile rules
classes against their reference binding: slot lists, shells, re-declared enums, the checks
that guard Qt's unchecked indexes and counts, and the copies the painter's getters return."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_painting

from fidelity import QOBJECT_OVERRIDES, ModuleFidelity  # noqa: E402
from tarnwickgen import slottext  # noqa: E402
from expected_painting import (COMPOSITION_MODES, ENUMS, EXPECTED, PAINT_DEVICE_OVERRIDES,  # noqa: E402
                               PRESET_GAPS, QT64_DIFFERENCES, RASTER_WINDOW_OVERRIDES)


class PaintingFidelity(ModuleFidelity, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES

    def slot(self, cls, name, params=None):
        b = self.bound(cls)
        return [s for s in b.slots if s.name == name and (params is None or s.param_key() == params)][0]

    def test_shells(self):
        overrides = lambda name: [(o.name, o.argument_types, o.fallback)  # noqa: E731
                                  for o in self.bound(name).shell_overrides]
        self.assertEqual(overrides("QPaintDevice"), PAINT_DEVICE_OVERRIDES)
        qobject = [(n, t, "QPaintDeviceWindow" if n == "event" else f) for n, t, f in QOBJECT_OVERRIDES]
        self.assertEqual(overrides("QRasterWindow"), qobject + RASTER_WINDOW_OVERRIDES)
        for name in ("QPainter::PixmapFragment", "QPainterPath::Element", "QTileRules"):
            b = self.bound(name)
            self.assertTrue(b.has_shell, name)       # identity only: nothing to override
            self.assertEqual(b.shell_overrides, [], name)
        for name in ("QPainter", "QPainterPath", "QGradient", "QPolygonF", "QMargins", "QPaintDeviceWindow",
                     "QBackingStore"):
            self.assertFalse(self.bound(name).has_shell, name)

    def test_enums(self):
        for cls, enums in ENUMS.items():
            found = {name: (enum.keys, flags or None) for name, enum, flags in self.bound(cls).enums}
            for name, keys, flags in enums:
                self.assertEqual(found[name][0], keys, (cls, name))
        painter = {name: (enum, flags) for name, enum, flags in self.bound("QPainter").enums}
        modes, _ = painter["CompositionMode"]
        self.assertEqual([v for _, v in modes.keys], list(range(COMPOSITION_MODES)))
        self.assertEqual(painter["RenderHint"][0].keys, [
            ("Antialiasing", 1), ("TextAntialiasing", 2), ("SmoothPixmapTransform", 4),
            ("VerticalSubpixelPositioning", 8), ("LosslessImageRendering", 64), ("NonCosmeticBrushPatterns", 128)])
        self.assertEqual(painter["RenderHint"][1], ["RenderHints"])
        self.assertEqual((painter["PixmapFragmentHint"][0].keys, painter["PixmapFragmentHint"][1]),
                         ([("OpaqueHint", 1)], ["PixmapFragmentHints"]))
        presets = {name: enum for name, enum, _ in self.bound("QGradient").enums}["Preset"].keys
        values = [v for _, v in presets]
        self.assertEqual(values, [v for v in range(1, 182) if v not in PRESET_GAPS])
        self.assertEqual((presets[25], presets[26], presets[-1]), (("SaintPetersburg", 26), ("PlumPlate", 28),
                                                                   ("NumPresets", 181)))

    def test_copies_not_addresses(self):
        """The painter's state getters and the polygon's end points reach Python as copies."""
        cases = [("QPainter", "background", "QBrush"), ("QPainter", "brush", "QBrush"), ("QPainter", "pen", "QPen"),
                 ("QPainter", "font", "QFont"), ("QPainter", "deviceTransform", "QTransform"),
                 ("QPainter", "transform", "QTransform"), ("QPainter", "worldTransform", "QTransform"),
                 ("QPolygonF", "first", "QPointF"), ("QPolygonF", "last", "QPointF"),
                 ("QPolygonF", "constFirst", "QPointF"), ("QPolygonF", "constLast", "QPointF"),
                 ("QTileRules", "py_get_horizontal", "Qt::TileRule")]
        for cls, name, result in cases:
            b = self.bound(cls)
            self.assertEqual(slottext.result_type(b, self.slot(cls, name, "")), result, (cls, name))
        # The in-place operators give the object itself back.
        for cls, name in (("QPainterPath", "__iadd__"), ("QPolygonF", "__iadd__")):
            self.assertEqual(slottext.result_type(self.bound(cls), self.slot(cls, name)), cls + "*", (cls, name))

    def test_guards(self):
        """Indexes and counts Qt only asserts on are checked before the call."""
        cases = [
            ("QPainter", "drawPixmapFragments", "fragmentCount >= 0 && fragmentCount <= 1"),
            ("QPainterPath", "elementAt", "theWrappedObject->elementCount()"),
            ("QPainterPath", "setElementPositionAt", "theWrappedObject->elementCount()"),
            ("QPolygonF", "takeAt", "PyExc_IndexError"), ("QPolygonF", "removeAt", "PyExc_IndexError"),
            ("QPolygonF", "move", "PyExc_IndexError"), ("QPolygonF", "swapItemsAt", "PyExc_IndexError"),
            ("QPolygonF", "first", "is empty"), ("QPolygonF", "constLast", "is empty"),
            ("QPolygonF", "pop_back", "is empty"), ("QPolygonF", "removeFirst", "is empty"),
            ("QPolygonF", "toPolygon", "TarnwickIntGeometry::fits(*theWrappedObject)"),
        ]
        for cls, name, fragment in cases:
            b = self.bound(cls)
            self.assertIn(fragment, slottext.body(b, self.slot(cls, name)), (cls, name))
        for params in ("qsizetype n",):
            for name in ("first", "last"):
                self.assertIn("count out of range", slottext.body(self.bound("QPolygonF"),
                                                                  self.slot("QPolygonF", name, params)))
        self.assertIn("value(i)", slottext.body(self.bound("QPolygonF"), self.slot("QPolygonF", "value")))

    def test_painter_keeps_its_device(self):
        # And paints on it: begun on a widget, the runtime ends it with the paint event.
        text = self.gui.files()["TarnwickWrapper_QPainter.h"]
        device = "TarnwickNotNull<TarnwickKeepAlive<TarnwickPaintsOn<QPaintDevice*>>> arg__1"
        self.assertIn("new_QPainter(%s)" % device, text)
        self.assertIn("begin(QPainter* theWrappedObject, %s)" % device, text)
        text = self.gui.files()["TarnwickWrapper_QStylePainter.h"]
        self.assertIn("new_QStylePainter(TarnwickNotNull<TarnwickKeepAlive<TarnwickPaintsOn<QPaintDevice*>>> pd, "
                      "TarnwickNotNull<TarnwickKeepAlive<QWidget*>> w)", text)
        self.assertIn("new_QStylePainter(TarnwickNotNull<TarnwickKeepAlive<TarnwickPaintsOn<QWidget*>>> w)", text)

    def test_absent_class_is_reported_without_a_row(self):
        self.assertIsNone(self.bound("QPainterStateGuard").cpp)
        self.assertIn("class QPainterStateGuard: not declared by the installed Qt headers", self.gui.report())
        self.assertNotIn('"QPainterStateGuard"', self.gui.files()["Tarnwick_init_QtGui.cpp"])

    def test_further_bases(self):
        self.assertEqual(self.bound("QPaintDeviceWindow").further_bases, ["QPaintDevice"])
        self.assertEqual(self.bound("QRasterWindow").further_bases, [])


if __name__ == "__main__":
    unittest.main()
