// Wrapping C++ objects: the wrapper map that keeps one Python wrapper per pointer, the
// wrapping entries for QObjects and other pointers, and memory views over C++ memory.
#include "TarnwickPrivate.h"

#include "TarnwickClassInfo.h"
#include "TarnwickClassWrapper.h"
#include "TarnwickConversion.h"
#include "TarnwickInstanceWrapper.h"

#include <QMetaObject>

#include <iostream>

// ---------------------------------------------------------------- wrapper map

TarnwickInstanceWrapper* TarnwickPrivate::findWrapperAndRemoveUnused(void* pointer)
{
  auto it = _wrappedObjects.find(pointer);
  if (it == _wrappedObjects.end()) {
    return nullptr;
  }
  TarnwickInstanceWrapper* wrapper = it.value();
  if (!wrapper) {
    return nullptr;
  }
  if (wrapper->plainObject || wrapper->guardedObject.data()) {
    return wrapper;
  }
  // The QObject died: the wrapper no longer owns this key, so its own deallocation will
  // not remove an entry that a new object at the same address may get.
  wrapper->objectKey = nullptr;
  _wrappedObjects.erase(it);
  return nullptr;
}

void TarnwickPrivate::addWrapperPointer(void* pointer, TarnwickInstanceWrapper* wrapper)
{
  _wrappedObjects.insert(pointer, wrapper);
}

void TarnwickPrivate::removeWrapperPointer(void* pointer)
{
  _wrappedObjects.remove(pointer);
}

PyObject* TarnwickPrivate::dummyTuple()
{
  static PyObject* tuple = Py_BuildValue("(s)", "dummy");
  return tuple;
}

// ---------------------------------------------------------------- creating wrappers

TarnwickInstanceWrapper* TarnwickPrivate::createNewTarnwickInstanceWrapper(QObject* object, TarnwickClassInfo* info,
                                                                           void* plainPointer)
{
  if (!info || !info->classWrapper()) {
    PyErr_SetString(PyExc_RuntimeError, "cannot wrap an object of a class without Python class");
    return nullptr;
  }
  PyObject* result = PyObject_Call(info->classWrapper(), dummyTuple(), nullptr);
  if (!result) {
    return nullptr;
  }
  auto* wrapper = reinterpret_cast<TarnwickInstanceWrapper*>(result);
  wrapper->guardedObject = object;
  wrapper->objectKey = object;
  wrapper->plainObject = plainPointer;
  wrapper->ownedByRuntime = false;
  wrapper->destroyViaMetaType = false;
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
    TarnwickInstanceWrapper_watchObject(wrapper);
  } else {
    addWrapperPointer(object, wrapper);
    if (!object->parent() && _wrappedCB) {
      _wrappedCB(object);
    }
  }
  return wrapper;
}

namespace {

// The class info of the QObject's own class, registered into "private" when no binding did.
TarnwickClassInfo* classInfoOfQObject(TarnwickPrivate* priv, const QMetaObject* meta)
{
  const QByteArray name(meta->className());
  TarnwickClassInfo* info = priv->_knownClassInfos.value(name);
  if (!info || !info->classWrapper()) {
    priv->registerClass(meta, nullptr, nullptr, nullptr, nullptr, 0);
    info = priv->_knownClassInfos.value(name);
  }
  return info;
}

}  // namespace

PyObject* TarnwickPrivate::wrapQObject(QObject* object)
{
  if (!object) {
    Py_RETURN_NONE;
  }
  TarnwickInstanceWrapper* existing = findWrapperAndRemoveUnused(object);
  if (existing && !existing->plainObject) {
    Py_INCREF(existing);
    return reinterpret_cast<PyObject*>(existing);
  }
  TarnwickClassInfo* info = classInfoOfQObject(this, object->metaObject());
  return reinterpret_cast<PyObject*>(createNewTarnwickInstanceWrapper(object, info, nullptr));
}

