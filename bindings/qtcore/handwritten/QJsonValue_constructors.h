  // UTF-8 text up to its terminating zero; the value holds its own copy.
  QJsonValue* new_QJsonValue(const char* s) { return new QJsonValue(QString::fromUtf8(s)); }
