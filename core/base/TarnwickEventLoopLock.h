#pragma once
// The interpreter lock and the waits of the thread that holds it: the application thread's
// wait for events, and waits for threads that may run Python (a thread pool's).
#include "TarnwickObjectPtr.h"

#include <optional>

class QObject;

namespace TarnwickEventLoopLock {

//! Makes the application thread hand the interpreter lock over while its event loop waits for
//! events, and take it back before it handles the next one, so that Python threads run while a
//! host's own app.exec() is idle. Acts only while thread support is on, and only on a lock the
//! thread holds when it starts to wait (a host that released it itself around app.exec() is left
//! alone). Installed once per application; before the application exists, as it is made.
void install();

//! Whether the object is a thread pool or owns one: deleting it waits for the pool's jobs.
bool ownsThreadPool(const QObject* object);

//! Waits for the jobs of Qt's global thread pool without the lock (see LockFreeWait).
void waitForGlobalThreadPool();

//! Gives the interpreter lock up for its lifetime when thread support is on and this thread
//! holds it, so that a wait for threads that run Python (a pool's jobs) can end.
class LockFreeWait
{
public:
  LockFreeWait();

private:
  Q_DISABLE_COPY(LockFreeWait)
  std::optional<TarnwickThreadStateSaver> _saver;
};

}  // namespace TarnwickEventLoopLock
