"""QObjects Python writes into dynamic properties: read back as themselves while they live and as
None once they are gone (never as another object made at the freed address), whichever way they
were made, given, deleted and read, also inside a list or a dict; and what a C++ host stores and
reads there."""
import gc
import unittest

from Tarnwick.QtCore import QCoreApplication, QEvent, QObject
from Tarnwick.TestFixtures import TestFixtureCallee


def flush():
    QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete)


# How the object comes to be: each maker returns it, what must outlive the write (its parent)
# and whether Python owns it.
MAKERS = {
    "made by Python": lambda holder, callee: (QObject(), None, True),
    "made by C++": lambda holder, callee: (callee.makeUnowned(), None, False),
    "made by C++ for Python": lambda holder, callee: (callee.makeOwned(), None, True),
    "a child of the holder": lambda holder, callee: (QObject(holder), None, False),
    "a child of another object": lambda holder, callee: (lambda parent: (QObject(parent), parent, False))(QObject()),
}

# How it is written: the value given (the object, or a container holding it) and how a read
# answer holding the object is taken apart again.
WRITES = {
    "setProperty": (lambda holder, value: holder.setProperty("buddy", value), lambda read: read),
    "the attribute": (lambda holder, value: (holder.setProperty("buddy", 0), setattr(holder, "buddy", value)),
                      lambda read: read),
    "in a list": (lambda holder, value: holder.setProperty("buddy", [value, 1]), lambda read: read[0]),
    "in a dict": (lambda holder, value: holder.setProperty("buddy", {"o": value}), lambda read: read["o"]),
}

def deleted(deletion, holder, value, parent, python_owns):
    """Deletes value the way named; False where the shape cannot (the holder is its parent, C++
    owns it)."""
    if deletion == "delete()":
        value.delete()
    elif deletion == "deleteLater()":
        value.deleteLater()
        flush()
    elif deletion == "its parent deleted":
        parent = parent or value.parent()
        if parent is None or parent is holder:
            return False
        parent.delete()
    elif not python_owns:
        return False   # its last reference dropped: only where Python owns it
    return True


DELETIONS = ("delete()", "deleteLater()", "its parent deleted", "its last reference dropped")


def reads(holder, callee):
    """What each route reads back, and C++'s own read of the object."""
    names = [bytes(name).decode() for name in holder.dynamicPropertyNames()]
    return {
        "property()": holder.property("buddy"),
        "dynamicPropertyNames()": holder.property(names[0]),
        "the attribute": holder.buddy,
        "a QVariant C++ passes on": callee.propertyOf(holder, "buddy"),
    }


class DynamicPropertyObjects(unittest.TestCase):
    def test_a_live_object_reads_back_as_itself(self):
        callee = TestFixtureCallee()
        for (made, maker), (written, (write, take)) in [(m, w) for m in MAKERS.items() for w in WRITES.items()]:
            with self.subTest(made=made, written=written):
                holder = QObject()
                value, parent, _ = maker(holder, callee)
                write(holder, value)
                gc.collect()
                for route, read in reads(holder, callee).items():
                    self.assertIs(take(read), value, route)
                if written in ("setProperty", "the attribute"):   # C++ reads a lone object as QObject*
                    self.assertIs(callee.objectIn(holder, "buddy"), value)
                value.delete()

    def test_a_deleted_object_reads_back_as_none(self):
        callee = TestFixtureCallee()
        for (made, maker), (written, (write, take)), deletion in [
                (m, w, d) for m in MAKERS.items() for w in WRITES.items() for d in DELETIONS]:
            holder = QObject()
            value, parent, python_owns = maker(holder, callee)
            write(holder, value)
            if not deleted(deletion, holder, value, parent, python_owns):
                continue
            with self.subTest(made=made, written=written, deletion=deletion):
                del value, parent
                gc.collect()
                others = [QObject() for _ in range(64)]   # made where the object was, as like as not
                for route, read in reads(holder, callee).items():
                    self.assertIsNone(take(read), route)
                if written in ("setProperty", "the attribute"):   # C++ reads a lone object as QObject*
                    self.assertIsNone(callee.objectIn(holder, "buddy"))
                del others

    def test_what_a_cpp_host_stores(self):
        """A plain pointer, also of a subclass's pointer type: read back as the object it stored."""
        callee = TestFixtureCallee()
        holder, value, other = QObject(), QObject(), TestFixtureCallee()
        callee.storeObject(holder, "plain", value)
        callee.storeCallee(holder, "typed", other)
        self.assertIs(holder.property("plain"), value)
        self.assertIs(holder.typed, other)

    def test_the_holder_itself(self):
        holder = QObject()
        holder.setProperty("me", holder)
        self.assertIs(holder.property("me"), holder)
        seen = []
        holder.destroyed.connect(seen.append)
        holder.delete()   # its guard of itself goes with it
        self.assertEqual(len(seen), 1)


if __name__ == "__main__":
    unittest.main()
