#pragma once
// Signal objects: a Qt signal of a wrapped object or class (connect, disconnect, emit,
// introspection), and Signal(*types) declarations in the body of a Python subclass of a
// wrapped QObject class, which the class's dynamic meta object turns into Qt signals.
#include "TarnwickExport.h"

#include <QByteArray>
#include <QList>

class TarnwickSlotInfo;

//! What a Signal(*types) declaration records: one signature per overload.
struct TARNWICK_EXPORT TarnwickDeclaredSignal
{
  //! The class attribute name, set when the class's dynamic meta object is built.
  QByteArray name;
  //! Per overload, the C++ parameter type names joined by "," ("" for no parameters).
  QList<QByteArray> signatures;
  //! The name of the class whose body declared it when that class is no QObject class, which
  //! no meta object gives the signal: read through its objects it stays a declaration.
  QByteArray notQObjectOwner;
};

//! The record of a signal object. The first three fields match TarnwickSlotObject.
struct TarnwickSignalObject
{
  PyObject_HEAD
  TarnwickSlotInfo* slotChain;            //!< the signal's overloads; borrowed, null for a declaration
  PyObject* selfObject;                   //!< owned: instance wrapper (bound) or class (unbound); null for a declaration
  PyObject* moduleObject;                 //!< owned or null; exposed as __module__
  TarnwickDeclaredSignal* declaredSignal; //!< owned; only for declarations
};

extern TARNWICK_EXPORT PyTypeObject TarnwickSignalFunction_Type;

//! A new signal object for an overload chain, bound to self (taken from the free list when possible).
TARNWICK_EXPORT PyObject* TarnwickSignalFunction_New(TarnwickSlotInfo* chain, PyObject* self, PyObject* module);

//! The declaration record of a Signal(...) object, or null for anything else.
inline TarnwickDeclaredSignal* TarnwickSignalFunction_declaration(PyObject* object)
{
  return Py_TYPE(object) == &TarnwickSignalFunction_Type
           ? reinterpret_cast<TarnwickSignalObject*>(object)->declaredSignal
           : nullptr;
}
