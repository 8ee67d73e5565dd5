#pragma once
// Taking the interpreter lock back ahead of a thread that runs Python (inside the core only:
// TarnwickGILScope and TarnwickThreadStateSaver use it).
#ifdef __cplusplus
extern "C" {
#endif

//! Called right before this thread takes the interpreter lock (PyEval_RestoreThread,
//! PyGILState_Ensure): asks the thread that holds it to give it up at its next check
//! instead of after the switch interval, and while the lock changes hands shortens the
//! interval of the wait. Does nothing where this thread holds the lock itself (checked when
//! threadMayHoldLock is set; a thread that released it for a call holds none) or while the
//! interpreter finalizes. Returns what TarnwickLock_endWait is to be given once this thread
//! holds the lock.
int TarnwickLock_beginWait(int threadMayHoldLock);
void TarnwickLock_endWait(int shortened);

#ifdef __cplusplus
}
#endif
