// The instance wrapper type: creation from Python through constructor slots, text forms,
// hash, truth value, comparison and the methods every wrapped object has.
#include "TarnwickInstanceWrapper.h"

#include "TarnwickArgumentTuple.h"
#include "TarnwickClassInfo.h"
#include "TarnwickClassRegistry.h"
#include "TarnwickClassWrapper.h"
#include "TarnwickConversion.h"
#include "TarnwickDeletion.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickEventLoopLock.h"
#include "TarnwickIntegerRange.h"
#include "TarnwickInterpreterEnd.h"
#include "TarnwickMemberDescriptor.h"
#include "TarnwickNamesElsewhere.h"
#include "TarnwickProperty.h"
#include "TarnwickSignal.h"
#include "TarnwickSignalHandlerRegistry.h"
#include "TarnwickSlot.h"
#include "TarnwickSlotInfo.h"
#include "TarnwickProtocolSlotName.h"
#include "TarnwickTypeRecord.h"
#include "TarnwickObjectWatching.h"
#include "TarnwickPainting.h"
#include "TarnwickPartUses.h"
#include "TarnwickPendingReleases.h"
#include "TarnwickWrapperAllocation.h"
#include "TarnwickWrapping.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QMultiHash>
#include <QSet>
#include <QMetaObject>
#include <QMetaProperty>
#include <QMetaType>
#include <QThread>
#include <QVariant>
#include <cstdio>
#include <limits>
#include <new>
#include <optional>

static_assert(sizeof(void*) != 8 || sizeof(TarnwickInstanceWrapper) == 72,
              "the instance wrapper record is an object head, a QPointer, two pointers, seven flags, the "
              "life word, the kept arguments and the identity hash");

bool tarnwickRuntimeIsUp()
{
  return TarnwickWrapping::instance() != nullptr;
}

