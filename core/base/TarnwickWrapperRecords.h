#pragma once
// The records of the Python objects that stand for wrapped C++ objects and classes, and of
// BoolResult: their layout and the record-level operations every layer uses (type checks,
// casts, the class info, keep-alive). The types themselves, their slots and methods, are in
// types/ (TarnwickInstanceWrapper.h, TarnwickClassWrapper.h).
//
// A wrapper's state (what it holds, who owns it, whether a shell keeps it, what it keeps alive)
// is written here only, by the named transitions of TarnwickInstanceWrapper; every other file
// reads the fields and calls the transitions (core.wrapper_state_writes checks this).
#include "TarnwickExport.h"
#include "TarnwickObjectLife.h"

#include <QObject>
#include <QPointer>

#include <atomic>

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
  //! The wrapper was given an object, made by Python or wrapped for C++: false only for an
  //! object of a Python subclass whose __init__ never called its base class's, which holds
  //! nothing because it never held anything, not because its object died.
  bool givenAnObject;
  //! What a use of the object asks of its life, one bit each (TarnwickObjectLife::LifeBit), in the
  //! byte the flags leave free: written only by the life's transitions (TarnwickObjectLife.h).
  std::atomic<quint8> life;
  //! Arguments the C++ object points to (keep-alive parameters), by address; null while
  //! there are none. Released only after the C++ object.
  PyObject* keptArguments;
  //! The hash of a wrapper of a class hashed by identity, taken at its first hash(); 0 until
  //! then. Kept for the wrapper's life: a set or dict still finds it once its object died.
  Py_hash_t identityHash;
  //! The class info of the wrapper's Python type (the nearest wrapped class). Inline: every
  //! call and attribute read asks for it.
  inline TarnwickClassInfo* classInfo() const;
  //! The wrapped (or per-object wrapper) QObject while it lives, else null: also while another
  //! thread destroys it with the interpreter lock given up, where a use would meet it freed.
  QObject* liveObject() const
  {
    QObject* object = guardedObject.data();
    return object && destroyedElsewhere() ? nullptr : object;
  }
  //! Its QObject's destruction runs on another thread with the interpreter lock given up: a use
  //! here would meet it freed. Inline: every use of a wrapped object asks it, and the word alone
  //! answers while no destruction of it runs so.
  bool destroyedElsewhere() const
  {
    return (life.load(std::memory_order_relaxed) & TarnwickObjectLife::DestroyedWithoutLock) &&
           TarnwickObjectLife::destroyedElsewhereNow(objectKey);
  }
  //! True when the wrapper holds a plain object or a live QObject.
  bool holdsObject() const { return plainObject || guardedObject.data(); }

  // ---------------------------------------------------------------- transitions
  // The only code that writes the fields above (watchesObject aside, which mirrors the
  // wrapping's map of watched objects and is written beside it).

  //! Made by the type's new: holds nothing and owns nothing.
  inline void startEmpty();
  //! Made by Python: its constructor made `created` (a QObject when isQObject), which Python
  //! owns. checkFields: Python decides the fields of a class Qt takes by its fields, which are
  //! checked whenever the object goes to C++. shell: the constructor made the class's shell, which
  //! Qt never makes: the life word says Python made it, for as long as the object lives.
  inline void madeByPython(void* created, bool isQObject, bool checkFields, bool shell);
  //! Wrapped for C++: stands for object (a QObject, or the per-object wrapper QObject of the
  //! plain object) or plainObject, which C++ owns. A null object holds nothing.
  inline void wrappedForCpp(QObject* object, void* plain);
  //! The C++ object is the shell of this Python subclass's object, which its overrides call.
  inline void boundToShell() { isShellObject = true; }
  //! Taken by Python: Python becomes the owner; an extra reference held for a shell is dropped
  //! (which may destroy the wrapper).
  inline void passOwnershipToPython();
  //! Handed to C++: C++ becomes the owner; a shell object keeps its Python object alive.
  inline void passOwnershipToCPP();
  //! Python owns a copy made for it (a value returned by value, an element of a list);
  //! madeByMetaType: the copy is destroyed through its Qt meta type.
  inline void adoptCopy(bool madeByMetaType = false);
  //! The plain object was destroyed or released by this wrapper: it holds it no more.
  inline void plainObjectGone() { plainObject = nullptr; }
  //! The plain object was lent for one call, which has returned: it is no longer used.
  inline void loanEnded() { plainObject = nullptr; }
  //! The QObject was deleted or left to C++ as the wrapper lets it go: it is guarded no more. Left
  //! to C++, what its life word says beyond this wrapper is kept by the object's life record, for
  //! the wrapper made for it next.
  inline void qObjectGone()
  {
    if (life.load(std::memory_order_relaxed) & TarnwickObjectLife::OutlivesWrapper) {
      if (QObject* object = guardedObject.data()) {
        TarnwickObjectLife::wrapperLetsGo(object, life.load(std::memory_order_relaxed));
      }
    }
    guardedObject = nullptr;
  }
  //! The QObject died: the wrapper map's entry under its address is no longer this wrapper's.
  inline void objectKeyGone() { objectKey = nullptr; }
  //! Hashed by identity for the first time: hash (never 0) is its hash from now on.
  inline void identityHashTaken(Py_hash_t hash) { identityHash = hash; }
  //! C++ destroys the shell: the wrapper holds no object, keeps no Python part for it, and the
  //! reference the shell held is dropped (which may destroy the wrapper).
  inline void shellDestroyedByCpp();
  //! Holds object as long as this wrapper (None is not held; of a list, its present elements).
  void keepAlive(PyObject* object);
  //! Holds object under key in place of what the key held before, which is let go (None
  //! holds nothing): a setter's argument, until the setter is given another.
  void keepAliveAs(PyObject* key, PyObject* object);
  //! Lets go of the object wherever this wrapper holds it (a removal undoing an addition).
  void releaseKept(PyObject* object);
  //! The record ends (the wrapper's dealloc): the guard goes, and with it what it kept alive.
  inline void endRecord();

