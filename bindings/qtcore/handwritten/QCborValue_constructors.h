  // UTF-8 text up to its terminating zero; the value holds its own copy.
  QCborValue* new_QCborValue(const char* s) { return new QCborValue(QString::fromUtf8(s)); }
