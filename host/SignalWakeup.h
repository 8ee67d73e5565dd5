#pragma once
// Python's signal handlers run while the application thread waits in an event loop.
//
// Python's own C handler of a signal (SIGINT, or one the script set with signal.signal) only
// notes it; the Python handler runs at the next instruction the main thread executes, and an
// event loop that waits for events executes none, so Ctrl-C in app.exec() would wait for the
// next slot. Python's handler also writes the signal's number to its wakeup descriptor, which
// is async-signal-safe: the runner gives it a pipe whose reading end wakes the application
// thread's loop, which then runs the Python handlers there. Their exception is reported as a
// slot's: a KeyboardInterrupt (Ctrl-C's) or a SystemExit ends the script (ScriptExit.h).
#include <QtGlobal>

class QSocketNotifier;

class SignalWakeup
{
public:
  //! On the thread that started Python, with the lock held.
  SignalWakeup();
  ~SignalWakeup();

  //! The script has returned: no loop it runs waits any more. Lock: held.
  void stop();

private:
  Q_DISABLE_COPY(SignalWakeup)
  void runHandlers();

  int _pipe[2] = {-1, -1};
  int _previousWakeup = -1;
  QSocketNotifier* _notifier = nullptr;
};
