#include "TarnwickObjectWatching.h"

#include "TarnwickClassInfo.h"
#include "TarnwickSlotInfo.h"
#include "TarnwickWrapping.h"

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
    wrapping->_watchedObjects.insert(self, {object, wrapping->watchedClassName(object)});
    self->watchesObject = true;
  }
}

namespace {

// self keeps owner alive and is refused once owner lets go of its object.
void watchOwner(TarnwickWrapping* wrapping, TarnwickInstanceWrapper* self, TarnwickInstanceWrapper* owner,
                bool partOfOwner = false, TarnwickSlotInfo* askedBy = nullptr)
{
  self->keepAlive(reinterpret_cast<PyObject*>(owner));
  TarnwickClassInfo* ownerInfo = owner->classInfo();
  const QByteArray className = ownerInfo ? ownerInfo->className() : QByteArray(Py_TYPE(owner)->tp_name);
  wrapping->_watchedObjects.insert(self, {nullptr, className, owner, askedBy, partOfOwner});
  self->watchesObject = true;
}

// Whether the slot that answered self, asked again, answers the same address: what a value
// pointing into a QObject's data hands out (a block's layout) Qt frees with that data.
bool ownerStillAnswers(const TarnwickInstanceWrapper* self, const TarnwickWrapping::WatchedObject& watched)
{
  void* owner = watched.owner->plainObject;
  void* answer = nullptr;
  void* arguments[] = {&answer, &owner};
  try {
    TarnwickSlotInfo::invokeQtMethod(watched.askedBy->decoratorObject(), watched.askedBy, arguments);
  } catch (...) {
    return false;
  }
  return answer == self->plainObject;
}

}  // namespace

// A copy of a value that goes with another wrapper's object (a text line with its layout, a
// table's cell with its table) goes with that object too: it points where the value does.
void TarnwickInstanceWrapper_followCopiedSource(TarnwickInstanceWrapper* self, PyObject* args)
{
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  if (!wrapping || self->watchesObject || !args || PyTuple_GET_SIZE(args) != 1 ||
      !TarnwickInstanceWrapper_Check(PyTuple_GET_ITEM(args, 0))) {
    return;
  }
  const auto* source = reinterpret_cast<const TarnwickInstanceWrapper*>(PyTuple_GET_ITEM(args, 0));
  if (!source->watchesObject || source->classInfo() != self->classInfo()) {
    return;
  }
  const TarnwickWrapping::WatchedObject* watched = wrapping->_watchedObjects.find(source);
  if (watched && watched->owner && !watched->partOfOwner && watched->owner->holdsObject()) {
    watchOwner(wrapping, self, watched->owner);
  }
}

void TarnwickInstanceWrapper_dependOn(TarnwickInstanceWrapper* self, TarnwickInstanceWrapper* owner,
                                      TarnwickSlotInfo* answeredBy)
{
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  // A copy Python owns points into nothing, and an object is no part of itself. A shell tells
  // its wrapper of its end itself (an item Python made and gave the object), so it need not
  // keep the object, which may own it, alive.
  if (!wrapping || self == owner || self->ownedByRuntime || self->isShellObject || !self->plainObject ||
      !owner->holdsObject()) {
    return;
  }
  // Only a slot taking nothing but the object is asked again, and only for a value whose
  // data Qt frees on its own (one that watches a QObject).
  const bool askAgain = answeredBy && owner->watchesObject && answeredBy->isInstanceDecorator() &&
                        answeredBy->parameterInfos().size() == 2;
  watchOwner(wrapping, self, owner, true, askAgain ? answeredBy : nullptr);
}

void TarnwickInstanceWrapper_followOwner(TarnwickInstanceWrapper* self, TarnwickInstanceWrapper* owner)
{
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  if (!wrapping || self == owner || !self->plainObject || self->watchesObject || !owner->holdsObject()) {
    self->keepAlive(reinterpret_cast<PyObject*>(owner));
    return;
  }
  watchOwner(wrapping, self, owner);
}

