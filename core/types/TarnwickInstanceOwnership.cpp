// Who owns a wrapped C++ object, and what happens to it when its wrapper dies or Python
// calls delete(): Python-owned objects are destroyed, C++-owned ones are left alone,
// QObjects with a parent are never destroyed without force; and the QObject a plain object
// points into without owning it, watched so that the object is not used once that dies.
#include "TarnwickInstanceWrapper.h"

#include "TarnwickClassInfo.h"
#include "TarnwickPrivate.h"
#include "TarnwickSlot.h"
#include "TarnwickSlotInfo.h"

#include <QMetaObject>
#include <QMetaType>
#include <QThread>

void TarnwickInstanceWrapper::passOwnershipToPython()
{
  ownedByRuntime = true;
  if (shellHoldsWrapper) {
    // Cleared first: dropping the last reference destroys the wrapper.
    shellHoldsWrapper = false;
    Py_DECREF(reinterpret_cast<PyObject*>(this));
  }
}

void TarnwickInstanceWrapper::passOwnershipToCPP()
{
  ownedByRuntime = false;
  if (isShellObject && !shellHoldsWrapper) {
    // The shell keeps its Python part (overrides, attributes) alive while C++ owns it.
    Py_INCREF(reinterpret_cast<PyObject*>(this));
    shellHoldsWrapper = true;
  }
}

void TarnwickInstanceWrapper::keepAlive(PyObject* object)
{
  if (object == Py_None || object == reinterpret_cast<PyObject*>(this)) {
    return;
  }
  if (!keptArguments) {
    keptArguments = PyDict_New();
  }
  // By address: an object given twice is held once, and no object needs to be hashable.
  PyObject* key = keptArguments ? PyLong_FromVoidPtr(object) : nullptr;
  if (!key || PyDict_SetItem(keptArguments, key, object) < 0) {
    PyErr_Clear();
  }
  Py_XDECREF(key);
}

void TarnwickInstanceWrapper_watchObject(TarnwickInstanceWrapper* self)
{
  TarnwickClassInfo* info = self->classInfo();
  TarnwickClassInfo::WatchedObjectCallback* watched = info ? info->watchedObjectCallback() : nullptr;
  Tarnwick* runtime = Tarnwick::self();
  if (!watched || !self->plainObject || !runtime || !runtime->p()) {
    return;
  }
  // An object that points into nothing (an invalid index) has nothing to outlive.
  if (QObject* object = watched(self->plainObject)) {
    runtime->p()->_watchedObjects.insert(self, {object, object->metaObject()->className()});
    self->watchesObject = true;
  }
}

bool TarnwickInstanceWrapper_watchedObjectGone(const TarnwickInstanceWrapper* self)
{
  if (!self->watchesObject) {
    return false;
  }
  Tarnwick* runtime = Tarnwick::self();
  return !runtime || !runtime->p() || runtime->p()->_watchedObjects.value(self).object.isNull();
}

PyObject* TarnwickInstanceWrapper_raiseWatchedObjectGone(const TarnwickInstanceWrapper* self)
{
  Tarnwick* runtime = Tarnwick::self();
  const QByteArray watched =
    runtime && runtime->p() ? runtime->p()->_watchedObjects.value(self).className : QByteArray("QObject");
  PyErr_Format(PyExc_RuntimeError, "this %s refers to a %s object that has been deleted", Py_TYPE(self)->tp_name,
               watched.constData());
  return nullptr;
}

