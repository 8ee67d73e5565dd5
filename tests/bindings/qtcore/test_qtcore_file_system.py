"""The file system from Python: directories, watchers, lock files, resources built with Qt's
rcc, settings in INI files and semaphores."""
import os
import shutil
import subprocess
import tempfile
import unittest

from Tarnwick.QtCore import (QDir, QFile, QFileSystemWatcher, QIODevice, QLibraryInfo, QLockFile, QResource,
                             QSettings, QStandardPaths, QSystemSemaphore)

from event_loop import process_until


def rcc_tool():
    candidates = [os.path.join(QLibraryInfo.path(QLibraryInfo.LibraryExecutablesPath), "rcc"),
                  "/usr/lib/qt6/libexec/rcc", shutil.which("rcc") or ""]
    return next((c for c in candidates if c and os.access(c, os.X_OK)), None)


class FileSystem(unittest.TestCase):
    def setUp(self):
        QStandardPaths.setTestModeEnabled(True)
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def path(self, *names):
        return os.path.join(self.tmp.name, *names)

    def test_dir_entries_by_position(self):
        for name in ("b", "a"):
            open(self.path(name), "w").close()
        d = QDir(self.tmp.name, "[ab]")   # sorted by name, ignoring case
        self.assertEqual(d.count(), 2)
        self.assertEqual([d.operator_subscript(i) for i in range(2)], ["a", "b"])
        for i in (-1, 2):
            with self.subTest(i), self.assertRaises(IndexError):   # Qt only asserts
                d.operator_subscript(i)
        self.assertTrue(d.mkdir("sub"))
        self.assertTrue(d.mkpath("deep/er"))
        self.assertTrue(os.path.isdir(self.path("deep", "er")))

    def test_watcher_signals_in_the_event_loop(self):
        watcher = QFileSystemWatcher([self.tmp.name])
        self.assertIsNone(watcher.parent())
        changed = []
        watcher.directoryChanged.connect(changed.append)
        open(self.path("new"), "w").close()
        self.assertTrue(process_until(lambda: changed))
        self.assertEqual(changed[0], self.tmp.name)

    def test_lock_file(self):
        lock = QLockFile(self.path("lock"))
        with self.assertRaises(ValueError):   # the timeout has no default
            lock.tryLock()
        self.assertTrue(lock.tryLock(0))
        self.assertTrue(lock.isLocked())
        other = QLockFile(self.path("lock"))
        self.assertFalse(other.tryLock(0))
        self.assertEqual(other.error(), QLockFile.LockFailedError)
        lock.unlock()
        self.assertTrue(other.tryLock(0))
        other.unlock()

    def test_resource_made_with_rcc(self):
        rcc = rcc_tool()
        if rcc is None:
            self.skipTest("Qt's rcc is not installed")
        with open(self.path("hello.txt"), "wb") as f:
            f.write(b"hello\x00resource")
        with open(self.path("r.qrc"), "w") as f:
            f.write('<RCC><qresource prefix="/files"><file>hello.txt</file></qresource></RCC>')
        subprocess.run([rcc, "-binary", "-no-compress", self.path("r.qrc"), "-o", self.path("r.rcc")], check=True)
        self.assertFalse(QResource(":/test/files/hello.txt"))
        self.assertTrue(QResource.registerResource(self.path("r.rcc"), "/test"))
        resource = QResource(":/test/files/hello.txt")
        self.assertTrue(resource)
        self.assertTrue(resource.isFile())
        self.assertEqual(resource.size(), 14)
        self.assertEqual(eval(str(resource.uncompressedData())), b"hello\x00resource")
        self.assertEqual(list(QResource(":/test/files").children()), ["hello.txt"])
        f = QFile(":/test/files/hello.txt")
        self.assertTrue(f.open(QIODevice.ReadOnly))
        self.assertEqual(eval(str(f.readAll())), b"hello\x00resource")
        f.close()
        # Qt answers false while an object still refers to the data, but unmaps the root.
        QResource.unregisterResource(self.path("r.rcc"), "/test")
        self.assertFalse(QResource(":/test/files/hello.txt"))

    def test_settings_in_ini_format(self):
        path = self.path("s.ini")
        s = QSettings(path, QSettings.IniFormat)
        s.beginWriteArray("items")   # no size given: Qt counts the indexes written
        for i, name in enumerate(["x", "y"]):
            s.setArrayIndex(i)
            s.setValue("name", name)
        s.endArray()
        s.beginGroup("g")
        s.setValue("n", 7)
        s.endGroup()
        s.sync()
        self.assertEqual(s.status(), QSettings.NoError)
        with open(path) as f:
            self.assertIn("[g]", f.read())
        t = QSettings(path, QSettings.IniFormat)
        self.assertEqual(t.beginReadArray("items"), 2)
        names = []
        for i in range(2):
            t.setArrayIndex(i)
            names.append(t.value("name"))
        t.endArray()
        self.assertEqual(names, ["x", "y"])
        self.assertEqual(int(t.value("g/n")), 7)
        self.assertIsNone(t.value("missing"))
        self.assertEqual(t.value("missing", 5), 5)
        self.assertEqual(sorted(t.childGroups()), ["g", "items"])

    def test_semaphore(self):
        key = "tarnwick-test-%d" % os.getpid()
        s = QSystemSemaphore(key, 1, QSystemSemaphore.Create)
        self.assertTrue(s.acquire())
        self.assertTrue(s.release())
        self.assertEqual(s.key(), key)
        self.assertEqual(QSystemSemaphore.tr("text"), "text")


if __name__ == "__main__":
    unittest.main()
