// Object handles, interpreter-lock scopes, and the calls a handle makes on its object through
// the runtime (TarnwickEvaluator.h).
#include "TarnwickObjectPtr.h"

#include "TarnwickEvaluator.h"
#include "TarnwickHandleForms.h"
#include "TarnwickInterpreterEnd.h"
#include "TarnwickLockRequest.h"
#include "TarnwickThreadContext.h"

#include <utility>

TarnwickGILScope::TarnwickGILScope()
  : _state(PyGILState_UNLOCKED), _ensured(false)
{
  if (!_enableGILScope) {
    return;
  }
  switch (TarnwickThreadContext::python()) {
  case TarnwickPythonState::Runs:
    // The commonest scope nests in a lock this thread holds: it has nothing to take or give
    // back, and the interpreter's end, which needs the lock to finalize, lets it go on.
    _state = PyGILState_LOCKED;
    _ensured = true;
    return;
  case TarnwickPythonState::EndingHere:
    return;   // the interpreter ends on this thread, which holds what is left of its lock
  case TarnwickPythonState::LockNotHeld:
  case TarnwickPythonState::NoInterpreter:
    break;
  }
  // Another thread that comes in once the interpreter's end has begun stops here for good: it
  // would find the interpreter ending, or ended, and go on into it without the lock.
  TarnwickInterpreterEnd::admit();
  // Once cleanup has ended the interpreter there is no lock to take: what still runs then (a
  // console, a handle the host destroys after cleanup, on any thread) lets its Python objects
  // go untouched.
  if (TarnwickThreadContext::python() == TarnwickPythonState::LockNotHeld) {
    // A Qt callback on a thread that released the lock for a call, or a C++ thread entering
    // Python, need not wait the switch interval behind a thread running pure Python.
    const int shortened = TarnwickLock_beginWait();
    _state = PyGILState_Ensure();
    TarnwickLock_endWait(shortened);
    _ensured = true;
    TarnwickInterpreterEnd::entered();
  }
  TarnwickInterpreterEnd::admitted();
}

void TarnwickThreadStateSaver::restore()
{
  if (_state) {
    TarnwickInterpreterEnd::admitBack();
    const int shortened = TarnwickLock_beginWait();
    PyEval_RestoreThread(_state);
    TarnwickLock_endWait(shortened);
    TarnwickInterpreterEnd::admitted();
    _state = nullptr;
  }
}

void TarnwickGILScope::release()
{
  // Only a scope that took the lock gives it back; a nested one took nothing.
  if (_ensured && _state == PyGILState_UNLOCKED) {
    // A scope around the host's own cleanup outlives the interpreter: nothing is left to give.
    if (TarnwickThreadContext::python() == TarnwickPythonState::Runs) {
      PyGILState_Release(_state);
    }
    TarnwickInterpreterEnd::left();
  }
  _ensured = false;
}

// ---------------------------------------------------------------- TarnwickObjectPtr

TarnwickObjectPtr::TarnwickObjectPtr(TarnwickSafeObjectPtr&& other)
  : _object(other.takeObject())
{
}

TarnwickObjectPtr::~TarnwickObjectPtr()
{
  // A handle may outlive an interpreter the host has finalised, or go while it is finalised: then
  // it forgets its object, as it does on a thread that does not hold the lock.
  if (_object && TarnwickThreadContext::python() == TarnwickPythonState::Runs) {
    Py_DECREF(_object);
  }
}

TarnwickObjectPtr& TarnwickObjectPtr::operator=(TarnwickObjectPtr&& other) noexcept
{
  if (this != &other) {
    setNewRef(std::exchange(other._object, nullptr));
  }
  return *this;
}

TarnwickObjectPtr& TarnwickObjectPtr::operator=(TarnwickSafeObjectPtr&& other)
{
  setNewRef(other.takeObject());
  return *this;
}

void TarnwickObjectPtr::setNewRef(PyObject* o)
{
  Py_XDECREF(std::exchange(_object, o));
}

void TarnwickObjectPtr::setObject(PyObject* o)
{
  if (o != _object) {
    Py_XINCREF(o);
    setNewRef(o);
  }
}

bool TarnwickObjectPtr::fromVariant(const QVariant& variant)
{
  if (variant.isNull()) {
    setObject(nullptr);
    return false;
  }
  const QMetaType type = variant.metaType();
  if (type == QMetaType::fromType<TarnwickSafeObjectPtr>()) {
    setObject(static_cast<const TarnwickSafeObjectPtr*>(variant.constData())->object());
  } else if (type == QMetaType::fromType<TarnwickObjectPtr>()) {
    setObject(static_cast<const TarnwickObjectPtr*>(variant.constData())->object());
  } else {
    setObject(nullptr);
  }
  return true;
}

QVariant TarnwickObjectPtr::toVariant()
{
  // TarnwickSafeObjectPtr's constructor adds the reference inside a TarnwickGILScope.
  return QVariant::fromValue(TarnwickSafeObjectPtr(_object));
}

// ---------------------------------------------------------------- TarnwickSafeObjectPtr

TarnwickSafeObjectPtr::TarnwickSafeObjectPtr(PyObject* o)
  : _object(o)
{
  if (_object) {
    TarnwickGILScope gil;
    Py_INCREF(_object);
  }
}

TarnwickSafeObjectPtr::~TarnwickSafeObjectPtr()
{
  if (_object) {
    TarnwickGILScope gil;
    if (TarnwickThreadContext::python() == TarnwickPythonState::Runs) {
      Py_DECREF(_object);
    }
  }
}

