// Wrapping C++ objects: the wrapper map that keeps one Python wrapper per pointer, the
// wrapping entries for QObjects and other pointers, and memory views over C++ memory.
#include "TarnwickWrapping.h"

#include "TarnwickObjectLife.h"
#include "TarnwickQtDeletionState.h"
#include "TarnwickThreadContext.h"

#include "TarnwickDiagnostics.h"

#include "TarnwickClassInfo.h"
#include "TarnwickClassRegistry.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickObjectWatching.h"
#include "TarnwickPendingReleases.h"
#include "TarnwickWrapperAllocation.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtCore/private/qobject_p.h>

TarnwickWrapping::TarnwickWrapping(TarnwickClassRegistry& classes, ClassRegistrar* registerClass)
  : _classes(classes)
  , _registerClass(registerClass)
{
  _instance = this;
  TarnwickObjectLife::wrapperAt = [](const void* address) -> TarnwickInstanceWrapper* {
    return _instance ? _instance->_wrappedObjects.value(address, nullptr) : nullptr;
  };
}

TarnwickWrapping::~TarnwickWrapping()
{
  TarnwickObjectLife::wrapperAt = nullptr;
  _instance = nullptr;
}

// ---------------------------------------------------------------- wrapper map

TarnwickInstanceWrapper* TarnwickWrapping::findWrapperAndRemoveUnused(void* pointer)
{
  // The map is the interpreter lock's: a reader without it (a slot's check, with the lock given
  // up around the call) races with the thread that holds it.
  Q_ASSERT(TarnwickThreadContext::python() != TarnwickPythonState::LockNotHeld);
  TarnwickInstanceWrapper** entry = _wrappedObjects.find(pointer);
  TarnwickInstanceWrapper* wrapper = entry ? *entry : nullptr;
  if (!wrapper) {
    return nullptr;
  }
  // An address into an object that is gone is no longer that wrapper's: a new object's part
  // may lie there now.
  const bool partOfGoneObject =
    wrapper->watchesObject && !wrapper->ownedByRuntime && TarnwickInstanceWrapper_watchedObjectGone(wrapper);
  if ((wrapper->plainObject || wrapper->guardedObject.data()) && !partOfGoneObject) {
    return wrapper;
  }
  // The QObject died: the wrapper no longer owns this key, so its own deallocation will
  // not remove an entry that a new object at the same address may get.
  wrapper->objectKeyGone();
  _wrappedObjects.remove(pointer);
  return nullptr;
}

QByteArray TarnwickWrapping::watchedClassName(QObject* object)
{
  // The indexes a view or proxy hands to a model's Python overrides all point into that one
  // model: its name is taken once, not by a virtual metaObject() call and a copy per index.
  if (_lastWatched.data() != object) {
    _lastWatched = object;
    _lastWatchedClassName = object->metaObject()->className();
  }
  return _lastWatchedClassName;
}

void TarnwickWrapping::addWrapperPointer(void* pointer, TarnwickInstanceWrapper* wrapper)
{
  _wrappedObjects.insert(pointer, wrapper);
}

PyObject* TarnwickWrapping::dummyTuple()
{
  static PyObject* tuple = Py_BuildValue("(s)", "dummy");
  return tuple;
}

void TarnwickWrapping::shellClassDeleted(void* shellObject, TarnwickInstanceWrapper* shellWrapper)
{
  if (!TarnwickThreadContext::pythonRuns()) {
    // Thread support is off and the shell dies on another thread than the interpreter's (a
    // pool deleting a finished runnable): without the interpreter lock neither the wrapper map
    // nor a reference count may be touched. The interpreter's thread lets the wrapper go at its
    // next event (or sooner, see releasePendingShellWrappers). Only a Python subclass's shell
    // names its wrapper; a plain wrapper of a shell is not held by it.
    if (shellWrapper) {
      bool first = false;
      {
        QMutexLocker locker(&_pendingShellWrappersMutex);
        first = _pendingShellWrappers.isEmpty();
        _pendingShellWrappers.append({shellObject, shellWrapper});
        _hasPendingShellWrappers.store(true, std::memory_order_release);
      }
      if (QCoreApplication* application = QCoreApplication::instance(); first && application) {
        QMetaObject::invokeMethod(
          application,
          [] {
            if (TarnwickWrapping* wrapping = instance()) {
              TarnwickGILScope lock;
              wrapping->releasePendingShellWrappers();
            }
          },
          Qt::QueuedConnection);
      }
    }
    return;
  }
  releasePendingShellWrappers();
  TarnwickInstanceWrapper* wrapper = _wrappedObjects.value(shellObject, nullptr);
  if (!wrapper) {
    return;
  }
  releaseShellWrapper(shellObject, wrapper);
}

