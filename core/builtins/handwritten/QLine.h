  // Mixed comparisons: Qt 6.4 compares a QLine with a QLineF only through an implicit conversion,
  // which no slot offers Python. Both sides are compared as QLineF.
  bool __eq__(QLine* theWrappedObject, const QLineF& other) { return theWrappedObject->toLineF() == other; }
  bool __ne__(QLine* theWrappedObject, const QLineF& other) { return theWrappedObject->toLineF() != other; }
