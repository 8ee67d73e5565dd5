#pragma once
// The Python references that a QObject's destruction lets go of: the arguments a destroyed
// connection kept for an object that outlived its wrapper, a shell's own reference to its
// Python object, a signal handler's callable. Letting go of one may delete an object Python
// owns, and that object may be an ancestor of the dying one, in the middle of deleting it (a
// selection model kept its model alive, and the model is its parent): it would be deleted
// twice. So such a reference waits until the deletions underway have returned, which the
// runtime sees where control comes back to Python or to the event loop.
#include "TarnwickExport.h"

#include <atomic>

namespace TarnwickPendingReleases {

//! Whether anything waits (release() reads only this while nothing does).
extern TARNWICK_EXPORT std::atomic<bool> waiting;
//! release() when something waits.
TARNWICK_EXPORT void releaseWaiting();

//! Takes over a reference (null: nothing) that a destruction lets go of, to be let go of once
//! no deletion is underway: at the application thread's next release(), else at its next event.
//! Needs no interpreter lock and may be called on any thread; after the interpreter has ended,
//! the reference is forgotten without touching the object.
TARNWICK_EXPORT void add(PyObject* object);

//! A call from Python into Qt, or a deletion the runtime made, has returned on this thread:
//! what deletions collected is let go of now, on the application thread and unless Python runs
//! there inside a call Qt made (which may be inside a destruction), where the next event does
//! it. Takes the interpreter lock when something is let go of; a raised exception is kept.
//! Inline: every call from Python into Qt ends with it, and nothing waits for nearly all.
inline void release()
{
  if (waiting.load(std::memory_order_relaxed)) {
    releaseWaiting();
  }
}

//! Lets go of what a scope of calls into Qt collected once the outermost one has returned: the
//! end of a Python call of a wrapped method.
struct ReleaseOnReturn
{
  ReleaseOnReturn() = default;
  ~ReleaseOnReturn() { release(); }
  ReleaseOnReturn(const ReleaseOnReturn&) = delete;
  ReleaseOnReturn& operator=(const ReleaseOnReturn&) = delete;
};

//! Lets go of what waits, on the application thread, before the interpreter ends (the runtime's
//! cleanup: the script's end leaves no event to do it).
TARNWICK_EXPORT void releaseBeforeInterpreterEnds();

}  // namespace TarnwickPendingReleases