void TarnwickWrapping::releaseShellWrapper(void* shellObject, TarnwickInstanceWrapper* wrapper)
{
  // A newer object at the same address may have its own entry by now.
  if (wrapper->plainObject && _wrappedObjects.value(shellObject, nullptr) == wrapper) {
    _wrappedObjects.remove(shellObject);
  } else if (!wrapper->plainObject) {
    // A QObject's shell tells this under the interpreter lock before Qt's own destructor goes
    // on without it: a thread letting go of the wrapper meanwhile finds it holding nothing, not
    // a QObject that its own thread is deleting.
    wrapper->qObjectGone();
  }
  // The reference the shell held may be the last one, and the Python object's attributes may
  // hold the last reference to the shell's own parent, which is deleting it perhaps: the
  // reference goes once the deletion has returned (taken over here from the transition).
  if (wrapper->shellHoldsWrapper) {
    TarnwickPendingReleases::add(Py_NewRef(reinterpret_cast<PyObject*>(wrapper)));
  }
  wrapper->shellDestroyedByCpp();
}

void TarnwickWrapping::releasePendingShellWrappersNow()
{
  if (!TarnwickThreadContext::pythonRuns()) {
    return;   // not a thread that holds the interpreter lock
  }
  QList<PendingShellWrapper> pending;
  {
    QMutexLocker locker(&_pendingShellWrappersMutex);
    pending.swap(_pendingShellWrappers);
    _hasPendingShellWrappers.store(false, std::memory_order_release);
  }
  for (const PendingShellWrapper& entry : std::as_const(pending)) {
    releaseShellWrapper(entry.shell, entry.wrapper);
  }
}

// ---------------------------------------------------------------- creating wrappers

TarnwickInstanceWrapper* TarnwickWrapping::createNewTarnwickInstanceWrapper(QObject* object, TarnwickClassInfo* info,
                                                                           void* plainPointer)
{
  if (!info || !info->classWrapper()) {
    PyErr_SetString(PyExc_RuntimeError, "cannot wrap an object of a class without Python class");
    return nullptr;
  }
  auto* type = reinterpret_cast<PyTypeObject*>(info->classWrapper());
  // The wrapper's own init returns at once for the dummy arguments, so a class that keeps it
  // is created by its new alone, and one that keeps the wrapper type's new as well is made
  // here directly; one with an __init__ of Python's own goes the whole way.
  PyObject* result = nullptr;
  if (type->tp_init != TarnwickInstanceWrapper_Type.tp_init || !type->tp_new) {
    result = PyObject_Call(info->classWrapper(), dummyTuple(), nullptr);
  } else if (type->tp_new == TarnwickInstanceWrapper_Type.tp_new) {
    result = TarnwickWrapperAllocation::newEmpty(type);
  } else {
    result = type->tp_new(type, dummyTuple(), nullptr);
  }
  if (!result) {
    return nullptr;
  }
  auto* wrapper = reinterpret_cast<TarnwickInstanceWrapper*>(result);
  if (object && TarnwickQtDeletionState::qObjectDestructorBegun(object)) {
    // In its QObject destructor (the argument of its destroyed signal) an object can no longer
    // be guarded: Qt may already have freed what a guard would share. Its wrapper holds
    // nothing, as that of an object that is gone.
    object = nullptr;
  }
  wrapper->wrappedForCpp(object, plainPointer);
  if (!object && !plainPointer) {
    return wrapper;
  }
  if (TarnwickClassInfo::ObjectRefCallback* ref = info->referenceCountingRefCB()) {
    if (plainPointer) {
      ref(plainPointer);
    }
  }
  if (plainPointer) {
    addWrapperPointer(plainPointer, wrapper);
    // Only a class whose objects point into a QObject (a model index) has one to watch.
    if (TarnwickClassInfo* own = wrapper->classInfo(); own && own->watchedObjectCallback()) {
      TarnwickInstanceWrapper_watchObject(wrapper);
    }
  } else {
    // The one place a wrapper is made for a QObject that lived before it (one Python made is new,
    // and no record knows it): its life word takes up what the object's record knows.
    TarnwickObjectLife::addressTaken(wrapper, object);
    addWrapperPointer(object, wrapper);
    if (!object->parent() && _wrappedCB) {
      _wrappedCB(object);
    }
  }
  return wrapper;
}

