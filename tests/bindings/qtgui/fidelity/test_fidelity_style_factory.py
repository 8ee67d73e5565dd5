"""The style factory, the style plugin, the style hints and the hint returns against their
reference binding: slot lists, shells and their constructors, re-declared enums, what Qt 6.4
lacks, and the plugin's create handing its result to C++."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]   # fidelity, expected_style_factory

from fidelity import QOBJECT_OVERRIDES, bound_in, build, installed_qt_version, slot_list_problems  # noqa: E402
from expected_style_factory import (ENUMS, EXPECTED, PLUGIN_OVERRIDES, QT64_DIFFERENCES,  # noqa: E402
                                    SHELL_CONSTRUCTORS)



def bound(name):
    return bound_in([build("bindings/qtgui/qtgui.toml")], name)   # parsed once for every test


class StyleFactoryFidelity(unittest.TestCase):
    def test_slot_lists(self):
        differences = QT64_DIFFERENCES if installed_qt_version() < 0x060500 else []
        self.assertEqual(slot_list_problems(EXPECTED, differences, bound), [])

    def test_shells(self):
        plugin = bound("QStylePlugin")
        self.assertEqual([(o.name, o.argument_types, o.fallback) for o in plugin.shell_overrides],
                         QOBJECT_OVERRIDES + PLUGIN_OVERRIDES)
        # A style a Python create makes is C++'s to keep and delete once create returns it.
        self.assertTrue(plugin.shell_overrides[-1].result_to_cpp)
        self.assertEqual([[(p.type, p.default) for p in c] for c in plugin.shell_ctors],
                         [[("QObject*", "nullptr")]])
        for name, ctors in SHELL_CONSTRUCTORS.items():
            with self.subTest(name):
                b = bound(name)
                self.assertEqual(b.shell_overrides, [])
                self.assertEqual([[(p.type, p.default) for p in c] for c in b.shell_ctors], ctors)
        # The application makes its style hints: no shell, no constructor.
        hints = bound("QStyleHints")
        self.assertFalse(hints.has_shell)
        self.assertFalse([s for s in hints.slots if s.name.startswith("new_")])

    def test_enums(self):
        for cls, enums in ENUMS.items():
            with self.subTest(cls):
                found = {name: (enum.keys, flags) for name, enum, flags in bound(cls).enums}
                self.assertEqual(found, {name: (keys, []) for name, keys in enums.items()})


if __name__ == "__main__":
    unittest.main()
