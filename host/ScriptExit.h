#pragma once
// A SystemExit raised anywhere in a script ends it as it ends a plain Python program.
//
// Raised by the script's own code, it unwinds the script's frames and reaches the runner as the
// script's end. Raised in Python code that Qt called back (a slot, a signal handler, an
// override, on any thread), it reaches the runtime's SystemExit handler instead, where a plain
// program would have ended: the runner then leaves every event loop of the application thread
// at once and raises SystemExit again in the Python code that next runs on that thread, which
// is the script's own code once app.exec(), QEventLoop.exec(), a dialog's exec() or
// processEvents() returns into it. So nothing more of the script runs while its frames unwind
// (their finally blocks and with statements do, as Python runs them), and Python code that Qt
// calls back meanwhile is ended the same way. The first SystemExit's code is the exit status.
#include <QtGlobal>

class Tarnwick;

class ScriptExit
{
public:
  //! Turns the runtime's SystemExit into its signal and follows the signal. Lock: held.
  explicit ScriptExit(Tarnwick* runtime);

  //! The script's code has returned, however it ended: SystemExit is no longer raised in the
  //! Python code that runs afterwards (jobs, threads and atexit handlers at the end). Lock: held.
  void scriptReturned();

  //! Whether a SystemExit was raised, and the first one's exit code. Lock: held, or the
  //! runtime stopped.
  bool requested() const { return _requested; }
  int exitCode() const { return _exitCode; }

private:
  Q_DISABLE_COPY(ScriptExit)
  void exitRaised(int exitCode);
  static int raiseInScript(void* self);

  // Read and written with the interpreter lock held: the runtime emits its signal, and Python
  // runs the pending call, only with it.
  bool _requested = false;
  int _exitCode = 0;
  bool _scriptReturned = false;
  bool _raisePending = false;  // a raise waits for the application thread's next instruction
};
