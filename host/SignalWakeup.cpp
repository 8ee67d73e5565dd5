#include "SignalWakeup.h"

#include "Tarnwick.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

SignalWakeup::SignalWakeup()
{
  // Not blocking: the signal handler must never wait on a full pipe (a full one wakes the loop
  // all the same, so Python need not warn of it).
  if (pipe2(_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    _pipe[0] = _pipe[1] = -1;
    return;
  }
  TarnwickObjectPtr signalModule;
  signalModule.setNewRef(PyImport_ImportModule("signal"));
  TarnwickObjectPtr setWakeupFd;
  if (signalModule) {
    setWakeupFd.setNewRef(PyObject_GetAttrString(signalModule, "set_wakeup_fd"));
  }
  TarnwickObjectPtr arguments;
  arguments.setNewRef(Py_BuildValue("(i)", _pipe[1]));
  TarnwickObjectPtr keywords;
  keywords.setNewRef(Py_BuildValue("{sO}", "warn_on_full_buffer", Py_False));
  TarnwickObjectPtr previous;
  if (setWakeupFd && arguments && keywords) {
    previous.setNewRef(PyObject_Call(setWakeupFd, arguments, keywords));
  }
  if (!previous) {
    // Ctrl-C then waits for the next slot, as it would without this.
    Tarnwick::self()->handleError(true);
    return;
  }
  _notifier = new QSocketNotifier(_pipe[0], QSocketNotifier::Read);
  QObject::connect(_notifier, &QSocketNotifier::activated, [this] { runHandlers(); });
}

SignalWakeup::~SignalWakeup()
{
  delete _notifier;
  // Python, which writes to the pipe, has ended by now.
  if (_pipe[0] >= 0) {
    ::close(_pipe[0]);
    ::close(_pipe[1]);
  }
}

void SignalWakeup::stop()
{
  if (_notifier) {
    _notifier->setEnabled(false);
  }
}

void SignalWakeup::runHandlers()
{
  char numbers[64];
  while (::read(_pipe[0], numbers, sizeof numbers) > 0) {
  }
  TarnwickGILScope gil;
  // Nothing when Python already ran them: the signal came while Python code ran.
  if (PyErr_CheckSignals() != 0) {
    Tarnwick::self()->handleError(true);
  }
}
