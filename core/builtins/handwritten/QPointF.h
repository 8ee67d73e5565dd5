  // Mixed comparisons: Qt 6.4 compares a QPointF with a QPoint only through an implicit conversion,
  // which no slot offers Python. Both sides are compared as QPointF.
  bool __eq__(QPointF* self, const QPoint& other) { return *self == other.toPointF(); }
  bool __ne__(QPointF* self, const QPoint& other) { return *self != other.toPointF(); }
