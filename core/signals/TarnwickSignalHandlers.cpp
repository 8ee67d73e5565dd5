#include "TarnwickSignalHandlers.h"

#include "TarnwickDiagnostics.h"
#include "TarnwickDynamicMetaObject.h"
#include "TarnwickGuardedSignal.h"
#include "TarnwickPendingReleases.h"
#include "TarnwickSignalReceiver.h"

#include <QMetaMethod>
#include <QPointer>
#include <QThread>
#include <QVarLengthArray>

namespace {

// Calls visit on object and, when it lives in this thread (so that no other thread changes
// its children meanwhile), on each of its descendants, until visit answers non-zero.
template <typename Visit>
int forObjectAndDescendants(QObject* object, Visit visit)
{
  if (const int stop = visit(object)) {
    return stop;
  }
  if (object->thread() != QThread::currentThread()) {
    return 0;
  }
  QVarLengthArray<QObject*, 32> pending;
  pending.append(object);
  while (!pending.isEmpty()) {
    QObject* next = pending.last();
    pending.removeLast();
    for (QObject* child : next->children()) {
      // A child its parent is deleting is null in the list already.
      if (!child) {
        continue;
      }
      if (const int stop = visit(child)) {
        return stop;
      }
      pending.append(child);
    }
  }
  return 0;
}

}  // namespace

TarnwickSignalHandlers::TarnwickSignalHandlers()
{
  _instance = this;
  setCurrent(this);
}

TarnwickSignalHandlers::~TarnwickSignalHandlers()
{
  setCurrent(nullptr);
  _instance = nullptr;
}

void TarnwickSignalHandlers::removeAllSignalReceivers()
{
  // Detach the tables first: the receivers' destructors must find nothing to remove, nor a
  // neighbour in their owner's list that went before them. A receiver leaving its parent tells
  // the parent (a Python childEvent may run), which may delete others meanwhile: each is reached
  // through a guard.
  QList<QPointer<TarnwickSignalReceiver>> receivers;
  receivers.reserve(_signalReceivers.size());
  for (TarnwickSignalReceiver* receiver : std::as_const(_signalReceivers)) {
    receiver->_nextOfOwner = nullptr;
    receiver->_previousOfOwner = nullptr;
    receivers.append(receiver);
  }
  _signalReceivers.clear();
  _firstReceiverOfOwner.clear();
  for (const QPointer<TarnwickSignalReceiver>& receiver : std::as_const(receivers)) {
    if (TarnwickSignalReceiver* alive = receiver.data()) {
      alive->markAsRemoved();
      delete alive;
    }
  }
  // The callables go once the walk is over: one may hold the last reference to an object whose
  // deletion takes other receivers with it (its child's handlers).
  TarnwickPendingReleases::release();
}

bool TarnwickSignalHandlers::addSignalHandler(QObject* sender, const char* signal, PyObject* callable)
{
  TarnwickGILScope gil;
  if (!sender || !callable || !_takingHandlers) {
    return false;
  }
  const int index = TarnwickSignalReceiver::getSignalIndex(sender, signal);
  if (index < 0) {
    return false;
  }
  enter(new TarnwickSignalReceiver(sender, index, callable));
  return true;
}

void TarnwickSignalHandlers::keepGuardsAhead(QObject* sender, int signalIndex)
{
  TarnwickGILScope gil;
  const QMetaMethod signal = sender && signalIndex >= 0 ? sender->metaObject()->method(signalIndex) : QMetaMethod();
  if (signal.methodType() != QMetaMethod::Signal || !_takingHandlers || !TarnwickGuardedHandler::guards(signal)) {
    return;
  }
  // The guards are ahead of every connection made since the place was kept.
  bool kept = false;
  forEachReceiverOfSignal(sender, signalIndex,
                          [&](TarnwickSignalReceiver* receiver) { kept = kept || receiver->keepsGuardsPlace(); });
  if (!kept) {
    enter(new TarnwickSignalReceiver(sender, signalIndex));
  }
}

