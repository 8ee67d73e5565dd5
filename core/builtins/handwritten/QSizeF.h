  // Mixed comparisons: Qt 6.4 compares a QSizeF with a QSize only through an implicit conversion,
  // which no slot offers Python. Both sides are compared as QSizeF.
  bool __eq__(QSizeF* self, const QSize& other) { return *self == other.toSizeF(); }
  bool __ne__(QSizeF* self, const QSize& other) { return *self != other.toSizeF(); }
