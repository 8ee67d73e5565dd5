#pragma once
// Calls Qt is making on an object's behalf into Python: deleting the object meanwhile would free
// it under the Qt code that goes on using it once Python returns.
#include "TarnwickExport.h"

class QObject;

//! Marks, for its own lifetime on the current thread, that Qt is running a function of an object
//! and has called into Python from it: an override of one of the object's virtual functions, or
//! a handler of a signal the object emits. Qt reads the object again after Python returns (the
//! event dispatch around a resizeEvent, the rest of setChecked after toggled), so a deletion of
//! the object, or of an object it belongs to, asked for meanwhile must wait: the runtime then
//! takes the object as deleteLater would (see involves()).
class TARNWICK_EXPORT TarnwickRunningCall
{
public:
  //! A null object marks nothing.
  explicit TarnwickRunningCall(QObject* object);
  ~TarnwickRunningCall();
  TarnwickRunningCall(const TarnwickRunningCall&) = delete;
  TarnwickRunningCall& operator=(const TarnwickRunningCall&) = delete;

  //! Makes a deferred deletion (deleteLater) that reaches an object a marked call involves wait
  //! until that call has returned, on every thread. Once per process; the runtime's start calls it.
  static void holdDeferredDeletions();

  //! Whether a call marked on this thread runs a function of object or of one of its
  //! descendants, which deleting object would delete too.
  static bool involves(const QObject* object);

private:
  QObject* _object;
  TarnwickRunningCall* _outer;
};
