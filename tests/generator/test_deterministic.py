"""Generation is deterministic: two runs write the same bytes."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
QT_FLAGS = os.environ["TARNWICK_QT_FLAGS"]
QTCORE = os.path.join(ROOT, "bindings", "qtcore", "qtcore.toml")
GUI_BUILTIN = os.path.join(ROOT, "core", "builtins", "qtguibuiltin.toml")


class Deterministic(unittest.TestCase):
    def test_deterministic(self):
        outputs = []
        for _ in range(2):
            with tempfile.TemporaryDirectory() as d:
                for description in (QTCORE, GUI_BUILTIN):
                    subprocess.run([sys.executable, os.path.join(ROOT, "generator", "generate.py"), description,
                                    "--qt-flags", QT_FLAGS, "--out", d], check=True, stdout=subprocess.DEVNULL)
                files = {}
                for name in sorted(os.listdir(d)):
                    with open(os.path.join(d, name), "rb") as f:
                        files[name] = f.read()
                outputs.append(files)
        self.assertEqual(outputs[0], outputs[1])


if __name__ == "__main__":
    unittest.main()
