// Error reporting and the redirection of Python's standard streams.
#include "Tarnwick.h"

#include "TarnwickDiagnostics.h"
#include "TarnwickPrivate.h"
#include "TarnwickStdRedirect.h"

#include <cstdio>
#include <iostream>

bool Tarnwick::handleError(bool printStack)
{
  if (!PyErr_Occurred()) {
    clearError();
    return false;
  }
  if (_p->_systemExitExceptionHandlerEnabled && PyErr_ExceptionMatches(PyExc_SystemExit)) {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    fflush(stdout);
    int exitCode = 0;
    PyObject* code = value;
    Py_XINCREF(code);
    if (code && code != Py_None && PyExceptionInstance_Check(code)) {
      PyObject* attribute = PyObject_GetAttrString(code, "code");
      if (attribute) {
        Py_DECREF(code);
        code = attribute;
      } else {
        PyErr_Clear();
      }
    }
    if (!code || code == Py_None) {
      exitCode = 0;
    } else if (PyLong_Check(code)) {
      exitCode = int(PyLong_AsLong(code));
      PyErr_Clear();
    } else {
      PyObject* stdErr = PySys_GetObject("stderr");
      if (stdErr && stdErr != Py_None) {
        PyFile_WriteObject(code, stdErr, Py_PRINT_RAW);
      } else {
        PyObject_Print(code, stderr, Py_PRINT_RAW);
        fflush(stderr);
      }
      PyErr_Clear();
      PySys_WriteStderr("\n");
      exitCode = 1;
    }
    Py_XDECREF(code);
    PyErr_Restore(type, value, traceback);
    PyErr_Clear();
    Q_EMIT systemExitExceptionRaised(exitCode);
    clearError();
    return false;
  }
  if (printStack) {
    PyErr_Print();
  } else {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    // The exception carries its own traceback, which the display prints whatever traceback
    // it is given: it is taken off for the display and put back afterwards.
    PyObject* ownTraceback = value && PyExceptionInstance_Check(value) ? PyException_GetTraceback(value) : nullptr;
    if (ownTraceback) {
      PyException_SetTraceback(value, Py_None);
    }
    PyErr_Display(type, value, nullptr);
    if (ownTraceback) {
      PyException_SetTraceback(value, ownTraceback);
      Py_DECREF(ownTraceback);
    }
    PyErr_Restore(type, value, traceback);
    PyErr_Clear();
  }
  _p->_hadError = true;
  return true;
}

bool Tarnwick::hadError() const
{
  return _p->_hadError;
}

void Tarnwick::clearError()
{
  _p->_hadError = false;
}

void Tarnwick::setSystemExitExceptionHandlerEnabled(bool value)
{
  _p->_systemExitExceptionHandlerEnabled = value;
}

bool Tarnwick::systemExitExceptionHandlerEnabled() const
{
  return _p->_systemExitExceptionHandlerEnabled;
}

void Tarnwick::stdOutRedirectCB(const QString& str)
{
  if (_self) {
    Q_EMIT _self->pythonStdOut(str);
  } else {
    std::cout << str.toUtf8().constData() << std::endl;
  }
}

void Tarnwick::stdErrRedirectCB(const QString& str)
{
  if (_self) {
    Q_EMIT _self->pythonStdErr(str);
  } else {
    std::cerr << str.toUtf8().constData() << std::endl;
  }
}

namespace {

// Sets sys.<target> to sys.<source> when the source attribute exists.
void setSysStream(const char* target, const char* source)
{
  PyObject* stream = PySys_GetObject(source);
  if (stream) {
    PySys_SetObject(target, stream);
  }
}

}  // namespace

void Tarnwick::setRedirectStdOutCallbackEnabled(bool enabled)
{
  if (enabled) {
    setSysStream("stdout", "tarnwick_stdout");
    setSysStream("stderr", "tarnwick_stderr");
  } else {
    setSysStream("stdout", "tarnwick_original_stdout");
    setSysStream("stderr", "tarnwick_original_stderr");
  }
}

bool Tarnwick::redirectStdOutCallbackEnabled() const
{
  PyObject* redirect = PySys_GetObject("tarnwick_stdout");
  PyObject* current = PySys_GetObject("stdout");
  if (!redirect || !current) {
    return false;
  }
  const int equal = PyObject_RichCompareBool(redirect, current, Py_EQ);
  if (equal < 0) {
    PyErr_Clear();
  }
  return equal == 1;
}

void Tarnwick::setRedirectStdInCallback(TarnwickStdInReadHook* callback, void* callbackData)
{
  if (!callback) {
    TarnwickDiagnostics::line("Tarnwick::setRedirectStdInCallback - callback parameter is NULL !");
    return;
  }
  if (!PySys_GetObject("tarnwick_original_stdin")) {
    PyObject* stdIn = PySys_GetObject("stdin");
    PySys_SetObject("tarnwick_original_stdin", stdIn ? stdIn : Py_None);
  }
  TarnwickObjectPtr input;
  input.setNewRef(TarnwickStdInRedirectType.tp_new(&TarnwickStdInRedirectType, nullptr, nullptr));
  if (!input) {
    return;
  }
  auto* redirect = reinterpret_cast<TarnwickStdInRedirect*>(input.object());
  redirect->_cb = callback;
  redirect->_callData = callbackData;
  PySys_SetObject("stdin", input);
  PySys_SetObject("tarnwick_stdin", input);
}

void Tarnwick::setRedirectStdInCallbackEnabled(bool enabled)
{
  setSysStream("stdin", enabled ? "tarnwick_stdin" : "tarnwick_original_stdin");
}
