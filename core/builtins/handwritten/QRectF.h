  // Mixed comparisons: Qt 6.4 compares a QRectF with a QRect only through an implicit conversion,
  // which no slot offers Python. Both sides are compared as QRectF, the QRect's made from its
  // corners (its width() is undefined once it leaves int).
  bool __eq__(QRectF* self, const QRect& other) { return *self == TarnwickIntGeometry::wide(other); }
  bool __ne__(QRectF* self, const QRect& other) { return *self != TarnwickIntGeometry::wide(other); }