private:
  //! The dictionary of kept arguments, made on first use; null (no error set) when it cannot be.
  inline PyObject* keptDictionary();
  //! Drops the reference a shell held, its finalizer armed again (out of line: rarely taken).
  void dropShellReference();
};

extern TARNWICK_EXPORT PyTypeObject TarnwickInstanceWrapper_Type;

//! The text of the ValueError that every use of a wrapper never given an object raises (of a
//! Python subclass whose __init__ never called its base class's): a call on it, and a call it is
//! an argument of, which would otherwise take it for None.
TARNWICK_EXPORT QString TarnwickInstanceWrapper_neverInitialisedText(const TarnwickInstanceWrapper* self);

//! The record of an object already known to be a wrapper (unchecked, like CPython's casts).
inline TarnwickInstanceWrapper* TarnwickInstanceWrapper_Cast(PyObject* object)
{
  return reinterpret_cast<TarnwickInstanceWrapper*>(object);
}

inline void TarnwickInstanceWrapper::startEmpty()
{
  new (&guardedObject) QPointer<QObject>();
  objectKey = nullptr;
  plainObject = nullptr;
  ownedByRuntime = false;
  destroyViaMetaType = false;
  isShellObject = false;
  shellHoldsWrapper = false;
  keptArguments = nullptr;
  watchesObject = false;
  castByFields = false;
  givenAnObject = false;
  identityHash = 0;
  new (&life) std::atomic<quint8>(0);
}

inline void TarnwickInstanceWrapper::madeByPython(void* created, bool isQObject, bool checkFields, bool shell)
{
  ownedByRuntime = true;
  destroyViaMetaType = false;
  givenAnObject = true;
  if (isQObject) {
    guardedObject = static_cast<QObject*>(created);
    objectKey = static_cast<QObject*>(created);
    if (shell) {
      life.fetch_or(TarnwickObjectLife::MadeByPython, std::memory_order_relaxed);
    }
  } else {
    plainObject = created;
    castByFields = checkFields;
  }
}

inline void TarnwickInstanceWrapper::wrappedForCpp(QObject* object, void* plain)
{
  guardedObject = object;
  objectKey = object;
  plainObject = plain;
  ownedByRuntime = false;
  destroyViaMetaType = false;
  givenAnObject = true;
}

inline void TarnwickInstanceWrapper::passOwnershipToPython()
{
  ownedByRuntime = true;
  if (shellHoldsWrapper) {
    // Cleared first: dropping the last reference destroys the wrapper.
    shellHoldsWrapper = false;
    dropShellReference();
  }
}

inline void TarnwickInstanceWrapper::passOwnershipToCPP()
{
  ownedByRuntime = false;
  // A shell that C++ deleted within the call handing it over (a merged undo command) has no
  // destructor left to let its Python part go.
  if (isShellObject && !shellHoldsWrapper && holdsObject()) {
    // The shell keeps its Python part (overrides, attributes) alive while C++ owns it.
    Py_INCREF(reinterpret_cast<PyObject*>(this));
    shellHoldsWrapper = true;
  }
}

inline void TarnwickInstanceWrapper::adoptCopy(bool madeByMetaType)
{
  ownedByRuntime = true;
  if (madeByMetaType) {
    destroyViaMetaType = true;
  }
}

inline void TarnwickInstanceWrapper::shellDestroyedByCpp()
{
  plainObject = nullptr;
  // The shell is going: it keeps no Python part any more, and the wrapper's finalizer must not
  // keep it for the parent the dying object still names.
  isShellObject = false;
  if (shellHoldsWrapper) {
    shellHoldsWrapper = false;
    Py_DECREF(reinterpret_cast<PyObject*>(this));
  }
}

inline void TarnwickInstanceWrapper::endRecord()
{
  guardedObject.~QPointer<QObject>();
  // The C++ object is gone (or no longer ours): what it pointed to may go too.
  Py_CLEAR(keptArguments);
}

inline PyObject* TarnwickInstanceWrapper::keptDictionary()
{
  if (!keptArguments) {
    keptArguments = PyDict_New();
  }
  return keptArguments;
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