void TarnwickInstanceWrapper_needSource(TarnwickInstanceWrapper* self, TarnwickInstanceWrapper* source)
{
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  if (!wrapping || self->watchesObject) {
    return;
  }
  // What source needs, self needs: every handle holds the first object of its chain, so a
  // walk from node to node keeps one object alive, not every node it passed.
  if (source->watchesObject) {
    const TarnwickWrapping::WatchedObject* watched = wrapping->_watchedObjects.find(source);
    if (watched && watched->owner) {
      source = watched->owner;
    }
  }
  if (self == source || !source->holdsObject()) {
    return;
  }
  watchOwner(wrapping, self, source);
}

bool TarnwickInstanceWrapper_watchedObjectGone(const TarnwickInstanceWrapper* self)
{
  if (!self->watchesObject) {
    return false;
  }
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  if (!wrapping) {
    return true;
  }
  const TarnwickWrapping::WatchedObject* watched = wrapping->_watchedObjects.find(self);
  if (watched && watched->owner && watched->partOfOwner && self->ownedByRuntime) {
    // A part Python took over (an item a layout gave back) is its owner's no longer.
    return false;
  }
  if (watched && watched->owner) {
    return !watched->owner->holdsObject() || TarnwickInstanceWrapper_watchedObjectGone(watched->owner) ||
           (watched->askedBy && !ownerStillAnswers(self, *watched));
  }
  if (!watched || watched->object.isNull()) {
    return true;
  }
  // A value may stop pointing into a QObject that lives on (a block its document removed): its
  // class's callback, asked again while the object lives, answers null or another object then.
  TarnwickClassInfo* info = self->classInfo();
  TarnwickClassInfo::WatchedObjectCallback* callback = info ? info->watchedObjectCallback() : nullptr;
  return callback && callback(self->plainObject) != watched->object.data();
}

PyObject* TarnwickInstanceWrapper_raiseWatchedObjectGone(const TarnwickInstanceWrapper* self)
{
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  QByteArray watched("QObject");
  bool deleted = true;
  if (wrapping) {
    if (const TarnwickWrapping::WatchedObject* entry = wrapping->_watchedObjects.find(self)) {
      watched = entry->className;
      deleted = entry->owner ? !entry->owner->holdsObject() : entry->object.isNull();
    }
  }
  if (deleted) {
    PyErr_Format(PyExc_RuntimeError, "this %s refers to a %s object that has been deleted", Py_TYPE(self)->tp_name,
                 watched.constData());
  } else {
    PyErr_Format(PyExc_RuntimeError,
                 "this %s is gone: its %s no longer holds it (Qt removed it and freed its data); "
                 "get a fresh one from the %s",
                 Py_TYPE(self)->tp_name, watched.constData(), watched.constData());
  }
  return nullptr;
}

bool TarnwickInstanceWrapper_fieldsNameAnotherClass(const TarnwickInstanceWrapper* self)
{
  TarnwickClassInfo* info = self->castByFields ? self->classInfo() : nullptr;
  TarnwickClassInfo* owner = nullptr;
  TarnwickClassInfo::FieldCastCallback* cast = info ? info->fieldCastCallback(&owner) : nullptr;
  void* object = cast ? info->castTo(self->plainObject, owner) : nullptr;
  if (!object) {
    return false;
  }
  const char* named = cast(object);
  if (info->inherits(named)) {
    return false;
  }
  PyErr_Format(PyExc_RuntimeError, "this %s has the fields of a %s, which it is not: Qt would read it as one",
               info->className().constData(), named);
  return true;
}

void TarnwickInstanceWrapper_stopWatching(TarnwickInstanceWrapper* self)
{
  if (!self->watchesObject) {
    return;
  }
  self->watchesObject = false;
  if (TarnwickWrapping* wrapping = TarnwickWrapping::instance()) {
    wrapping->_watchedObjects.remove(self);
  }
}
