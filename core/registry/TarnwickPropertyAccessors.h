#pragma once
// The functions a bound class's Qt properties name for their READ and WRITE, as the bindings
// read them from the headers' declarations. A script's read or write of such a property is a
// call of that getter or setter through its slot (TarnwickInstanceWrapper), so that it
// converts, keeps alive and records what the call by name does, by the attribute and, for a
// property that holds a QObject, by the routes of Qt's own that Python calls (QObject.property()
// and setProperty(), QMetaProperty's and QQmlProperty's read and write: TarnwickBindingSupport);
// the meta object's own read and write do none of that. Module inits record them; the lookups run with the interpreter lock.
#include "TarnwickExport.h"

#include <QByteArray>

class QMetaObject;
class QMetaProperty;

class TARNWICK_EXPORT TarnwickPropertyAccessors
{
public:
  //! The READ function of the property (empty for a property read by MEMBER).
  QByteArray getter;
  //! The WRITE function (empty for a property without one).
  QByteArray setter;

  //! Records the accessors of the property declared by the meta object (a module init).
  static void add(const QMetaObject* declaring, const char* property, const char* getter, const char* setter);
  //! The accessors recorded for the property, by the meta object that declares it; null for a
  //! property of a class the bindings did not describe (a host's own), which is read and written
  //! through the meta object.
  static const TarnwickPropertyAccessors* of(const QMetaProperty& property);
};
