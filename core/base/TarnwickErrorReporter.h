#pragma once
// How code below the runtime reports a pending Python error: the runtime installs its error
// handler at start-up (it prints the error, remembers that one occurred and turns SystemExit
// into its exit signal), so a signal handler or an override that raises is reported the same
// way as a failed evaluation.
#include "TarnwickExport.h"

class TARNWICK_EXPORT TarnwickErrorReporter
{
public:
  //! Reports and clears the pending error; returns whether one was reported.
  typedef bool Handler(bool printStack);

  //! Installs the runtime's handler; null while the runtime is down.
  static void setHandler(Handler* handler) { _handler = handler; }
  //! Reports and clears the pending Python error through the runtime's handler, or prints it
  //! when the runtime is down; returns whether an error was reported.
  static bool report(bool printStack = true);

private:
  inline static Handler* _handler = nullptr;
};
