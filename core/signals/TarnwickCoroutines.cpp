// Coroutines returned by Python signal handlers run as asyncio tasks; the host can also
// ask for a new asyncio Future.
#include "TarnwickDiagnostics.h"
#include "TarnwickPrivate.h"

TarnwickObjectPtr TarnwickPrivate::checkAndRunCoroutine(const TarnwickObjectPtr& object)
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

TarnwickObjectPtr TarnwickPrivate::createAsyncioFuture()
{
  TarnwickObjectPtr future;
  if (!_asyncioFuture) {
    TarnwickDiagnostics::line("Tarnwick: _pyFutureClass not initialized");
    return future;
  }
  future.fromVariant(_asyncioFuture.call());
  return future;
}

void TarnwickPrivate::setTaskDoneCallback(const TarnwickObjectPtr& callable)
{
  // None means no callback: add_done_callback(None) would fail for every task.
  if (callable.object() == Py_None) {
    _taskDoneCallback = TarnwickObjectPtr();
  } else {
    _taskDoneCallback = callable;
  }
}