bool TarnwickSignalHandlers::connectPythonSlot(QObject* sender, int signalIndex, QObject* slotObject, int slotIndex,
                                               Qt::ConnectionType type, bool* connected)
{
  TarnwickGILScope gil;
  const QMetaMethod signal = sender->metaObject()->method(signalIndex);
  if (!_takingHandlers || signal.methodType() != QMetaMethod::Signal || !TarnwickGuardedHandler::guards(signal) ||
      !TarnwickDynamicMetaObject::servesMethod(slotObject, slotIndex) ||
      !QMetaObject::checkConnectArgs(signal, slotObject->metaObject()->method(slotIndex))) {
    return false;   // Qt's own connection serves, or refuses with its own warning
  }
  if (type & Qt::UniqueConnection) {
    bool made = false;
    forEachReceiverOfSignal(sender, signalIndex, [&](TarnwickSignalReceiver* receiver) {
      made = made || receiver->callsSlot(slotObject, slotIndex);
    });
    if (made) {
      *connected = false;
      return true;
    }
  }
  enter(new TarnwickSignalReceiver(sender, signalIndex, slotObject, slotIndex,
                                   Qt::ConnectionType(type & ~Qt::UniqueConnection)));
  *connected = true;
  return true;
}

bool TarnwickSignalHandlers::disconnectPythonSlot(QObject* sender, int signalIndex, QObject* slotObject,
                                                  int slotIndex)
{
  TarnwickGILScope gil;
  QVarLengthArray<TarnwickSignalReceiver*, 4> connections;
  forEachReceiverOfSignal(sender, signalIndex, [&](TarnwickSignalReceiver* receiver) {
    if (receiver->callsSlot(slotObject, slotIndex)) {
      connections.append(receiver);
    }
  });
  for (TarnwickSignalReceiver* receiver : connections) {
    remove(receiver);
  }
  return !connections.isEmpty();
}

template <typename Visit>
void TarnwickSignalHandlers::forEachReceiverOfSignal(QObject* sender, int signalIndex, Visit visit) const
{
  // The key's entries follow each other; the iterator never steps past the last of them, which
  // would search the buckets for the next key (as erase does).
  const QPair<QObject*, int> key = qMakePair(sender, signalIndex);
  qsizetype left = _signalReceivers.count(key);
  for (auto it = _signalReceivers.constFind(key); left > 0; --left) {
    visit(it.value());
    if (left > 1) {
      ++it;
    }
  }
}

void TarnwickSignalHandlers::remove(TarnwickSignalReceiver* receiver)
{
  forget(receiver);
  receiver->disconnectFromSender();
  receiver->markAsRemoved();
  receiver->deleteLater();
}

void TarnwickSignalHandlers::enter(TarnwickSignalReceiver* receiver)
{
  _signalReceivers.insert(qMakePair(receiver->senderObject(), receiver->signalIndex()), receiver);
  // First in its owner's list.
  TarnwickSignalReceiver* next = _firstReceiverOfOwner.value(receiver->ownerObject(), nullptr);
  receiver->_nextOfOwner = next;
  if (next) {
    next->_previousOfOwner = receiver;
  }
  _firstReceiverOfOwner.insert(receiver->ownerObject(), receiver);
}

bool TarnwickSignalHandlers::removeSignalHandler(QObject* sender, const char* signal, PyObject* callable)
{
  TarnwickGILScope gil;
  const int index = TarnwickSignalReceiver::getSignalIndex(sender, signal);
  if (index < 0) {
    return false;
  }
  // Comparing callables runs Python (an __eq__), which may connect, disconnect or delete
  // meanwhile: take the candidates first, then remove each one still alive and registered.
  QVarLengthArray<QPointer<TarnwickSignalReceiver>, 4> candidates;
  forEachReceiverOfSignal(sender, index, [&](TarnwickSignalReceiver* receiver) { candidates.append(receiver); });
  const QPair<QObject*, int> key = qMakePair(sender, index);
  bool removed = false;
  for (const QPointer<TarnwickSignalReceiver>& candidate : candidates) {
    TarnwickSignalReceiver* receiver = candidate.data();
    // The comparison may have deleted it, or removed it already.
    if (receiver && (!callable || receiver->isSameCallable(callable)) && candidate &&
        _signalReceivers.contains(key, receiver)) {
      remove(receiver);
      removed = true;
    }
  }
  return removed;
}

void TarnwickSignalHandlers::removeSignalReceiver(TarnwickSignalReceiver* receiver)
{
  TarnwickGILScope gil;
  forget(receiver);
}

void TarnwickSignalHandlers::forget(TarnwickSignalReceiver* receiver)
{
  _signalReceivers.remove(qMakePair(receiver->senderObject(), receiver->signalIndex()), receiver);
  leaveOwnersList(receiver);
}

