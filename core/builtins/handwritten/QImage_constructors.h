  // An image of the given size and format whose pixels are copied from raw bytes laid
  // out as QImage lays out that format (bytesPerLine() bytes per line, padding included).
  // The data must hold at least sizeInBytes() bytes: fewer raise ValueError instead of
  // reading past the end of the buffer.
  QImage* new_QImage(const QByteArray& data, int width, int height, QImage::Format format)
  {
    TarnwickShell_QImage* image = new TarnwickShell_QImage(width, height, format);
    const qsizetype needed = image->sizeInBytes();
    if (data.size() < needed) {
      delete image;
      // The call may run with the interpreter lock released (thread support).
      TarnwickGILScope gil;
      PyErr_Format(PyExc_ValueError, "an image of %d x %d pixels in this format needs %lld bytes, the data holds %lld",
                   width, height, static_cast<long long>(needed), static_cast<long long>(data.size()));
      return nullptr;
    }
    if (needed > 0) {
      std::memcpy(image->bits(), data.constData(), size_t(needed));
    }
    return image;
  }
