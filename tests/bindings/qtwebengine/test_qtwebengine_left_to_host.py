"""The web engine's classes are the host's to register: Tarnwick_Fullset::init leaves them out,
and the process maps none of the engine's libraries until the host asks for them."""
import unittest

import Tarnwick.Qt


class LeftToTheHost(unittest.TestCase):
    def test_no_class_without_the_hosts_call(self):
        for name in ("QWebEngineView", "QWebEnginePage", "QWebChannel", "QWebEngineScript"):
            with self.subTest(name):
                self.assertFalse(hasattr(Tarnwick.Qt, name))
        with self.assertRaises(ImportError):
            from Tarnwick.QtWebEngineWidgets import QWebEngineView  # noqa: F401

    def test_no_engine_library_mapped(self):
        with open("/proc/self/maps") as maps:
            mapped = {line.split()[-1] for line in maps if "/" in line}
        names = sorted(path.rsplit("/", 1)[-1] for path in mapped)
        self.assertTrue(any(name.startswith("libTarnwick_Fullset-") for name in names), names)
        for library in ("libQt6WebEngine", "libQt6WebChannel", "libQt6Positioning", "libTarnwick_Fullset_QtWebEngine"):
            with self.subTest(library):
                self.assertEqual([name for name in names if name.startswith(library)], [])


if __name__ == "__main__":
    unittest.main()
