#pragma once
// Handles that own one reference to a Python object, and the interpreter-lock scopes.
#include "TarnwickExport.h"

#include <QDataStream>
#include <QDebug>
#include <QMetaType>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class QObject;
class TarnwickSafeObjectPtr;

//! Takes the interpreter lock for its lifetime, but only while thread support is on
//! (Tarnwick::setEnableThreadSupport). Nests with a lock this thread holds already.
//! A host needs one wherever its own code calls Python (Tarnwick's evaluation, variables and
//! calls, TarnwickObjectPtr, Python's C API) on a thread that may not hold the lock: any
//! thread but the one that started the runtime, and that one too inside a
//! TarnwickThreadStateSaver of its own (around app.exec(), say). While Tarnwick::cleanup ends
//! the interpreter, a scope made on any other thread than cleanup's that holds no lock never
//! returns; one nested in a lock the thread holds goes on. Once cleanup has returned, a scope
//! on any thread takes no lock and does nothing.
class TARNWICK_EXPORT TarnwickGILScope
{
public:
  TarnwickGILScope();
  ~TarnwickGILScope() { release(); }
  //! Gives the lock back early; the destructor then does nothing.
  void release();
  //! Whether this scope took the lock (thread support was on), so this thread holds it now.
  bool tookLock() const { return _ensured; }

  static void setGILScopeEnabled(bool enabled) { _enableGILScope = enabled; }
  static bool isGILScopeEnabled() { return _enableGILScope; }

private:
  Q_DISABLE_COPY(TarnwickGILScope)
  inline static bool _enableGILScope = false;
  PyGILState_STATE _state;
  bool _ensured;
};

//! Releases the interpreter lock around a C++ call and takes it back, also when the call throws.
//! The constructing thread must hold the lock, and nothing inside may touch Python without a
//! TarnwickGILScope. A host may put one around its own app.exec() (thread support on); it need
//! not: the application thread hands the lock over by itself while its event loop waits.
//! From the moment Tarnwick::cleanup stops other threads on (see there), taking the lock back
//! on any thread but cleanup's never returns, also once cleanup has returned.
class TARNWICK_EXPORT TarnwickThreadStateSaver
{
public:
  TarnwickThreadStateSaver() : _state(PyEval_SaveThread()) {}
  ~TarnwickThreadStateSaver() { restore(); }
  //! Takes the lock back ahead of a thread that runs Python (TarnwickLockRequest.c).
  void restore();

private:
  Q_DISABLE_COPY(TarnwickThreadStateSaver)
  PyThreadState* _state;
};

//! Holds one counted reference to a Python object (null allowed). Every call of it, copying
//! and destroying included, needs the interpreter lock held by the calling thread (see
//! Tarnwick.h), except the comparisons, tests and getters of the pointer, which touch no Python
//! object; a handle kept where another thread may drop it is a TarnwickSafeObjectPtr. Destroyed
//! after the interpreter ended (after Tarnwick::cleanup, say), on any thread, it lets the
//! object go without touching it.
class TARNWICK_EXPORT TarnwickObjectPtr
{
public:
  TarnwickObjectPtr() : _object(nullptr) {}
  //! Holds o with a reference of its own (the caller keeps its reference).
  TarnwickObjectPtr(PyObject* o) : _object(o) { Py_XINCREF(_object); }
  TarnwickObjectPtr(const TarnwickObjectPtr& other) : _object(nullptr) { setObject(other._object); }
  TarnwickObjectPtr(TarnwickObjectPtr&& other) noexcept : _object(other._object) { other._object = nullptr; }
  //! Takes over other's reference; other becomes null.
  TarnwickObjectPtr(TarnwickSafeObjectPtr&& other);
  ~TarnwickObjectPtr();

  TarnwickObjectPtr& operator=(const TarnwickObjectPtr& other)
  {
    setObject(other._object);
    return *this;
  }
  TarnwickObjectPtr& operator=(TarnwickObjectPtr&& other) noexcept;
  TarnwickObjectPtr& operator=(TarnwickSafeObjectPtr&& other);
  TarnwickObjectPtr& operator=(PyObject* o)
  {
    setObject(o);
    return *this;
  }

  // Identity of the held object; no lock needed.
  bool operator==(const TarnwickObjectPtr& other) const { return _object == other._object; }
  bool operator!=(const TarnwickObjectPtr& other) const { return _object != other._object; }
  bool operator<(const TarnwickObjectPtr& other) const { return _object < other._object; }
  bool operator==(PyObject* o) const { return _object == o; }
  bool operator!=(PyObject* o) const { return _object != o; }
  bool operator!() const { return !_object; }
  bool isNull() const { return !_object; }
  //! The held object, borrowed (the handle keeps the reference).
  operator PyObject*() const { return _object; }
  PyObject* operator->() const { return _object; }
  PyObject* object() const { return _object; }

  //! Adopts a new reference given by the caller (null allowed: a failed call's result) and
  //! releases the held object.
  void setNewRef(PyObject* o);
  //! Holds o with a reference of its own and releases the held object.
  void setObject(PyObject* o);
  //! Takes the Python object out of a QVariant of TarnwickObjectPtr or TarnwickSafeObjectPtr
  //! (getNativeVariable's). Failure: false for a null QVariant; another type holds null.
  bool fromVariant(const QVariant& variant);
  //! The held object as a QVariant of TarnwickSafeObjectPtr, with a reference of its own.
  QVariant toVariant();
  //! The same as toVariant.
  QVariant toLocalVariant() { return toVariant(); }

