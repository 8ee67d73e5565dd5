#pragma once
// The records of the Python objects that stand for wrapped C++ objects and classes, and of
// BoolResult: their layout and the record-level operations every layer uses (type checks,
// casts, the class info, ownership flags, keep-alive). The types themselves, their slots and
// methods, are in types/ (TarnwickInstanceWrapper.h, TarnwickClassWrapper.h).
#include "TarnwickExport.h"

#include <QObject>
#include <QPointer>

class TarnwickClassInfo;
class TarnwickDynamicClassInfo;

// ---------------------------------------------------------------- instances

//! The Python object that stands for one wrapped C++ object or QObject. Every wrapped
//! class's Python type derives from TarnwickInstanceWrapper_Type and shares this record.
struct TARNWICK_EXPORT TarnwickInstanceWrapper
{
  PyObject_HEAD
  //! The wrapped QObject (Qt clears it when the QObject dies); for a plain C++ object
  //! served by a host wrapper factory, the per-object wrapper QObject, owned.
  QPointer<QObject> guardedObject;
  //! The QObject pointer as it was when wrapped: the wrapper map key of a QObject wrapper.
  QObject* objectKey;
  //! The wrapped object of a non-QObject class; null for QObject wrappers and once released.
  void* plainObject;
  //! Python owns the C++ object: it is destroyed when the wrapper dies.
  bool ownedByRuntime;
  //! Destroy plainObject through its Qt meta type (copies made by QMetaType).
  bool destroyViaMetaType;
  //! The C++ object is a shell of a Python subclass that points back to this wrapper.
  bool isShellObject;
  //! The wrapper holds one reference to itself for a C++-owned shell object.
  bool shellHoldsWrapper;
  //! The plain object points into a QObject it does not own (a model index into its model),
  //! which the runtime watches: once it dies, the object is no longer used.
  bool watchesObject;
  //! Python made the plain object, of a class whose objects Qt takes for a class their fields
  //! name (a style option by its type and version): whenever it is an argument of a call or
  //! handed back to Python by C++, its fields must name a class it is.
  bool castByFields;
  //! Arguments the C++ object points to (keep-alive parameters), by address; null while
  //! there are none. Released only after the C++ object.
  PyObject* keptArguments;

  //! The class info of the wrapper's Python type (the nearest wrapped class). Inline: every
  //! call and attribute read asks for it.
  inline TarnwickClassInfo* classInfo() const;
  //! The wrapped (or per-object wrapper) QObject while it lives, else null.
  QObject* liveObject() const { return guardedObject.data(); }
  //! True when the wrapper holds a plain object or a live QObject.
  bool holdsObject() const { return plainObject || guardedObject.data(); }

  //! Python becomes the owner; an extra reference held for a shell is dropped.
  void passOwnershipToPython();
  //! C++ becomes the owner; a shell object keeps its Python object alive.
  void passOwnershipToCPP();
  //! Holds object as long as this wrapper (None is not held; of a list, its present elements).
  void keepAlive(PyObject* object);
  //! Holds object under key in place of what the key held before, which is let go (None
  //! holds nothing): a setter's argument, until the setter is given another.
  void keepAliveAs(PyObject* key, PyObject* object);
  //! Lets go of the object wherever this wrapper holds it (a removal undoing an addition).
  void releaseKept(PyObject* object);
};

extern TARNWICK_EXPORT PyTypeObject TarnwickInstanceWrapper_Type;

//! The record of an object already known to be a wrapper (unchecked, like CPython's casts).
inline TarnwickInstanceWrapper* TarnwickInstanceWrapper_Cast(PyObject* object)
{
  return reinterpret_cast<TarnwickInstanceWrapper*>(object);
}

//! True for objects of TarnwickInstanceWrapper_Type or a subtype.
inline bool TarnwickInstanceWrapper_Check(PyObject* object)
{
  // The types the registry makes derive from the wrapper type directly: the commonest
  // objects are answered without walking the method resolution order.
  return Py_TYPE(object)->tp_base == &TarnwickInstanceWrapper_Type ||
         PyObject_TypeCheck(object, &TarnwickInstanceWrapper_Type);
}

// ---------------------------------------------------------------- classes

//! The record of a wrapped class's Python type: a heap type plus its class info.
struct TarnwickClassWrapper
{
  PyHeapTypeObject _base;
  //! The wrapped class; for a Python subclass the nearest base made by the registry.
  TarnwickClassInfo* wrappedClass;
  //! Null for a class made by the registry; the record of a Python subclass otherwise.
  TarnwickDynamicClassInfo* subclassInfo;

  TarnwickClassInfo* classInfo() const { return wrappedClass; }
};

extern TARNWICK_EXPORT PyTypeObject TarnwickClassWrapper_Type;

inline TarnwickClassInfo* TarnwickInstanceWrapper::classInfo() const
{
  PyTypeObject* type = Py_TYPE(this);
  // The static base type has no class fields of its own.
  if (type == &TarnwickInstanceWrapper_Type) {
    return nullptr;
  }
  return reinterpret_cast<TarnwickClassWrapper*>(type)->wrappedClass;
}

//! True for wrapped classes and Python subclasses of them.
inline bool TarnwickClassWrapper_Check(PyObject* object)
{
  return PyObject_TypeCheck(object, &TarnwickClassWrapper_Type);
}

// ---------------------------------------------------------------- BoolResult

//! BoolResult: a small mutable object a script passes for a bool* parameter; the C++
//! callee writes its bool straight into it.
struct TarnwickBoolResultObject
{
  PyObject_HEAD
  bool value;
};

extern TARNWICK_EXPORT PyTypeObject TarnwickBoolResult_Type;