TarnwickSafeObjectPtr& TarnwickSafeObjectPtr::operator=(TarnwickSafeObjectPtr&& other) noexcept
{
  if (this != &other) {
    if (PyObject* old = std::exchange(_object, std::exchange(other._object, nullptr))) {
      TarnwickGILScope gil;
      Py_DECREF(old);
    }
  }
  return *this;
}

void TarnwickSafeObjectPtr::setObject(PyObject* o)
{
  if (o != _object) {
    TarnwickGILScope gil;
    setObjectUnsafe(o);
  }
}

void TarnwickSafeObjectPtr::setObjectUnsafe(PyObject* o)
{
  if (o != _object) {
    Py_XINCREF(o);
    Py_XDECREF(std::exchange(_object, o));
  }
}

QDebug operator<<(QDebug debug, const TarnwickObjectPtr& ptr)
{
  QDebugStateSaver saver(debug);
  debug.nospace() << "TarnwickObjectPtr(" << static_cast<const void*>(ptr.object()) << ")";
  return debug;
}

QDebug operator<<(QDebug debug, const TarnwickSafeObjectPtr& ptr)
{
  QDebugStateSaver saver(debug);
  debug.nospace() << "TarnwickSafeObjectPtr(" << static_cast<const void*>(ptr.object()) << ")";
  return debug;
}

// ---------------------------------------------------------------- streaming a safe handle
//
// A stream may run on any thread and at any time: a QSettings writes its values as it syncs, on
// its own timer and in its destructor, which may come after the script's end or after cleanup.
// The Python value of the handle's object is read only under the lock and while Python runs;
// the interpreter's end counts, since the objects Python owned (a QSettings among them) are
// deleted then.

QDataStream& operator<<(QDataStream& stream, const TarnwickSafeObjectPtr& handle)
{
  QVariant form;
  if (PyObject* object = handle.object()) {
    TarnwickGILScope gil;
    TarnwickHandleForms::Make* make = TarnwickHandleForms::make();
    if (!TarnwickThreadContext::pythonRuns() || !make) {
      qWarning("QVariant::save: a Python value is saved as an invalid value: Python no longer runs on this thread");
    } else if (object != Py_None) {
      form = make(object);
      if (!form.isValid()) {
        qWarning("QVariant::save: unable to save a Python %s (no Qt value stands for it, or it contains "
                 "itself): it is saved as an invalid value",
                 Py_TYPE(object)->tp_name);
      }
    }
  }
  return stream << form;
}

QDataStream& operator>>(QDataStream& stream, TarnwickSafeObjectPtr& handle)
{
  QVariant form;
  stream >> form;
  if (!form.isValid() && !handle.object()) {
    return stream;   // nothing stored, nothing held
  }
  TarnwickGILScope gil;
  TarnwickHandleForms::Read* read = TarnwickHandleForms::read();
  if (!TarnwickThreadContext::pythonRuns() || !read) {
    if (form.isValid()) {
      qWarning("QVariant::load: a saved Python value is read as None: Python no longer runs on this thread");
    }
    handle.takeObject();   // let go untouched, as a handle does wherever it may not touch Python
    return stream;
  }
  PyObject* value = nullptr;
  if (form.isValid() && stream.status() == QDataStream::Ok) {
    value = read(form);
    if (!value) {
      qWarning("QVariant::load: a saved Python value of type '%s' is read as None: no Python value stands for it",
               form.metaType().name());
    }
  }
  handle.setObjectUnsafe(value);
  Py_XDECREF(value);
  return stream;
}

// ---------------------------------------------------------------- calls through the runtime

QVariant TarnwickObjectPtr::evalScript(const QString& script, int start)
{
  TarnwickEvaluator* runtime = TarnwickEvaluator::current();
  return runtime ? runtime->evalScript(_object, script, start) : QVariant();
}

void TarnwickObjectPtr::evalFile(const QString& filename)
{
  if (TarnwickEvaluator* runtime = TarnwickEvaluator::current()) {
    runtime->evalFile(_object, filename);
  }
}

QVariant TarnwickObjectPtr::evalCode(PyObject* code)
{
  TarnwickEvaluator* runtime = TarnwickEvaluator::current();
  return runtime ? runtime->evalCode(_object, code) : QVariant();
}

void TarnwickObjectPtr::addObject(const QString& name, QObject* object)
{
  if (TarnwickEvaluator* runtime = TarnwickEvaluator::current()) {
    runtime->addObject(_object, name, object);
  }
}

void TarnwickObjectPtr::addVariable(const QString& name, const QVariant& v)
{
  if (TarnwickEvaluator* runtime = TarnwickEvaluator::current()) {
    runtime->addVariable(_object, name, v);
  }
}

void TarnwickObjectPtr::removeVariable(const QString& name)
{
  if (TarnwickEvaluator* runtime = TarnwickEvaluator::current()) {
    runtime->removeVariable(_object, name);
  }
}

QVariant TarnwickObjectPtr::getVariable(const QString& name)
{
  TarnwickEvaluator* runtime = TarnwickEvaluator::current();
  return runtime ? runtime->getVariable(_object, name) : QVariant();
}

QVariant TarnwickObjectPtr::call(const QString& callable, const QVariantList& args, const QVariantMap& kwargs)
{
  TarnwickEvaluator* runtime = TarnwickEvaluator::current();
  return runtime ? runtime->call(_object, callable, args, kwargs) : QVariant();
}

QVariant TarnwickObjectPtr::call(const QVariantList& args, const QVariantMap& kwargs)
{
  TarnwickEvaluator* runtime = TarnwickEvaluator::current();
  return runtime ? runtime->call(_object, args, kwargs) : QVariant();
}
