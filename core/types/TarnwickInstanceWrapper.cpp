// The instance wrapper type: creation from Python through constructor slots, text forms,
// hash, truth value, comparison and the methods every wrapped object has.
#include "TarnwickInstanceWrapper.h"

#include "TarnwickClassInfo.h"
#include "TarnwickClassWrapper.h"
#include "TarnwickConversion.h"
#include "TarnwickWrapping.h"
#include "TarnwickSlot.h"
#include "TarnwickSlotInfo.h"
#include "TarnwickTypeRecord.h"

#include <QMetaObject>

#include <new>

static_assert(sizeof(void*) != 8 || sizeof(TarnwickInstanceWrapper) == 64,
              "the instance wrapper record is an object head, a QPointer, two pointers, five flags and the "
              "kept arguments");

bool tarnwickRuntimeIsUp()
{
  return TarnwickWrapping::instance() != nullptr;
}

namespace {

PyObject* emptyTuple()
{
  static PyObject* tuple = PyTuple_New(0);
  return tuple;
}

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
  PyObject* object = PyBaseObject_Type.tp_new(type, emptyTuple(), nullptr);
  if (!object) {
    return nullptr;
  }
  TarnwickInstanceWrapper* self = TarnwickInstanceWrapper_Cast(object);
  new (&self->guardedObject) QPointer<QObject>();
  self->objectKey = nullptr;
  self->plainObject = nullptr;
  self->ownedByRuntime = false;
  self->destroyViaMetaType = false;
  self->isShellObject = false;
  self->shellHoldsWrapper = false;
  self->keptArguments = nullptr;
  self->watchesObject = false;
  return object;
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
    PyErr_SetString(PyExc_ValueError, ("No constructors available for " + info->className()).constData());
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
  self->ownedByRuntime = true;
  self->destroyViaMetaType = false;
  if (info->isQObject()) {
    self->guardedObject = static_cast<QObject*>(created);
    self->objectKey = static_cast<QObject*>(created);
  } else {
    self->plainObject = created;
    TarnwickInstanceWrapper_watchObject(self);
  }
  TarnwickWrapping::instance()->addWrapperPointer(created, self);
  // Only Python subclasses are bound to the shell that the generated constructors build.
  if (info->shellBinder() && Py_TYPE(self)->tp_base != &TarnwickInstanceWrapper_Type) {
    info->shellBinder()(created, self);
    self->isShellObject = true;
  }
  QObject* live = self->liveObject();
  if (ownership == ThisOwnedByCpp || (info->isQObject() && live && live->parent())) {
    self->passOwnershipToCPP();
  }
  return 0;
}

// ---------------------------------------------------------------- text forms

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
  TarnwickClassInfo* info = self->classInfo();
  if (info && info->qtTypeId() == QMetaType::QByteArray && self->plainObject) {
    const auto* bytes = static_cast<const QByteArray*>(self->plainObject);
    PyObject* pyBytes = PyBytes_FromStringAndSize(bytes->constData(), bytes->size());
    if (!pyBytes) {
      return nullptr;
    }
    PyObject* result = PyObject_Repr(pyBytes);
    Py_DECREF(pyBytes);
    return result;
  }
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

Py_hash_t TarnwickInstanceWrapper_hash(PyObject* object)
{
  TarnwickInstanceWrapper* self = TarnwickInstanceWrapper_Cast(object);
  void* pointer = self->plainObject ? self->plainObject : static_cast<void*>(self->liveObject());
  const Py_hash_t hash = static_cast<Py_hash_t>(reinterpret_cast<quintptr>(pointer));
  // -1 is the interpreter's error mark.
  return hash == -1 ? -2 : hash;
}

int TarnwickInstanceWrapper_bool(PyObject* object)
{
  return TarnwickInstanceWrapper_Cast(object)->holdsObject() ? 1 : 0;
}

PyObject* TarnwickInstanceWrapper_richcompare(PyObject* object, PyObject* other, int op)
{
  if (!tarnwickRuntimeIsUp()) {
    Py_RETURN_NOTIMPLEMENTED;
  }
  TarnwickInstanceWrapper* self = TarnwickInstanceWrapper_Cast(object);
  // The identity answer: same C++ object, or None for a wrapper that holds nothing.
  bool known = false;
  bool same = false;
  if (TarnwickInstanceWrapper_Check(other)) {
    TarnwickInstanceWrapper* o = TarnwickInstanceWrapper_Cast(other);
    known = true;
    if (self->plainObject) {
      same = self->plainObject == o->plainObject;
    } else {
      same = self->liveObject() == o->liveObject();
    }
  } else if (other == Py_None) {
    known = true;
    same = !self->liveObject() && !self->plainObject;
  }

  TarnwickClassInfo* info = self->classInfo();
  if (info && info->supportsRichCompare()) {
    static const char* const names[] = {"__lt__", "__le__", "__eq__", "__ne__", "__gt__", "__ge__"};
    TarnwickSlotInfo* slot = methodOf(info, names[op]);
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
  char* name = nullptr;
  if (!PyArg_ParseTuple(args, "s:TarnwickInstanceWrapper.inherits", &name)) {
    return nullptr;
  }
  TarnwickClassInfo* info = TarnwickInstanceWrapper_Cast(object)->classInfo();
  return TarnwickConv::GetPyBool(info && info->inherits(name));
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

// The instances of wrapped classes (Python made their types) are collected as cycles; the
// arguments an object keeps alive are part of them.
int traverseKeptArguments(PyObject* self, visitproc visit, void* arg)
{
  Py_VISIT(TarnwickInstanceWrapper_Cast(self)->keptArguments);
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
  // No tp_clear: the kept arguments outlive the C++ object.
  type.tp_traverse = traverseKeptArguments;
  type.tp_richcompare = TarnwickInstanceWrapper_richcompare;
  type.tp_methods = s_methods;
  type.tp_init = reinterpret_cast<initproc>(TarnwickInstanceWrapper_init);
  type.tp_new = TarnwickInstanceWrapper_new;
  return type;
}();
