#pragma once
// Calls Qt is making on an object's behalf into Python: deleting the object meanwhile would free
// it under the Qt code that goes on using it once Python returns.
#include "TarnwickExport.h"

class QMetaMethod;
class QObject;
class TarnwickSlotInfo;

//! Marks, for its own lifetime on the current thread, that Qt is running a function of an object
//! and has called into Python from it: an override of one of the object's virtual functions, or
//! a handler of a signal the object emits. Qt reads the object again after Python returns (the
//! event dispatch around a resizeEvent, the rest of setChecked after toggled), so a delete() of
//! the object, or of an object it belongs to, asked for meanwhile must wait: the runtime then
//! takes the object as deleteLater would (see involves()).
//!
//! A deferred deletion that Python makes Qt deliver meanwhile (deleteLater() and
//! sendPostedEvents()) waits too where Qt's function goes on with the object once Python
//! returns: inside an override (the event dispatch, a paint or layout pass reads the object on
//! return) and in a handler of a signal Qt emits (setChecked reports to accessibility after
//! toggled, QDialog's done() emits finished after accepted). It runs at once, as Qt's own rule
//! has it, where nothing of Qt goes on: a signal Python emits, and the signals whose emitter
//! tests that the object lives after each (QAbstractButton's clicked), which a description names.
class TARNWICK_EXPORT TarnwickRunningCall
{
public:
  //! What Qt is running: a function that reads the object once Python returns without asking
  //! whether it still lives (the event dispatch around an override it called, a signal's
  //! emitter), or the emission of a signal that goes on only while the object lives (one Python
  //! emits, or one whose emitter tests a guard).
  enum Kind
  {
    QtReadsAfter,
    SignalHandler
  };

  //! Marks, for its lifetime on the current thread, that Python emits a signal of the object
  //! (one of the overloads of signal): the handlers of that signal are marked SignalHandler.
  //! A null sender marks that Python emits nothing: a handler runs under it, so that a signal Qt
  //! emits again from the handler's calls (setChecked in a handler of toggled) is Qt's.
  class TARNWICK_EXPORT PythonEmits
  {
  public:
    PythonEmits(const QObject* sender, const TarnwickSlotInfo* signal);
    ~PythonEmits();
    PythonEmits(const PythonEmits&) = delete;
    PythonEmits& operator=(const PythonEmits&) = delete;

  private:
    const QObject* _outerSender;
    const TarnwickSlotInfo* _outerSignal;
  };

  //! A null object marks nothing.
  TarnwickRunningCall(QObject* object, Kind kind);
  ~TarnwickRunningCall();
  TarnwickRunningCall(const TarnwickRunningCall&) = delete;
  TarnwickRunningCall& operator=(const TarnwickRunningCall&) = delete;

  //! Makes a deferred deletion (deleteLater) that reaches an object a QtReadsAfter mark involves
  //! wait until that call has returned, on every thread. Once per process; the runtime's start
  //! calls it.
  static void holdDeferredDeletions();

  //! The signal's emitter goes on only while the object lives (it tests a guard after each
  //! handler): a handler of it is marked SignalHandler. Start-up registrations only
  //! (TarnwickBindingSupport).
  static void emitterTestsObjectAfter(const QMetaMethod& signal);
  //! The kind of mark for a handler of the signal (an absolute index of the sender's class)
  //! when Qt emits it.
  static Kind handlerKind(const QObject* sender, int signalIndex);
  //! Whether Python emits the sender's signal (an absolute index of the sender's class) on this
  //! thread now, itself and not through a Qt function it called.
  static bool pythonEmits(const QObject* sender, int signalIndex);

  //! Whether a call marked on this thread runs a function of object or of one of its
  //! descendants, which deleting object would delete too.
  static bool involves(const QObject* object);

private:
  //! involves() of the marks of the kinds in the mask.
  static bool involves(const QObject* object, unsigned kinds);
  static bool holdDeferredDeletion(void** data);
  static void releaseHeldDeletions();

  QObject* _object;
  Kind _kind;
  TarnwickRunningCall* _outer;
};
