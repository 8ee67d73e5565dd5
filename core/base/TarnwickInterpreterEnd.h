#pragma once
// The interpreter's end while other threads still run Python (inside the core only: the lock
// scopes, the runtime's cleanup and the deletion of what waits for threads use it).
//
// The runtime ends the interpreter on one thread. Other threads may still be inside Python
// then: a QThread's Python run(), a handler or slot Qt calls on a worker thread, each entered
// through a TarnwickGILScope. The end first holds: it waits a bounded time, without the lock,
// for those threads to leave Python. Then it closes: from then on a thread other than the
// ending one that tries to enter Python, or to take the lock back after a call that released
// it, stops there for good instead of running in an interpreter that is being torn down. A
// thread that holds the lock as the end closes (a daemon threading.Thread running Python) goes
// on, its nested scopes too, until it gives the lock up; it stops on its way back. A thread
// that the interpreter itself stops as it finalizes (one waiting for the lock inside Python's
// own code, a sleep's say) stops the same way: it is never unwound. Once the interpreter is
// finalized, a thread may enter a scope again: it finds no interpreter, takes no lock and
// touches nothing (a handle the host lets go of after cleanup). Taking back a lock given up
// before still stops. The process ends with the ending thread; stopped threads are never
// resumed.
#include <QList>
#include <QPointer>
#include <QThread>

#include <atomic>

class QObject;

namespace TarnwickInterpreterEnd {

namespace detail {
extern std::atomic<bool> closed;     // from the close on, for good
extern std::atomic<bool> finalized;  // from the interpreter's finalization on
extern std::atomic<int> entering;
[[noreturn]] void stopShutOutThread();
bool isEndingThread();
void enteringDone();
}  // namespace detail

//! Called right before a thread that holds no lock takes it for a scope: returns at once while
//! the end has not closed, once the interpreter is finalized, and on the thread that ends the
//! interpreter; never returns on any other thread in between. Once the lock is taken, the
//! caller calls admitted(): the close waits for the threads it let in just before. A thread
//! that holds the lock already does not call it: the end cannot finalize while it holds the
//! lock, and stopping it there would keep the lock from the ending thread for ever.
inline void admit()
{
  detail::entering.fetch_add(1);
  if (detail::closed.load() && !detail::finalized.load() && !detail::isEndingThread()) {
    detail::entering.fetch_sub(1);
    detail::stopShutOutThread();
  }
}
inline void admitted()
{
  detail::enteringDone();
}

//! Whether the end has closed: a thread other than the ending one that takes the lock back from
//! now on stops there (a wait for another thread's call to end waits no longer).
inline bool hasClosed()
{
  return detail::closed.load();
}

//! Whether this thread, holding no lock, would stop for good entering Python now (see admit()).
//! What Qt asks such a thread while Qt holds a lock of its own (a QObject's destructor asking the
//! meta object of a sender it disconnects) is answered without Python: stopped there, the thread
//! would keep Qt's lock from every other thread, the ending one too.
inline bool wouldStopEntering()
{
  return detail::closed.load() && !detail::finalized.load() && !detail::isEndingThread();
}

//! Called right before a thread takes back the lock it gave up for a call: the same as
//! admit(), but once the end has closed it never returns on another thread, also after the
//! interpreter is finalized (the thread state it would take back is gone, and the Python code
//! it returns to with it).
inline void admitBack()
{
  detail::entering.fetch_add(1);
  if (detail::closed.load() && !detail::isEndingThread()) {
    detail::entering.fetch_sub(1);
    detail::stopShutOutThread();
  }
}

//! A lock scope took the lock for a thread that held none (its outermost entry into Python),
//! and gave it back: the hold waits while any such scope is open.
void entered();
void left();

//! Whether deleting object now would wait for ever for a thread the end stopped: once the end
//! has closed, a thread pool it is or owns (a job runs Python, so its thread stops on its way in
//! or out; an idle thread's last pass of deferred deletions, which the pool's destructor joins,
//! may need the lock to destroy what the jobs made). Called with the lock held.
bool deletionWaitsForStoppedThreads(QObject* object);

//! Run by the thread that is about to finalize the interpreter, holding the lock: waits up to
//! two seconds in all, the lock given up meanwhile, until no other thread is inside a lock
//! scope and each of the started threads has finished, then closes (see above), and lets the
//! threads that were coming in as it closed finish their scope (a moment more at most). The
//! started threads are those the script started that may not have entered Python yet (a QThread
//! whose Python run() an atexit handler started): they get the same time as the threads inside.
//! Once per process; the interpreter must then be finalized.
void holdThenClose(const QList<QPointer<QThread>>& started = {});

//! Run by the thread that ended the interpreter, once Py_FinalizeEx has returned: a scope made
//! on any thread passes admit() again and, finding no interpreter, does nothing.
void interpreterFinalized();

}  // namespace TarnwickInterpreterEnd
