  // The stream operators as plain methods, one per operand type: each hands back the same
  // stream, so calls chain. A read value stays in the call's storage: what Python sees of a
  // read is the stream's position and status. The truth of a stream (which Qt 6.4 does not
  // declare) is its status being Ok.
  bool operator_cast_bool(QTextStream* self) { return self->status() == QTextStream::Ok; }
  QTextStream* writeByte(QTextStream* self, char ch) { return &(*self << ch); }
  QTextStream* writeDouble(QTextStream* self, double f) { return &(*self << f); }
  QTextStream* writeFloat(QTextStream* self, float f) { return &(*self << f); }
  QTextStream* writeLongLong(QTextStream* self, qlonglong i) { return &(*self << i); }
  QTextStream* writeInt(QTextStream* self, int i) { return &(*self << i); }
  QTextStream* writeShort(QTextStream* self, short i) { return &(*self << i); }
  QTextStream* readByte(QTextStream* self, char& ch) { return &(*self >> ch); }
  QTextStream* readDouble(QTextStream* self, double& f) { return &(*self >> f); }
  QTextStream* readFloat(QTextStream* self, float& f) { return &(*self >> f); }
  QTextStream* readLongLong(QTextStream* self, qlonglong& i) { return &(*self >> i); }
  QTextStream* readInt(QTextStream* self, int& i) { return &(*self >> i); }
  QTextStream* readShort(QTextStream* self, short& i) { return &(*self >> i); }
