// How the emitter of a signal goes on with its sender once a Python handler returns.
#include "TarnwickRunningCall.h"

#include "TarnwickSlotInfo.h"

#include <QMetaMethod>
#include <QObject>
#include <QSet>

namespace {

// The signals whose emitter tests that the object lives after their handlers, as (the class
// that declares it, its index there).
QSet<QPair<const QMetaObject*, int>>& guardedSignals()
{
  static QSet<QPair<const QMetaObject*, int>> known;
  return known;
}

}  // namespace

void TarnwickRunningCall::emitterTestsObjectAfter(const QMetaMethod& signal)
{
  guardedSignals().insert({signal.enclosingMetaObject(), signal.methodIndex()});
}

TarnwickQtGoesOn TarnwickRunningCall::handlerKind(const QObject* sender, int signalIndex)
{
  if (!sender) {
    return TarnwickQtGoesOn::WhileItLives;
  }
  const QMetaMethod signal = sender->metaObject()->method(signalIndex);
  return guardedSignals().contains({signal.enclosingMetaObject(), signal.methodIndex()}) ? TarnwickQtGoesOn::WhileItLives
                                                                                           : TarnwickQtGoesOn::ReadingIt;
}

bool TarnwickRunningCall::pythonEmits(const QObject* sender, int signalIndex)
{
  const TarnwickThreadContext& context = TarnwickThreadContext::here();
  const PythonEmits* emitting = PythonEmits::innermost();
  if (!sender || !emitting || emitting->_sender != sender) {
    return false;
  }
  // A call Qt made into Python inside the emission ends it: what that call makes Qt emit is Qt's.
  if (const TarnwickThreadFrame* call = context.innermost(TarnwickFrameKind::CalledByQt);
      call && call->depth() > emitting->depth()) {
    return false;
  }
  for (const TarnwickSlotInfo* overload = emitting->_signal; overload; overload = overload->nextOverload()) {
    if (overload->slotIndex() == signalIndex) {
      return true;
    }
  }
  return false;
}
