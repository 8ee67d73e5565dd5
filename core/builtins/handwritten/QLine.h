  // Mixed comparisons: Qt 6.4 compares a QLine with a QLineF only through an implicit conversion,
  // which no slot offers Python. Both sides are compared as QLineF.
  bool __eq__(QLine* self, const QLineF& other) { return self->toLineF() == other; }
  bool __ne__(QLine* self, const QLineF& other) { return self->toLineF() != other; }
