  // A zero divisor, int or floating, gives zero margins: Qt's int division would trap and the
  // rounding of an infinite quotient is undefined. A quotient that leaves int, and a divisor that
  // is not a number, are refused. The int
  // forms come first, so that an int divisor divides as int.
  QMargins __div__(QMargins* self, int divisor)
  {
    if (divisor == 0) {
      return QMargins();
    }
    if (!TarnwickIntGeometry::fits(TarnwickIntGeometry::wide(*self) / qreal(divisor))) {
      throw TarnwickRefusal(PyExc_OverflowError, "operator/(int): integer overflow");   // INT_MIN / -1
    }
    return *self / divisor;
  }
  QMargins __div__(QMargins* self, double divisor)
  {
    if (divisor == 0) {
      return QMargins();
    }
    if (qIsNaN(divisor)) {
      throw TarnwickRefusal(PyExc_ValueError, "operator/(double): the divisor is not a number");   // Qt asserts
    }
    if (!TarnwickIntGeometry::fits(TarnwickIntGeometry::wide(*self) / divisor)) {
      throw TarnwickRefusal(PyExc_OverflowError, "operator/(double): integer overflow");
    }
    return *self / divisor;
  }
  QMargins* __idiv__(QMargins* self, int arg__1)
  {
    *self = __div__(self, arg__1);
    return self;
  }
  QMargins* __idiv__(QMargins* self, double arg__1)
  {
    *self = __div__(self, arg__1);
    return self;
  }
  // Qt 6.4 compares margins with floating margins only through a conversion: compared as QMarginsF.
  bool __eq__(QMargins* self, const QMarginsF& rhs) { return QMarginsF(*self) == rhs; }
  bool __ne__(QMargins* self, const QMarginsF& rhs) { return QMarginsF(*self) != rhs; }
