// A file that keeps what its thread does by itself: both lines are faults.
static int depth = 0;  // a thread_local in a comment is no fault
thread_local int calls = 0;
const char* text = "_PyThreadState_UncheckedGet in a string is no fault";
bool holdsLock() { return _PyThreadState_UncheckedGet() != nullptr; }