namespace {

// Calls a member found on the wrapper's class with the wrapper as receiver.
PyObject* callMember(TarnwickInstanceWrapper* self, TarnwickClassInfo* info, TarnwickSlotInfo* slot, PyObject* args)
{
  if (TarnwickInstanceWrapper_watchedObjectGone(self)) {
    return TarnwickInstanceWrapper_raiseWatchedObjectGone(self);
  }
  return TarnwickSlotFunction_CallImpl(info, self->liveObject(), slot, args, nullptr, self->plainObject);
}

// A member of the wrapper's class that is a method, else null.
TarnwickSlotInfo* methodOf(TarnwickClassInfo* info, const char* name)
{
  if (!info) {
    return nullptr;
  }
  const TarnwickMemberInfo member = info->member(name);
  return member.kind == TarnwickMemberInfo::MethodMember ? member.slot : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- creation

PyObject* TarnwickInstanceWrapper_new(PyTypeObject* type, PyObject* /*args*/, PyObject* /*kwargs*/)
{
  return TarnwickWrapperAllocation::newEmpty(type);
}

int TarnwickInstanceWrapper_init(TarnwickInstanceWrapper* self, PyObject* args, PyObject* kwargs)
{
  if (args == TarnwickWrapping::dummyTuple()) {
    return 0;
  }
  TarnwickClassInfo* info = self->classInfo();
  if (!info) {
    PyErr_SetString(PyExc_TypeError, "TarnwickInstanceWrapper can not be instantiated directly");
    return -1;
  }
  TarnwickSlotInfo* constructors = info->constructors();
  if (!constructors) {
    QByteArray message = "No constructors available for " + info->className();
    if (info->inherits("QCoreApplication")) {
      // A script written for other Qt bindings makes the application itself.
      message += ": the host (or tarnwick-run) makes the one application and owns it; write 'app = " +
                 info->className() + ".instance()'";
    }
    PyErr_SetString(PyExc_ValueError, message.constData());
    return -1;
  }
  void* created = nullptr;
  TarnwickPassThisOwnershipType ownership = KeepThisOwnership;
  TarnwickSlotFunction_CallImpl(info, nullptr, constructors, args, kwargs, nullptr, &created, &ownership, self);
  if (PyErr_Occurred()) {
    return -1;
  }
  if (!created) {
    return 0;
  }
  if (TarnwickClassInfo::ObjectRefCallback* ref = info->referenceCountingRefCB()) {
    ref(created);
  }
  // Python decides the fields of what it made: they are checked whenever it goes to C++.
  self->madeByPython(created, info->isQObject(), info->fieldCastCallback() != nullptr, info->shellBinder() != nullptr);
  if (!info->isQObject()) {
    TarnwickInstanceWrapper_watchObject(self);
    TarnwickInstanceWrapper_followCopiedSource(self, args);
  }
  TarnwickWrapping::instance()->addWrapperPointer(created, self);
  // Only Python subclasses are bound to the shell that the generated constructors build.
  if (info->shellBinder() && Py_TYPE(self)->tp_base != &TarnwickInstanceWrapper_Type) {
    info->shellBinder()(created, self);
    self->boundToShell();
  }
  QObject* live = self->liveObject();
  const bool madeWithParent = info->isQObject() && live && live->parent();
  if (ownership == ThisOwnedByCpp || madeWithParent) {
    self->passOwnershipToCPP();
  }
  if (madeWithParent) {
    // Made into a tree whose destruction runs, it goes with it.
    TarnwickObjectLife::ownerChanged(live);
  }
  return 0;
}

// ---------------------------------------------------------------- text forms

QString TarnwickInstanceWrapper_noObjectText(TarnwickInstanceWrapper* self, const QString& destroyedText)
{
  return self->givenAnObject ? destroyedText : TarnwickInstanceWrapper_neverInitialisedText(self);
}

QString TarnwickInstanceWrapper_objectText(TarnwickInstanceWrapper* self)
{
  TarnwickClassInfo* info = self->classInfo();
  if (TarnwickInstanceWrapper_watchedObjectGone(self)) {
    // Its text would read the dead object.
    return QString();
  }
  if (self->plainObject && info) {
    const QString text = TarnwickConv::CPPObjectToString(info->qtTypeId(), self->plainObject);
    if (!text.isEmpty()) {
      return text;
    }
  }
  if (self->holdsObject()) {
    if (TarnwickSlotInfo* toString = methodOf(info, "py_toString")) {
      PyObject* result = callMember(self, info, toString, nullptr);
      if (result) {
        bool ok = false;
        const QString text = TarnwickConv::PyObjGetString(result, false, ok);
        Py_DECREF(result);
        return text;
      }
      // The text form is shown without the class's text rather than failing.
      PyErr_Clear();
    }
  }
  return QString();
}

PyObject* TarnwickInstanceWrapper_repr(PyObject* object)
{
  if (!tarnwickRuntimeIsUp()) {
    return PyUnicode_FromString("");
  }
  TarnwickInstanceWrapper* self = TarnwickInstanceWrapper_Cast(object);
  const char* typeName = Py_TYPE(object)->tp_name;
  QObject* live = self->liveObject();
  const QString text = TarnwickInstanceWrapper_objectText(self);
  if (!text.isEmpty()) {
    if (text.startsWith(QString::fromUtf8(typeName))) {
      return TarnwickConv::QStringToPyObject(text);
    }
    const QByteArray utf8 = text.toUtf8();
    return PyUnicode_FromFormat("%s (%s, at: %p)", typeName, utf8.constData(),
                                self->plainObject ? self->plainObject : static_cast<void*>(live));
  }
  if (self->plainObject) {
    if (TarnwickInstanceWrapper_watchedObjectGone(self)) {
      return PyUnicode_FromFormat("%s (C++ object at: %p, refers to a deleted object)", typeName, self->plainObject);
    }
    if (live) {
      return PyUnicode_FromFormat("%s (C++ object at: %p wrapped by %s at: %p)", typeName, self->plainObject,
                                  live->metaObject()->className(), live);
    }
    return PyUnicode_FromFormat("%s (C++ object at: %p)", typeName, self->plainObject);
  }
  TarnwickClassInfo* info = self->classInfo();
  return PyUnicode_FromFormat("%s (%s at: %p)", typeName, info ? info->className().constData() : "",
                              static_cast<void*>(live));
}

PyObject* TarnwickInstanceWrapper_str(PyObject* object)
{
  if (!tarnwickRuntimeIsUp()) {
    return PyUnicode_FromString("");
  }
  TarnwickInstanceWrapper* self = TarnwickInstanceWrapper_Cast(object);
  const char* typeName = Py_TYPE(object)->tp_name;
  QObject* live = self->liveObject();
  const QString text = TarnwickInstanceWrapper_objectText(self);
  if (!text.isEmpty()) {
    return TarnwickConv::QStringToPyObject(text);
  }
  if (self->plainObject) {
    if (TarnwickInstanceWrapper_watchedObjectGone(self)) {
      return PyUnicode_FromFormat("%s (C++ Object %p, refers to a deleted object)", typeName, self->plainObject);
    }
    if (live) {
      return PyUnicode_FromFormat("%s (C++ Object %p wrapped by %s %p)", typeName, self->plainObject,
                                  live->metaObject()->className(), live);
    }
    return PyUnicode_FromFormat("%s (C++ Object %p)", typeName, self->plainObject);
  }
  return PyUnicode_FromFormat("%s (QObject %p)", typeName, static_cast<void*>(live));
}

// ---------------------------------------------------------------- hash, truth, comparison

namespace {

// -1 is the interpreter's error mark.
inline Py_hash_t validHash(Py_hash_t hash)
{
  return hash == -1 ? -2 : hash;
}

// Whether the "__hash__" slot is the generated form, quint64 __hash__(T* obj), which is called
// straight through the meta call: hashing is a dictionary's hot path.
bool isPlainHashSlot(const TarnwickSlotInfo* slot)
{
  return slot->isInstanceDecorator() && !slot->nextOverload() && slot->parameterCount() == 2 &&
         slot->parameterInfos().at(0).qtTypeId == QMetaType::ULongLong &&
         slot->parameterInfos().at(0).pointerDepth == 0 && slot->parameterInfos().at(1).pointerDepth == 1;
}

// The TypeError of a value compared by value without a hash of it: Python's text for an
// unhashable object, then why, and what a dict or set can key such values by.
Py_hash_t refuseHash(PyObject* object)
{
  const char* name = Py_TYPE(object)->tp_name;
  PyErr_Format(PyExc_TypeError,
               "unhashable type: '%s': %s values compare by value but have no hash; key a dict or set by a tuple "
               "of the fields that make them equal instead, such as (p.x(), p.y()) for a QPointF p",
               name, name);
  return -1;
}

// The hash of a value by its class's "__hash__" slot: Qt's qHash, which equal values share. A
// wrapper that holds nothing equals itself alone: any one hash serves.
Py_hash_t valueHash(TarnwickInstanceWrapper* self, TarnwickClassInfo* info)
{
  void* object = self->plainObject ? self->plainObject : static_cast<void*>(self->liveObject());
  if (!object) {
    return 0;
  }
  if (TarnwickInstanceWrapper_watchedObjectGone(self)) {
    TarnwickInstanceWrapper_raiseWatchedObjectGone(self);
    return -1;
  }
  static const TarnwickProtocolSlotName name("__hash__");
  TarnwickSlotInfo* slot = name.slotOf(info);
  if (!slot) {
    return refuseHash(reinterpret_cast<PyObject*>(self));
  }
  if (isPlainHashSlot(slot)) {
    quint64 value = 0;
    void* receiver = static_cast<char*>(object) + slot->baseOffset();
    void* arguments[] = {&value, &receiver};
    // Straight to the wrapper's slot, past the argument conversion: the one argument is the
    // value itself. The lock is handed over around it as around every call into Qt.
    try {
      TarnwickSlotInfo::invokeQtMethod(slot->decoratorObject(), slot, arguments);
    } catch (...) {
      PyErr_Format(PyExc_RuntimeError, "the hash of the %s object failed", Py_TYPE(self)->tp_name);
      return -1;
    }
    return validHash(static_cast<Py_hash_t>(value));
  }
  // Another form (a host's slot): Python's hash of the number it answers.
  PyObject* result = callMember(self, info, slot, nullptr);
  if (!result) {
    return -1;
  }
  if (!PyLong_Check(result)) {
    Py_DECREF(result);
    PyErr_Format(PyExc_TypeError, "__hash__ of '%s' did not return an integer", Py_TYPE(self)->tp_name);
    return -1;
  }
  const Py_hash_t hash = PyObject_Hash(result);
  Py_DECREF(result);
  return hash;
}

}  // namespace

Py_hash_t TarnwickInstanceWrapper_hash(PyObject* object)
{
  TarnwickInstanceWrapper* self = TarnwickInstanceWrapper_Cast(object);
  // Objects that compare equal hash equal: a class compared by value hashes its value, or,
  // without a hash of it, is unhashable, as a Python class defining only __eq__ is.
  TarnwickClassInfo* info = tarnwickRuntimeIsUp() ? self->classInfo() : nullptr;
  switch (info ? info->hashing() : TarnwickClassInfo::Hashing::ByIdentity) {
  case TarnwickClassInfo::Hashing::ByValue:
    return valueHash(self, info);
  case TarnwickClassInfo::Hashing::Refused:
    return refuseHash(object);
  case TarnwickClassInfo::Hashing::ByIdentity:
    break;
  }
  // Taken once and kept: a dead object's wrapper still hashes as it did while in a set. One that
  // holds nothing yet (or any more) hashes by its own address, which no other wrapper shares.
  if (!self->identityHash) {
    void* pointer = self->plainObject ? self->plainObject : static_cast<void*>(self->liveObject());
    const quintptr identity = reinterpret_cast<quintptr>(pointer ? pointer : static_cast<void*>(self));
    self->identityHashTaken(validHash(static_cast<Py_hash_t>(identity)));
  }
  return self->identityHash;
}

int TarnwickInstanceWrapper_bool(PyObject* object)
{
  // Like a destroyed object, a value whose watched object is gone is false.
  const TarnwickInstanceWrapper* self = TarnwickInstanceWrapper_Cast(object);
  return self->holdsObject() && !TarnwickInstanceWrapper_watchedObjectGone(self) ? 1 : 0;
}

PyObject* TarnwickInstanceWrapper_richcompare(PyObject* object, PyObject* other, int op)
{
  if (!tarnwickRuntimeIsUp()) {
    Py_RETURN_NOTIMPLEMENTED;
  }
  TarnwickInstanceWrapper* self = TarnwickInstanceWrapper_Cast(object);
  // The identity answer: the same wrapper, or two that hold the same C++ object. A wrapper that
  // holds nothing equals itself alone, not None nor another empty one: it keeps the hash it had,
  // and equal objects hash equal.
  bool known = false;
  bool same = false;
  if (TarnwickInstanceWrapper_Check(other)) {
    TarnwickInstanceWrapper* o = TarnwickInstanceWrapper_Cast(other);
    known = true;
    if (self == o) {
      same = true;
    } else if (self->plainObject) {
      same = self->plainObject == o->plainObject;
    } else {
      same = self->liveObject() && self->liveObject() == o->liveObject();
    }
  } else if (other == Py_None) {
    known = true;
  }

  TarnwickClassInfo* info = self->classInfo();
  if (info && info->supportsRichCompare()) {
    static const TarnwickProtocolSlotName names[] = {
      TarnwickProtocolSlotName("__lt__"), TarnwickProtocolSlotName("__le__"), TarnwickProtocolSlotName("__eq__"),
      TarnwickProtocolSlotName("__ne__"), TarnwickProtocolSlotName("__gt__"), TarnwickProtocolSlotName("__ge__")};
    TarnwickSlotInfo* slot = names[op].slotOf(info);
    if (!slot && op == Py_NE) {
      // A class that offers only == (C++ derives != from it) is unequal where == is false:
      // Python's own fallback would compare identities instead.
      if (TarnwickSlotInfo* equal = names[Py_EQ].slotOf(info)) {
        PyObject* args = PyTuple_Pack(1, other);
        PyObject* result = callMember(self, info, equal, args);
        Py_DECREF(args);
        if (!result) {
          PyErr_Clear();
          Py_RETURN_NOTIMPLEMENTED;
        }
        int truth = PyObject_IsTrue(result);
        Py_DECREF(result);
        if (truth < 0) {
          return nullptr;
        }
        return TarnwickConv::GetPyBool(!truth);
      }
    }
    if (!slot) {
      Py_RETURN_NOTIMPLEMENTED;
    }
    PyObject* args = PyTuple_Pack(1, other);
    PyObject* result = callMember(self, info, slot, args);
    Py_DECREF(args);
    if (!result && (op == Py_EQ || op == Py_NE)) {
      // An object no comparison overload accepts is unequal, unless its own type can compare
      // itself with this one (a persistent model index with a model index): Python asks the
      // other side next and, when that cannot either, compares identities.
      PyErr_Clear();
      Py_RETURN_NOTIMPLEMENTED;
    }
    return result;
  }
  if (known && op == Py_EQ) {
    return TarnwickConv::GetPyBool(same);
  }
  if (known && op == Py_NE) {
    return TarnwickConv::GetPyBool(!same);
  }
  Py_RETURN_NOTIMPLEMENTED;
}

// ---------------------------------------------------------------- methods

namespace {

PyObject* wrapperClassName(PyObject* object, PyObject*)
{
  return PyUnicode_FromString(Py_TYPE(object)->tp_name);
}

PyObject* wrapperInherits(PyObject* object, PyObject* args)
{
  if (!tarnwickRuntimeIsUp()) {
    PyErr_SetString(PyExc_RuntimeError, "Tarnwick is not initialized (or has been finalized)");
    return nullptr;
  }
  // A class name as Qt's inherits(const char*) takes it: a str or bytes, or None, the null
  // name, which no class has.
  QByteArray name;
  if (!PyArg_ParseTuple(args, "O&:inherits", TarnwickConv::charTextOrNoneArgument, &name)) {
    return nullptr;
  }
  TarnwickClassInfo* info = TarnwickInstanceWrapper_Cast(object)->classInfo();
  return TarnwickConv::GetPyBool(info && !name.isNull() && info->inherits(name.constData()));
}

PyObject* wrapperHelp(PyObject* object, PyObject*)
{
  TarnwickClassInfo* info = TarnwickInstanceWrapper_Cast(object)->classInfo();
  if (!tarnwickRuntimeIsUp() || !info) {
    Py_RETURN_NONE;
  }
  return TarnwickWrapping::instance()->help(info);
}

PyObject* wrapperDelete(PyObject* object, PyObject*)
{
  return TarnwickInstanceWrapper_delete(TarnwickInstanceWrapper_Cast(object));
}

PyMethodDef s_methods[] = {
  {"className", wrapperClassName, METH_NOARGS, "Return the classname of the object"},
  {"inherits", wrapperInherits, METH_VARARGS, "Returns if the class inherits or is of given type name"},
  {"help", wrapperHelp, METH_NOARGS, "Shows the help of available methods for this class"},
  {"delete", wrapperDelete, METH_NOARGS, "Deletes the C++ object (at your own risk, my friend!)"},
  {nullptr, nullptr, 0, nullptr}};

// The QObject a wrapper owns outright: Python owns it and no parent does, so it dies with the
// wrapper, and the signal handlers it owns with it.
QObject* ownedQObject(const TarnwickInstanceWrapper* self)
{
  QObject* live = self->ownedByRuntime && !self->plainObject ? self->liveObject() : nullptr;
  return live && !live->parent() ? live : nullptr;
}

// The instances of wrapped classes (Python made their types) are collected as cycles; the
// arguments an object keeps alive are part of them, and so are the callables of the signal
// handlers an object the wrapper owns owns (a lambda using the object, a bound method of it).
int traverse(PyObject* object, visitproc visit, void* arg)
{
  TarnwickInstanceWrapper* self = TarnwickInstanceWrapper_Cast(object);
  Py_VISIT(self->keptArguments);
  TarnwickSignalHandlerRegistry* handlers = TarnwickSignalHandlerRegistry::current();
  QObject* owned = handlers ? ownedQObject(self) : nullptr;
  return owned ? handlers->visitOwnedHandlers(owned, visit, arg) : 0;
}

// Breaks such a cycle by disconnecting those handlers. The kept arguments stay: they must
// outlive the C++ object.
int clear(PyObject* object)
{
  TarnwickSignalHandlerRegistry* handlers = TarnwickSignalHandlerRegistry::current();
  if (QObject* owned = handlers ? ownedQObject(TarnwickInstanceWrapper_Cast(object)) : nullptr) {
    handlers->removeOwnedHandlers(owned);
  }
  return 0;
}

PyNumberMethods s_instanceNumberMethods = [] {
  PyNumberMethods methods = {};
  methods.nb_bool = TarnwickInstanceWrapper_bool;
  return methods;
}();

}  // namespace

PyTypeObject TarnwickInstanceWrapper_Type = [] {
  // Its type is the class wrapper type, like that of every wrapped class.
  PyTypeObject type = TarnwickTypeRecord::start("Tarnwick.TarnwickInstanceWrapper", sizeof(TarnwickInstanceWrapper),
                                                Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE,
                                                "TarnwickInstanceWrapper object", &TarnwickClassWrapper_Type);
  type.tp_dealloc = reinterpret_cast<destructor>(TarnwickInstanceWrapper_dealloc);
  type.tp_repr = TarnwickInstanceWrapper_repr;
  type.tp_as_number = &s_instanceNumberMethods;
  type.tp_hash = TarnwickInstanceWrapper_hash;
  type.tp_str = TarnwickInstanceWrapper_str;
  type.tp_getattro = TarnwickInstanceWrapper_getattro;
  type.tp_setattro = TarnwickInstanceWrapper_setattro;
  type.tp_traverse = traverse;
  type.tp_clear = clear;
  type.tp_richcompare = TarnwickInstanceWrapper_richcompare;
  type.tp_methods = s_methods;
  type.tp_init = reinterpret_cast<initproc>(TarnwickInstanceWrapper_init);
  type.tp_new = TarnwickInstanceWrapper_new;
  return type;
}();

// ---------------------------------------------------------------- ownership
//
// Who owns a wrapped C++ object, and what happens to it when its wrapper dies or Python
// calls delete(): Python-owned objects are destroyed, C++-owned ones are left alone,
// QObjects with a parent are never destroyed without force.

namespace {

// Removes the map entry of key only when it still belongs to this wrapper: another
// wrapper may have taken the address over (a struct and its first member).
void forgetWrapperKey(TarnwickInstanceWrapper* self, void* key)
{
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  if (!wrapping) {
    return;
  }
  TarnwickInstanceWrapper** entry = wrapping->_wrappedObjects.find(key);
  if (entry && *entry == self) {
    wrapping->_wrappedObjects.remove(key);
  }
}

void destroyPlainObject(TarnwickInstanceWrapper* self, TarnwickClassInfo* info)
{
  const QMetaType type = info ? info->qtMetaType() : QMetaType();
  if (type.isValid() && self->destroyViaMetaType) {
    type.destroy(self->plainObject);
  } else if (TarnwickSlotInfo* destructor = info ? info->destructor() : nullptr) {
    // The "delete_" slot receives the object pointer. It keeps the interpreter lock, as the
    // meta type's destroy above does: handing it off would cost more than most destructors.
    void* arguments[2] = {nullptr, &self->plainObject};
    TarnwickSlotInfo::invokeQtMethodHoldingLock(destructor->decoratorObject(), destructor, arguments);
  } else if (type.isValid()) {
    type.destroy(self->plainObject);
  }
  self->plainObjectGone();
}

// The wrapper lets go of its QObject as its deletion was decided: deleted now (Goes), gone or going
// by itself, or staying for the process's end (AlreadyGone, PutOff, Stays), or C++'s (Refused, or
// not asked): the host's hook hears of one left without a parent.
void letGoOfQObject(TarnwickInstanceWrapper* self, QObject* live, TarnwickDeletion::Verdict verdict)
{
  TarnwickClassInfo* info = self->classInfo();
  if (self->isShellObject && info && info->shellBinder()) {
    // The shell forgets its wrapper before anything else happens to it.
    info->shellBinder()(live, nullptr);
  }
  if (verdict == TarnwickDeletion::Verdict::Goes) {
    TarnwickDeletion::goNow(live, self);
  } else if (verdict == TarnwickDeletion::Verdict::Refused && !live->parent()) {
    if (TarnwickWrapping* wrapping = TarnwickWrapping::instance()) {
      wrapping->objectNoLongerWrapped(live);
    }
  }
  self->qObjectGone();
}

// A QObject that outlives its wrapper (a parent or C++ owns it) goes on pointing to the
// arguments its calls kept alive: they are released with the object, not with the wrapper,
// once its deletion has returned (one of them may be its parent, a model that a selection
// model kept, which letting go of would delete in the middle of deleting its child).
void keepUntilDestroyed(QObject* object, PyObject* kept)
{
  TarnwickSafeObjectPtr held;
  held.setObjectUnsafe(kept);
  QObject::connect(object, &QObject::destroyed,
                   [held = std::move(held)]() mutable { TarnwickPendingReleases::add(held.takeObject()); });
}

// What the wrapper kept alive that is an ancestor of its object (a model a selection model was
// given and made its child of) goes with the wrapper: the ancestor holds the object anyway, and
// keeping it until the object is destroyed would keep both for ever.
void releaseKeptAncestors(TarnwickInstanceWrapper* self, const QPointer<QObject>& object)
{
  PyObject* key;
  PyObject* value;
  Py_ssize_t position = 0;
  QList<PyObject*> ancestors;
  while (PyDict_Next(self->keptArguments, &position, &key, &value)) {
    if (!TarnwickInstanceWrapper_Check(value)) {
      continue;
    }
    const QObject* kept = TarnwickInstanceWrapper_Cast(value)->liveObject();
    for (const QObject* above = object->parent(); kept && above; above = above->parent()) {
      if (above == kept) {
        ancestors.append(Py_NewRef(value));
        break;
      }
    }
  }
  // Released after the walk: the last reference may delete the ancestor, and the object with it.
  for (PyObject* ancestor : std::as_const(ancestors)) {
    if (object && self->keptArguments) {
      self->releaseKept(ancestor);
    }
    Py_DECREF(ancestor);
  }
}

// The wrapper map forgets the wrapper's QObject, which it is about to let go of.
void forgetObjectKeys(TarnwickInstanceWrapper* self)
{
  TarnwickInstanceWrapper_stopWatching(self);
  if (self->objectKey) {
    forgetWrapperKey(self, self->objectKey);
  }
}

}  // namespace

void TarnwickInstanceWrapper_deleteObject(TarnwickInstanceWrapper* self, bool force)
{
  TarnwickClassInfo* info = self->classInfo();
  if (self->plainObject) {
    TarnwickInstanceWrapper_stopWatching(self);
    forgetWrapperKey(self, self->plainObject);
    // A per-object wrapper QObject made by a host factory belongs to this wrapper.
    if (QObject* wrapperObject = self->guardedObject.data()) {
      delete wrapperObject;
    }
    self->qObjectGone();
    if (TarnwickClassInfo::ObjectRefCallback* unref = info ? info->referenceCountingUnrefCB() : nullptr) {
      // Reference-counted objects are released, never destroyed here.
      unref(self->plainObject);
      self->plainObjectGone();
      return;
    }
    // A part a user still reads stays, as after a refused delete(), or is left to a user inside its
    // destructor, which deletes it there.
    if (force || TarnwickDeletion::decide(TarnwickDeletionRoute::LastReference, nullptr, self->plainObject,
                                          Py_TYPE(self)->tp_name, self) == TarnwickDeletion::Verdict::Goes) {
      destroyPlainObject(self, info);
    }
    return;
  }

  forgetObjectKeys(self);
  QObject* live = self->guardedObject.data();
  if (!live) {
    self->qObjectGone();
    return;
  }
  // An object Python does not own, or a user still reads and cannot let go of (itself, or a part
  // below it: a side widget a wizard reads), stays, as after a refused delete(): C++ keeps it.
  const TarnwickDeletion::Verdict verdict =
    TarnwickDeletion::decide(force ? TarnwickDeletionRoute::Delete : TarnwickDeletionRoute::LastReference, live,
                             nullptr, Py_TYPE(self)->tp_name, self);
  if (verdict == TarnwickDeletion::Verdict::AlreadyGoing) {
    // A handler of a signal its destructors emit reached it: it is going already, whoever deletes
    // it, and the wrapper lets go of it as of one deleted.
    self->qObjectGone();
    return;
  }
  letGoOfQObject(self, live, verdict);
}

void TarnwickInstanceWrapper_dealloc(TarnwickInstanceWrapper* self)
{
  // A temporary goes while the expression that made it raises (calling a value a property
  // gave): deleting its C++ object looks the class up, which must neither see nor clear that
  // exception, and what the deletion itself raised is dropped.
  PyObject* raised = PyErr_GetRaisedException();
  if (tarnwickRuntimeIsUp()) {
    // A shell deleted on another thread may still wait to be cut loose from this wrapper,
    // whose pointer to it would otherwise be followed below.
    TarnwickWrapping::instance()->releasePendingShellWrappers();
    const QPointer<QObject> object = self->guardedObject;
    // The parts its object uses remember a QObject user by itself from now on.
    TarnwickPartUses::wrapperGoes(self);
    TarnwickInstanceWrapper_deleteObject(self, false);
    // Deleting the object may have queued this wrapper itself: a shell deleted while the
    // interpreter ends, with the lock released around its destructor, is taken for one deleted
    // on another thread. It is let go now, before the wrapper's memory is.
    TarnwickWrapping::instance()->releasePendingShellWrappers();
    if (object && self->keptArguments) {
      releaseKeptAncestors(self, object);
    }
    if (object && self->keptArguments) {
      keepUntilDestroyed(object, self->keptArguments);
    }
  }
  self->endRecord();
  Py_TYPE(self)->tp_free(reinterpret_cast<PyObject*>(self));
  // The deletion has returned: what the objects it deleted let go of goes now.
  TarnwickPendingReleases::release();
  PyErr_SetRaisedException(raised);
}

namespace {

// Clears the object's weak references, calling their callbacks. Most objects never had one:
// their list, where the type's offset says, is empty and the call is skipped.
inline void clearWeakReferences(PyObject* object, PyTypeObject* type)
{
  if (type->tp_weaklistoffset &&
      *reinterpret_cast<PyObject**>(reinterpret_cast<char*>(object) + type->tp_weaklistoffset)) {
    PyObject_ClearWeakRefs(object);
  }
}

// The release of an object whose type is a registry class itself, inside the dealloc's
// trashcan: the part of the interpreter's generic dealloc of heap types that this layout
// needs (finalizer, weak references, managed dictionary), then the wrapper's own dealloc and
// the reference the object held to its type.
void releaseRegistryClassObject(PyObject* object)
{
  PyTypeObject* type = Py_TYPE(object);
  // The interpreter keeps the slot current: it is set while the class or a base has a
  // __del__ (one a script assigned later included) and null otherwise, so most objects pay
  // no lookup here.
  if (type->tp_finalize) {
    // Tracked while the finalizer runs, as an object it resurrects must be.
    PyObject_GC_Track(object);
    if (PyObject_CallFinalizerFromDealloc(object) < 0) {
      return;
    }
    PyObject_GC_UnTrack(object);
    // The finalizer may have given the object another registry class.
    type = Py_TYPE(object);
  }
  clearWeakReferences(object, type);
  if (type->tp_flags & Py_TPFLAGS_MANAGED_DICT) {
    _PyObject_ClearManagedDict(object);
  }
  TarnwickInstanceWrapper_dealloc(TarnwickInstanceWrapper_Cast(object));
  Py_DECREF(type);
}

}  // namespace

void TarnwickInstanceWrapper_registryClassDealloc(PyObject* object)
{
  // Releases of wrappers that run at the moment, one inside another. A chain of objects, each
  // held only by the one before it, is released a bounded number of levels at a time instead
  // of running down the C stack: a release inside another one goes through the interpreter's
  // trashcan, which defers it when the nesting is deep, and one inside no other starts no
  // chain and skips the trashcan's bookkeeping. The count is guarded by the interpreter lock;
  // a release on another thread that let go of the lock midway counts too, which only sends a
  // release through the trashcan needlessly.
  static int releasesUnderway = 0;
  PyObject_GC_UnTrack(object);
  PyTypeObject* type = Py_TYPE(object);
  if (type->tp_dealloc != TarnwickInstanceWrapper_registryClassDealloc) {
    // The base dealloc of a Python subclass's object: the interpreter's generic dealloc ran
    // the trashcan and the finalizer and cleared the dictionary, and leaves the weak
    // references and the reference to the type to the nearest base that has its own
    // dealloc, this class.
    ++releasesUnderway;
    clearWeakReferences(object, type);
    TarnwickInstanceWrapper_dealloc(TarnwickInstanceWrapper_Cast(object));
    Py_DECREF(type);
    --releasesUnderway;
    return;
  }
  Py_TRASHCAN_BEGIN_CONDITION(object, releasesUnderway > 0)
  ++releasesUnderway;
  releaseRegistryClassObject(object);
  --releasesUnderway;
  Py_TRASHCAN_END
}

void TarnwickInstanceWrapper_finalize(PyObject* object)
{
  TarnwickInstanceWrapper* self = TarnwickInstanceWrapper_Cast(object);
  // A Python subclass's QObject that got a parent after it was made (setParent, a container's
  // setter, Qt reparenting it) stays with its parent when Python lets go of it, or when the
  // collector finds its wrapper only in unreachable cycles: C++ takes the object over, and the
  // wrapper's reference to itself keeps the Python part (overrides, attributes) as long as the
  // object lives, as for an object made with a parent. Python owns it again when C++ hands it
  // back (a container's take).
  if (self->isShellObject && !self->shellHoldsWrapper && tarnwickRuntimeIsUp()) {
    QObject* live = self->liveObject();
    if (live && live->parent()) {
      self->passOwnershipToCPP();
      return;
    }
  }
  // The class's own __del__, which this finalizer stands in for. An object goes while an
  // exception is pending (the value of a failed assignment): the type lookup takes a pending
  // exception for its own and clears it, so it is set aside first.
  static PyObject* delName = PyUnicode_InternFromString("__del__");
  PyObject* raised = PyErr_GetRaisedException();
  PyObject* del = _PyType_Lookup(Py_TYPE(object), delName);
  if (!del) {
    PyErr_SetRaisedException(raised);
    return;
  }
  Py_INCREF(del);
  descrgetfunc get = Py_TYPE(del)->tp_descr_get;
  PyObject* callable = get ? get(del, object, reinterpret_cast<PyObject*>(Py_TYPE(object))) : Py_NewRef(del);
  PyObject* result = callable ? PyObject_CallNoArgs(callable) : nullptr;
  if (!result) {
    PyErr_WriteUnraisable(del);
  }
  Py_XDECREF(result);
  Py_XDECREF(callable);
  Py_DECREF(del);
  PyErr_SetRaisedException(raised);
}

QByteArray TarnwickInstanceWrapper_reparentRefusal(const TarnwickInstanceWrapper* self, QObject* object,
                                                   const QObject* newParent)
{
  if (!object || newParent == object->parent()) {
    return QByteArray();
  }
  if (TarnwickDeletion::applicationOwns(object)) {
    // Another parent is refused where it is given (setParent), none here: it would hand the
    // object to Python.
    return newParent ? QByteArray()
                     : QByteArray(object->metaObject()->className()) +
                         " belongs to the application, which deletes it itself: it keeps its parent";
  }
  return TarnwickPartUses::reparentRefusal(self, object, newParent);
}

PyObject* TarnwickInstanceWrapper_delete(TarnwickInstanceWrapper* self)
{
  if (!tarnwickRuntimeIsUp()) {
    Py_RETURN_NONE;
  }
  QObject* live = self->liveObject();
  const TarnwickDeletion::Verdict verdict =
    TarnwickDeletion::decide(TarnwickDeletionRoute::Delete, live, self->plainObject, Py_TYPE(self)->tp_name, self);
  switch (verdict) {
  case TarnwickDeletion::Verdict::Refused:
    return nullptr;   // raised by the decision, as the route shows a refusal
  case TarnwickDeletion::Verdict::AlreadyGoing:
    // In its destruction (a handler of a signal its destructors emit): it goes through as for
    // an object deleted already, asking nothing of the object or its users.
    forgetObjectKeys(self);
    self->qObjectGone();
    Py_RETURN_NONE;
  case TarnwickDeletion::Verdict::LeftToUser:
    // Its user deletes it in the destruction underway, which tells the wrapper as for any other
    // deletion by C++: it is left to the user.
    self->passOwnershipToCPP();
    Py_RETURN_NONE;
  case TarnwickDeletion::Verdict::PutOff:
  case TarnwickDeletion::Verdict::AlreadyGone:
  case TarnwickDeletion::Verdict::Stays:
    // It goes by itself, went, or stays for the process's end: the wrapper lets go of it.
    forgetObjectKeys(self);
    letGoOfQObject(self, live, verdict);
    Py_RETURN_NONE;
  case TarnwickDeletion::Verdict::Goes:
    break;
  }
  TarnwickClassInfo* info = self->classInfo();
  const TarnwickMemberInfo member = info ? info->member("py_delete") : TarnwickMemberInfo();
  if (member.kind == TarnwickMemberInfo::MethodMember) {
    // The class's own deletion.
    PyObject* result = TarnwickSlotFunction_CallImpl(info, live, member.slot, nullptr, nullptr, self->plainObject);
    if (!result) {
      // delete() reports the failure of the class's own deletion.
      return nullptr;
    }
    Py_DECREF(result);
    Py_RETURN_NONE;
  }
  if (self->plainObject) {
    TarnwickInstanceWrapper_deleteObject(self, true);
  } else if (live) {
    forgetObjectKeys(self);
    letGoOfQObject(self, live, TarnwickDeletion::Verdict::Goes);
  }
  TarnwickPendingReleases::release();
  Py_RETURN_NONE;
}

// ---------------------------------------------------------------- attributes
//
// Attribute access on wrapped objects: Python-level attributes first, then the class's C++
// members (methods, signals, enums, nested classes, Qt properties), then the
// conventional "py_get_" / "py_set_" fields, dynamic properties and child objects.

namespace {

// Whether an attribute name is "__dict__". Names written in code are interned, and so is the
// one kept here: those compare by identity.
bool isDictName(PyObject* name)
{
  static PyObject* dictName = PyUnicode_InternFromString("__dict__");
  if (name == dictName) {
    return true;
  }
  return !PyUnicode_CHECK_INTERNED(name) && PyUnicode_CompareWithASCIIString(name, "__dict__") == 0;
}

// The interpreter's generic lookup without raising AttributeError for a missing name:
// on the hot path of every C++ member read, no exception object is made and dropped.
inline PyObject* genericLookup(PyObject* self, PyObject* name)
{
  return _PyObject_GenericGetAttrWithDict(self, name, nullptr, 1);
}

PyObject* callSlot(TarnwickInstanceWrapper* self, TarnwickClassInfo* info, TarnwickSlotInfo* slot, PyObject* args,
                   void** directReturn = nullptr)
{
  // Field getters and setters take the wrapped object: a destroyed one cannot be handed on.
  if (!slot->isClassDecorator() && !self->liveObject() && !self->plainObject) {
    const QString className = QString::fromLatin1(info ? info->className() : QByteArray());
    const QString text = TarnwickInstanceWrapper_noObjectText(
      self, "Trying to call '" + QString::fromLatin1(slot->slotName()) + "' on a destroyed " + className + " object");
    PyErr_SetString(PyExc_ValueError, text.toUtf8().constData());
    return nullptr;
  }
  // The object keeps what a pointer field is set to.
  return TarnwickSlotFunction_CallImpl(info, self->liveObject(), slot, args, nullptr, self->plainObject,
                                       directReturn, nullptr, self);
}

// Calls the method chain on the wrapper exactly as a script's call of it by name does
// (object.name(*args)): a Qt property's read and write are its getter's and setter's calls.
// With refused, *refused tells whether no overload took the arguments.
PyObject* callByName(TarnwickInstanceWrapper* self, TarnwickSlotInfo* chain, PyObject* const* args, size_t count,
                     bool* refused = nullptr)
{
  // Held for the call, as the bound method would hold it.
  Py_INCREF(self);
  PyObject* result = TarnwickMemberFunction_CallByPosition(chain, self, args, Py_ssize_t(count), refused);
  Py_DECREF(self);
  return result;
}

// Reports a Qt property access to the host's profiling hook around the access.
class PropertyProfiling
{
public:
  PropertyProfiling(QObject* object, const char* what, const char* name)
  {
    _hook = TarnwickWrapping::instance()->_profilingCB;
    if (_hook) {
      const QByteArray text = QByteArray(what) + "('" + QByteArray(name) + "')";
      _hook(TarnwickCallBegins, object->metaObject()->className(), text.constData(), nullptr);
    }
  }
  ~PropertyProfiling()
  {
    if (_hook) {
      _hook(TarnwickCallEnds, nullptr, nullptr, nullptr);
    }
  }

private:
  TarnwickProfilingHook* _hook;
};

// Reads a property whose type is that of *value into it.
void readPropertyInto(QObject* object, const QMetaProperty& property, void* value)
{
  int status = -1;
  QVariant unused;
  void* arguments[] = {value, &unused, &status};
  QMetaObject::metacall(object, QMetaObject::ReadProperty, property.propertyIndex(), arguments);
}

// The property's bound getter called on the live object, as a call of it by name: its checks,
// its conversion and what it records of its result (a part the object uses) are the call's.
PyObject* callPropertyGetter(TarnwickInstanceWrapper* self, TarnwickSlotInfo* getter, QObject* live, const char* name)
{
  PropertyProfiling profiling(live, "getProperty", name);
  return callByName(self, getter, nullptr, 0);
}

PyObject* readProperty(TarnwickInstanceWrapper* self, TarnwickClassInfo* info, const QMetaProperty& property,
                       const char* name)
{
  QObject* live = self->liveObject();
  if (!live) {
    const QString text =
      TarnwickInstanceWrapper_noObjectText(self, "Trying to read property '" + QString::fromUtf8(name) +
                                                   "' from a destroyed " + QString::fromUtf8(info->className()) +
                                                   " object");
    PyErr_SetString(PyExc_ValueError, text.toUtf8().constData());
    return nullptr;
  }
  // A bound getter is the read.
  if (TarnwickSlotInfo* getter = info->propertyMethods(property).getter) {
    return callPropertyGetter(self, getter, live, name);
  }
  if (property.userType() == 0) {
    Py_RETURN_NONE;
  }
  PropertyProfiling profiling(live, "getProperty", name);
  // The commonest property types are read straight into a local value, without a QVariant;
  // the meta call is the one QMetaProperty::read makes.
  switch (property.userType()) {
  case QMetaType::Int: {
    int value = 0;
    readPropertyInto(live, property, &value);
    return PyLong_FromLong(value);
  }
  case QMetaType::Bool: {
    bool value = false;
    readPropertyInto(live, property, &value);
    return PyBool_FromLong(value);
  }
  case QMetaType::Double: {
    double value = 0;
    readPropertyInto(live, property, &value);
    return PyFloat_FromDouble(value);
  }
  case QMetaType::QString: {
    QString value;
    readPropertyInto(live, property, &value);
    return TarnwickConv::QStringToPyObject(value);
  }
  default:
    return TarnwickConv::QVariantToPyObject(property.read(live));
  }
}

PyObject* buildDict(TarnwickInstanceWrapper* self, TarnwickClassInfo* info, PyObject* instanceDict)
{
  PyObject* dict = instanceDict && PyDict_Check(instanceDict) ? PyDict_Copy(instanceDict) : PyDict_New();
  if (!dict) {
    return nullptr;
  }
  PyObject* object = reinterpret_cast<PyObject*>(self);
  auto addAttribute = [&](const QByteArray& name, const char* failure) {
    PyObject* value = PyObject_GetAttrString(object, name.constData());
    if (value) {
      PyDict_SetItemString(dict, name.constData(), value);
      Py_DECREF(value);
    } else {
      // The entry is left out; its error must not leak into the caller.
      PyErr_Clear();
      TarnwickDiagnostics::line(QByteArray(failure) + name.constData());
    }
  };
  if (QObject* live = self->liveObject()) {
    for (const QString& name : info->propertyList()) {
      addAttribute(name.toUtf8(), "TarnwickInstanceWrapper: something is wrong, could not get attribute ");
    }
    for (const QByteArray& name : live->dynamicPropertyNames()) {
      addAttribute(name, "TarnwickInstanceWrapper: dynamic property could not be read ");
    }
  }
  if (TarnwickSlotInfo* dynamicDict = methodOf(info, "py_dynamic_dict")) {
    PyObject* extra = callSlot(self, info, dynamicDict, nullptr);
    if (extra && PyDict_Check(extra)) {
      PyDict_Merge(dict, extra, 0);
    } else {
      PyErr_Clear();
      TarnwickDiagnostics::line("py_dynamic_dict() should return a dictionary!");
    }
    Py_XDECREF(extra);
  }
  return dict;
}

// A Signal declared in a Python class body, read on an instance: the signal of the class's
// dynamic meta object, bound to the instance. The declaration itself when there is none.
PyObject* boundDeclaredSignal(TarnwickInstanceWrapper* self, PyObject* declaration, PyObject* pythonName,
                              const char* name)
{
  auto* type = reinterpret_cast<TarnwickClassWrapper*>(Py_TYPE(self));
  QObject* live = self->liveObject();
  if ((!type->subclassInfo || !type->subclassInfo->dynamicMetaObject) && live) {
    // For a shell of a Python subclass this builds the dynamic meta objects.
    live->metaObject();
  }
  if (!type->subclassInfo) {
    return declaration;
  }
  for (PyTypeObject* k = Py_TYPE(self); k; k = k->tp_base) {
    if (!TarnwickClassWrapper_Check(reinterpret_cast<PyObject*>(k))) {
      break;
    }
    TarnwickDynamicClassInfo* dynamic = reinterpret_cast<TarnwickClassWrapper*>(k)->subclassInfo;
    if (!dynamic) {
      break;
    }
    if (!dynamic->dynamicClassInfo) {
      continue;
    }
    // Kept by the interned name: a signal emitted in a loop is read each time.
    const TarnwickMemberInfo member = *dynamic->dynamicClassInfo->memberForPythonName(pythonName, name);
    if (member.kind == TarnwickMemberInfo::SignalMember) {
      Py_DECREF(declaration);
      return TarnwickSignalFunction_New(member.slot, reinterpret_cast<PyObject*>(self), nullptr);
    }
  }
  return declaration;
}

PyObject* missingAttribute(TarnwickInstanceWrapper* self, TarnwickClassInfo* info, PyObject* name,
                           const char* utf8Name)
{
  const QByteArray attribute(utf8Name);
  if (TarnwickSlotInfo* getter = methodOf(info, ("py_get_" + attribute).constData())) {
    return callSlot(self, info, getter, nullptr);
  }
  if (TarnwickSlotInfo* dynamicGet = methodOf(info, "py_dynamic_get_attrib")) {
    PyObject* args = PyTuple_Pack(1, name);
    PyObject* result = callSlot(self, info, dynamicGet, args);
    Py_DECREF(args);
    if (result) {
      return result;
    }
    PyErr_Clear();
  }
  QObject* live = self->liveObject();
  if (live) {
    const QVariant dynamicValue = live->property(utf8Name);
    if (dynamicValue.isValid()) {
      return TarnwickConv::QVariantToPyObject(dynamicValue);
    }
  }
  PyObject* object = reinterpret_cast<PyObject*>(self);
  if (PyObject* found = genericLookup(object, name)) {
    return found;
  }
  PyErr_Clear();
  if (live) {
    const QString childName = QString::fromUtf8(utf8Name);
    for (QObject* child : live->children()) {
      if (child->objectName() == childName) {
        return TarnwickWrapping::instance()->wrapQObject(child);
      }
    }
  }
  // An object of a Python subclass is named by its own class, as Python names any object
  // ("'Model' object has no attribute 'rows'"): its author looks for the attribute there.
  PyTypeObject* type = Py_TYPE(object);
  QString message;
  if (reinterpret_cast<PyObject*>(type) != info->existingClassWrapper()) {
    message = "'" + QString::fromUtf8(_PyType_Name(type)) + "' object has no attribute '" +
              QString::fromUtf8(utf8Name) + "'";
  } else {
    message = QString::fromUtf8(info->className()) + " has no attribute named '" + QString::fromUtf8(utf8Name) + "'";
  }
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  if (live && wrapping) {
    message += wrapping->missingAttributeText(live, QString::fromUtf8(utf8Name));
  }
  // A member that is not bound says what to write instead, rather than offer a near name.
  const QByteArray instead = TarnwickNamesElsewhere::insteadOfMember(info, attribute);
  if (!instead.isEmpty()) {
    TarnwickInstanceWrapper_raiseAttributeError(object, nullptr, message.toUtf8() + ": " + instead);
    return nullptr;
  }
  TarnwickInstanceWrapper_raiseAttributeError(object, name, message.toUtf8());
  return nullptr;
}

}  // namespace

void TarnwickInstanceWrapper_raiseAttributeError(PyObject* object, PyObject* name, const QByteArray& message)
{
  // Python's attribute lookup adds the name and the object to an AttributeError that carries
  // neither; one that carries the object it leaves as it is.
  TarnwickObjectPtr text;
  text.setNewRef(PyUnicode_FromStringAndSize(message.constData(), message.size()));
  TarnwickObjectPtr error;
  if (text) {
    error.setNewRef(PyObject_CallOneArg(PyExc_AttributeError, text));
  }
  if (!error || (name && PyObject_SetAttrString(error, "name", name) < 0) ||
      PyObject_SetAttrString(error, "obj", object) < 0) {
    PyErr_Clear();
    PyErr_SetString(PyExc_AttributeError, message.constData());
    return;
  }
  PyErr_SetObject(PyExc_AttributeError, error);
}

PyObject* TarnwickInstanceWrapper_memberValue(PyObject* object, PyObject* name, const char* utf8Name)
{
  TarnwickInstanceWrapper* self = TarnwickInstanceWrapper_Cast(object);
  TarnwickClassInfo* info = self->classInfo();
  if (!info) {
    return nullptr;
  }
  const TarnwickMemberInfo member = *info->memberForPythonName(name, utf8Name);
  switch (member.kind) {
  case TarnwickMemberInfo::MethodMember:
    return TarnwickSlotFunction_New(member.slot, object, nullptr);
  case TarnwickMemberInfo::SignalMember:
    return TarnwickSignalFunction_New(member.slot, object, nullptr);
  case TarnwickMemberInfo::EnumValueMember:
  case TarnwickMemberInfo::EnumTypeMember:
  case TarnwickMemberInfo::NestedClassMember:
    return member.newPythonObjectReference();
  case TarnwickMemberInfo::PropertyMember:
    return readProperty(self, info, member.property, utf8Name);
  default:
    return nullptr;
  }
}

namespace {

// Whether the C++ member of the name is a method or a property; if so, value is the bound
// method or the property's value (null with the error set when reading it failed). Inlined:
// every method read of a wrapped object comes here.
Q_ALWAYS_INLINE bool readMethodOrProperty(TarnwickInstanceWrapper* self, TarnwickClassInfo* info, PyObject* name, PyObject*& value)
{
  const TarnwickMemberInfo* member = info->memberForPythonName(name);
  if (member->kind == TarnwickMemberInfo::MethodMember) {
    value = TarnwickSlotFunction_New(member->slot, reinterpret_cast<PyObject*>(self), nullptr);
    return true;
  }
  if (member->kind == TarnwickMemberInfo::PropertyMember) {
    const QMetaProperty property = member->property;
    const char* utf8Name = PyUnicode_AsUTF8(name);
    value = utf8Name ? readProperty(self, info, property, utf8Name) : nullptr;
    return true;
  }
  return false;
}

}  // namespace

PyObject* TarnwickInstanceWrapper_getattro(PyObject* object, PyObject* name)
{
  if (!tarnwickRuntimeIsUp() || !PyUnicode_Check(name)) {
    // Without the runtime Python's own lookup answers; for a name that is no str, its TypeError.
    return PyObject_GenericGetAttr(object, name);
  }
  TarnwickInstanceWrapper* self = TarnwickInstanceWrapper_Cast(object);
  TarnwickClassInfo* info = self->classInfo();
  PyTypeObject* type = Py_TYPE(object);
  const bool ownType = type->tp_base == &TarnwickInstanceWrapper_Type;
  // The entry a member has in the class's dictionary for super() (once Python derived from
  // the class) is no Python attribute.
  bool memberEntry = false;
  if (info && ownType) {
    PyObject* inType = _PyType_Lookup(type, name);
    memberEntry = inType && TarnwickMemberDescriptor_Check(inType);
    if (!inType || memberEntry) {
      // An object of a wrapped class's own type cannot hold a method's or a property's name
      // in its dictionary (writing one is refused or goes to the property): when its type
      // chain has no attribute of that name, the generic lookup would find nothing else, so
      // the C++ member is looked up straight away (the commonest read).
      PyObject* value = nullptr;
      if (readMethodOrProperty(self, info, name, value)) {
        return value;
      }
    }
  }
  PyObject* found = nullptr;
  if (ownType) {
    // Nothing but the entry would be found: the object has no dictionary of its own.
    found = memberEntry ? nullptr : genericLookup(object, name);
  } else {
    const TarnwickPlainAttributeRead read(object, name);
    found = genericLookup(object, name);
  }
  if (found && TarnwickMemberDescriptor_Check(found)) {
    // No Python class of the object's has the name and the object has no attribute of its
    // own by it: its C++ member answers, found as for a wrapped class's own object (a Python
    // subclass's method called in a loop comes here).
    Py_DECREF(found);
    PyObject* value = nullptr;
    if (info && readMethodOrProperty(self, info, name, value)) {
      return value;
    }
    found = nullptr;
  } else if (!found && !ownType && PyErr_Occurred()) {
    // Only a Python subclass has descriptors of its own that can raise during the lookup;
    // the error test is skipped for wrapped classes, whose reads come through here most.
    // A descriptor or property of a Python subclass raised something else than a miss.
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) {
      return nullptr;
    }
    PyErr_Clear();
  }
  if (found && info && !isDictName(name) && !TarnwickProperty_data(found) &&
      !TarnwickSignalFunction_declaration(found)) {
    return found;   // an attribute of a Python subclass or of the instance (the commonest)
  }
  // A str keeps its UTF-8 form once made, so asking again costs little.
  const char* utf8Name = PyUnicode_AsUTF8(name);
  if (!utf8Name) {
    Py_XDECREF(found);
    return nullptr;
  }
  if (!info) {
    if (!found && !PyErr_Occurred()) {
      PyErr_Format(PyExc_AttributeError, "'%s' object has no attribute '%s'", Py_TYPE(object)->tp_name, utf8Name);
    }
    return found;
  }
  if (utf8Name[0] == '_' && qstrcmp(utf8Name, "__dict__") == 0) {
    PyObject* dict = buildDict(self, info, found);
    Py_XDECREF(found);
    return dict;
  }
  if (found) {
    if (TarnwickPropertyData* property = TarnwickProperty_data(found)) {
      // A Property declared in a Python class body.
      PyObject* value = property->callGetter(object);
      Py_DECREF(found);
      return value;
    }
    if (TarnwickSignalFunction_declaration(found)) {
      return boundDeclaredSignal(self, found, name, utf8Name);
    }
    return found;
  }
  if (PyObject* value = TarnwickInstanceWrapper_memberValue(object, name, utf8Name)) {
    return value;
  }
  if (PyErr_Occurred()) {
    return nullptr;
  }
  return missingAttribute(self, info, name, utf8Name);
}

// ---------------------------------------------------------------- writing

namespace {

int failWrite(const QString& message)
{
  PyErr_SetString(PyExc_AttributeError, message.toUtf8().constData());
  return -1;
}

QString valueDescription(PyObject* value)
{
  return QString::fromUtf8(Py_TYPE(value)->tp_name) + " (" + TarnwickConv::PyObjGetRepresentation(value) + ")";
}

// A number written to an enum property must be one of its enum's values (for flags, a
// combination of their bits): Qt would store any number, and the object's code then reads a
// value its type cannot hold. Key names go to Qt, which resolves them itself.
bool enumPropertyAccepts(const QMetaProperty& property, const QVariant& value)
{
  bool isNumber = false;
  const qlonglong number = value.toLongLong(&isNumber);
  if (!isNumber || value.userType() == QMetaType::QString || value.userType() == QMetaType::QByteArray) {
    return true;
  }
  const QMetaEnum enumerator = property.enumerator();
  if (!enumerator.isValid()) {
    return true;
  }
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<uint>::max()) {
    return false;
  }
  if (enumerator.isFlag()) {
    quint64 bits = 0;
    for (int i = 0; i < enumerator.keyCount(); ++i) {
      bits |= static_cast<uint>(enumerator.value(i));
    }
    return (static_cast<quint64>(static_cast<uint>(number)) & ~bits) == 0;
  }
  return enumerator.valueToKey(static_cast<int>(number)) != nullptr;
}

// True when the name is a dynamic property set on the object itself. Its list of names is
// empty, and asked without copying, on objects that have none.
bool isDynamicPropertyOf(const QObject* object, const char* name)
{
  const QList<QByteArray> names = object->dynamicPropertyNames();
  for (const QByteArray& dynamicName : names) {
    if (dynamicName == name) {
      return true;
    }
  }
  return false;
}

// Assigns value to a field through its py_set_ slot.
int callSetter(TarnwickInstanceWrapper* self, TarnwickClassInfo* info, TarnwickSlotInfo* setter,
               const QString& attribute, const QString& typeName, PyObject* value)
{
  if (!value) {
    return failWrite("Attribute '" + attribute + "' of " + typeName + " object can not be deleted");
  }
  PyObject* args = PyTuple_Pack(1, value);
  void* ignored = nullptr;
  callSlot(self, info, setter, args, &ignored);
  Py_DECREF(args);
  // A setter that raised (or took no such value) fails the assignment.
  return PyErr_Occurred() ? -1 : 0;
}

// The refusal of a write of a property whose setter the bindings leave out (what it would keep
// or check is not known to them): the meta object's write would do what Python cannot call.
QByteArray unboundSetterMessage(const TarnwickInstanceWrapper* self, const char* name, const char* setter)
{
  return QByteArray("Property '") + name + "' of " + Py_TYPE(self)->tp_name +
         " object is not writable from Python: its setter " + setter + "() is not bound";
}

// The property's bound setter called with the value of the live object, as a call of it by
// name: 1 written, 0 where the setter takes the value in no form (nothing raised), -1 with what it
// raised.
int callPropertySetter(TarnwickInstanceWrapper* self, TarnwickSlotInfo* setter, QObject* live, const char* name,
                       PyObject* value)
{
  PyObject* result = nullptr;
  bool refused = false;
  {
    PropertyProfiling profiling(live, "setProperty", name);
    result = callByName(self, setter, &value, 1, &refused);
  }
  if (!result) {
    if (refused) {
      PyErr_Clear();
      return 0;
    }
    return -1;
  }
  Py_DECREF(result);
  return 1;
}

// Writes the property through its bound setter: the conversion, the checks, what the object
// keeps alive or takes over and the part it is given are the call's by name. A value the setter
// takes in no form is refused as a property's assignment is.
int writePropertyThroughSetter(TarnwickInstanceWrapper* self, TarnwickSlotInfo* setter, const QMetaProperty& property,
                               QObject* live, const char* name, PyObject* value)
{
  if (const int written = callPropertySetter(self, setter, live, name, value); written != 0) {
    return written < 0 ? -1 : 0;
  }
  if (property.isEnumType() && PyLong_Check(value)) {
    // A number that is none of the enum's values (for flags, not a combination of its bits).
    PyErr_Format(PyExc_ValueError, "Property '%s' of type '%s' does not accept the value %S", name,
                 property.typeName(), value);
    return -1;
  }
  return failWrite("Property '" + QString::fromUtf8(name) + "' of type '" + QString::fromUtf8(property.typeName()) +
                   "' does not accept an object of type " + valueDescription(value));
}

int writeProperty(TarnwickInstanceWrapper* self, TarnwickClassInfo* info, const QMetaProperty& property,
                  const char* utf8Name, PyObject* value)
{
  QObject* live = self->liveObject();
  if (!live) {
    return failWrite(TarnwickInstanceWrapper_noObjectText(
      self, "Trying to set property '" + QString::fromUtf8(utf8Name) + "' on a destroyed " +
              QString::fromUtf8(info->className()) + " object"));
  }
  if (!value) {
    return failWrite("Property '" + QString::fromUtf8(utf8Name) + "' of " + QString::fromUtf8(Py_TYPE(self)->tp_name) +
                     " object can not be deleted");
  }
  // A bound setter is the write; a property the bindings record no setter of (a host's class,
  // one written by MEMBER) is written through the meta object.
  const TarnwickClassInfo::PropertyMethods& methods = info->propertyMethods(property);
  if (methods.setter) {
    return writePropertyThroughSetter(self, methods.setter, property, live, utf8Name, value);
  }
  const QString name = QString::fromUtf8(utf8Name);
  const QString typeName = QString::fromUtf8(Py_TYPE(self)->tp_name);
  if (!property.isWritable()) {
    return failWrite("Property '" + name + "' of " + typeName + " object is not writable");
  }
  if (methods.unboundSetter) {
    PyErr_SetString(PyExc_AttributeError, unboundSetterMessage(self, utf8Name, methods.unboundSetter).constData());
    return -1;
  }
  // The conversion to the property's integer type would cut a number to the type's width.
  TarnwickIntegerRange range;
  const bool fits = !TarnwickIntegerRange::ofMetaType(property.userType(), range) || range.contains(value);
  if (!fits && PyLong_Check(value)) {
    TarnwickIntegerRange::raisePropertyOverflow(property, TarnwickConv::PyObjGetRepresentation(value));
    return -1;
  }
  const QVariant converted =
    fits ? TarnwickConv::PyObjToQVariant(value, property.isEnumType() ? -1 : property.userType()) : QVariant();
  if (converted.isValid() && property.isEnumType() && !enumPropertyAccepts(property, converted)) {
    PyErr_Format(PyExc_ValueError, "Property '%s' of type '%s' does not accept the value %s", qPrintable(name),
                 property.typeName(), qPrintable(converted.toString()));
    return -1;
  }
  if (converted.isValid()) {
    bool written = false;
    {
      PropertyProfiling profiling(live, "setProperty", name.toUtf8().constData());
      written = property.write(live, converted);
    }
    if (written) {
      // A plain C++ object that the property now points to is the QObject's to keep (a
      // graphics widget deletes the layout it is given): Python no longer deletes it.
      if (TarnwickInstanceWrapper_Check(value) && property.metaType().flags().testFlag(QMetaType::IsPointer)) {
        TarnwickInstanceWrapper* given = TarnwickInstanceWrapper_Cast(value);
        if (given->plainObject && given->ownedByRuntime) {
          given->passOwnershipToCPP();
        }
      }
      return 0;
    }
  }
  if (TarnwickConv::conversionErrorStopsCall()) {
    return -1;
  }
  // A failed conversion of an element may have left its error behind.
  PyErr_Clear();
  return failWrite("Property '" + name + "' of type '" + QString::fromUtf8(property.typeName()) +
                   "' does not accept an object of type " + valueDescription(value));
}

}  // namespace

