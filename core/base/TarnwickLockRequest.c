/* Taking the interpreter lock back ahead of a thread that runs Python.

   A thread that released the lock around a C++ call takes it back after the call, and for
   every Python callback Qt makes during the call. When another thread runs pure Python, the
   interpreter hands the lock over only once a waiter has waited its switch interval (5 ms)
   and then sets the holder's drop request; a call that makes thousands of callbacks then
   waits thousands of intervals. Two things shorten that wait:

   - The waiting thread sets that same drop request at once, before it starts to wait.
   - The request is lost when it lands just as another thread takes the lock (the taker
     clears a pending request, meant for the thread before it), and a thread that found the
     lock free may still lose it to a waiter woken a moment earlier. On several cores that
     happens thousands of times in such a call. So while the lock has lately changed hands,
     the interval the waiter's own timed wait uses is shortened for as long as one of these
     threads waits, and the interpreter's waiter asks the holder after microseconds. The
     last of them to get the lock puts the interval back, unless Python code set another
     meanwhile. In a process where one thread runs Python the lock never changes hands and
     nothing of this happens.

   Why this cannot deadlock: the request is set only by a thread that holds no lock and enters
   the interpreter's own wait for it right after (the caller's contract), which returns only
   once that thread holds the lock and which clears a request still pending then. A holder
   that honours the request gives the lock up and waits until some thread has taken it, which
   the requester, already waiting, does (or another waiter does first). That is the very
   state the interpreter reaches itself when its waiter's interval runs out: nothing new can
   block. The interval is a number read by the waiters and the mutex guarding its saved value
   is held for a few instructions, never while waiting for anything. Nobody holds the lock
   less than before either: a C++ thread that needs it while a call runs gets it as before,
   only sooner. The request is a hint written without the lock's mutex: a lost race leaves
   the interpreter's timed request to do the work.

   Written in C because it reads the interpreter's lock state through CPython's internal
   headers of this very version, which C++ cannot include. */
#define Py_BUILD_CORE 1
#include <Python.h>
#include "internal/pycore_interp.h"
#include "internal/pycore_runtime.h"

#include "TarnwickLockRequest.h"

#include <pthread.h>

/* The switch interval of a shortened wait, in microseconds. */
#define TARNWICK_SHORT_INTERVAL 5
/* How many takes of the lock a change of holder keeps the waits shortened for. */
#define TARNWICK_CONTENDED_TAKES 4096

static pthread_mutex_t s_intervalMutex = PTHREAD_MUTEX_INITIALIZER;
static int s_shortenedWaits;            /* threads waiting with the interval shortened */
static unsigned long s_savedInterval;   /* the interval before the first of them */
/* Hints read and written without a lock: a stale value only shortens a wait or not. */
static volatile unsigned long s_seenSwitches;
static volatile int s_contendedTakes;

static struct _gil_runtime_state* lockOfInterpreter(void)
{
  /* A finalizing interpreter ends the threads that wait for the lock, so the requester
     might never take it. */
  if (_PyRuntimeState_GetFinalizing(&_PyRuntime) != NULL) {
    return NULL;
  }
  PyInterpreterState* interp = _PyRuntime.interpreters.main;
  return interp == NULL ? NULL : interp->ceval.gil;
}

int TarnwickLock_beginWait(void)
{
  struct _gil_runtime_state* gil = lockOfInterpreter();
  if (gil == NULL) {
    return 0;
  }
  const int locked = _Py_atomic_load_relaxed(&gil->locked);
  if (locked) {
    struct _ceval_state* ceval = &_PyRuntime.interpreters.main->ceval;
    _Py_atomic_store_relaxed(&ceval->gil_drop_request, 1);
    _Py_atomic_store_relaxed(&ceval->eval_breaker, 1);
  }
  const unsigned long switches = gil->switch_number;
  if (switches != s_seenSwitches) {
    s_seenSwitches = switches;
    s_contendedTakes = TARNWICK_CONTENDED_TAKES;
  } else if (s_contendedTakes > 0) {
    s_contendedTakes = s_contendedTakes - 1;
  } else if (!locked) {
    return 0;
  }
  pthread_mutex_lock(&s_intervalMutex);
  if (s_shortenedWaits++ == 0) {
    s_savedInterval = gil->interval;
    gil->interval = TARNWICK_SHORT_INTERVAL;
  }
  pthread_mutex_unlock(&s_intervalMutex);
  return 1;
}

void TarnwickLock_endWait(int shortened)
{
  if (!shortened) {
    return;
  }
  PyInterpreterState* interp = _PyRuntime.interpreters.main;
  pthread_mutex_lock(&s_intervalMutex);
  if (--s_shortenedWaits == 0 && interp != NULL && interp->ceval.gil->interval == TARNWICK_SHORT_INTERVAL) {
    interp->ceval.gil->interval = s_savedInterval;
  }
  pthread_mutex_unlock(&s_intervalMutex);
}
