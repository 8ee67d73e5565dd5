#include "TarnwickClassWrapper.h"

#include "TarnwickClassInfo.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickClassRegistration.h"
#include "TarnwickWrapping.h"
#include "TarnwickSignal.h"
#include "TarnwickSlot.h"
#include "TarnwickSlotInfo.h"
#include "TarnwickTypeRecord.h"

#include <QSet>

#include <cstddef>

static_assert(sizeof(void*) != 8 || PY_VERSION_HEX < 0x030C0000 || PY_VERSION_HEX >= 0x030D0000
                || sizeof(TarnwickClassWrapper) == 936,
              "a class object is a heap type followed by two pointers");

PyObject* TarnwickClassWrapper_alloc(PyTypeObject* metatype, Py_ssize_t items)
{
  PyObject* object = PyType_Type.tp_alloc(metatype, items);
  if (!object) {
    return nullptr;
  }
  auto* wrapper = reinterpret_cast<TarnwickClassWrapper*>(object);
  TarnwickClassRegistration* registration = TarnwickClassRegistration::instance();
  // A class statement in Python finds nothing handed over and gets its class info in init.
  wrapper->wrappedClass = registration ? registration->currentClassInfoForClassWrapperCreation() : nullptr;
  wrapper->subclassInfo = nullptr;
  if (wrapper->wrappedClass && wrapper->wrappedClass->protocolFlags() != 0) {
    // Installed before the interpreter readies the type, like slots it was created with.
    TarnwickClassWrapper_installProtocolSlots(reinterpret_cast<PyHeapTypeObject*>(object),
                                              wrapper->wrappedClass->protocolFlags());
  }
  return object;
}

int TarnwickClassWrapper_init(TarnwickClassWrapper* self, PyObject* args, PyObject* kwargs)
{
  if (PyType_Type.tp_init(reinterpret_cast<PyObject*>(self), args, kwargs) < 0) {
    return -1;
  }
  self->subclassInfo = nullptr;
  if (self->wrappedClass) {
    return 0;
  }
  // A Python subclass: take the class info of the nearest base made by the registry.
  PyTypeObject* base = reinterpret_cast<PyTypeObject*>(self)->tp_base;
  while (base && Py_TYPE(base) != &TarnwickClassWrapper_Type) {
    base = base->tp_base;
  }
  // The static base type of all wrappers is no wrapped class: it has no class fields.
  if (!base || base == &TarnwickInstanceWrapper_Type) {
    PyErr_Format(PyExc_TypeError, "type %s is not derived from TarnwickClassWrapper",
                 reinterpret_cast<PyTypeObject*>(self)->tp_name);
    return -1;
  }
  self->wrappedClass = reinterpret_cast<TarnwickClassWrapper*>(base)->wrappedClass;
  self->subclassInfo = new TarnwickDynamicClassInfo();
  return 0;
}

// ---------------------------------------------------------------- class attributes

namespace {

inline TarnwickClassWrapper* asClass(PyObject* type)
{
  return reinterpret_cast<TarnwickClassWrapper*>(type);
}

// The instance wrappers' own "help" method (borrowed), as every wrapped class inherits it.
PyObject* instanceHelpDescriptor()
{
  return PyDict_GetItemString(TarnwickInstanceWrapper_Type.tp_dict, "help");
}

PyMethodDef* classAttributeHelpDef();

PyObject* classDict(PyObject* type, TarnwickClassInfo* info)
{
  PyObject* dict = PyDict_New();
  if (!dict) {
    return nullptr;
  }
  QStringList names = info->memberList();
  for (const QString& name : info->propertyList()) {
    if (!names.contains(name)) {
      names << name;
    }
  }
  for (const QString& name : qAsConst(names)) {
    if (name.startsWith(QLatin1String("py_"))) {
      continue;
    }
    PyObject* value = PyObject_GetAttrString(type, name.toUtf8().constData());
    if (value) {
      PyDict_SetItemString(dict, name.toUtf8().constData(), value);
      Py_DECREF(value);
    } else {
      PyErr_Clear();
    }
  }
  if (info->constructors()) {
    static PyObject* initName = PyUnicode_InternFromString("__init__");
    PyObject* init = PyType_Type.tp_getattro(type, initName);
    if (init) {
      PyDict_SetItemString(dict, "__init__", init);
      Py_DECREF(init);
    } else {
      PyErr_Clear();
    }
  }
  for (PyMethodDef* def = TarnwickClassWrapper_Type.tp_methods; def && def->ml_name; def++) {
    PyObject* method = PyCFunction_New(def, type);
    if (method) {
      PyDict_SetItemString(dict, def->ml_name, method);
      Py_DECREF(method);
    }
  }
  PyDict_Update(dict, reinterpret_cast<PyTypeObject*>(type)->tp_dict);
  return dict;
}

}  // namespace

