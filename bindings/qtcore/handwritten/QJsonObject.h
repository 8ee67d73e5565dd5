  // Qt 6.4 declares no comparison of an object with a value: a value that holds no object
  // compares as an empty object.
  bool __ne__(QJsonObject* self, const QJsonValue& rhs) { return *self != rhs.toObject(); }
  bool __eq__(QJsonObject* self, const QJsonValue& rhs) { return *self == rhs.toObject(); }
