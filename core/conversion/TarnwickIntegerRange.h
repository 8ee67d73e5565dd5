#pragma once
// The values a C++ integer type can hold. A write to a typed Qt property checks its number
// against the property's type first, through the attribute or through setProperty alike:
// Qt would otherwise cut the number to the type's width and store a different one.
#include "TarnwickExport.h"

#include <QMetaProperty>
#include <QString>

class TarnwickIntegerRange
{
public:
  //! Sets range to that of an integer meta type (char to qulonglong); false for any other
  //! type (bool, enums, floating point, classes).
  static bool ofMetaType(int metaTypeId, TarnwickIntegerRange& range);

  //! Whether a Python number lies in the range. An int is compared exactly; another object
  //! is read as a lenient integer, and one that does not read as one is left to the
  //! conversion (true).
  bool contains(PyObject* number) const;

  //! Raises OverflowError "Property 'name' of type 'T' cannot hold V".
  static void raisePropertyOverflow(const QMetaProperty& property, const QString& valueText);

private:
  bool containsSigned(qint64 value) const { return value >= _low && (value < 0 || quint64(value) <= _high); }
  bool containsUnsigned(quint64 value) const { return value <= _high; }

  qint64 _low = 0;
  quint64 _high = 0;
};
