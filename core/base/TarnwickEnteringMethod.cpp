// Calls into Python methods as they are entered (TarnwickEnteringMethod.h).
#include "TarnwickEnteringMethod.h"

#include "TarnwickMethodStart.h"

namespace {

//! The error a dropped call's method raises at its first instruction, made as the first call is
//! dropped; under the lock.
PyObject* s_droppedError = nullptr;

}  // namespace

TarnwickEnteringMethod::TarnwickEnteringMethod(const QObject* object) : TarnwickFrame(object)
{
  TarnwickThreadContext::python(&_state);
  _callerFrame = TarnwickMethodStart_callerFrame(_state);
  // The other threads read this thread's frames from now on.
  TarnwickThreadContext::here().callsReadElsewhere();
}

bool TarnwickEnteringMethod::dropped()
{
  if (!s_droppedError || !PyErr_ExceptionMatches(s_droppedError)) {
    return false;
  }
  PyErr_Clear();
  return true;
}

void TarnwickEnteringMethod::dropElsewhere(const QObject* object)
{
  TarnwickThreadContext::anyFrameElsewhere(TarnwickFrameKind::EntersMethod, [&](const TarnwickThreadFrame* frame) {
    const auto* entering = static_cast<const TarnwickEnteringMethod*>(frame);
    if (frame->about() != object || !TarnwickMethodStart_notBegun(entering->_state, entering->_callerFrame)) {
      return false;
    }
    if (!s_droppedError) {
      s_droppedError = PyErr_NewException("Tarnwick.MethodCallDropped", PyExc_BaseException, nullptr);
      if (!s_droppedError) {
        PyErr_Clear();
        return true;
      }
    }
    // Raised as the thread takes the lock back, still at the method's first instruction.
    PyThreadState_SetAsyncExc(entering->_state->thread_id, s_droppedError);
    return false;
  });
}
