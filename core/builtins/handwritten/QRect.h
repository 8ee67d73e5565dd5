  // Mixed comparisons: Qt 6.4 compares a QRect with a QRectF only through an implicit conversion,
  // which no slot offers Python. Both sides are compared as QRectF, the QRect's made from its
  // corners (its width() is undefined once it leaves int).
  bool __eq__(QRect* self, const QRectF& other) { return TarnwickIntGeometry::wide(*self) == other; }
  bool __ne__(QRect* self, const QRectF& other) { return TarnwickIntGeometry::wide(*self) != other; }
