#pragma once
// The Python object that stands for one wrapped C++ object or QObject. Every wrapped
// class's Python type derives from TarnwickInstanceWrapper_Type and shares this record.
//
//   TarnwickInstanceWrapper.cpp            type record, creation, text forms, comparison, methods
//   TarnwickInstanceOwnership.cpp          ownership transitions, releasing the C++ object, delete()
//   TarnwickInstanceWrapperAttributes.cpp  attribute reads and writes, __dict__
#include "TarnwickExport.h"

#include <QObject>
#include <QPointer>
#include <QString>

class TarnwickClassInfo;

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
  //! Arguments the C++ object points to (keep-alive parameters), by address; null while
  //! there are none. Released only after the C++ object.
  PyObject* keptArguments;

  //! The class info of the wrapper's Python type (the nearest wrapped class).
  TarnwickClassInfo* classInfo() const;
  //! The wrapped (or per-object wrapper) QObject while it lives, else null.
  QObject* liveObject() const { return guardedObject.data(); }
  //! True when the wrapper holds a plain object or a live QObject.
  bool holdsObject() const { return plainObject || guardedObject.data(); }

  //! Python becomes the owner; an extra reference held for a shell is dropped.
  void passOwnershipToPython();
  //! C++ becomes the owner; a shell object keeps its Python object alive.
  void passOwnershipToCPP();
  //! Holds object as long as this wrapper (None is not held).
  void keepAlive(PyObject* object);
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
  return PyObject_TypeCheck(object, &TarnwickInstanceWrapper_Type);
}

TARNWICK_EXPORT PyObject* TarnwickInstanceWrapper_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
TARNWICK_EXPORT int TarnwickInstanceWrapper_init(TarnwickInstanceWrapper* self, PyObject* args, PyObject* kwargs);
TARNWICK_EXPORT void TarnwickInstanceWrapper_dealloc(TarnwickInstanceWrapper* self);
//! Releases or destroys the C++ object by the ownership rules; force destroys it anyway.
TARNWICK_EXPORT void TarnwickInstanceWrapper_deleteObject(TarnwickInstanceWrapper* self, bool force = false);
//! Starts watching the QObject the plain object points into, when its class names one.
TARNWICK_EXPORT void TarnwickInstanceWrapper_watchObject(TarnwickInstanceWrapper* self);
//! True when the plain object points into a QObject that died after the wrapper was made:
//! every use of the object would read freed memory.
TARNWICK_EXPORT bool TarnwickInstanceWrapper_watchedObjectGone(const TarnwickInstanceWrapper* self);
//! Raises the RuntimeError for such a wrapper and returns null.
TARNWICK_EXPORT PyObject* TarnwickInstanceWrapper_raiseWatchedObjectGone(const TarnwickInstanceWrapper* self);
//! The "delete" method: always None.
TARNWICK_EXPORT PyObject* TarnwickInstanceWrapper_delete(TarnwickInstanceWrapper* self);
//! The class-specific text of the object ("py_toString" or the value's text), or empty.
TARNWICK_EXPORT QString TarnwickInstanceWrapper_objectText(TarnwickInstanceWrapper* self);
PyObject* TarnwickInstanceWrapper_repr(PyObject* self);
PyObject* TarnwickInstanceWrapper_str(PyObject* self);
Py_hash_t TarnwickInstanceWrapper_hash(PyObject* self);
int TarnwickInstanceWrapper_bool(PyObject* self);
PyObject* TarnwickInstanceWrapper_richcompare(PyObject* self, PyObject* other, int op);
TARNWICK_EXPORT PyObject* TarnwickInstanceWrapper_getattro(PyObject* self, PyObject* name);
TARNWICK_EXPORT int TarnwickInstanceWrapper_setattro(PyObject* self, PyObject* name, PyObject* value);

//! True when Tarnwick::self() and its private part exist.
bool tarnwickRuntimeIsUp();
