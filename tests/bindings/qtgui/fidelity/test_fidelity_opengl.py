"""The OpenGL, vector and quaternion classes against their reference binding: slot lists, shells
with their fallbacks and constructors, re-declared enums, the argument checks of the uniform
arrays and vector components, the out-pointers that refuse None, the paint device's further
base and the GL type alias of the init (test_fidelity_registration.py checks the rows)."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]

from fidelity import ModuleFidelity  # noqa: E402
from tarnwickgen import checktext  # noqa: E402
from tarnwickgen.bound import SlotKind  # noqa: E402
from expected_opengl import (ENUMS, EXPECTED, QT64_DIFFERENCES, QT64_MISSING_CLASSES, SHELL_CONSTRUCTORS,  # noqa: E402
                             SHELLS, SUBSCRIPT_BOUNDS, TEXTURE_ENUMS, UNIFORM_ARRAYS)


class OpenGLFidelity(ModuleFidelity, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES

    def slots(self, name, slot_name):
        return [s for s in self.bound(name).slots if s.name == slot_name]

    def test_classes_leave_the_pending_list(self):
        pending = set(self.gui.description.pending_classes)
        self.assertFalse(pending & set(EXPECTED))
        self.assertFalse(set(QT64_MISSING_CLASSES) & {b.name for b in self.gui.bound if b.cpp is not None})

    def test_shells(self):
        for name in EXPECTED:
            with self.subTest(name):
                b = self.bound(name)
                self.assertEqual(b.has_shell, name in SHELLS)
                if b.has_shell:
                    self.assertEqual([(o.name, o.argument_types, o.fallback) for o in b.shell_overrides],
                                     SHELLS[name])
        # Without a virtual destructor the factory's shells are recorded and deleted as shells.
        self.assertTrue(self.bound("QOpenGLVersionFunctionsFactory").shell_registry)
        self.assertFalse(self.bound("QOpenGLFramebufferObject").shell_registry)
        for name, ctors in SHELL_CONSTRUCTORS.items():
            self.assertEqual([[(p.type, p.default) for p in c] for c in self.bound(name).shell_ctors], ctors, name)

    def test_enums(self):
        for name in EXPECTED:
            if name == "QOpenGLTexture":
                continue
            with self.subTest(name):
                found = {e: ([k for k, _ in enum.keys], flags) for e, enum, flags in self.bound(name).enums}
                self.assertEqual(found, ENUMS.get(name, {}))
        texture = {e: (len(enum.keys), flags) for e, enum, flags in self.bound("QOpenGLTexture").enums}
        self.assertEqual(texture, {e: (n, ["Features"] if e == "Feature" else []) for e, n in TEXTURE_ENUMS.items()})
        keys = [k for e, enum, _ in self.bound("QOpenGLTexture").enums if e == "ComparisonFunction" for k in enum.keys]
        self.assertIn(("CommpareNotEqual", 517), keys)     # Qt's spelling, beside CompareNotEqual

    def test_uniform_arrays_are_held_to_one_object(self):
        arrays = [s for s in self.slots("QOpenGLShaderProgram", "setUniformValueArray")
                  if s.params[1].type in UNIFORM_ARRAYS]
        self.assertEqual(len(arrays), 8)
        for s in arrays:
            self.assertEqual([(c.kind, c.names, checktext.cpp(c.bound)) for c in s.checks][0], ("size", ["count"], "1"),
                             s.params)
        # The raw-pointer forms take no argument Python has: their pointers refuse None.
        raw = [p for s in self.bound("QOpenGLShaderProgram").slots for p in s.params
               if p.type in ("const void*", "const GLfloat*", "const GLint*", "const GLuint*")]
        self.assertEqual(len(raw), 12)
        self.assertTrue(all(p.refuses_none for p in raw))

    def test_vector_components_are_checked(self):
        for name, bound in SUBSCRIPT_BOUNDS.items():
            (s,) = self.slots(name, "operator_subscript")
            self.assertEqual([(c.kind, c.names, checktext.cpp(c.bound)) for c in s.checks], [("within", ["i"], bound)],
                             name)
            self.assertEqual(s.result.type, "float&")        # a copy of the component reaches Python
            # Qt asserts on every component of a vector divisor, as on a float one.
            components = ["%s[%d]" % ("%s", i) for i in range(int(bound))]
            for slot, operand in (("__div__", "divisor"), ("__idiv__", "vector")):
                checks = {s.params[0].type: [c.names for c in s.checks if c.kind == "divisor"]
                          for s in self.slots(name, slot)}
                self.assertEqual(checks, {name: [[c % operand for c in components]],
                                          "float": [["divisor"]]}, (name, slot))

    def test_out_pointers_refuse_none(self):
        # allocate's data takes None: a buffer of that size without contents.
        out = {("QOpenGLTexture", "borderColor"), ("QOpenGLBuffer", "read"), ("QOpenGLBuffer", "write"),
               ("QQuaternion", "getAxes"), ("QQuaternion", "getAxisAndAngle"),
               ("QQuaternion", "getEulerAngles")}
        for name, slot in sorted(out):
            pointers = [p for s in self.slots(name, slot) for p in s.params if p.type.endswith("*")]
            self.assertTrue(pointers, (name, slot))
            self.assertTrue(all(p.refuses_none for p in pointers), (name, slot))

    def test_own_implementations(self):
        (dev_type,) = self.slots("QOpenGLPaintDevice", "py_q_devType")
        self.assertEqual(dev_type.kind, SlotKind.BASE_CALL)
        self.assertEqual(self.bound("QOpenGLPaintDevice").further_bases, ["QPaintDevice"])
        for name, hook in (("QOpenGLWindow", "py_q_paintGL"), ("QOpenGLWidget", "py_q_paintGL"),
                           ("QOpenGLShaderProgram", "py_q_link")):
            self.assertIn(self.slots(name, hook)[0].kind, (SlotKind.BASE_CALL, SlotKind.PROTECTED_BASE_CALL), name)

    def test_timer_results_resolve(self):
        init = self.gui.files()["Tarnwick_init_QtGui.cpp"]
        self.assertIn('addParameterTypeAlias("GLuint64", "quint64")', init)
        self.assertEqual([s.result.type for s in self.bound("QOpenGLTimerQuery").slots if s.name.startswith("wait")],
                         ["GLuint64", "GLuint64"])

    def test_surfaces_reach_python_as_their_objects(self):
        init = self.gui.files()["Tarnwick_init_QtGui.cpp"]
        handler = init[init.index("static void* polymorphicHandler_QtGui_QSurface("):]
        handler = handler[:handler.index("\n}\n")]
        self.assertEqual(re.findall(r'\*classInfo = classRecord_(\w+);', handler), ["QWindow", "QOffscreenSurface"])
        self.assertIn('addPolymorphicHandler("QSurface", polymorphicHandler_QtGui_QSurface)', init)


if __name__ == "__main__":
    unittest.main()
