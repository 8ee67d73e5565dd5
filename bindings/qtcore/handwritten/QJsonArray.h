  // Appends in place and hands back the same array, so calls chain; Qt 6.4 declares no
  // comparison of an array with a value, which compares the array held as a value.
  QJsonArray* __lshift__(QJsonArray* self, const QJsonValue& v)
  {
    *self << v;
    return self;
  }
  bool __ne__(QJsonArray* self, const QJsonValue& rhs) { return QJsonValue(*self) != rhs; }
  bool __eq__(QJsonArray* self, const QJsonValue& rhs) { return QJsonValue(*self) == rhs; }
