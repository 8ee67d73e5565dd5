  // Memory views over the image's own pixels (see TarnwickImageMemory::view): each view
  // keeps the pixel buffer alive. bits() and scanLine() detach a shared image first, so
  // writes through them change this image only.
  PyObject* bits(QImage* image)
  {
    uchar* data = image->bits();
    return TarnwickImageMemory::view(*image, data, qint64(image->bytesPerLine()) * image->height(), true);
  }
  PyObject* constBits(QImage* image)
  {
    return TarnwickImageMemory::view(*image, image->constBits(), image->sizeInBytes(), false);
  }
  PyObject* scanLine(QImage* image, int line)
  {
    // QImage only asserts on the line in debug builds.
    if (line < 0 || line >= image->height()) {
      PyErr_Format(PyExc_IndexError, "scan line %d outside the image (height %d)", line, image->height());
      return nullptr;
    }
    uchar* data = image->scanLine(line);
    return TarnwickImageMemory::view(*image, data, image->bytesPerLine(), true);
  }
  PyObject* constScanLine(QImage* image, int line)
  {
    if (line < 0 || line >= image->height()) {
      PyErr_Format(PyExc_IndexError, "scan line %d outside the image (height %d)", line, image->height());
      return nullptr;
    }
    return TarnwickImageMemory::view(*image, image->constScanLine(line), image->bytesPerLine(), false);
  }
  // Qt compares indexed images by the colours their indexes name, reading past a colour
  // table that lacks some: such images compare by their indexes instead.
  bool __eq__(QImage* theWrappedObject, const QImage& other)
  {
    return TarnwickImageComparison::equal(*theWrappedObject, other);
  }
  bool __ne__(QImage* theWrappedObject, const QImage& other)
  {
    return !TarnwickImageComparison::equal(*theWrappedObject, other);
  }
