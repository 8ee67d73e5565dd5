  // Mixed comparisons: Qt 6.4 compares a QRect with a QRectF only through an implicit conversion,
  // which no slot offers Python. Both sides are compared as QRectF.
  bool __eq__(QRect* theWrappedObject, const QRectF& other) { return theWrappedObject->toRectF() == other; }
  bool __ne__(QRect* theWrappedObject, const QRectF& other) { return theWrappedObject->toRectF() != other; }
