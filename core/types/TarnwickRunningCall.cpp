// The calls Qt makes into Python on an object's behalf: the frames of the thread's context.
#include "TarnwickRunningCall.h"

#include "TarnwickDestructions.h"
#include "TarnwickPartUses.h"
#include "TarnwickSlotInfo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QtCore/private/qobject_p.h>

namespace {

// The signals whose emitter tests that the object lives after their handlers, as (the class
// that declares it, its index there).
QSet<QPair<const QMetaObject*, int>>& guardedSignals()
{
  static QSet<QPair<const QMetaObject*, int>> known;
  return known;
}

// The object a frame of a call Qt makes on an object's behalf runs a function of, else null, and
// how Qt goes on with it.
const QObject* runningObject(const TarnwickThreadFrame* frame, TarnwickQtGoesOn* goesOn)
{
  if (frame->kind() == TarnwickFrameKind::CalledByQt) {
    const auto* call = static_cast<const TarnwickCalledByQtFrame*>(frame);
    *goesOn = call->goesOn;
    return call->goesOn == TarnwickQtGoesOn::Nothing ? nullptr : call->object;
  }
  if (frame->kind() == TarnwickFrameKind::DeliveringSignal) {
    const auto* delivery = static_cast<const TarnwickDeliveringSignalFrame*>(frame);
    *goesOn = delivery->goesOn;
    return delivery->goesOn == TarnwickQtGoesOn::Nothing ? nullptr : delivery->sender;
  }
  return nullptr;
}

// Whether a call on this thread whose way of going on is in the set runs a function of object or
// of one of its descendants. Only the tree below object is walked, never a running object, which
// Qt may have deleted meanwhile.
template <typename Counts>
bool involvedIn(const QObject* object, Counts counts)
{
  const TarnwickThreadContext& context = TarnwickThreadContext::here();
  if (!object || (!context.innermost(TarnwickFrameKind::CalledByQt) &&
                  !context.innermost(TarnwickFrameKind::DeliveringSignal))) {
    return false;
  }
  bool marked = false;
  for (const TarnwickThreadFrame* frame = context.innermost(); frame; frame = frame->outer()) {
    TarnwickQtGoesOn goesOn;
    const QObject* running = runningObject(frame, &goesOn);
    if (running && counts(goesOn)) {
      if (running == object) {
        return true;
      }
      marked = true;
    }
  }
  // A running object among object's descendants: its children are deleted with it.
  if (!marked || object->children().isEmpty()) {
    return false;
  }
  const QList<QObject*> below = object->findChildren<QObject*>();
  for (const TarnwickThreadFrame* frame = context.innermost(); frame; frame = frame->outer()) {
    TarnwickQtGoesOn goesOn;
    const QObject* running = runningObject(frame, &goesOn);
    if (running && counts(goesOn) && below.contains(const_cast<QObject*>(running))) {
      return true;
    }
  }
  return false;
}

bool readsAfter(TarnwickQtGoesOn goesOn)
{
  return goesOn == TarnwickQtGoesOn::ReadingIt;
}

// Qt asks this ahead of every event it delivers, on every thread (data: receiver, event, result).
// A deferred deletion that Python made reach an object inside an override Qt called or a
// handler of a signal Qt emits (deleteLater() and sendPostedEvents() in a resizeEvent, in a
// dialog's accepted) would free it under the Qt function that goes on with the object once
// Python returns: it is held until then. Elsewhere Qt's own rule runs it at the flush, once the
// objects that use it without noticing have let go (TarnwickPartUses decides that when it is due).
bool holdDeferredDeletion(void** data)
{
  auto* event = static_cast<QEvent*>(data[1]);
  auto* receiver = static_cast<QObject*>(data[0]);
  if (event->type() == QEvent::Close) {
    // A widget closed with WA_DeleteOnClose deletes itself later: a script set the attribute (Qt
    // sets it on no object another reads unnoticed), so that deletion is decided as its own.
    if (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->testAttribute(Qt::WA_DeleteOnClose)) {
      TarnwickPartUses::deletionDeferred(receiver);
    }
    return false;
  }
  if (event->type() != QEvent::DeferredDelete) {
    return false;
  }
  if (TarnwickDestructions::underway(receiver)) {
    // Flushed from inside its destruction (a handler of a signal its destructors emit, or of a
    // child's destroyed): it is going already, and Qt would delete it a second time.
    *static_cast<bool*>(data[2]) = true;
    return true;
  }
  if (!dynamic_cast<QDeferredDeleteEvent*>(event)) {
    // Qt's deleteLater() posts its own class of event; a plain QEvent of the type is one a script
    // posted or sent, and decided as its deleteLater() is.
    TarnwickPartUses::deletionDeferred(receiver);
  }
  if (!involvedIn(receiver, readsAfter)) {
    // Due now: where objects use it without noticing, it is decided now (refused, or its users
    // let go first).
    if (TarnwickPartUses::deletionDue(receiver)) {
      *static_cast<bool*>(data[2]) = true;
      return true;
    }
    return false;
  }
  QList<QPointer<QObject>>& held = TarnwickThreadContext::here().kept().heldDeletions;
  if (!held.contains(receiver)) {
    held.append(receiver);
  }
  // The event is used up: Qt would drop the deletion posted again later as one already pending.
  QObjectPrivate::get(receiver)->deleteLaterCalled = false;
  *static_cast<bool*>(data[2]) = true;
  return true;
}

}  // namespace

void TarnwickRunningCall::releaseHeldDeletions()
{
  TarnwickThreadContext::Kept* kept = TarnwickThreadContext::here().keptIfAny();
  if (!kept || kept->heldDeletions.isEmpty()) {
    return;
  }
  QList<QPointer<QObject>>& held = kept->heldDeletions;
  for (qsizetype i = 0; i < held.size();) {
    QObject* object = held.at(i).data();
    if (object && involvedIn(object, readsAfter)) {
      ++i;
      continue;
    }
    held.removeAt(i);
    if (object) {
      object->deleteLater();
    }
  }
}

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
  for (TarnwickFrameKind kind : {TarnwickFrameKind::CalledByQt, TarnwickFrameKind::DeliveringSignal}) {
    if (const TarnwickThreadFrame* call = context.innermost(kind); call && call->depth() > emitting->depth()) {
      return false;
    }
  }
  for (const TarnwickSlotInfo* overload = emitting->_signal; overload; overload = overload->nextOverload()) {
    if (overload->slotIndex() == signalIndex) {
      return true;
    }
  }
  return false;
}

void TarnwickRunningCall::holdDeferredDeletions()
{
  static const bool registered = QInternal::registerCallback(QInternal::EventNotifyCallback, holdDeferredDeletion);
  Q_UNUSED(registered);
}

bool TarnwickRunningCall::involves(const QObject* object)
{
  return involvedIn(object, [](TarnwickQtGoesOn) { return true; });
}
