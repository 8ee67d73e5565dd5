  // Mixed comparisons: Qt 6.4 compares a QLineF with a QLine only through an implicit conversion,
  // which no slot offers Python. Both sides are compared as QLineF.
  bool __eq__(QLineF* self, const QLine& other) { return *self == other.toLineF(); }
  bool __ne__(QLineF* self, const QLine& other) { return *self != other.toLineF(); }