PyObject* TarnwickPrivate::wrapPtr(void* pointer, const QByteArray& className, bool passOwnership)
{
  if (!pointer) {
    Py_RETURN_NONE;
  }
  TarnwickInstanceWrapper* existing = findWrapperAndRemoveUnused(pointer);
  if (existing && !existing->plainObject) {
    Py_INCREF(existing);
    return reinterpret_cast<PyObject*>(existing);
  }
  auto made = [passOwnership](TarnwickInstanceWrapper* wrapper) -> PyObject* {
    if (wrapper) {
      wrapper->ownedByRuntime = passOwnership;
    }
    return reinterpret_cast<PyObject*>(wrapper);
  };
  auto wrapAsQObject = [&](QObject* object, TarnwickClassInfo* info) -> PyObject* {
    if (className != object->metaObject()->className()) {
      info = classInfoOfQObject(this, object->metaObject());
    }
    return made(createNewTarnwickInstanceWrapper(object, info, nullptr));
  };

  TarnwickClassInfo* info = getClassInfo(className);
  if (info && info->isQObject()) {
    return wrapAsQObject(static_cast<QObject*>(pointer), info);
  }
  if (!info) {
    if (className == "PyObject") {
      // A slot returning a PyObject* hands over its reference with the pointer.
      return static_cast<PyObject*>(pointer);
    }
    if (isKnownQObjectClassName(className)) {
      auto* object = static_cast<QObject*>(pointer);
      TarnwickClassInfo* actual = classInfoOfQObject(this, object->metaObject());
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
      pointer = derivedPointer;
    }
    if (info->isQObject()) {
      delete wrapperObject;
      return wrapAsQObject(static_cast<QObject*>(pointer), info);
    }
  }
  if (!info || !info->classWrapper()) {
    registerCPPClass(className.constData(), nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    info = _knownClassInfos.value(className);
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

void* TarnwickPrivate::unwrapForeignWrapper(const QByteArray& className, PyObject* object)
{
  for (TarnwickForeignWrapperFactory* factory : qAsConst(_foreignWrapperFactories)) {
    if (void* pointer = factory->cppPointerFor(className, object)) {
      return pointer;
    }
  }
  return nullptr;
}

bool TarnwickPrivate::isMethodDescriptor(PyObject* object) const
{
  if (!PyObject_HasAttrString(object, "__get__") || PyObject_HasAttrString(object, "__set__")) {
    return false;
  }
  return Py_TYPE(object) != &PyMethod_Type && Py_TYPE(object) != &PyFunction_Type;
}

PyObject* TarnwickPrivate::wrapMemoryAsBuffer(const void* data, Py_ssize_t size)
{
  return PyMemoryView_FromMemory(static_cast<char*>(const_cast<void*>(data)), size, PyBUF_READ);
}

PyObject* TarnwickPrivate::wrapMemoryAsBuffer(void* data, Py_ssize_t size)
{
  return PyMemoryView_FromMemory(static_cast<char*>(data), size, PyBUF_WRITE);
}

// ---------------------------------------------------------------- copies of values

PyObject* TarnwickClassInfo::copyObject(void* ptr)
{
  TarnwickClassInfo* castInfo = nullptr;
  void* castPtr = castDownIfPossible(ptr, &castInfo);
  if (!castInfo) {
    // The down-cast named a class nobody registered: copy as the class asked for.
    castInfo = this;
    castPtr = ptr;
  }
  if (castInfo->qtTypeId() != TarnwickTypeId::Unknown) {
    return TarnwickConv::createCopyFromMetaType(castInfo->qtTypeId(), castPtr);
  }
  TarnwickClassInfo* copiedInfo = nullptr;
  void* copy = castInfo->copyWithCopyConstructor(castPtr, &copiedInfo);
  if (!castInfo->getCopyConstructor()) {
    std::cerr << "Tarnwick: Can't create a copy of '" << castInfo->className().constData()
              << "', either use qRegisterMetaType() or add a copy constructor to the decorator/wrapper." << std::endl;
    return nullptr;
  }
  if (!copy) {
    return nullptr;
  }
  PyObject* result = Tarnwick::self()->p()->wrapPtr(copy, castInfo->className(), false);
  if (result && TarnwickInstanceWrapper_Check(result)) {
    reinterpret_cast<TarnwickInstanceWrapper*>(result)->ownedByRuntime = true;
  }
  return result;
}
