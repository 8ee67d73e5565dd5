/* Where a thread stands in a call into a Python function (TarnwickMethodStart.h).

   A function's first instruction (its first RESUME, after what sets up its cells) checks whether
   another thread asks for the interpreter lock, and hands it over there, before any of the
   function has run. A thread that stands there waits for the lock inside that instruction, its
   frame pushed and marked as at it. Read with the lock held, which keeps the thread where it
   stands.

   Written in C because it reads the frames through CPython's internal headers of this very
   version, which C++ cannot include. */
#define Py_BUILD_CORE 1
#include <Python.h>
#include "internal/pycore_frame.h"

#include "TarnwickMethodStart.h"

/* The frame, or the nearest one it returns to, that Python code runs in: the frames a call from C
   pushes for itself are skipped. */
static _PyInterpreterFrame* runningFrame(_PyInterpreterFrame* frame)
{
  while (frame != NULL && frame->owner == FRAME_OWNED_BY_CSTACK) {
    frame = frame->previous;
  }
  return frame;
}

const void* TarnwickMethodStart_callerFrame(PyThreadState* state)
{
  return runningFrame(state->cframe->current_frame);
}

int TarnwickMethodStart_notBegun(PyThreadState* state, const void* callerFrame)
{
  _PyInterpreterFrame* frame = state->cframe->current_frame;
  if (frame == NULL || frame->owner == FRAME_OWNED_BY_CSTACK || runningFrame(frame->previous) != callerFrame) {
    return 0;
  }
  PyCodeObject* code = frame->f_code;
  return frame->prev_instr == _PyCode_CODE(code) + code->_co_firsttraceable;
}
