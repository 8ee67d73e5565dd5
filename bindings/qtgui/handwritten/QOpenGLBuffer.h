  // Qt 6.4 has no QOpenGLBuffer::swap: the two objects trade the buffers they share out.
  void swap(QOpenGLBuffer* theWrappedObject, QOpenGLBuffer& other)
  {
    const QOpenGLBuffer mine(*theWrappedObject);
    *theWrappedObject = other;
    other = mine;
  }
