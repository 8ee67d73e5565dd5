  // Mixed comparisons: Qt 6.4 compares a QPoint with a QPointF only through an implicit conversion,
  // which no slot offers Python. Both sides are compared as QPointF.
  bool __eq__(QPoint* theWrappedObject, const QPointF& other) { return theWrappedObject->toPointF() == other; }
  bool __ne__(QPoint* theWrappedObject, const QPointF& other) { return theWrappedObject->toPointF() != other; }
