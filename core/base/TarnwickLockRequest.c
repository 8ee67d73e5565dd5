/* Taking the interpreter lock back ahead of a thread that runs Python.

   A thread that released the lock around a C++ call takes it back after the call, and for
   every Python callback Qt makes during the call. When another thread runs pure Python, the
   interpreter hands the lock over only once a waiter has waited its switch interval (5 ms)
   and then sets the holder's drop request; a call that makes thousands of callbacks then
   waits thousands of intervals. Here the thread sets that same request at once, before it
   starts to wait.

   Why this cannot deadlock: the request is set only by a thread that holds no lock and enters
   the interpreter's own wait for the lock right after (the caller's contract), which returns
   only once that thread holds the lock and which clears a request still pending then. A
   holder that honours the request gives the lock up and waits until some thread has taken
   it, which the requester, already waiting, does (or another waiter does first). That is the
   very state the interpreter reaches itself when its waiter's interval runs out: nothing new
   can block. Nobody holds the lock less than before either: a C++ thread that needs it while
   a call runs gets it as before, only sooner. The request is a hint written without the
   lock's mutex: a lost race leaves the interpreter's timed request to do the work.

   Written in C because it reads the interpreter's lock state through CPython's internal
   headers of this very version, which C++ cannot include. */
#define Py_BUILD_CORE 1
#include <Python.h>
#include "internal/pycore_interp.h"

#include "TarnwickLockRequest.h"

void TarnwickLock_requestFromHolder(void)
{
  /* This thread holds the lock already (a nested scope): a request would make it drop the
     lock to nobody at its next check. */
  if (_PyThreadState_UncheckedGet() != NULL) {
    return;
  }
  /* A finalizing interpreter ends the threads that wait for the lock, so the requester
     might never take it. */
  if (_Py_IsFinalizing()) {
    return;
  }
  PyInterpreterState* interp = PyInterpreterState_Main();
  if (interp == NULL) {
    return;
  }
  struct _ceval_state* ceval = &interp->ceval;
  if (ceval->gil == NULL || !_Py_atomic_load_relaxed(&ceval->gil->locked)) {
    return;
  }
  _Py_atomic_store_relaxed(&ceval->gil_drop_request, 1);
  _Py_atomic_store_relaxed(&ceval->eval_breaker, 1);
}
