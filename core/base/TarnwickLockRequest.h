#pragma once
// Taking the interpreter lock back ahead of a thread that runs Python (inside the core only:
// TarnwickGILScope and TarnwickThreadStateSaver use it).
#ifdef __cplusplus
extern "C" {
#endif

//! Called right before this thread, which holds no lock, takes the interpreter lock
//! (PyEval_RestoreThread, PyGILState_Ensure): asks the thread that holds it to give it up at
//! its next check instead of after the switch interval, and while the lock changes hands
//! shortens the interval of the wait. (Called by a thread that holds the lock, the request
//! would make it drop the lock to nobody at its next check.) Does nothing while the
//! interpreter finalizes. Returns what TarnwickLock_endWait is to be given once this thread
//! holds the lock.
int TarnwickLock_beginWait(void);
void TarnwickLock_endWait(int shortened);

#ifdef __cplusplus
}
#endif
