  // Mixed comparisons: Qt 6.4 compares a QPoint with a QPointF only through an implicit conversion,
  // which no slot offers Python. Both sides are compared as QPointF.
  bool __eq__(QPoint* self, const QPointF& other) { return self->toPointF() == other; }
  bool __ne__(QPoint* self, const QPointF& other) { return self->toPointF() != other; }
