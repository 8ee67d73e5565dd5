/*
 * Looks up the limits of an integer meta type in a constant table and tests Python numbers against
 * them. ofMetaType fills the range that contains then compares with, and raisePropertyOverflow
 * reports a refused number as a Python exception. A Python int is read as signed 64 bits first,
 * and as unsigned only when it is too large for that.
 */
#include "TarnwickIntegerRange.h"

#include "TarnwickConversion.h"

#include <limits>

namespace {

// The lower limit is signed and the upper one unsigned, so that one row type can hold both the
// qint64 minimum and the quint64 maximum.
struct IntegerType
{
  int metaTypeId;
  qint64 low;
  quint64 high;
};

template <typename T>
constexpr IntegerType integerType(QMetaType::Type metaTypeId)
{
  return {metaTypeId, qint64(std::numeric_limits<T>::min()), quint64(std::numeric_limits<T>::max())};
}

// A char counts as signed, as the runtime converts it.
constexpr IntegerType kIntegerTypes[] = {
  integerType<qint8>(QMetaType::Char),
  integerType<qint8>(QMetaType::SChar),
  integerType<quint8>(QMetaType::UChar),
  integerType<qint16>(QMetaType::Short),
  integerType<quint16>(QMetaType::UShort),
  integerType<qint32>(QMetaType::Int),
  integerType<quint32>(QMetaType::UInt),
  integerType<long>(QMetaType::Long),
  integerType<unsigned long>(QMetaType::ULong),
  integerType<qint64>(QMetaType::LongLong),
  integerType<quint64>(QMetaType::ULongLong),
};

}  // namespace

bool TarnwickIntegerRange::ofMetaType(int metaTypeId, TarnwickIntegerRange& range)
{
  for (const IntegerType& type : kIntegerTypes) {
    if (type.metaTypeId == metaTypeId) {
      range._low = type.low;
      range._high = type.high;
      return true;
    }
  }
  return false;
}

bool TarnwickIntegerRange::contains(PyObject* number) const
{
  if (!PyLong_Check(number)) {
    bool ok = false;
    const qint64 value = TarnwickConv::PyObjGetLongLong(number, false, ok);
    return !ok || containsSigned(value);
  }
  int overflow = 0;
  const long long value = PyLong_AsLongLongAndOverflow(number, &overflow);
  if (overflow == 0) {
    if (value == -1 && PyErr_Occurred()) {
      PyErr_Clear();
      return false;
    }
    return containsSigned(value);
  }
  // Below the qint64 minimum, the lowest limit any row has.
  if (overflow < 0) {
    return false;
  }
  // Reached only above the qint64 maximum. 2^63 converts here and fits quint64 but not qint64;
  // 2^64 fails to convert, and its error is cleared so that the caller just gets false.
  const unsigned long long unsignedValue = PyLong_AsUnsignedLongLong(number);
  if (unsignedValue == std::numeric_limits<unsigned long long>::max() && PyErr_Occurred()) {
    PyErr_Clear();
    return false;
  }
  return containsUnsigned(unsignedValue);
}

void TarnwickIntegerRange::raisePropertyOverflow(const QMetaProperty& property, const QString& valueText)
{
  const QString message = QStringLiteral("Property '") + QString::fromLatin1(property.name()) +
                          QStringLiteral("' of type '") + QString::fromLatin1(property.typeName()) +
                          QStringLiteral("' cannot hold ") + valueText;
  PyErr_SetString(PyExc_OverflowError, message.toUtf8().constData());
}
