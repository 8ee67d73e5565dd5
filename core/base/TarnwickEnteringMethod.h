#pragma once
// Qt's call into a Python method of an object, as the entry into Python makes it
// (TarnwickPythonEntry): the entry finds the object alive with the interpreter lock held and calls
// the method at once. Python may still hand the lock to another thread at the method's first
// instruction, before any of it has run; a deletion of the object that thread decides then comes
// before the method, and drops the call as one decided before the entry asked: the method's first
// instruction raises an error that only the entry sees.
#include "TarnwickThreadContext.h"

class QObject;

//! Pushed by the entry, with the lock held, from the moment it found the object alive until the
//! method returns.
class TarnwickEnteringMethod : public TarnwickFrame<TarnwickEnteringMethod, TarnwickFrameKind::EntersMethod>
{
public:
  //! The call about to be made from this thread, which holds the lock, enters a method of object.
  explicit TarnwickEnteringMethod(const QObject* object);

  //! Whether the call returned with the error that drops it, which is cleared now.
  static bool dropped();
  //! The object's deletion is decided now: the calls that other threads are entering on its
  //! methods, none of which has begun, are dropped. With the lock held.
  static void dropElsewhere(const QObject* object);

private:
  PyThreadState* _state;
  //! The Python frame the thread ran as it made the call, which the method returns to.
  const void* _callerFrame;
};
