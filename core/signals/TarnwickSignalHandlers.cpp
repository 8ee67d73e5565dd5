// The registry of Python signal handlers: one TarnwickSignalReceiver per connection,
// kept by (sender, signal index) so that handlers can be removed by callable or all at once;
// coroutines returned by handlers run as asyncio tasks, and the host can also ask for a new
// asyncio Future.
#include "TarnwickSignalHandlers.h"

#include "TarnwickDiagnostics.h"
#include "TarnwickSignalReceiver.h"

#include <QThread>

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
  // Detach the map first: the receivers' destructors must find nothing to remove.
  const QMultiHash<QPair<QObject*, int>, TarnwickSignalReceiver*> receivers = _signalReceivers;
  _signalReceivers.clear();
  _receiversByOwner.clear();
  for (TarnwickSignalReceiver* receiver : receivers) {
    receiver->markAsRemoved();
    delete receiver;
  }
}


bool TarnwickSignalHandlers::addSignalHandler(QObject* sender, const char* signal, PyObject* callable)
{
  TarnwickGILScope gil;
  if (!sender || !callable) {
    return false;
  }
  const int index = TarnwickSignalReceiver::getSignalIndex(sender, signal);
  if (index < 0) {
    return false;
  }
  auto* receiver = new TarnwickSignalReceiver(sender, index, callable);
  _signalReceivers.insert(qMakePair(sender, index), receiver);
  _receiversByOwner.insert(receiver->ownerObject(), receiver);
  return true;
}

bool TarnwickSignalHandlers::removeSignalHandler(QObject* sender, const char* signal, PyObject* callable)
{
  TarnwickGILScope gil;
  const int index = TarnwickSignalReceiver::getSignalIndex(sender, signal);
  if (index < 0) {
    return false;
  }
  bool removed = false;
  auto it = _signalReceivers.find(qMakePair(sender, index));
  while (it != _signalReceivers.end() && it.key() == qMakePair(sender, index)) {
    TarnwickSignalReceiver* receiver = it.value();
    if (!callable || receiver->isSameCallable(callable)) {
      receiver->markAsRemoved();
      receiver->deleteLater();
      it = _signalReceivers.erase(it);
      _receiversByOwner.remove(receiver->ownerObject(), receiver);
      removed = true;
    } else {
      ++it;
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
  _receiversByOwner.remove(receiver->ownerObject(), receiver);
}

// ---------------------------------------------------------------- the collector
//
// A handler's callable often refers back to the object whose signal it handles (a lambda
// using the object, a bound method of it): a cycle through C++ that Python's collector sees
// only because the object's wrapper, when it owns the object, visits the callables of the
// handlers the object owns, and disconnects them when the collector clears it.

int TarnwickSignalHandlers::visitOwnedHandlers(QObject* object, visitproc visit, void* arg)
{
  if (_receiversByOwner.isEmpty()) {
    return 0;
  }
  return forObjectAndDescendants(object, [this, visit, arg](QObject* owner) {
    for (auto [it, end] = _receiversByOwner.equal_range(owner); it != end; ++it) {
      if (PyObject* callable = it.value()->callable()) {
        if (const int stop = visit(callable, arg)) {
          return stop;
        }
      }
    }
    return 0;
  });
}

void TarnwickSignalHandlers::removeOwnedHandlers(QObject* object)
{
  if (_receiversByOwner.isEmpty()) {
    return;
  }
  QVarLengthArray<TarnwickSignalReceiver*, 8> owned;
  forObjectAndDescendants(object, [this, &owned](QObject* owner) {
    for (auto [it, end] = _receiversByOwner.equal_range(owner); it != end; ++it) {
      owned.append(it.value());
    }
    return 0;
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
  PyObject* args = PyTuple_Pack(1, object.object());
  task.setNewRef(PyObject_CallObject(_asyncioEnsureFuture, args));
  Py_DECREF(args);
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
  if (callable.object() == Py_None) {
    _taskDoneCallback = TarnwickObjectPtr();
  } else {
    _taskDoneCallback = callable;
  }
}
