#pragma once
// A SystemExit or KeyboardInterrupt raised anywhere in a script ends it as it ends a plain Python
// program.
//
// Raised by the script's own code, it unwinds the script's frames and reaches the runner as the
// script's end. Raised in Python code that Qt called back (a slot, a signal handler, an
// override, on any thread; a KeyboardInterrupt also by Python's SIGINT handler while the loop
// waits, see SignalWakeup.h), it reaches the runtime's handleError instead, where a plain
// program would have gone on unwinding toward the script: the runner takes it there, leaves
// every event loop of the application thread at once and raises that same exception again in
// the Python code that next runs on that thread, which is the script's own code once
// app.exec(), QEventLoop.exec(), a dialog's exec() or processEvents() returns into it. So
// nothing more of the script runs while its frames unwind (their finally blocks and with
// statements do, as Python runs them), Python code that Qt calls back meanwhile is ended by the
// same exception, and the script may catch it as it would catch it around a plain call: it
// sees the slot's code and traceback, and the exit status follows how the script then ends.
//
// An exception that reaches the runner while another is still on its way to the script (a slot
// that exits on another thread, Ctrl-C while the loops are left) replaces it, as an exception
// raised while another unwinds (in a finally block) replaces it in Python.
#include "TarnwickObjectPtr.h"

class Tarnwick;

class ScriptExit
{
public:
  //! Takes over the runtime's SystemExit and KeyboardInterrupt. Lock: held.
  explicit ScriptExit(Tarnwick* runtime);

  //! The script's code has returned, however it ended: from then on a SystemExit goes to the
  //! runtime's signal (its code is the status, see exitCode) and nothing is raised again in the
  //! Python code that runs at the end (jobs, threads and atexit handlers). Lock: held.
  void scriptReturned();

  //! Whether a SystemExit reached the runtime after the script returned (the script's own
  //! uncaught one, then a job's at the end), and the first one's exit code. Lock: held, or the
  //! runtime stopped.
  bool requested() const { return _requested; }
  int exitCode() const { return _exitCode; }

private:
  Q_DISABLE_COPY(ScriptExit)
  static bool takeOver(PyObject* exception, void* self);
  static int raiseInScript(void* self);

  // Read and written with the interpreter lock held: the runtime calls takeOver, and Python
  // runs the pending call, only with it.
  bool _requested = false;
  int _exitCode = 0;
  bool _scriptReturned = false;
  bool _raisePending = false;  // a raise waits for the application thread's next instruction
  // The exception on its way to the script's frame, and its traceback where it was raised: a
  // slot that the raise ends on the way adds its own frame, which the script must not see.
  TarnwickObjectPtr _unwinding;
  TarnwickObjectPtr _raisedTraceback;
};
