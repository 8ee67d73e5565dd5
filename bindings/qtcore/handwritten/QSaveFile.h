  // Qt ends the process when a save file is closed: commit() or cancelWriting() finish it.
  // This slot hides the device's close() so that a script gets an error instead.
  void close(QSaveFile* self)
  {
    throw TarnwickRefusal(PyExc_RuntimeError, "QSaveFile cannot be closed: call commit() or cancelWriting()");
  }
