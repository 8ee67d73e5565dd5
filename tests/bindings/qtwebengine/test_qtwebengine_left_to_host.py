"""The web engine's classes are the host's to register: Tarnwick_Fullset::init leaves them out."""
import unittest

import Tarnwick.Qt


class LeftToTheHost(unittest.TestCase):
    def test_no_class_without_the_hosts_call(self):
        for name in ("QWebEngineView", "QWebEnginePage", "QWebChannel", "QWebEngineScript"):
            with self.subTest(name):
                self.assertFalse(hasattr(Tarnwick.Qt, name))
        with self.assertRaises(ImportError):
            from Tarnwick.QtWebEngineWidgets import QWebEngineView  # noqa: F401


if __name__ == "__main__":
    unittest.main()
