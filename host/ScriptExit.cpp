#include "ScriptExit.h"

#include "Tarnwick.h"

#include <QCoreApplication>
#include <QThread>
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qthread_p.h>

ScriptExit::ScriptExit(Tarnwick* runtime)
{
  runtime->setEndingExceptionCallback(&ScriptExit::takeOver, this);
  // After the script's return a SystemExit is reported as its code, not as an error.
  runtime->setSystemExitExceptionHandlerEnabled(true);
  // Direct: the signal comes with the interpreter lock held, on the thread that raised.
  QObject::connect(
    runtime, &Tarnwick::systemExitExceptionRaised, runtime,
    [this](int exitCode) {
      if (!_requested) {
        _requested = true;
        _exitCode = exitCode;
      }
    },
    Qt::DirectConnection);
}

void ScriptExit::scriptReturned()
{
  _scriptReturned = true;
  _unwinding = nullptr;
  _raisedTraceback = nullptr;
}

bool ScriptExit::takeOver(PyObject* exception, void* self)
{
  ScriptExit* exit = static_cast<ScriptExit*>(self);
  if (exit->_scriptReturned) {
    // The script's own end, or a job's at the end: no script left to end.
    return false;
  }
  if (exception == exit->_unwinding.object()) {
    // Back from a slot that the raise ended on its way: the slot's frame is no part of it.
    PyException_SetTraceback(exception, exit->_raisedTraceback ? exit->_raisedTraceback.object() : Py_None);
  } else {
    exit->_unwinding = exception;
    exit->_raisedTraceback.setNewRef(PyException_GetTraceback(exception));
  }
  // Every loop of the application thread, the nested ones too (a dialog's, a QEventLoop's),
  // returns; one started before the exception reaches the script returns at once. From another
  // thread the application thread is asked to, as it alone may touch its loops. The loops'
  // return code is never seen: the exception is raised where they return into Python.
  QMetaObject::invokeMethod(
    QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::AutoConnection);
  // One pending raise at a time: a second would interrupt the finally blocks the first unwinds.
  // Python runs it on the application thread before its next instruction there.
  if (!exit->_raisePending && Py_AddPendingCall(&ScriptExit::raiseInScript, exit) == 0) {
    exit->_raisePending = true;
  }
  return true;
}

int ScriptExit::raiseInScript(void* self)
{
  ScriptExit* exit = static_cast<ScriptExit*>(self);
  exit->_raisePending = false;
  if (exit->_scriptReturned || !exit->_unwinding) {
    return 0;
  }
  if (QThread::currentThread()->loopLevel() == 0) {
    // Every loop was left, so this is the script's own code (or a slot Qt calls outside any
    // loop, which the exception ends and brings back here): from now on the script runs as a
    // plain program goes on after its exception, and a loop its finally or except block starts
    // runs, where QCoreApplication::exit would have left it returning at once.
    QObjectPrivate::get(QCoreApplication::instance())->threadData.loadRelaxed()->quitNow = false;
  }
  PyObject* exception = exit->_unwinding.object();
  PyException_SetTraceback(exception, exit->_raisedTraceback ? exit->_raisedTraceback.object() : Py_None);
  PyErr_SetRaisedException(Py_NewRef(exception));
  return -1;
}
