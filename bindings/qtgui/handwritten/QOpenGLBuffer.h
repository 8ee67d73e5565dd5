  // Qt 6.4 has no QOpenGLBuffer::swap: the two objects trade the buffers they share out.
  void swap(QOpenGLBuffer* self, QOpenGLBuffer& other)
  {
    const QOpenGLBuffer mine(*self);
    *self = other;
    other = mine;
  }
