  // A locker is a context manager: the constructor has taken the lock already, so
  // entering does nothing; leaving unlocks whatever the block did (the locker only
  // unlocks what it holds). Neither returns a value, so an exception of the block
  // propagates.
  void __enter__(QWriteLocker* self) {}
  void __exit__(QWriteLocker* self, PyObject*, PyObject*, PyObject*) { self->unlock(); }
