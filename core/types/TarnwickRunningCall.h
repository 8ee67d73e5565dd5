#pragma once
// Calls Qt is making on an object's behalf into Python: deleting the object meanwhile would free
// it under the Qt code that goes on using it once Python returns.
//
// The calls are the frames of the thread's context that Qt's calls into Python push: an override
// of one of the object's virtual functions (TarnwickCalledByQtFrame, with the object), a handler of
// a signal the object emits (TarnwickDeliveringSignalFrame, with the sender). Qt reads the object
// again after Python returns (the event dispatch around a resizeEvent, the rest of setChecked after
// toggled), so a delete() of the object, or of an object it belongs to, asked for meanwhile must
// wait: the runtime then takes the object as deleteLater would (see involves()).
//
// A deferred deletion that Python makes Qt deliver meanwhile (deleteLater() and
// sendPostedEvents()) waits too where Qt's function goes on with the object once Python
// returns: inside an override (the event dispatch, a paint or layout pass reads the object on
// return) and in a handler of a signal Qt emits (setChecked reports to accessibility after
// toggled, QDialog's done() emits finished after accepted). It runs at once, as Qt's own rule
// has it, where nothing of Qt goes on: a signal Python emits, and the signals whose emitter
// tests that the object lives after each (QAbstractButton's clicked), which a description names.
#include "TarnwickExport.h"
#include "TarnwickThreadContext.h"

class QMetaMethod;
class QObject;
class TarnwickSlotInfo;

namespace TarnwickRunningCall {

//! Marks, for its lifetime on the current thread, that Python emits a signal of the object
//! (one of the overloads of signal), itself and not through a Qt function it called: the handlers
//! of that signal are marked WhileItLives. A frame of the thread's context; a call Qt makes into
//! Python inside it (a handler) ends what it marks, so that a signal Qt emits again from the
//! handler's calls (setChecked in a handler of toggled) is Qt's.
class PythonEmits : public TarnwickFrame<PythonEmits, TarnwickFrameKind::PythonEmits>
{
public:
  PythonEmits(const QObject* sender, const TarnwickSlotInfo* signal) : _sender(sender), _signal(signal) {}

private:
  friend bool pythonEmits(const QObject* sender, int signalIndex);
  const QObject* const _sender;
  const TarnwickSlotInfo* const _signal;
};

//! Makes a deferred deletion (deleteLater) that reaches an object a ReadingIt call involves wait
//! until that call has returned, on every thread. Once per process; the runtime's start calls it.
void holdDeferredDeletions();
//! Posts the deletions held on this thread of objects no call involves any more, as deleteLater()
//! would have at the end of the call: the end of each call Qt made into Python asks it.
void releaseHeldDeletions();

//! The signal's emitter goes on only while the object lives (it tests a guard after each
//! handler): a handler of it is marked WhileItLives. Start-up registrations only
//! (TarnwickBindingSupport).
void emitterTestsObjectAfter(const QMetaMethod& signal);
//! How the emitter of the signal (an absolute index of the sender's class) goes on with the sender
//! once a handler returns, when Qt emits it.
TarnwickQtGoesOn handlerKind(const QObject* sender, int signalIndex);
//! Whether Python emits the sender's signal (an absolute index of the sender's class) on this
//! thread now, itself and not through a Qt function it called.
bool pythonEmits(const QObject* sender, int signalIndex);

//! Whether a call Qt makes on this thread runs a function of object or of one of its
//! descendants, which deleting object would delete too.
bool involves(const QObject* object);

}  // namespace TarnwickRunningCall
