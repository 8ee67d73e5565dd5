  // Mixed comparisons: Qt 6.4 compares a QSize with a QSizeF only through an implicit conversion,
  // which no slot offers Python. Both sides are compared as QSizeF.
  bool __eq__(QSize* self, const QSizeF& other) { return self->toSizeF() == other; }
  bool __ne__(QSize* self, const QSizeF& other) { return self->toSizeF() != other; }