namespace {

void stopWatching(TarnwickInstanceWrapper* self)
{
  if (!self->watchesObject) {
    return;
  }
  self->watchesObject = false;
  Tarnwick* runtime = Tarnwick::self();
  if (runtime && runtime->p()) {
    runtime->p()->_watchedObjects.remove(self);
  }
}

// Removes the map entry of key only when it still belongs to this wrapper: another
// wrapper may have taken the address over (a struct and its first member).
void forgetWrapperKey(TarnwickInstanceWrapper* self, void* key)
{
  Tarnwick* runtime = Tarnwick::self();
  if (!runtime || !runtime->p()) {
    return;
  }
  auto& map = runtime->p()->_wrappedObjects;
  auto it = map.find(key);
  if (it != map.end() && it.value() == self) {
    map.erase(it);
  }
}

void destroyPlainObject(TarnwickInstanceWrapper* self, TarnwickClassInfo* info)
{
  const int typeId = info ? info->qtTypeId() : TarnwickTypeId::Unknown;
  if (typeId >= 0 && self->destroyViaMetaType) {
    QMetaType(typeId).destroy(self->plainObject);
  } else if (TarnwickSlotInfo* destructor = info ? info->destructor() : nullptr) {
    // The "delete_" slot receives the object pointer.
    void* arguments[2] = {nullptr, &self->plainObject};
    TarnwickSlotInfo::invokeQtMethod(destructor->decoratorObject(), destructor, arguments);
  } else if (typeId >= 0) {
    QMetaType(typeId).destroy(self->plainObject);
  }
  self->plainObject = nullptr;
}


// Qt ends the process when a thread object is destroyed while its thread runs: a running
// thread that the runtime lets go of is asked to quit and deleted once it has finished.
void deleteQObject(QObject* object)
{
  QThread* thread = qobject_cast<QThread*>(object);
  if (!thread || !thread->isRunning()) {
    delete object;
    return;
  }
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->quit();
  if (thread->isFinished()) {
    // It finished before the connection was made.
    thread->deleteLater();
  }
}

}  // namespace

void TarnwickInstanceWrapper_deleteObject(TarnwickInstanceWrapper* self, bool force)
{
  TarnwickClassInfo* info = self->classInfo();
  stopWatching(self);
  if (self->plainObject) {
    forgetWrapperKey(self, self->plainObject);
    // A per-object wrapper QObject made by a host factory belongs to this wrapper.
    if (QObject* wrapperObject = self->guardedObject.data()) {
      delete wrapperObject;
    }
    self->guardedObject = nullptr;
    if (TarnwickClassInfo::ObjectRefCallback* unref = info ? info->referenceCountingUnrefCB() : nullptr) {
      // Reference-counted objects are released, never destroyed here.
      unref(self->plainObject);
      self->plainObject = nullptr;
      return;
    }
    if (force || self->ownedByRuntime) {
      destroyPlainObject(self, info);
    }
    return;
  }

  if (self->objectKey) {
    forgetWrapperKey(self, self->objectKey);
  }
  if (QObject* live = self->guardedObject.data()) {
    if (self->isShellObject && info && info->shellBinder()) {
      // The shell forgets its wrapper before anything else happens to it.
      info->shellBinder()(live, nullptr);
    }
    if (force) {
      deleteQObject(live);
    } else if (self->ownedByRuntime) {
      if (!live->parent()) {
        deleteQObject(live);
      }
    } else if (!live->parent()) {
      Tarnwick::qObjectNoLongerWrappedCB(live);
    }
  }
  self->guardedObject = nullptr;
}

void TarnwickInstanceWrapper_dealloc(TarnwickInstanceWrapper* self)
{
  if (Tarnwick::self()) {
    TarnwickInstanceWrapper_deleteObject(self, false);
  }
  self->guardedObject.~QPointer<QObject>();
  // The C++ object is gone (or no longer ours): what it pointed to may go too.
  Py_CLEAR(self->keptArguments);
  Py_TYPE(self)->tp_free(reinterpret_cast<PyObject*>(self));
}

PyObject* TarnwickInstanceWrapper_delete(TarnwickInstanceWrapper* self)
{
  if (!tarnwickRuntimeIsUp()) {
    Py_RETURN_NONE;
  }
  TarnwickClassInfo* info = self->classInfo();
  const TarnwickMemberInfo member = info ? info->member("py_delete") : TarnwickMemberInfo();
  if (member.kind == TarnwickMemberInfo::MethodMember) {
    PyObject* result =
      TarnwickSlotFunction_CallImpl(info, self->liveObject(), member.slot, nullptr, nullptr, self->plainObject);
    if (!result) {
      // delete() reports the failure of the class's own deletion.
      return nullptr;
    }
    Py_DECREF(result);
    Py_RETURN_NONE;
  }
  TarnwickInstanceWrapper_deleteObject(self, true);
  Py_RETURN_NONE;
}
