  // A zero divisor, int or floating, gives zero margins: Qt's int division would trap and the
  // rounding of an infinite quotient is undefined. A quotient that leaves int, and a divisor that
  // is not a number, are refused. The int
  // forms come first, so that an int divisor divides as int.
  QMargins __div__(QMargins* theWrappedObject, int divisor)
  {
    if (divisor == 0) {
      return QMargins();
    }
    if (!TarnwickIntGeometry::fits(TarnwickIntGeometry::wide(*theWrappedObject) / qreal(divisor))) {
      throw std::overflow_error("operator/(int): integer overflow");   // INT_MIN / -1
    }
    return *theWrappedObject / divisor;
  }
  QMargins __div__(QMargins* theWrappedObject, double divisor)
  {
    if (divisor == 0) {
      return QMargins();
    }
    if (qIsNaN(divisor)) {
      throw std::invalid_argument("operator/(double): the divisor is not a number");   // Qt asserts
    }
    if (!TarnwickIntGeometry::fits(TarnwickIntGeometry::wide(*theWrappedObject) / divisor)) {
      throw std::overflow_error("operator/(double): integer overflow");
    }
    return *theWrappedObject / divisor;
  }
  QMargins* __idiv__(QMargins* theWrappedObject, int arg__1)
  {
    *theWrappedObject = __div__(theWrappedObject, arg__1);
    return theWrappedObject;
  }
  QMargins* __idiv__(QMargins* theWrappedObject, double arg__1)
  {
    *theWrappedObject = __div__(theWrappedObject, arg__1);
    return theWrappedObject;
  }
  // Qt 6.4 compares margins with floating margins only through a conversion: compared as QMarginsF.
  bool __eq__(QMargins* theWrappedObject, const QMarginsF& rhs) { return QMarginsF(*theWrappedObject) == rhs; }
  bool __ne__(QMargins* theWrappedObject, const QMarginsF& rhs) { return QMarginsF(*theWrappedObject) != rhs; }
