#pragma once
// Property(type, fget, fset, ...): declares a Qt property in the body of a Python subclass
// of a wrapped QObject class. The dynamic meta object of the class turns each one into a
// meta-object property; reads and writes from Qt and from Python call its functions.
#include "TarnwickExport.h"

#include <QByteArray>

//! What a Property declaration records.
struct TARNWICK_EXPORT TarnwickPropertyData
{
  TarnwickPropertyData() = default;
  ~TarnwickPropertyData();
  Q_DISABLE_COPY(TarnwickPropertyData)

  QByteArray cppType;
  PyObject* fget = nullptr;
  PyObject* fset = nullptr;
  PyObject* fdel = nullptr;
  PyObject* freset = nullptr;
  PyObject* notify = nullptr;  //!< a signal declaration, or null
  PyObject* doc = nullptr;
  bool designable = true;
  bool scriptable = true;
  bool stored = true;
  bool user = false;
  bool constant = false;
  bool final = false;

  //! fget(wrapper): a new reference, or null with the Python error set.
  PyObject* callGetter(PyObject* wrapper);
  //! fset(wrapper, value): false with the Python error set.
  bool callSetter(PyObject* wrapper, PyObject* value);
  //! freset(wrapper): false with the Python error set.
  bool callReset(PyObject* wrapper);
};

struct TarnwickPropertyObject
{
  PyObject_HEAD
  TarnwickPropertyData* data;  //!< owned; null until initialised
};

extern TARNWICK_EXPORT PyTypeObject TarnwickProperty_Type;

//! The data of a Property object, or null for any other object.
inline TarnwickPropertyData* TarnwickProperty_data(PyObject* object)
{
  return Py_TYPE(object) == &TarnwickProperty_Type ? reinterpret_cast<TarnwickPropertyObject*>(object)->data
                                                  : nullptr;
}
