#pragma once
// The functions a bound class's Qt properties name for their READ and WRITE, as the bindings
// read them from the headers' declarations. A script's read or write of such a property is a
// call of that getter or setter through its slot (TarnwickInstanceWrapper), so that it
// converts, keeps alive and records what the call by name does, by the attribute and, for a
// property that holds a QObject, by the routes of Qt's own that Python calls (QObject.property()
// and setProperty(), QMetaProperty's and QQmlProperty's read and write: TarnwickBindingSupport);
// the meta object's own read and write do none of that. Each module init records one static
// table per class; a property is looked up in it when a class first reads or writes it
// (TarnwickClassInfo keeps the answer). The lookups run with the interpreter lock.
#include "TarnwickExport.h"

class QMetaObject;
class QMetaProperty;

class TARNWICK_EXPORT TarnwickPropertyAccessors
{
public:
  //! The READ function of the property ("" for a property read by MEMBER); null when nothing is
  //! recorded of the property (a host's own class), which is read and written through the meta
  //! object.
  const char* getter = nullptr;
  //! The WRITE function ("" for a property without one); null when nothing is recorded.
  const char* setter = nullptr;

  //! Records the table of the properties the meta object declares (a module init): count rows of
  //! three texts, the property's name, its READ function and its WRITE one, kept for as long as
  //! the process (the bindings' static arrays).
  static void add(const QMetaObject* declaring, const char* const* rows, int count);
  //! The accessors recorded for the property, by the meta object that declares it.
  static TarnwickPropertyAccessors of(const QMetaProperty& property);
};
