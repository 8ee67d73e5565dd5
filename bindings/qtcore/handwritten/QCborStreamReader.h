  // One chunk of the current string, null at its end or on an error; the result code stays
  // in C++. Qt only asserts on the kind of the current element.
  QByteArray readByteArray(QCborStreamReader* self)
  {
    if (!self->isByteArray())
      throw TarnwickRefusal(PyExc_RuntimeError, "readByteArray(): not allowed while isByteArray() is false");
    auto r = self->readByteArray();
    return r.status == QCborStreamReader::Ok ? r.data : QByteArray();
  }
  QString readString(QCborStreamReader* self)
  {
    if (!self->isString())
      throw TarnwickRefusal(PyExc_RuntimeError, "readString(): not allowed while isString() is false");
    auto r = self->readString();
    return r.status == QCborStreamReader::Ok ? r.data : QString();
  }
  // The tag number as a plain integer.
  qint64 toTag(QCborStreamReader* self)
  {
    if (!self->isTag())
      throw TarnwickRefusal(PyExc_RuntimeError, "toTag(): not allowed while isTag() is false");
    return qint64(self->toTag());
  }
