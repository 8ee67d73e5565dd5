#pragma once
// Taking the interpreter lock back ahead of a thread that runs Python (inside the core only:
// TarnwickGILScope and TarnwickThreadStateSaver use it).
#ifdef __cplusplus
extern "C" {
#endif

//! Called right before this thread takes the interpreter lock (PyEval_RestoreThread,
//! PyGILState_Ensure): asks the thread that holds it to give it up at its next check
//! instead of after the switch interval. Does nothing where this thread holds the lock
//! itself, where nobody holds it, or while the interpreter finalizes.
void TarnwickLock_requestFromHolder(void);

#ifdef __cplusplus
}
#endif
