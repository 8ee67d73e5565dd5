  // The bits as bytes, eight to a byte from the lowest bit of the first byte on: (size() + 7) / 8
  // of them, so the last byte also holds the bits past size(). Bytes, not text: the data may
  // hold zero bytes anywhere.
  PyObject* bits(QBitArray* self)
  {
    return PyBytes_FromStringAndSize(self->bits(), (self->size() + 7) / 8);
  }
