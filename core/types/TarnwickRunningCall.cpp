// The calls Qt makes into Python on an object's behalf, innermost first, per thread.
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

// The innermost marked call of this thread; each mark links to the one it is nested in, so
// marking allocates nothing.
thread_local TarnwickRunningCall* innermost = nullptr;

// Objects whose deferred deletion arrived on this thread while a QtReadsAfter mark involved them.
thread_local QList<QPointer<QObject>> heldDeletions;

// The sender and the signal (its overloads) Python emits on this thread, innermost.
thread_local const QObject* pythonSender = nullptr;
thread_local const TarnwickSlotInfo* pythonSignal = nullptr;

// The signals whose emitter tests that the object lives after their handlers, as (the class
// that declares it, its index there).
QSet<QPair<const QMetaObject*, int>>& guardedSignals()
{
  static QSet<QPair<const QMetaObject*, int>> known;
  return known;
}

constexpr unsigned everyKind = (1u << TarnwickRunningCall::QtReadsAfter) | (1u << TarnwickRunningCall::SignalHandler);

}  // namespace

// Qt asks this ahead of every event it delivers, on every thread (data: receiver, event, result).
// A deferred deletion that Python made reach an object inside an override Qt called or a
// handler of a signal Qt emits (deleteLater() and sendPostedEvents() in a resizeEvent, in a
// dialog's accepted) would free it under the Qt function that goes on with the object once
// Python returns: it is held until then. Elsewhere Qt's own rule runs it at the flush, once the
// objects that use it without noticing have let go (TarnwickPartUses decides that when it is due).
bool TarnwickRunningCall::holdDeferredDeletion(void** data)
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
  if (!innermost || !involves(receiver, 1u << QtReadsAfter)) {
    // Due now: where objects use it without noticing, it is decided now (refused, or its users
    // let go first).
    if (TarnwickPartUses::deletionDue(receiver)) {
      *static_cast<bool*>(data[2]) = true;
      return true;
    }
    return false;
  }
  if (!heldDeletions.contains(receiver)) {
    heldDeletions.append(receiver);
  }
  // The event is used up: Qt would drop the deletion posted again later as one already pending.
  QObjectPrivate::get(receiver)->deleteLaterCalled = false;
  *static_cast<bool*>(data[2]) = true;
  return true;
}

// Posts the held deletions of objects no QtReadsAfter mark involves any more, as deleteLater()
// would at the end of the call: the event loop (or an explicit sendPostedEvents) takes them from
// there.
void TarnwickRunningCall::releaseHeldDeletions()
{
  for (qsizetype i = 0; i < heldDeletions.size();) {
    QObject* object = heldDeletions.at(i).data();
    if (object && involves(object, 1u << QtReadsAfter)) {
      ++i;
      continue;
    }
    heldDeletions.removeAt(i);
    if (object) {
      object->deleteLater();
    }
  }
}

TarnwickRunningCall::TarnwickRunningCall(QObject* object, Kind kind) : _object(object), _kind(kind), _outer(innermost)
{
  innermost = this;
}

TarnwickRunningCall::~TarnwickRunningCall()
{
  innermost = _outer;
  if (!heldDeletions.isEmpty()) {
    releaseHeldDeletions();
  }
}

void TarnwickRunningCall::emitterTestsObjectAfter(const QMetaMethod& signal)
{
  guardedSignals().insert({signal.enclosingMetaObject(), signal.methodIndex()});
}

TarnwickRunningCall::Kind TarnwickRunningCall::handlerKind(const QObject* sender, int signalIndex)
{
  if (!sender) {
    return SignalHandler;
  }
  const QMetaMethod signal = sender->metaObject()->method(signalIndex);
  return guardedSignals().contains({signal.enclosingMetaObject(), signal.methodIndex()}) ? SignalHandler
                                                                                           : QtReadsAfter;
}

TarnwickRunningCall::PythonEmits::PythonEmits(const QObject* sender, const TarnwickSlotInfo* signal)
  : _outerSender(pythonSender), _outerSignal(pythonSignal)
{
  pythonSender = signal ? sender : nullptr;
  pythonSignal = sender ? signal : nullptr;
}

TarnwickRunningCall::PythonEmits::~PythonEmits()
{
  pythonSender = _outerSender;
  pythonSignal = _outerSignal;
}

bool TarnwickRunningCall::pythonEmits(const QObject* sender, int signalIndex)
{
  if (!sender || pythonSender != sender) {
    return false;
  }
  for (const TarnwickSlotInfo* overload = pythonSignal; overload; overload = overload->nextOverload()) {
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
  return involves(object, everyKind);
}

bool TarnwickRunningCall::involves(const QObject* object, unsigned kinds)
{
  if (!object || !innermost) {
    return false;
  }
  bool marked = false;
  for (const TarnwickRunningCall* call = innermost; call; call = call->_outer) {
    if (kinds & (1u << call->_kind)) {
      if (call->_object == object) {
        return true;
      }
      marked = marked || call->_object;
    }
  }
  if (!marked) {
    return false;
  }
  // A running object among object's descendants: its children are deleted with it. Only the
  // tree below object is walked, never a marked object, which Qt may have deleted meanwhile.
  if (object->children().isEmpty()) {
    return false;
  }
  const QList<QObject*> below = object->findChildren<QObject*>();
  for (const TarnwickRunningCall* call = innermost; call; call = call->_outer) {
    if ((kinds & (1u << call->_kind)) && call->_object && below.contains(call->_object)) {
      return true;
    }
  }
  return false;
}
