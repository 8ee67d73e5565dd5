  // Mixed comparisons: Qt 6.4 compares a QPointF with a QPoint only through an implicit conversion,
  // which no slot offers Python. Both sides are compared as QPointF.
  bool __eq__(QPointF* theWrappedObject, const QPoint& other) { return *theWrappedObject == other.toPointF(); }
  bool __ne__(QPointF* theWrappedObject, const QPoint& other) { return *theWrappedObject != other.toPointF(); }
