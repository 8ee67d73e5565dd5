  // The stream works on the wrapped array itself. Declared after the const QByteArray& form,
  // which reads a copy: the runtime tries later constructors first, so a wrapped QByteArray
  // reaches this one.
  QTextStream* new_QTextStream(TarnwickNotNull<TarnwickKeepAlive<QByteArray*>> array)
  {
    return new TarnwickShell_QTextStream(array, QIODeviceBase::ReadWrite);
  }
  QTextStream* new_QTextStream(TarnwickNotNull<TarnwickKeepAlive<QByteArray*>> array, QIODevice::OpenMode openMode)
  {
    return new TarnwickShell_QTextStream(array, openMode);
  }
