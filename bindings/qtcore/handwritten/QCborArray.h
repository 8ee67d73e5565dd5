  // Index -1 appends and an index past the end pads the array up to it; Qt only asserts on
  // other negative ones.
  void insert(QCborArray* self, qsizetype i, const QCborValue& value_)
  {
    if (i < -1)
      throw TarnwickRefusal(PyExc_IndexError, "insert(qsizetype, const QCborValue&): index out of range");
    self->insert(i, value_);
  }
  // Appends in place and hands back the same array, so calls chain.
  QCborArray* __lshift__(QCborArray* self, const QCborValue& v)
  {
    *self << v;
    return self;
  }
  // Qt 6.4 orders two arrays with < only and declares no comparison with a value: an array
  // compares as the value holding it.
  bool __ne__(QCborArray* self, const QCborValue& rhs) { return QCborValue(*self) != rhs; }
  bool __lt__(QCborArray* self, const QCborValue& rhs) { return QCborValue(*self).compare(rhs) < 0; }
  bool __le__(QCborArray* self, const QCborArray& rhs) { return self->compare(rhs) <= 0; }
  bool __le__(QCborArray* self, const QCborValue& rhs) { return QCborValue(*self).compare(rhs) <= 0; }
  bool __eq__(QCborArray* self, const QCborValue& rhs) { return QCborValue(*self) == rhs; }
  bool __gt__(QCborArray* self, const QCborArray& rhs) { return self->compare(rhs) > 0; }
  bool __gt__(QCborArray* self, const QCborValue& rhs) { return QCborValue(*self).compare(rhs) > 0; }
  bool __ge__(QCborArray* self, const QCborArray& rhs) { return self->compare(rhs) >= 0; }
  bool __ge__(QCborArray* self, const QCborValue& rhs) { return QCborValue(*self).compare(rhs) >= 0; }
