"""File icon providers and the file system model from Python: providers answering through
their Python methods (also when the model asks from its gatherer thread), a model kept
browsing a temporary directory, Python data overrides that the name and icon helpers read,
and the model keeping the provider it was given alive."""
import gc
import os
import shutil
import tempfile
import unittest
import weakref

from event_loop import process_until
from reports import reported
from Tarnwick.QtCore import QDir, QFileInfo, QModelIndex, Qt
from Tarnwick.QtGui import QAbstractFileIconProvider, QFileIconProvider, QFileSystemModel, QIcon, QPixmap


def coloured_icon(colour):
    pixmap = QPixmap(4, 4)
    pixmap.fill(colour)
    return QIcon(pixmap)


class Recording(QFileIconProvider):
    """Answers every icon with its own icon and every type with a fixed text; records the
    arguments and the threads it was asked on."""

    def __init__(self):
        super().__init__()
        self.asked = []
        self.marker = coloured_icon(Qt.red)

    def icon(self, what):
        self.asked.append(type(what).__name__)
        return self.marker

    def type(self, info):
        return "recorded " + info.fileName()


class Providers(unittest.TestCase):
    def test_enums(self):
        self.assertEqual((QAbstractFileIconProvider.Trashcan, QAbstractFileIconProvider.Folder,
                          QFileIconProvider.File), (2, 5, 6))
        options = QAbstractFileIconProvider.Options(QAbstractFileIconProvider.DontUseCustomDirectoryIcons)
        self.assertEqual(int(options), 1)

    def test_plain_providers_answer_with_qt(self):
        here = QFileInfo(os.path.dirname(os.path.abspath(__file__)))
        for provider in (QAbstractFileIconProvider(), QFileIconProvider()):
            self.assertEqual(provider.type(here), "Folder")
            provider.setOptions(QAbstractFileIconProvider.DontUseCustomDirectoryIcons)
            self.assertEqual(int(provider.options()), 1)

    def test_the_class_attribute_is_qts_icon(self):
        provider = Recording()
        # QFileIconProvider's own icon: no recursion into Python.
        own = QFileIconProvider.icon(provider, QAbstractFileIconProvider.Folder)
        self.assertEqual(provider.asked, [])
        self.assertNotEqual(own.cacheKey(), provider.marker.cacheKey())



class FileSystemModel(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        os.mkdir(os.path.join(self.folder, "sub"))
        for name in ("a.txt", "b.txt"):
            with open(os.path.join(self.folder, name), "w") as f:
                f.write(name)
        self.addCleanup(shutil.rmtree, self.folder, True)

    def browse(self, model):
        loaded = []
        model.directoryLoaded.connect(loaded.append)
        root = model.setRootPath(self.folder)
        self.assertTrue(process_until(lambda: self.folder in loaded and model.rowCount(root) == 3, 10))
        return root

    def names(self, model, root):
        return sorted(model.fileName(model.index(r, 0, root)) for r in range(model.rowCount(root)))

    def test_browsing_a_directory(self):
        model = QFileSystemModel()
        self.assertIsNone(model.parent())
        root = self.browse(model)
        self.assertEqual(self.names(model, root), ["a.txt", "b.txt", "sub"])
        sub = model.index(os.path.join(self.folder, "sub"))   # column 0
        self.assertEqual((sub.column(), model.isDir(sub), model.fileName(sub)), (0, True, "sub"))
        a = model.index(os.path.join(self.folder, "a.txt"))
        self.assertEqual((model.size(a), model.filePath(a), model.fileInfo(a).fileName()),
                         (5, os.path.join(self.folder, "a.txt"), "a.txt"))
        self.assertEqual((model.fileName(QModelIndex()), model.fileIcon(QModelIndex()).isNull()), ("", True))
        self.assertEqual([int(r) for r in (QFileSystemModel.FileIconRole, QFileSystemModel.FilePathRole,
                                           QFileSystemModel.FileNameRole, QFileSystemModel.FilePermissions)],
                         [1, 257, 258, 259])
        model.setOption(QFileSystemModel.DontWatchForChanges)   # on, by default
        self.assertTrue(model.testOption(QFileSystemModel.DontWatchForChanges))
        self.assertEqual(model.myComputer(), model.myComputer(Qt.DisplayRole))
        # Changes through the model.
        made = model.mkdir(root, "made")
        self.assertTrue(os.path.isdir(os.path.join(self.folder, "made")))
        self.assertTrue(model.rmdir(made))
        self.assertTrue(model.remove(model.index(os.path.join(self.folder, "b.txt"))))
        self.assertFalse(os.path.exists(os.path.join(self.folder, "b.txt")))

    def test_python_data_feeds_the_name_and_icon_helpers(self):
        marker = coloured_icon(Qt.blue)

        class Renaming(QFileSystemModel):
            def data(self, index, role=Qt.DisplayRole):
                if role == QFileSystemModel.FileNameRole:
                    return "name:" + QFileSystemModel.data(self, index, role)
                if role == Qt.DecorationRole:
                    return marker
                return QFileSystemModel.data(self, index, role)

        model = Renaming()
        root = self.browse(model)
        index = model.index(os.path.join(self.folder, "a.txt"))
        self.assertEqual((model.fileName(index), model.py_q_data(index), model.data(index)),
                         ("name:a.txt", "a.txt", "a.txt"))
        self.assertEqual(model.fileIcon(index).cacheKey(), marker.cacheKey())
        # An index of another model asks that model.
        plain = QFileSystemModel()
        self.browse(plain)
        self.assertEqual(model.fileName(plain.index(os.path.join(self.folder, "a.txt"))), "a.txt")
        self.assertEqual(len(self.names(model, root)), 3)

    def test_raising_flags_give_no_flags(self):
        class Locked(QFileSystemModel):
            def flags(self, index):
                raise RuntimeError("locked")

        model = Locked()
        self.browse(model)
        index = model.index(os.path.join(self.folder, "a.txt"))
        self.assertNotEqual(model.py_q_flags(index), Qt.NoItemFlags)
        flags, _ = reported(lambda: index.flags())   # C++ asks the model
        self.assertEqual(flags, Qt.NoItemFlags)

    def test_the_model_keeps_its_python_provider(self):
        model = QFileSystemModel()
        provider = Recording()
        gone = weakref.ref(provider)
        model.setIconProvider(provider)
        del provider
        gc.collect()
        self.assertIs(model.iconProvider(), gone())   # the same Python object, kept alive
        root = self.browse(model)
        index = model.index(os.path.join(self.folder, "a.txt"))
        # The model's file information asks the Python provider for types and icons (from
        # whichever thread reads the files: with thread support on an override takes the
        # interpreter lock there).
        self.assertTrue(process_until(lambda: model.type(index) == "recorded a.txt", 10))
        self.assertEqual(set(gone().asked), {"QFileInfo"})
        self.assertEqual(model.fileIcon(index).cacheKey(), gone().marker.cacheKey())
        self.assertEqual(len(self.names(model, root)), 3)
        with self.assertRaises(ValueError):
            model.setIconProvider(None)   # Qt would ask the null provider for icons
        del model
        gc.collect()
        self.assertIsNone(gone())


if __name__ == "__main__":
    unittest.main()
