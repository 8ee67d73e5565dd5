#include "ScriptExit.h"

#include "Tarnwick.h"

#include <QCoreApplication>

ScriptExit::ScriptExit(Tarnwick* runtime)
{
  runtime->setSystemExitExceptionHandlerEnabled(true);
  // Direct: the signal comes with the interpreter lock held, on the thread that raised.
  QObject::connect(
    runtime, &Tarnwick::systemExitExceptionRaised, runtime, [this](int exitCode) { exitRaised(exitCode); },
    Qt::DirectConnection);
}

void ScriptExit::scriptReturned()
{
  _scriptReturned = true;
}

void ScriptExit::exitRaised(int exitCode)
{
  if (!_requested) {
    _requested = true;
    _exitCode = exitCode;
  }
  if (_scriptReturned) {
    // The script's own end, or a job's at the end: no script left to end.
    return;
  }
  // Every loop of the application thread, the nested ones too (a dialog's, a QEventLoop's),
  // returns; one started afterwards returns at once. From another thread the application
  // thread is asked to, as it alone may touch its loops.
  const int status = _exitCode;
  QMetaObject::invokeMethod(
    QCoreApplication::instance(), [status] { QCoreApplication::exit(status); }, Qt::AutoConnection);
  // One pending raise at a time: a second would interrupt the finally blocks the first unwinds.
  // Python runs it on the application thread before its next instruction there.
  if (!_raisePending && Py_AddPendingCall(&ScriptExit::raiseInScript, this) == 0) {
    _raisePending = true;
  }
}

int ScriptExit::raiseInScript(void* self)
{
  ScriptExit* exit = static_cast<ScriptExit*>(self);
  exit->_raisePending = false;
  if (exit->_scriptReturned) {
    return 0;
  }
  PyObject* code = PyLong_FromLong(exit->_exitCode);
  if (code) {
    PyErr_SetObject(PyExc_SystemExit, code);
    Py_DECREF(code);
  }
  return -1;
}