  // A module or dict handle: evaluation in the object and its variables. Each is the call of the
  // same name of Tarnwick (Tarnwick.h) with this object, and reports failure as that call does;
  // nothing happens, and the result is invalid, while the runtime is not running.
  //! Tarnwick::evalScript in this module or dict.
  QVariant evalScript(const QString& script, int start = Py_file_input);
  //! Tarnwick::evalFile in this module.
  void evalFile(const QString& filename);
  //! Tarnwick::evalCode in this object.
  QVariant evalCode(PyObject* code);
  //! Tarnwick::addObject: the Python object of object under name.
  void addObject(const QString& name, QObject* object);
  //! Tarnwick::addVariable: the value converted to Python under name.
  void addVariable(const QString& name, const QVariant& v);
  //! Tarnwick::removeVariable.
  void removeVariable(const QString& name);
  //! Tarnwick::getVariable: the value at a dotted name, converted; invalid when not found.
  QVariant getVariable(const QString& name);
  //! Tarnwick::call of the callable at a dotted name in this object.
  QVariant call(const QString& callable, const QVariantList& args = QVariantList(),
                const QVariantMap& kwargs = QVariantMap());
  //! Tarnwick::call of this object itself.
  QVariant call(const QVariantList& args = QVariantList(), const QVariantMap& kwargs = QVariantMap());

private:
  PyObject* _object;
};

//! The same handle, safe to copy and destroy from any thread: every reference change
//! runs inside a TarnwickGILScope, so no call of it needs the lock held (with thread support
//! off, only the thread that ran Tarnwick::init may use it). setObjectUnsafe needs it held.
//! Destroyed after Tarnwick::cleanup, on any thread, it lets the object go without touching it.
//! Failure: none.
class TARNWICK_EXPORT TarnwickSafeObjectPtr
{
public:
  TarnwickSafeObjectPtr() : _object(nullptr) {}
  TarnwickSafeObjectPtr(PyObject* o);
  TarnwickSafeObjectPtr(const TarnwickSafeObjectPtr& other) : _object(nullptr) { setObject(other._object); }
  TarnwickSafeObjectPtr(const TarnwickObjectPtr& other) : _object(nullptr) { setObject(other.object()); }
  TarnwickSafeObjectPtr(TarnwickSafeObjectPtr&& other) noexcept : _object(other._object) { other._object = nullptr; }
  ~TarnwickSafeObjectPtr();

  TarnwickSafeObjectPtr& operator=(const TarnwickSafeObjectPtr& other)
  {
    setObject(other._object);
    return *this;
  }
  TarnwickSafeObjectPtr& operator=(TarnwickSafeObjectPtr&& other) noexcept;
  TarnwickSafeObjectPtr& operator=(PyObject* o)
  {
    setObject(o);
    return *this;
  }

  bool operator==(const TarnwickSafeObjectPtr& other) const { return _object == other._object; }
  bool operator!=(const TarnwickSafeObjectPtr& other) const { return _object != other._object; }
  bool operator<(const TarnwickSafeObjectPtr& other) const { return _object < other._object; }
  bool operator!() const { return !_object; }
  bool isNull() const { return !_object; }
  operator PyObject*() const { return _object; }
  PyObject* object() const { return _object; }

  void setObject(PyObject* o);
  //! setObject for callers that already hold the interpreter lock.
  void setObjectUnsafe(PyObject* o);
  //! Hands the held reference over to the caller; the handle becomes null.
  PyObject* takeObject()
  {
    PyObject* o = _object;
    _object = nullptr;
    return o;
  }

private:
  PyObject* _object;
};

TARNWICK_EXPORT QDebug operator<<(QDebug debug, const TarnwickObjectPtr& ptr);
TARNWICK_EXPORT QDebug operator<<(QDebug debug, const TarnwickSafeObjectPtr& ptr);

//! A safe handle in a stream (a QVariant of it saved: a QSettings value, an item's data dragged
//! and dropped) is the Qt form of its value, for a C++ reader as for the next run: a dict as the
//! QVariantMap of its keys' text, another sequence as the QVariantList of its items (dicts and
//! sequences inside as maps and lists too), an int as its decimal text. Read back, the handle
//! holds the Python value of what was stored (a dict, a tuple, the int). A value with no form
//! (an object of a Python class), and any handle streamed where Python can no longer run (after
//! Tarnwick::cleanup, on a thread that may not take the lock), is written as an invalid value,
//! with a warning, and reads back as null (None). Takes the interpreter lock itself.
TARNWICK_EXPORT QDataStream& operator<<(QDataStream& stream, const TarnwickSafeObjectPtr& handle);
TARNWICK_EXPORT QDataStream& operator>>(QDataStream& stream, TarnwickSafeObjectPtr& handle);

Q_DECLARE_METATYPE(TarnwickObjectPtr)
Q_DECLARE_METATYPE(TarnwickSafeObjectPtr)
