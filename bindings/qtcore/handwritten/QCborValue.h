  // The tag as a plain number: QCborTag takes any value, which Python writes as an int.
  QCborValue* new_QCborValue(qint64 tag, const QCborValue& taggedValue)
  {
    return new QCborValue(QCborTag(tag), taggedValue);
  }
  qint64 tag(QCborValue* self, qint64 defaultValue) { return qint64(self->tag(QCborTag(defaultValue))); }
  // Qt 6.4 declares no comparison of a value with an array or a map: they compare as the
  // values holding them.
  bool __ne__(QCborValue* self, const QCborArray& rhs) { return *self != QCborValue(rhs); }
  bool __ne__(QCborValue* self, const QCborMap& rhs) { return *self != QCborValue(rhs); }
  bool __lt__(QCborValue* self, const QCborArray& rhs) { return self->compare(QCborValue(rhs)) < 0; }
  bool __lt__(QCborValue* self, const QCborMap& rhs) { return self->compare(QCborValue(rhs)) < 0; }
  bool __le__(QCborValue* self, const QCborValue& rhs) { return self->compare(rhs) <= 0; }
  bool __le__(QCborValue* self, const QCborArray& rhs) { return self->compare(QCborValue(rhs)) <= 0; }
  bool __le__(QCborValue* self, const QCborMap& rhs) { return self->compare(QCborValue(rhs)) <= 0; }
  bool __eq__(QCborValue* self, const QCborArray& rhs) { return *self == QCborValue(rhs); }
  bool __eq__(QCborValue* self, const QCborMap& rhs) { return *self == QCborValue(rhs); }
  bool __gt__(QCborValue* self, const QCborValue& rhs) { return self->compare(rhs) > 0; }
  bool __gt__(QCborValue* self, const QCborArray& rhs) { return self->compare(QCborValue(rhs)) > 0; }
  bool __gt__(QCborValue* self, const QCborMap& rhs) { return self->compare(QCborValue(rhs)) > 0; }
  bool __ge__(QCborValue* self, const QCborValue& rhs) { return self->compare(rhs) >= 0; }
  bool __ge__(QCborValue* self, const QCborArray& rhs) { return self->compare(QCborValue(rhs)) >= 0; }
  bool __ge__(QCborValue* self, const QCborMap& rhs) { return self->compare(QCborValue(rhs)) >= 0; }
  // A parse that reports an error, a string cut short among them, leaves Qt 6.4 a value whose
  // data it never read, and reading that value reads past it. Python gets the value the error
  // describes instead, the Invalid one; the error itself still reaches the caller.
  QCborValue static_QCborValue_fromCbor(const QByteArray& ba, QCborParserError* error = nullptr)
  {
    QCborParserError parsed;
    const QCborValue value = QCborValue::fromCbor(ba, &parsed);
    if (error) {
      *error = parsed;
    }
    return parsed.error == QCborError::NoError ? value : QCborValue(QCborValue::Invalid);
  }
  QCborValue static_QCborValue_fromCbor(QCborStreamReader& reader)
  {
    const QCborValue value = QCborValue::fromCbor(reader);
    return reader.lastError() == QCborError::NoError ? value : QCborValue(QCborValue::Invalid);
  }
