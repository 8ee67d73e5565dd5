"""Paint engines, pictures, the pixmap cache, image I/O, icon engines, movies, pixel formats,
64-bit colours, colour spaces and colour transforms against their reference binding: slot
lists, shell overrides, re-declared enums and what Qt 6.4 lacks of them."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_images

from fidelity import ModuleFidelity, installed_qt_version  # noqa: E402
from expected_images import (ENUMS, EXPECTED, HAND_WRITTEN, QOBJECT_SET, QOBJECT_SHELLS,  # noqa: E402
                             QT64_DIFFERENCES, QT64_ENUMS_ABSENT, QT64_KEYS_ABSENT, RESULTS_TO_CPP, SHELL_OVERRIDES)

QT64 = installed_qt_version() < 0x060500


class ImageFidelity(ModuleFidelity, unittest.TestCase):
    modules = {"gui": "bindings/qtgui/qtgui.toml"}
    expected, differences = EXPECTED, HAND_WRITTEN + (QT64_DIFFERENCES if QT64 else [])

    def test_shells(self):
        overrides = lambda name: [(o.name, o.argument_types, o.fallback)  # noqa: E731
                                  for o in self.bound(name).shell_overrides]
        for name, expected in SHELL_OVERRIDES.items():
            self.assertEqual(overrides(name), expected, name)
        for name, further in QOBJECT_SHELLS.items():
            self.assertEqual(overrides(name), [(n, t, "QObject") for n, t in QOBJECT_SET] + further, name)
        # Value classes and the reader and writer have no shell; the state and the cache have one
        # that overrides nothing.
        for name in ("QImageReader", "QImageWriter", "QPixelFormat", "QRgba64", "QColorSpace", "QColorTransform",
                     "QPixmapCache::Key"):
            self.assertFalse(self.bound(name).has_shell, name)
        for name in ("QPaintEngineState", "QPixmapCache"):
            self.assertTrue(self.bound(name).has_shell, name)
            self.assertEqual(self.bound(name).shell_overrides, [], name)

    def test_results_that_pass_to_cpp(self):
        """An engine a Python clone makes, a handler a Python create makes: Qt keeps and deletes them."""
        for name, method in RESULTS_TO_CPP:
            [override] = [o for o in self.bound(name).shell_overrides if o.name == method]
            self.assertTrue(override.result_to_cpp, (name, method))

    def test_enums(self):
        for cls, enums in ENUMS.items():
            found = {name: (enum.keys, flags) for name, enum, flags in self.bound(cls).enums}
            expected = dict(enums)
            if QT64 and cls == "QColorSpace":
                expected = {name: ([kv for kv in keys if kv[0] not in QT64_KEYS_ABSENT.get(name, [])], flags)
                            for name, (keys, flags) in enums.items() if name not in QT64_ENUMS_ABSENT}
            self.assertEqual(found, expected, cls)
        if QT64:
            report = self.gui.report()
            for name in sorted(QT64_ENUMS_ABSENT):
                self.assertIn("QColorSpace: enum %s missing" % name, report)
            self.assertIn("class QColorSpace::PrimaryPoints: not declared by the installed Qt headers", report)


if __name__ == "__main__":
    unittest.main()
