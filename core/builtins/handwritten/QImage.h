  // Memory views over the image's own pixels (see TarnwickImageMemory::view): each view
  // writes into this image and keeps its pixel buffer alive. bits() and scanLine() detach a
  // shared image first, so writes through them change this image only.
  PyObject* bits(QImage* self)
  {
    uchar* data = self->bits();
    return TarnwickImageMemory::view(*self, data, qint64(self->bytesPerLine()) * self->height(), true);
  }
  PyObject* constBits(QImage* self)
  {
    return TarnwickImageMemory::view(*self, self->constBits(), self->sizeInBytes(), false);
  }
  PyObject* scanLine(QImage* self, int line)
  {
    // QImage only asserts on the line in debug builds.
    if (line < 0 || line >= self->height()) {
      PyErr_Format(PyExc_IndexError, "scan line %d outside the image (height %d)", line, self->height());
      return nullptr;
    }
    uchar* data = self->scanLine(line);
    return TarnwickImageMemory::view(*self, data, self->bytesPerLine(), true);
  }
  PyObject* constScanLine(QImage* self, int line)
  {
    if (line < 0 || line >= self->height()) {
      PyErr_Format(PyExc_IndexError, "scan line %d outside the image (height %d)", line, self->height());
      return nullptr;
    }
    return TarnwickImageMemory::view(*self, self->constScanLine(line), self->bytesPerLine(), false);
  }
  // Qt compares indexed images by the colours their indexes name, reading past a colour
  // table that lacks some: such images compare by their indexes instead.
  bool __eq__(QImage* self, const QImage& other)
  {
    return TarnwickImageComparison::equal(*self, other);
  }
  bool __ne__(QImage* self, const QImage& other)
  {
    return !TarnwickImageComparison::equal(*self, other);
  }