void TarnwickSignalHandlers::leaveOwnersList(TarnwickSignalReceiver* receiver)
{
  TarnwickSignalReceiver* next = receiver->_nextOfOwner;
  TarnwickSignalReceiver* previous = receiver->_previousOfOwner;
  if (next) {
    next->_previousOfOwner = previous;
  }
  if (previous) {
    previous->_nextOfOwner = next;
  } else if (next) {
    _firstReceiverOfOwner.insert(receiver->ownerObject(), next);
  } else if (_firstReceiverOfOwner.value(receiver->ownerObject(), nullptr) == receiver) {
    _firstReceiverOfOwner.remove(receiver->ownerObject());
  }
  receiver->_nextOfOwner = nullptr;
  receiver->_previousOfOwner = nullptr;
}

template <typename Visit>
int TarnwickSignalHandlers::forEachReceiverOf(QObject* owner, Visit visit) const
{
  for (TarnwickSignalReceiver* receiver = _firstReceiverOfOwner.value(owner, nullptr); receiver;
       receiver = receiver->_nextOfOwner) {
    if (const int stop = visit(receiver)) {
      return stop;
    }
  }
  return 0;
}

// ---------------------------------------------------------------- the collector
//
// A handler's callable often refers back to the object whose signal it handles (a lambda
// using the object, a bound method of it): a cycle through C++ that Python's collector sees
// only because the object's wrapper, when it owns the object, visits the callables of the
// handlers the object owns, and disconnects them when the collector clears it.

int TarnwickSignalHandlers::visitOwnedHandlers(QObject* object, visitproc visit, void* arg)
{
  if (_firstReceiverOfOwner.isEmpty()) {
    return 0;
  }
  return forObjectAndDescendants(object, [this, visit, arg](QObject* owner) {
    return forEachReceiverOf(owner, [visit, arg](TarnwickSignalReceiver* receiver) {
      PyObject* callable = receiver->callable();
      return callable ? visit(callable, arg) : 0;
    });
  });
}

void TarnwickSignalHandlers::removeOwnedHandlers(QObject* object)
{
  if (_firstReceiverOfOwner.isEmpty()) {
    return;
  }
  QVarLengthArray<TarnwickSignalReceiver*, 8> owned;
  forObjectAndDescendants(object, [this, &owned](QObject* owner) {
    return forEachReceiverOf(owner, [&owned](TarnwickSignalReceiver* receiver) {
      owned.append(receiver);
      return 0;
    });
  });
  // Every receiver leaves the tables before any callable is let go of: their deallocation
  // may run Python code, which must find none of them.
  QVarLengthArray<PyObject*, 8> callables;
  for (TarnwickSignalReceiver* receiver : owned) {
    forget(receiver);
    callables.append(receiver->detachCallable());
    receiver->deleteLater();
  }
  for (PyObject* callable : callables) {
    Py_XDECREF(callable);
  }
}

// ---------------------------------------------------------------- coroutines

TarnwickObjectPtr TarnwickSignalHandlers::checkAndRunCoroutine(const TarnwickObjectPtr& object)
{
  TarnwickObjectPtr task;
  if (!object || Py_TYPE(object.object()) != &PyCoro_Type) {
    return task;
  }
  if (!_asyncioEnsureFuture) {
    TarnwickDiagnostics::line("Tarnwick: ensure_future not initialized");
    return task;
  }
  task.setNewRef(PyObject_CallOneArg(_asyncioEnsureFuture, object));
  if (task && _taskDoneCallback) {
    PyObject* added = PyObject_CallMethod(task, "add_done_callback", "O", _taskDoneCallback.object());
    Py_XDECREF(added);
  }
  return task;
}

TarnwickObjectPtr TarnwickSignalHandlers::createAsyncioFuture()
{
  TarnwickObjectPtr future;
  if (!_asyncioFuture) {
    TarnwickDiagnostics::line("Tarnwick: _pyFutureClass not initialized");
    return future;
  }
  future.fromVariant(_asyncioFuture.call());
  return future;
}

void TarnwickSignalHandlers::setTaskDoneCallback(const TarnwickObjectPtr& callable)
{
  // None means no callback: add_done_callback(None) would fail for every task.
  _taskDoneCallback = callable.object() == Py_None ? TarnwickObjectPtr() : callable;
}
