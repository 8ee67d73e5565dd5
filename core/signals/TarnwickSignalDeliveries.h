#pragma once
// The signals a thread is delivering to Python methods of wrapped objects: while one runs, the
// object's sender() and senderSignalIndex() answer that signal's sender and index, as Qt's own
// do for a C++ slot. Qt tells them only to the receiver it calls, which is the connection's
// TarnwickSignalReceiver, not the object the method belongs to.
#include "TarnwickExport.h"

class QObject;

class TARNWICK_EXPORT TarnwickSignalDeliveries
{
public:
  //! For its lifetime, receiver delivers a signal to a method of owner on this thread.
  class Scope
  {
  public:
    Scope(const QObject* receiver, const QObject* owner);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  //! A receiver being deleted, perhaps in the middle of its delivery: nothing asks it again.
  static void forget(const QObject* receiver);
  //! Whether this thread is delivering a signal to a method of object; then the sender (null
  //! once it is gone or disconnected) and the signal's method index of the innermost such
  //! delivery.
  static bool current(const QObject* object, QObject** sender, int* signalIndex);
};