TarnwickClassInfo* TarnwickWrapping::classInfoOfQObject(const QMetaObject* meta)
{
  const QByteArray name(meta->className());
  TarnwickClassInfo* info = _classes._knownClassInfos.value(name);
  if (!info || !info->classWrapper()) {
    _registerClass(meta, nullptr);
    info = _classes._knownClassInfos.value(name);
  }
  return info;
}

PyObject* TarnwickWrapping::wrapQObject(QObject* object)
{
  if (!object) {
    Py_RETURN_NONE;
  }
  TarnwickInstanceWrapper* existing = findWrapperAndRemoveUnused(object);
  if (existing && !existing->plainObject) {
    Py_INCREF(existing);
    return reinterpret_cast<PyObject*>(existing);
  }
  TarnwickClassInfo* info = classInfoOfQObject(object->metaObject());
  return reinterpret_cast<PyObject*>(createNewTarnwickInstanceWrapper(object, info, nullptr));
}

PyObject* TarnwickWrapping::wrapPtr(void* pointer, const QByteArray& className, bool passOwnership)
{
  if (!pointer) {
    Py_RETURN_NONE;
  }
  return wrapPtrOfClass(pointer, className, _classes.getClassInfo(className), passOwnership);
}

PyObject* TarnwickWrapping::wrapPtrOfClass(void* pointer, TarnwickClassInfo* info, bool passOwnership)
{
  if (!pointer) {
    Py_RETURN_NONE;
  }
  return wrapPtrOfClass(pointer, info->className(), info, passOwnership);
}

PyObject* TarnwickWrapping::wrapPtrOfMetaType(void* pointer, int metaTypeId, bool passOwnership)
{
  if (!pointer) {
    Py_RETURN_NONE;
  }
  // Values returned by value come through here on every call: their class and name are
  // found by number once, not by asking Qt and hashing the type's name each time.
  if (metaTypeId == _lastValueClassId && _lastValueClass.info) {
    // A copy: wrapping may come back here and replace the entry. The name only views Qt's
    // text, so copying it counts no reference.
    const ValueClass cached = _lastValueClass;
    return wrapPtrOfClass(pointer, cached.name, cached.info, passOwnership);
  }
  const auto known = _classInfoByMetaTypeId.constFind(metaTypeId);
  if (known != _classInfoByMetaTypeId.cend()) {
    // A copy: wrapping may reach this table again and move its entries.
    const ValueClass cached = *known;
    _lastValueClassId = metaTypeId;
    _lastValueClass = cached;
    return wrapPtrOfClass(pointer, cached.name, cached.info, passOwnership);
  }
  // A meta type's name lives as long as the process, so it is not copied.
  const char* name = QMetaType(metaTypeId).name();
  const QByteArray className = QByteArray::fromRawData(name, name ? qsizetype(qstrlen(name)) : 0);
  TarnwickClassInfo* info = _classes.getClassInfo(className);
  if (info) {
    _classInfoByMetaTypeId.insert(metaTypeId, {info, className});
  }
  return wrapPtrOfClass(pointer, className, info, passOwnership);
}