int TarnwickInstanceWrapper_setattro(PyObject* object, PyObject* name, PyObject* value)
{
  if (!tarnwickRuntimeIsUp()) {
    PyErr_SetString(PyExc_AttributeError,
                    "Tarnwick is not initialized (or has been finalized); cannot set attributes on this wrapper");
    return -1;
  }
  const char* utf8Name = PyUnicode_AsUTF8(name);
  if (!utf8Name) {
    return -1;
  }
  TarnwickInstanceWrapper* self = TarnwickInstanceWrapper_Cast(object);
  TarnwickClassInfo* info = self->classInfo();
  if (!info) {
    return PyObject_GenericSetAttr(object, name, value);
  }
  // Every attribute write asks these: the answers are kept by the interned name, and the texts
  // of the messages are made only for a message.
  const TarnwickMemberInfo member = *info->memberForPythonName(name, utf8Name);
  auto attribute = [utf8Name] { return QString::fromUtf8(utf8Name); };
  auto typeName = [object] { return QString::fromUtf8(Py_TYPE(object)->tp_name); };
  const char* kindText = nullptr;
  switch (member.kind) {
  case TarnwickMemberInfo::MethodMember:
    kindText = "Slot '";
    break;
  case TarnwickMemberInfo::SignalMember:
    kindText = "Signal '";
    break;
  case TarnwickMemberInfo::EnumValueMember:
    kindText = "EnumValue '";
    break;
  case TarnwickMemberInfo::EnumTypeMember:
    kindText = "Enum '";
    break;
  case TarnwickMemberInfo::NestedClassMember:
    kindText = "Nested class '";
    break;
  case TarnwickMemberInfo::PropertyMember:
    return writeProperty(self, info, member.property, utf8Name, value);
  default:
    break;
  }
  if (kindText) {
    QString message = QString::fromLatin1(kindText) + attribute() + "' can not be overwritten on " + typeName() +
                      " object";
    if (member.slot && value && Py_TYPE(object)->tp_base != &TarnwickInstanceWrapper_Type) {
      // A name a Python subclass, which takes attributes of its own, may well give one
      // (self.thread): say what the name is.
      const bool signal = member.kind == TarnwickMemberInfo::SignalMember;
      message += ": '" + attribute() + "' is the " + (signal ? "signal " : "method ") +
                 QString::fromLatin1(member.slot->getImplementingClassName()) + "." + attribute() +
                 (signal ? "" : "()") + "; name the attribute otherwise: write 'self._" + attribute() + " = ...'";
    }
    return failWrite(message);
  }

  if (TarnwickSlotInfo* setter = info->setterForPythonName(name, utf8Name)) {
    return callSetter(self, info, setter, attribute(), typeName(), value);
  }
  QObject* live = self->liveObject();
  // Only a dynamic property set on the object itself: a property of a Python class's
  // dynamic meta object is written through its Property declaration below.
  if (live && isDynamicPropertyOf(live, utf8Name)) {
    if (!value) {
      return failWrite("Dynamic property '" + attribute() + "' of " + typeName() + " object can not be deleted");
    }
    const QVariant converted = TarnwickConv::PyObjToGuardedVariant(value);
    if (TarnwickConv::conversionErrorStopsCall()) {
      return -1;
    }
    if (!converted.isValid()) {
      PyErr_Clear();
      return failWrite("Dynamic property '" + attribute() + "' does not accept an object of type " +
                       valueDescription(value));
    }
    live->setProperty(utf8Name, converted);
    return 0;
  }
  if (Py_TYPE(object)->tp_base == &TarnwickInstanceWrapper_Type) {
    return failWrite("'" + attribute() + "' does not exist on " + typeName() +
                     " and creating new attributes on C++ objects is not allowed");
  }
  // An object of a Python subclass: a Property declared in its class body, or an ordinary
  // attribute in the instance dictionary.
  PyObject* found = genericLookup(object, name);
  if (found) {
    TarnwickPropertyData* property = TarnwickProperty_data(found);
    Py_DECREF(found);
    if (property) {
      if (!value) {
        return failWrite("Property '" + attribute() + "' of " + typeName() + " object can not be deleted");
      }
      return property->callSetter(object, value) ? 0 : -1;
    }
  }
  PyErr_Clear();
  return PyBaseObject_Type.tp_setattro(object, name, value);
}

int TarnwickInstanceWrapper_writePropertyBySetter(TarnwickInstanceWrapper* self, const QMetaProperty& property,
                                                  PyObject* value)
{
  TarnwickClassInfo* info = self->classInfo();
  QObject* live = self->liveObject();
  if (!info || !live) {
    return 0;
  }
  const TarnwickClassInfo::PropertyMethods& methods = info->propertyMethods(property);
  if (methods.unboundSetter) {
    PyErr_SetString(PyExc_AttributeError, unboundSetterMessage(self, property.name(), methods.unboundSetter).constData());
    return -1;
  }
  return methods.setter ? callPropertySetter(self, methods.setter, live, property.name(), value) : 0;
}

PyObject* TarnwickInstanceWrapper_readPropertyByGetter(TarnwickInstanceWrapper* self, const QMetaProperty& property)
{
  TarnwickClassInfo* info = self->classInfo();
  TarnwickSlotInfo* getter = info ? info->propertyMethods(property).getter : nullptr;
  QObject* live = self->liveObject();
  return getter && live ? callPropertyGetter(self, getter, live, property.name()) : nullptr;
}
