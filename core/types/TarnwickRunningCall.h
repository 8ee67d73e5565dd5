#pragma once
// How the emitter of a signal goes on with its sender once a Python handler returns, which the
// delivery's frame says (TarnwickCalledByQtFrame) and the deletions ask (TarnwickDeletion): Qt
// reads the sender again after Python returns (the rest of setChecked after toggled) unless Python
// emits the signal itself, or the signal's emitter tests that the object lives after each handler
// (QAbstractButton's clicked), which a description names.
#include "TarnwickDeletion.h"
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

}  // namespace TarnwickRunningCall
