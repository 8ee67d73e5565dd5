"""What is not bound, as docs/not-bound/ and docs/bound.md tell it: no package has a name the
lists give, the functions the runtime adds to QtCore are those the lists leave out, and what
bound.md offers instead of the common ones works."""
import glob
import importlib
import os
import re
import subprocess
import tempfile
import tomllib
import unittest

from Tarnwick.QtCore import QFile, QIODevice, QLibraryInfo, QMutex, QObject, QRandomGenerator64, QResource
from Tarnwick.QtGui import QColor
import Tarnwick.QtCore

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))


def listed(path):
    """The package a list is about, and the names it lists with their reasons."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    package = re.search(r"`Tarnwick\.(\w+)`", text).group(1)
    return package, re.findall(r"^\| `([^`]+)` \| `[^`]*` \| (.*) \|$", text, re.M)


class NotBound(unittest.TestCase):
    def test_no_package_has_a_listed_name(self):
        lists = sorted(glob.glob(os.path.join(ROOT, "docs", "not-bound", "*.md")))
        self.assertGreater(len(lists), 0)
        everything = importlib.import_module("Tarnwick.Qt")
        for path in lists:
            package_name, names = listed(path)
            try:
                package = importlib.import_module("Tarnwick." + package_name)
            except ImportError:
                continue     # a module this runner does not register (the web engine's)
            with self.subTest(package_name):
                found = []
                for name, reason in names:
                    outer, _, inner = name.rpartition("::")
                    owner = getattr(package, outer, None) if outer else None
                    there = hasattr(package, name) or hasattr(everything, name) or \
                        (owner is not None and hasattr(owner, inner))
                    if "from its meta object only" in reason:
                        # A Python class with QObject's members alone.
                        there = not there or set(dir(getattr(everything, name))) - set(dir(QObject))
                    if there:
                        found.append(name)
                self.assertEqual(found, [])

    def test_the_runtimes_own_functions_are_those_the_lists_leave_out(self):
        with open(os.path.join(ROOT, "core", "builtins", "qtcorebuiltin.toml"), "rb") as f:
            hand_written = tomllib.load(f)["hand_written_functions"]
        functions = [n for n, v in vars(Tarnwick.QtCore).items() if callable(v) and not isinstance(v, type) and
                     not n.startswith("__")]
        # SIGNAL and SLOT stand for Qt's macros of those names, which no header declares as functions.
        self.assertEqual(sorted(set(functions) - {"SIGNAL", "SLOT"}), sorted(hand_written))

    def test_what_to_use_instead(self):
        # qRgb, qRgba and qRed & co.
        self.assertEqual(QColor(1, 2, 3).rgb(), 0xff010203)
        self.assertEqual(QColor(1, 2, 3, 4).rgba(), 0x04010203)
        colour = QColor.fromRgba(0x80102030)
        self.assertEqual((colour.red(), colour.green(), colour.blue(), colour.alpha()), (0x10, 0x20, 0x30, 0x80))
        # QRandomGenerator
        self.assertIsInstance(QRandomGenerator64.system().generate(), int)
        # QMutexLocker
        mutex = QMutex()
        mutex.lock()
        self.assertFalse(mutex.tryLock())
        mutex.unlock()
        self.assertTrue(mutex.tryLock())
        mutex.unlock()
        # qRegisterResourceData, which a resource module compiled to source calls: a binary one.
        rcc = os.path.join(QLibraryInfo.path(QLibraryInfo.LibraryPath.LibraryExecutablesPath), "rcc")
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "hello.txt"), "w") as f:
                f.write("hello")
            with open(os.path.join(folder, "res.qrc"), "w") as f:
                f.write('<RCC><qresource prefix="/not-bound"><file>hello.txt</file></qresource></RCC>')
            binary = os.path.join(folder, "res.rcc")
            subprocess.run([rcc, "-binary", os.path.join(folder, "res.qrc"), "-o", binary], check=True, timeout=60)
            self.assertTrue(QResource.registerResource(binary))
            resource = QFile(":/not-bound/hello.txt")
            self.assertTrue(resource.open(QIODevice.OpenModeFlag.ReadOnly))
            self.assertEqual(bytes(resource.readAll()), b"hello")
            resource.delete()    # the file holds the resource's data
            self.assertTrue(QResource.unregisterResource(binary))


if __name__ == "__main__":
    unittest.main()
