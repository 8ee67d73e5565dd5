  // Inserts the key or replaces its value.
  void insert(QCborMap* self, qint64 key, const QCborValue& value_) { (*self)[key] = value_; }
  void insert(QCborMap* self, const QString& key, const QCborValue& value_) { (*self)[key] = value_; }
  // Qt 6.4 orders two maps with < only and declares no comparison with a value: a map
  // compares as the value holding it.
  bool __ne__(QCborMap* self, const QCborValue& rhs) { return QCborValue(*self) != rhs; }
  bool __lt__(QCborMap* self, const QCborValue& rhs) { return QCborValue(*self).compare(rhs) < 0; }
  bool __le__(QCborMap* self, const QCborMap& rhs) { return self->compare(rhs) <= 0; }
  bool __le__(QCborMap* self, const QCborValue& rhs) { return QCborValue(*self).compare(rhs) <= 0; }
  bool __eq__(QCborMap* self, const QCborValue& rhs) { return QCborValue(*self) == rhs; }
  bool __gt__(QCborMap* self, const QCborMap& rhs) { return self->compare(rhs) > 0; }
  bool __gt__(QCborMap* self, const QCborValue& rhs) { return QCborValue(*self).compare(rhs) > 0; }
  bool __ge__(QCborMap* self, const QCborMap& rhs) { return self->compare(rhs) >= 0; }
  bool __ge__(QCborMap* self, const QCborValue& rhs) { return QCborValue(*self).compare(rhs) >= 0; }
