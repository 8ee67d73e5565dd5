  // Mixed comparisons: Qt 6.4 compares a QRectF with a QRect only through an implicit conversion,
  // which no slot offers Python. Both sides are compared as QRectF.
  bool __eq__(QRectF* theWrappedObject, const QRect& other) { return *theWrappedObject == other.toRectF(); }
  bool __ne__(QRectF* theWrappedObject, const QRect& other) { return *theWrappedObject != other.toRectF(); }