PyObject* TarnwickClassWrapper_propertyPlaceholder(TarnwickClassWrapper* type, const QString& name)
{
  TarnwickClassInfo* info = type->wrappedClass ? type->wrappedClass->getClassInfoForProperty(name) : nullptr;
  if (info && info->classWrapper()) {
    return reinterpret_cast<PyObject*>(TarnwickWrapping::instance()->createNewTarnwickInstanceWrapper(nullptr, info, nullptr));
  }
  Py_RETURN_NONE;
}

PyObject* TarnwickClassWrapper_getattro(PyObject* type, PyObject* name)
{
  const char* utf8Name = PyUnicode_AsUTF8(name);
  if (!utf8Name) {
    return nullptr;
  }
  if (type == reinterpret_cast<PyObject*>(&TarnwickInstanceWrapper_Type)) {
    return PyType_Type.tp_getattro(type, name);
  }
  TarnwickClassWrapper* self = asClass(type);
  TarnwickClassInfo* info = self->wrappedClass;
  if (qstrcmp(utf8Name, "__dict__") == 0) {
    if (!info || !tarnwickRuntimeIsUp()) {
      PyObject* dict = reinterpret_cast<PyTypeObject*>(type)->tp_dict;
      Py_INCREF(dict);
      return dict;
    }
    return classDict(type, info);
  }
  PyObject* result = PyType_Type.tp_getattro(type, name);
  if (result) {
    if (qstrcmp(utf8Name, "help") == 0 && result == instanceHelpDescriptor()) {
      // The unbound instance method would hide the class's own help: Class.help() shows
      // the class's help, Class.help(object) still that of the object.
      Py_DECREF(result);
      return PyCFunction_New(classAttributeHelpDef(), type);
    }
    return result;
  }
  PyErr_Clear();
  if (info && tarnwickRuntimeIsUp() && qstrncmp(utf8Name, "py_", 3) != 0) {
    const TarnwickMemberInfo member = info->member(utf8Name);
    switch (member.kind) {
    case TarnwickMemberInfo::EnumValueMember:
    case TarnwickMemberInfo::EnumTypeMember:
    case TarnwickMemberInfo::NestedClassMember:
      return member.newPythonObjectReference();
    case TarnwickMemberInfo::PropertyMember:
      return TarnwickClassWrapper_propertyPlaceholder(self, QString::fromUtf8(utf8Name));
    case TarnwickMemberInfo::SignalMember:
      return TarnwickSignalFunction_New(member.slot, type, nullptr);
    case TarnwickMemberInfo::MethodMember: {
      // The base-class implementation of a virtual or protected method, when there is one.
      const TarnwickMemberInfo baseImplementation = info->member(("py_q_" + QByteArray(utf8Name)).constData());
      TarnwickSlotInfo* slot =
        baseImplementation.kind == TarnwickMemberInfo::MethodMember ? baseImplementation.slot : member.slot;
      return TarnwickSlotFunction_New(slot, type, nullptr);
    }
    default: {
      const TarnwickMemberInfo getter = info->member(("py_get_" + QByteArray(utf8Name)).constData());
      if (getter.kind == TarnwickMemberInfo::MethodMember) {
        return TarnwickClassWrapper_propertyPlaceholder(self, QString::fromUtf8(utf8Name));
      }
      break;
    }
    }
  }
  result = PyObject_GenericGetAttr(type, name);
  if (result) {
    return result;
  }
  PyErr_Clear();
  const QByteArray className = info ? info->className() : QByteArray(reinterpret_cast<PyTypeObject*>(type)->tp_name);
  PyErr_SetString(PyExc_AttributeError,
                  (className + " has no attribute named '" + QByteArray(utf8Name) + "'").constData());
  return nullptr;
}

