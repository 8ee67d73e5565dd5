// The calls Qt makes into Python on an object's behalf, innermost first, per thread.
#include "TarnwickRunningCall.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtCore/private/qobject_p.h>

namespace {

// The innermost marked call of this thread; each mark links to the one it is nested in, so
// marking allocates nothing.
thread_local TarnwickRunningCall* innermost = nullptr;

// Objects whose deferred deletion arrived on this thread while a marked call involved them.
thread_local QList<QPointer<QObject>> heldDeletions;

// Qt asks this ahead of every event it delivers, on every thread (data: receiver, event, result).
// A deferred deletion that Python made reach an object Qt is still inside (deleteLater() and
// sendPostedEvents() in a handler of its own signal) would free it under Qt's running function:
// it is held until that call has returned.
bool holdDeferredDeletion(void** data)
{
  auto* event = static_cast<QEvent*>(data[1]);
  if (!innermost || event->type() != QEvent::DeferredDelete) {
    return false;
  }
  auto* receiver = static_cast<QObject*>(data[0]);
  if (!TarnwickRunningCall::involves(receiver)) {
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

// Posts the held deletions of objects no marked call involves any more, as deleteLater() would
// at the end of the call: the event loop (or an explicit sendPostedEvents) takes them from there.
void releaseHeldDeletions()
{
  for (qsizetype i = 0; i < heldDeletions.size();) {
    QObject* object = heldDeletions.at(i).data();
    if (object && TarnwickRunningCall::involves(object)) {
      ++i;
      continue;
    }
    heldDeletions.removeAt(i);
    if (object) {
      object->deleteLater();
    }
  }
}

}  // namespace

TarnwickRunningCall::TarnwickRunningCall(QObject* object) : _object(object), _outer(innermost)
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

void TarnwickRunningCall::holdDeferredDeletions()
{
  static const bool registered = QInternal::registerCallback(QInternal::EventNotifyCallback, holdDeferredDeletion);
  Q_UNUSED(registered);
}

bool TarnwickRunningCall::involves(const QObject* object)
{
  if (!object || !innermost) {
    return false;
  }
  for (const TarnwickRunningCall* call = innermost; call; call = call->_outer) {
    if (call->_object == object) {
      return true;
    }
  }
  // A running object among object's descendants: its children are deleted with it. Only the
  // tree below object is walked, never a marked object, which Qt may have deleted meanwhile.
  if (object->children().isEmpty()) {
    return false;
  }
  const QList<QObject*> below = object->findChildren<QObject*>();
  for (const TarnwickRunningCall* call = innermost; call; call = call->_outer) {
    if (call->_object && below.contains(call->_object)) {
      return true;
    }
  }
  return false;
}
