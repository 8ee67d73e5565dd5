"""An object hashed by identity keeps its hash once its C++ object is gone, however it went, so
that the set or dict holding it still finds and removes it; it then equals itself alone."""
import unittest

from Tarnwick.QtCore import QCoreApplication, QEvent, QObject, QTimer
from Tarnwick.QtGui import QTreeWidget, QTreeWidgetItem, QWidget


def run_deferred_deletes():
    QCoreApplication.sendPostedEvents(None, int(QEvent.DeferredDelete))


# What to make (the object and what holds it) and how its C++ object then goes.
CASES = [
    ("QObject delete()", lambda: (QObject(), None), lambda obj, holder: obj.delete()),
    ("QWidget delete()", lambda: (QWidget(), None), lambda obj, holder: obj.delete()),
    ("deleted with its parent", lambda: (lambda p: (QTimer(p), p))(QObject()), lambda obj, holder: holder.delete()),
    ("widget deleted with its parent", lambda: (lambda p: (QWidget(p), p))(QWidget()),
     lambda obj, holder: holder.delete()),
    ("deleteLater", lambda: (QWidget(), None), lambda obj, holder: (obj.deleteLater(), run_deferred_deletes())),
    ("item deleted with its tree", lambda: (lambda t: (QTreeWidgetItem(t), t))(QTreeWidget()),
     lambda obj, holder: holder.delete()),
    ("item delete()", lambda: (QTreeWidgetItem(), None), lambda obj, holder: obj.delete()),
]


class IdentityHashAfterDeletion(unittest.TestCase):
    def test_sets_and_dicts_find_the_object_after_its_deletion(self):
        for name, make, kill in CASES:
            with self.subTest(name):
                obj, holder = make()
                before = hash(obj)
                in_set, in_dict = {obj}, {obj: name}
                kill(obj, holder)
                self.assertFalse(obj, "the C++ object is gone")
                self.assertEqual(hash(obj), before)
                self.assertIn(obj, in_set)
                self.assertEqual(in_dict[obj], name)
                in_set.discard(obj)
                self.assertEqual(in_set, set())
                del in_dict[obj]

    def test_destroyed_handler_removes_the_object_from_its_set(self):
        windows = set()
        for kill in ("delete", "deleteLater"):
            with self.subTest(kill):
                window = QWidget()
                windows.add(window)
                window.destroyed.connect(lambda: windows.discard(window))
                if kill == "delete":
                    window.delete()
                else:
                    window.deleteLater()
                    run_deferred_deletes()
                self.assertEqual(windows, set())

    def test_a_deleted_object_equals_itself_alone(self):
        first, second = QObject(), QObject()
        first_hash = hash(first)
        first.delete()
        second.delete()
        self.assertTrue(first == first)
        self.assertFalse(first != first)
        self.assertFalse(first == second, "two deleted objects are two objects, with two hashes")
        self.assertTrue(first != second)
        self.assertFalse(first == None)  # noqa: E711 - it keeps its hash, which None's is not
        self.assertEqual(len({first, second}), 2)
        # Hashed only once deleted: a hash of its own, kept from then on.
        self.assertEqual(hash(second), hash(second))
        self.assertEqual(hash(first), first_hash)

    def test_live_objects_still_compare_by_the_object(self):
        parent = QObject()
        child = QObject(parent)
        self.assertIs(parent.children()[0], child)
        self.assertEqual(hash(parent.children()[0]), hash(child))
        self.assertTrue(parent != child)


if __name__ == "__main__":
    unittest.main()
