  // The recorded commands are binary and hold NUL bytes: all size() of them, as bytes.
  PyObject* data(QPicture* self)
  {
    return PyBytes_FromStringAndSize(self->data(), Py_ssize_t(self->size()));
  }