PyObject* TarnwickWrapping::wrapPtrOfClass(void* pointer, const QByteArray& className, TarnwickClassInfo* info,
                                           bool passOwnership)
{
  TarnwickInstanceWrapper* existing = findWrapperAndRemoveUnused(pointer);
  if (existing && !existing->plainObject) {
    Py_INCREF(existing);
    return reinterpret_cast<PyObject*>(existing);
  }
  if (existing && existing->castByFields && existing->classInfo() &&
      (info ? existing->classInfo()->inherits(info) : existing->classInfo()->inherits(className.constData()))) {
    // Python made the object as the class of its wrapper: no down-cast handler reading its
    // fields names another one, and fields naming a class it is not are refused.
    if (TarnwickInstanceWrapper_fieldsNameAnotherClass(existing)) {
      return nullptr;
    }
    Py_INCREF(existing);
    return reinterpret_cast<PyObject*>(existing);
  }
  auto made = [passOwnership](TarnwickInstanceWrapper* wrapper) -> PyObject* {
    if (wrapper && passOwnership) {
      wrapper->passOwnershipToPython();
    }
    return reinterpret_cast<PyObject*>(wrapper);
  };
  auto wrapAsQObject = [&](QObject* object, TarnwickClassInfo* info) -> PyObject* {
    // An object of a subclass is wrapped as the class of its own meta object.
    if (info->classMetaObject() != object->metaObject()) {
      info = classInfoOfQObject(object->metaObject());
    }
    return made(createNewTarnwickInstanceWrapper(object, info, nullptr));
  };

  if (info && info->isQObject()) {
    return wrapAsQObject(static_cast<QObject*>(pointer), info);
  }
  if (!info) {
    if (className == "PyObject") {
      // A slot returning a PyObject* hands over its reference with the pointer.
      return static_cast<PyObject*>(pointer);
    }
    if (_classes.isKnownQObjectClassName(className)) {
      auto* object = static_cast<QObject*>(pointer);
      TarnwickClassInfo* actual = classInfoOfQObject(object->metaObject());
      if (actual) {
        return made(createNewTarnwickInstanceWrapper(object, actual, nullptr));
      }
    }
  }

  // A C++ object: a foreign binding's object, or a wrapper of the most derived class.
  for (TarnwickForeignWrapperFactory* factory : qAsConst(_foreignWrapperFactories)) {
    if (PyObject* foreign = factory->pythonObjectFor(className, pointer)) {
      return foreign;
    }
  }
  QObject* wrapperObject = nullptr;
  for (TarnwickCppWrapperFactory* factory : qAsConst(_cppWrapperFactories)) {
    wrapperObject = factory->wrapperObjectFor(className, pointer);
    if (wrapperObject) {
      break;
    }
  }
  if (info) {
    TarnwickClassInfo* derived = nullptr;
    void* derivedPointer = info->castDownIfPossible(pointer, &derived);
    if (derived) {
      info = derived;
      if (derivedPointer != pointer) {
        // The handler found where the object starts (its base part lies inside it, as a
        // window's surface part does): the object's wrapper is kept under that address.
        pointer = derivedPointer;
        existing = findWrapperAndRemoveUnused(pointer);
        if (existing && !existing->plainObject) {
          delete wrapperObject;
          Py_INCREF(existing);
          return reinterpret_cast<PyObject*>(existing);
        }
      }
    }
    if (info->isQObject()) {
      delete wrapperObject;
      return wrapAsQObject(static_cast<QObject*>(pointer), info);
    }
  }
  if (!info || !info->classWrapper()) {
    _registerClass(nullptr, className.constData());
    info = _classes._knownClassInfos.value(className);
  }
  if (wrapperObject && info && info->classMetaObject() != wrapperObject->metaObject()) {
    info->setMetaObject(wrapperObject->metaObject());
  }
  if (existing && existing->classInfo() && existing->classInfo()->inherits(info)) {
    delete wrapperObject;
    Py_INCREF(existing);
    return reinterpret_cast<PyObject*>(existing);
  }
  return made(createNewTarnwickInstanceWrapper(wrapperObject, info, pointer));
}

// ---------------------------------------------------------------- factories and hooks

void* TarnwickWrapping::unwrapForeignWrapper(const QByteArray& className, PyObject* object)
{
  for (TarnwickForeignWrapperFactory* factory : qAsConst(_foreignWrapperFactories)) {
    if (void* pointer = factory->cppPointerFor(className, object)) {
      return pointer;
    }
  }
  return nullptr;
}

PyObject* TarnwickWrapping::wrapMemoryAsBuffer(const void* data, Py_ssize_t size)
{
  return PyMemoryView_FromMemory(static_cast<char*>(const_cast<void*>(data)), size, PyBUF_READ);
}

PyObject* TarnwickWrapping::wrapMemoryAsBuffer(void* data, Py_ssize_t size)
{
  return PyMemoryView_FromMemory(static_cast<char*>(data), size, PyBUF_WRITE);
}

PyObject* TarnwickWrapping::help(TarnwickClassInfo* info)
{
  if (_helpHook) {
    return _helpHook(info);
  }
  return PyUnicode_FromString(info->help().toUtf8().constData());
}
