  // Qt 6.4 declares no comparison of a value with an array or an object: the array compares
  // as a value, the object with the object the value holds (an empty one when it holds none).
  bool __ne__(QJsonValue* self, const QJsonArray& rhs) { return QJsonValue(rhs) != *self; }
  bool __ne__(QJsonValue* self, const QJsonObject& rhs) { return self->toObject() != rhs; }
  bool __eq__(QJsonValue* self, const QJsonArray& rhs) { return QJsonValue(rhs) == *self; }
  bool __eq__(QJsonValue* self, const QJsonObject& rhs) { return self->toObject() == rhs; }
