#pragma once
// Where a thread stands in a call into a Python function (inside the core only:
// TarnwickEnteringMethod uses it).
#ifdef __cplusplus
extern "C" {
#endif

//! Python's thread state (PyThreadState).
struct _ts;

//! The Python frame the thread runs now (null when none), as a call it makes into a Python function
//! finds it: the frame that call returns to. The thread holds the lock.
const void* TarnwickMethodStart_callerFrame(struct _ts* state);
//! Whether the thread, which does not hold the lock now, stands at the first instruction of a
//! Python function it called from callerFrame (TarnwickMethodStart_callerFrame()), none of which
//! has run: Python gave the lock up there, as it may at the start of any function, and takes it
//! back before it runs the function. The caller holds the lock.
int TarnwickMethodStart_notBegun(struct _ts* state, const void* callerFrame);

#ifdef __cplusplus
}
#endif
