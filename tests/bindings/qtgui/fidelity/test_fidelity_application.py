"""QtGui's application, window, surface, screen, clipboard and desktop-services classes against
their reference binding: slot lists, shells, registration rows, further bases and enums."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "generator"))

from fidelity import QOBJECT_OVERRIDES, ModuleFidelity  # noqa: E402
from expected_application import EXPECTED, QT64_DIFFERENCES, WINDOW_OVERRIDES  # noqa: E402


class ApplicationFidelity(ModuleFidelity, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, QT64_DIFFERENCES

    def overrides(self, name):
        return [(o.name, o.argument_types, o.fallback) for o in self.bound(name).shell_overrides]

    def test_window_shell(self):
        self.assertEqual(self.overrides("QWindow"), WINDOW_OVERRIDES)
        self.assertEqual(len(WINDOW_OVERRIDES), 28)
        self.assertEqual([[(p.type, p.default) for p in c] for c in self.bound("QWindow").shell_ctors],
                         [[("QScreen*", "nullptr")], [("QWindow*", None)]])

    def test_surface_shells(self):
        # QSurface's four virtuals are pure: without a Python method the shell returns a default.
        self.assertEqual(self.overrides("QSurface"), [
            ("format", ["QSurfaceFormat"], None), ("surfaceHandle", ["QPlatformSurface*"], None),
            ("surfaceType", ["QSurface::SurfaceType"], None), ("size", ["QSize"], None)])
        self.assertEqual([o.python_callable for o in self.bound("QSurface").shell_overrides],
                         [True, False, True, True])
        self.assertEqual([[p.type for p in c] for c in self.bound("QSurface").shell_ctors],
                         [["QSurface::SurfaceClass"]])
        self.assertEqual(self.overrides("QOffscreenSurface"), QOBJECT_OVERRIDES + [
            ("surfaceType", ["QSurface::SurfaceType"], "QOffscreenSurface"),
            ("format", ["QSurfaceFormat"], "QOffscreenSurface"),
            ("size", ["QSize"], "QOffscreenSurface")])
        self.assertEqual([[(p.type, p.default) for p in c] for c in self.bound("QOffscreenSurface").shell_ctors],
                         [[("QScreen*", "nullptr"), ("QObject*", "nullptr")]])
        # A pure virtual whose types Python cannot see still compiles: null, never "T*{}".
        source = self.gui.files()["TarnwickWrapper_QSurface.cpp"]
        self.assertIn("QPlatformSurface* TarnwickShell_QSurface::surfaceHandle() const\n{\n"
                      "  // Python cannot see the types of this function.\n  return nullptr;\n}", source)

    def test_desktop_services_shell_carries_only_the_python_object(self):
        services = self.bound("QDesktopServices")
        # No virtual destructor: new_ records the shells, and delete_ destroys them as shells.
        self.assertEqual((services.has_shell, services.shell_overrides, services.shell_registry), (True, [], True))

    def test_registration_rows(self):
        init = self.gui.files()["Tarnwick_init_QtGui.cpp"]
        rows = {}
        for name, flags in re.findall(r'registerClass\(&(\w+)::staticMetaObject, "QtGui", .*?, '
                                      r'(?:int\()?(0x[0-9a-f]+)u?\)?\);', init):
            rows[name] = ("QObject", int(flags, 16))
        for name, base, flags in re.findall(r'registerCPPClass\("(\w+)", "(\w*)", "QtGui", .*?, '
                                            r'(?:int\()?(0x[0-9a-f]+)u?\)?\);', init):
            rows[name] = (base, int(flags, 16))
        # class: (first base, or "QObject" for a meta-object registration; protocolFlags; shell)
        expected = {
            "QGuiApplication": ("QObject", 0, False), "QApplication": ("QObject", 0, False),
            "QSessionManager": ("QObject", 0, False), "QInputMethod": ("QObject", 0, False),
            # A window whose C++ object is gone tests false.
            "QWindow": ("QObject", 0x80000000, True), "QOffscreenSurface": ("QObject", 0x80000000, True),
            "QSurface": ("", 0, True), "QSurfaceFormat": ("", 0x40000000, False),
            "QScreen": ("QObject", 0, False), "QClipboard": ("QObject", 0, False),
            "QDesktopServices": ("", 0, True),
        }
        self.assertEqual({n: rows.get(n) for n in expected}, {n: e[:2] for n, e in expected.items()})
        self.assertEqual({n: self.bound(n).has_shell for n in expected}, {n: e[2] for n, e in expected.items()})
        # QSurface is the second base of both, at the offset the compiler gives, right after each class.
        for name in ("QOffscreenSurface", "QWindow"):
            self.assertEqual(self.bound(name).further_bases, ["QSurface"])
            self.assertRegex(init, r'staticMetaObject, "QtGui", [^\n]*\n  Tarnwick::self\(\)->addParentClass\("%s", '
                                   r'"QSurface", int\(reinterpret_cast<char\*>\(static_cast<QSurface\*>\('
                                   r'reinterpret_cast<%s\*>' % (name, name))

    def test_ownership_markers(self):
        clipboard = self.gui.files()["TarnwickWrapper_QClipboard.h"]
        self.assertIn("setMimeData(QClipboard* theWrappedObject, TarnwickPassOwnershipToCPP<QMimeData*> "
                      "data, QClipboard::Mode mode = QClipboard::Clipboard)", clipboard)
        # The style given replaces, and so deletes, the application's; a style name owns nothing.
        application = self.gui.files()["TarnwickWrapper_QApplication.h"]
        self.assertIn("static_QApplication_setStyle(TarnwickPassOwnershipToCPP<QStyle*> arg__1)",
                      application)
        self.assertIn("static_QApplication_setStyle(const QString& arg__1)", application)

    def test_enums(self):
        enums = {(cls, name): [k for k, _ in e.keys]
                 for cls in ("QSessionManager", "QSurface", "QSurfaceFormat") for name, e, _ in self.bound(cls).enums}
        self.assertEqual(enums, {
            ("QSessionManager", "RestartHint"): ["RestartIfRunning", "RestartAnyway", "RestartImmediately",
                                                 "RestartNever"],
            ("QSurface", "SurfaceClass"): ["Window", "Offscreen"],
            ("QSurface", "SurfaceType"): ["RasterSurface", "OpenGLSurface", "RasterGLSurface", "OpenVGSurface",
                                          "VulkanSurface", "MetalSurface", "Direct3DSurface"],
            ("QSurfaceFormat", "ColorSpace"): ["DefaultColorSpace", "sRGBColorSpace"],
            ("QSurfaceFormat", "FormatOption"): ["StereoBuffers", "DebugContext", "DeprecatedFunctions",
                                                 "ResetNotification", "ProtectedContent"],
            ("QSurfaceFormat", "OpenGLContextProfile"): ["NoProfile", "CoreProfile", "CompatibilityProfile"],
            ("QSurfaceFormat", "RenderableType"): ["DefaultRenderableType", "OpenGL", "OpenGLES", "OpenVG"],
            ("QSurfaceFormat", "SwapBehavior"): ["DefaultSwapBehavior", "SingleBuffer", "DoubleBuffer",
                                                 "TripleBuffer"],
        })
        self.assertEqual([f for name, _, f in self.bound("QSurfaceFormat").enums if name == "FormatOption"],
                         [["FormatOptions"]])
        self.assertEqual(self.bound("QWindow").enums, [])


if __name__ == "__main__":
    unittest.main()