int TarnwickClassWrapper_setattro(PyObject* type, PyObject* name, PyObject* value)
{
  return PyType_Type.tp_setattro(type, name, value);
}

// ---------------------------------------------------------------- class-level methods

namespace {

PyObject* classClassName(PyObject* type, PyObject*)
{
  TarnwickClassInfo* info = asClass(type)->wrappedClass;
  return PyUnicode_FromString(("Class_" + (info ? info->className() : QByteArray())).constData());
}

PyObject* classInherits(PyObject*, PyObject* args)
{
  PyObject* object = nullptr;
  char* name = nullptr;
  if (!PyArg_ParseTuple(args, "O!s:TarnwickClassWrapper.inherits", &TarnwickInstanceWrapper_Type, &object, &name)) {
    return nullptr;
  }
  TarnwickClassInfo* info = reinterpret_cast<TarnwickInstanceWrapper*>(object)->classInfo();
  return PyBool_FromLong(info && info->inherits(name));
}

PyObject* classHelp(PyObject* type, PyObject*)
{
  TarnwickClassInfo* info = asClass(type)->wrappedClass;
  if (!tarnwickRuntimeIsUp() || !info) {
    Py_RETURN_NONE;
  }
  return TarnwickWrapping::instance()->help(info);
}

// "help" read from a wrapped class: without arguments the class's help, with an object
// first what the unbound instance method gives for it.
PyObject* classAttributeHelp(PyObject* type, PyObject* args)
{
  if (PyTuple_GET_SIZE(args) == 0) {
    return classHelp(type, nullptr);
  }
  return PyObject_Call(instanceHelpDescriptor(), args, nullptr);
}

PyMethodDef s_classAttributeHelp = {"help", classAttributeHelp, METH_VARARGS,
                                    "Shows the help of available methods for this class"};

PyMethodDef* classAttributeHelpDef()
{
  return &s_classAttributeHelp;
}

PyObject* classDelete(PyObject*, PyObject* args)
{
  PyObject* object = PyTuple_Size(args) >= 1 ? PyTuple_GET_ITEM(args, 0) : nullptr;
  if (!object || !TarnwickInstanceWrapper_Check(object)) {
    PyErr_SetString(PyExc_TypeError, "delete() expects a wrapped object as its argument");
    return nullptr;
  }
  return TarnwickInstanceWrapper_delete(reinterpret_cast<TarnwickInstanceWrapper*>(object));
}

PyMethodDef s_classMethods[] = {
  {"className", classClassName, METH_NOARGS, "Return the classname of the object"},
  {"inherits", classInherits, METH_VARARGS, "Returns if the class inherits or is of given type name"},
  {"help", classHelp, METH_NOARGS, "Shows the help of available methods for this class"},
  {"delete", classDelete, METH_VARARGS, "Deletes the given C++ object"},
  {nullptr, nullptr, 0, nullptr}};

}  // namespace

PyTypeObject TarnwickClassWrapper_Type = [] {
  // Its base, type, is set at start-up.
  PyTypeObject type = TarnwickTypeRecord::start("Tarnwick.TarnwickClassWrapper", sizeof(TarnwickClassWrapper),
                                                Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE, nullptr);
  type.tp_getattro = TarnwickClassWrapper_getattro;
  type.tp_setattro = TarnwickClassWrapper_setattro;
  type.tp_methods = s_classMethods;
  type.tp_init = reinterpret_cast<initproc>(TarnwickClassWrapper_init);
  type.tp_alloc = TarnwickClassWrapper_alloc;
  return type;
}();
