// The registry of Python signal handlers: one TarnwickSignalReceiver per connection,
// kept by (sender, signal index) so that handlers can be removed by callable or all at once;
// coroutines returned by handlers run as asyncio tasks, and the host can also ask for a new
// asyncio Future.
#include "TarnwickSignalHandlers.h"

#include "TarnwickDiagnostics.h"
#include "TarnwickSignalReceiver.h"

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
  const auto key = qMakePair(receiver->senderObject(), receiver->signalIndex());
  auto it = _signalReceivers.find(key);
  while (it != _signalReceivers.end() && it.key() == key) {
    if (it.value() == receiver) {
      _signalReceivers.erase(it);
      return;
    }
    ++it;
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
