"""Tarnwick_init_QtSvg and the QtSvg wrappers against their reference binding: the rows in
class-name order, the generator's paint-device base attached at offset 0 before the renderer's
row, the slot lists, what the installed Qt 6.4 lacks of them and the checked calls it adds."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]

from fidelity import bound_in, build, registration_rows, slot_list_problems  # noqa: E402

# (class, registered by its meta object, protocolFlags), in the reference's order. The graphics
# item's row comes with the graphics view classes it derives from.
ROWS = [("QGraphicsSvgItem", True, 0), ("QSvgGenerator", False, 0), ("QSvgRenderer", True, 0x80000000),
        ("QSvgWidget", True, 0)]

EXPECTED = {
    "QGraphicsSvgItem": [
        "new_QGraphicsSvgItem (4)", "delete_QGraphicsSvgItem", "py_q_boundingRect", "elementId", "isCachingEnabled",
        "maximumCacheSize", "py_q_paint (2)", "renderer", "setCachingEnabled", "setElementId", "setMaximumCacheSize",
        "setSharedRenderer", "py_q_type",
    ],
    "QSvgRenderer": [
        "new_QSvgRenderer (8)", "delete_QSvgRenderer", "animated", "animationDuration", "aspectRatioMode",
        "boundsOnElement", "currentFrame", "defaultSize", "elementExists", "framesPerSecond", "isAnimationEnabled",
        "isValid", "setAnimationEnabled", "setAspectRatioMode", "setCurrentFrame", "setFramesPerSecond",
        "setViewBox (2)", "transformForElement", "viewBox", "viewBoxF", "__nonzero__",
    ],
    "QSvgGenerator": [
        "new_QSvgGenerator (2)", "delete_QSvgGenerator", "description", "fileName", "py_q_initPainter",
        "py_q_metric", "outputDevice", "py_q_paintEngine", "resolution", "setDescription", "setFileName",
        "setOutputDevice", "setResolution", "setSize", "setTitle", "setViewBox (2)", "size", "svgVersion", "title",
        "viewBox", "viewBoxF",
    ],
    "QSvgWidget": ["new_QSvgWidget (4)", "delete_QSvgWidget", "py_q_paintEvent", "renderer", "py_q_sizeHint"],
}

DIFFERENCES = [
    ("QSvgRenderer", "isAnimationEnabled", None, "Qt 6.4's renderer always animates"),
    ("QSvgRenderer", "setAnimationEnabled", None, "Qt 6.4's renderer always animates"),
    ("QSvgGenerator", "new_QSvgGenerator (2)", "new_QSvgGenerator", "Qt 6.4 has no QSvgGenerator::SvgVersion"),
    ("QSvgGenerator", "svgVersion", None, "Qt 6.4 has no QSvgGenerator::SvgVersion"),
    ("QSvgGenerator", "py_q_initPainter", None, "Qt 6.4's generator keeps QPaintDevice's initPainter"),
    # Checked here: the Qt slot load(QXmlStreamReader*) refuses a null reader.
    ("QSvgRenderer", "isValid", ["isValid", "load"], "a checked Qt slot"),
    # A Qt slot taking a pointer gets a wrapper slot, where None is refused unless the rules let it pass.
    ("QSvgRenderer", "setAspectRatioMode", ["render (4)", "setAspectRatioMode"], "a Qt slot taking a pointer gets a wrapper slot"),
]

# The virtuals each shell hands to Python.
OVERRIDES = {
    "QSvgRenderer": {"event", "eventFilter", "timerEvent", "childEvent", "customEvent"},
    "QSvgGenerator": {"devType", "paintEngine", "metric", "initPainter", "redirected", "sharedPainter"},
}


class QtSvgFidelity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.svg = build("bindings/qtsvg/qtsvg.toml")
        cls.init = cls.svg.files()["Tarnwick_init_QtSvg.cpp"]

    def bound(self, name):
        return bound_in([self.svg], name)

    def test_rows_and_the_paint_device_base(self):
        rows = registration_rows(self.init, "QtSvg")
        self.assertEqual([(m["qobject"] or m["cpp"], bool(m["qobject"]), int(m["flags"], 16)) for m in rows],
                         ROWS)
        for m in rows:
            self.assertEqual(m["w"], m["qobject"] or m["cpp"])
            self.assertNotEqual(m["binder"], "nullptr")   # every class is a shell
        parent = self.init.index('addParentClass("QSvgGenerator", "QPaintDevice"')
        self.assertLess(self.init.index('registerCPPClass("QSvgGenerator", ""'), parent)
        self.assertLess(parent, self.init.index("QSvgRenderer::staticMetaObject"))
        self.assertEqual(self.init.count("addParentClass"), 1)

    def test_slot_lists_and_overrides(self):
        problems = slot_list_problems(EXPECTED, DIFFERENCES, self.bound)
        self.assertFalse(problems, "\n".join(problems))
        for name, expected in OVERRIDES.items():
            overridden = {o.name for o in self.bound(name).shell_overrides if o.python_callable}
            self.assertTrue(expected <= overridden, (name, expected - overridden))


if __name__ == "__main__":
    unittest.main()
