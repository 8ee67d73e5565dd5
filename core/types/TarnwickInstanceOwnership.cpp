// Who owns a wrapped C++ object, and what happens to it when its wrapper dies or Python
// calls delete(): Python-owned objects are destroyed, C++-owned ones are left alone,
// QObjects with a parent are never destroyed without force; and the QObject a plain object
// points into without owning it, watched so that the object is not used once that dies.
#include "TarnwickInstanceWrapper.h"

#include "TarnwickClassInfo.h"
#include "TarnwickWrapping.h"
#include "TarnwickSlot.h"
#include "TarnwickSlotInfo.h"

#include <QMetaObject>
#include <QMetaType>
#include <QThread>

void TarnwickInstanceWrapper_watchObject(TarnwickInstanceWrapper* self)
{
  TarnwickClassInfo* info = self->classInfo();
  TarnwickClassInfo::WatchedObjectCallback* watched = info ? info->watchedObjectCallback() : nullptr;
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  if (!watched || !self->plainObject || !wrapping) {
    return;
  }
  // An object that points into nothing (an invalid index) has nothing to outlive.
  if (QObject* object = watched(self->plainObject)) {
    wrapping->_watchedObjects.insert(self, {object, object->metaObject()->className()});
    self->watchesObject = true;
  }
}

bool TarnwickInstanceWrapper_watchedObjectGone(const TarnwickInstanceWrapper* self)
{
  if (!self->watchesObject) {
    return false;
  }
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  return !wrapping || wrapping->_watchedObjects.value(self).object.isNull();
}

PyObject* TarnwickInstanceWrapper_raiseWatchedObjectGone(const TarnwickInstanceWrapper* self)
{
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  const QByteArray watched = wrapping ? wrapping->_watchedObjects.value(self).className : QByteArray("QObject");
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
  if (TarnwickWrapping* wrapping = TarnwickWrapping::instance()) {
    wrapping->_watchedObjects.remove(self);
  }
}

// Removes the map entry of key only when it still belongs to this wrapper: another
// wrapper may have taken the address over (a struct and its first member).
void forgetWrapperKey(TarnwickInstanceWrapper* self, void* key)
{
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  if (!wrapping) {
    return;
  }
  auto& map = wrapping->_wrappedObjects;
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
      if (TarnwickWrapping* wrapping = TarnwickWrapping::instance()) {
        wrapping->objectNoLongerWrapped(live);
      }
    }
  }
  self->guardedObject = nullptr;
}

void TarnwickInstanceWrapper_dealloc(TarnwickInstanceWrapper* self)
{
  if (tarnwickRuntimeIsUp()) {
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
