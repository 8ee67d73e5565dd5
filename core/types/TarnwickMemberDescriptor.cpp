#include "TarnwickMemberDescriptor.h"

#include "TarnwickClassInfo.h"
#include "TarnwickClassWrapper.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickSlot.h"
#include "TarnwickTypeRecord.h"

#include <QSet>

PyObject* TarnwickPlainAttributeRead::_object = nullptr;
PyObject* TarnwickPlainAttributeRead::_name = nullptr;

bool TarnwickPlainAttributeRead::take(PyObject* object, PyObject* name)
{
  if (object != _object || !_object) {
    return false;
  }
  // The entry's name is interned; the read's mostly is too (names written in code).
  if (name != _name && (PyUnicode_CHECK_INTERNED(_name) || PyUnicode_Compare(name, _name) != 0)) {
    return false;
  }
  _object = nullptr;
  _name = nullptr;
  return true;
}

namespace {

inline TarnwickMemberDescriptor* asDescriptor(PyObject* object)
{
  return reinterpret_cast<TarnwickMemberDescriptor*>(object);
}

inline TarnwickClassInfo* ownerInfo(const TarnwickMemberDescriptor* descriptor)
{
  return reinterpret_cast<TarnwickClassWrapper*>(descriptor->owner)->wrappedClass;
}

PyObject* descriptorGet(PyObject* self, PyObject* object, PyObject* type)
{
  TarnwickMemberDescriptor* descriptor = asDescriptor(self);
  // An ordinary read of the object's attribute meets the entry only where no Python class of
  // the object's has the name: a property of that name whose getter calls super() meets it
  // otherwise, and gets the member.
  if (object && _PyType_Lookup(Py_TYPE(object), descriptor->name) == self &&
      TarnwickPlainAttributeRead::take(object, descriptor->name)) {
    return Py_NewRef(self);
  }
  const char* utf8Name = PyUnicode_AsUTF8(descriptor->name);
  TarnwickClassInfo* info = ownerInfo(descriptor);
  if (!utf8Name) {
    return nullptr;
  }
  if (!object) {
    // The class attribute (Class.name through type's own lookup, super(Class, Class).name).
    PyObject* binding = type && type != reinterpret_cast<PyObject*>(&TarnwickInstanceWrapper_Type) &&
                            TarnwickClassWrapper_Check(type)
                          ? type
                          : descriptor->owner;
    PyObject* member = TarnwickClassWrapper_memberAttribute(binding, info, descriptor->name, utf8Name);
    if (member || PyErr_Occurred()) {
      return member;
    }
    return TarnwickClassWrapper_raiseMissingAttribute(binding, info, utf8Name);
  }
  // super().name(...) calls what Class.name(object, ...) calls: for a virtual or protected
  // method the class's own implementation, never the override that called super().
  const TarnwickMemberInfo::MemberKind kind = info ? info->memberForPythonName(descriptor->name, utf8Name)->kind
                                             : TarnwickMemberInfo::NoMember;
  if (kind == TarnwickMemberInfo::MethodMember || kind == TarnwickMemberInfo::PropertyMember) {
    PyObject* attribute = TarnwickClassWrapper_memberAttribute(descriptor->owner, info, descriptor->name, utf8Name);
    if (!attribute && PyErr_Occurred()) {
      return nullptr;
    }
    if (attribute && Py_IS_TYPE(attribute, &TarnwickSlotFunction_Type)) {
      PyObject* bound = PyMethod_New(attribute, object);
      Py_DECREF(attribute);
      return bound;
    }
    // A property without a method of its name: its value, as Python's super() gives a
    // base class's property.
    Py_XDECREF(attribute);
  }
  if (TarnwickInstanceWrapper_Check(object)) {
    PyObject* value = TarnwickInstanceWrapper_memberValue(object, descriptor->name, utf8Name);
    if (value || PyErr_Occurred()) {
      return value;
    }
  }
  return TarnwickClassWrapper_raiseMissingAttribute(descriptor->owner, info, utf8Name);
}

void descriptorDealloc(PyObject* self)
{
  Py_XDECREF(asDescriptor(self)->name);
  PyObject_Free(self);
}

PyObject* descriptorRepr(PyObject* self)
{
  TarnwickMemberDescriptor* descriptor = asDescriptor(self);
  return PyUnicode_FromFormat("<member '%U' of '%s' objects>", descriptor->name,
                              reinterpret_cast<PyTypeObject*>(descriptor->owner)->tp_name);
}

// The registered classes whose dictionaries have their entries.
QSet<PyObject*>& classesWithEntries()
{
  static QSet<PyObject*> classes;
  return classes;
}

void addEntries(PyObject* owner, TarnwickClassInfo* info)
{
  static const bool ready = PyType_Ready(&TarnwickMemberDescriptor_Type) == 0;
  if (!ready) {
    return;
  }
  auto* type = reinterpret_cast<PyTypeObject*>(owner);
  for (const QString& name : info->memberList()) {
    // "py_" names are the bindings' own, never class attributes.
    if (name.startsWith(QLatin1String("py_"))) {
      continue;
    }
    PyObject* key = PyUnicode_InternFromString(name.toUtf8().constData());
    if (!key) {
      PyErr_Clear();
      continue;
    }
    // A name the class already answers from a dictionary (the wrappers' own methods, a
    // context manager's __enter__) keeps that answer.
    if (!PyUnicode_IsIdentifier(key) || _PyType_Lookup(type, key)) {
      Py_DECREF(key);
      continue;
    }
    TarnwickMemberDescriptor* descriptor = PyObject_New(TarnwickMemberDescriptor, &TarnwickMemberDescriptor_Type);
    if (!descriptor) {
      Py_DECREF(key);
      PyErr_Clear();
      continue;
    }
    descriptor->name = key;
    descriptor->owner = owner;
    if (PyDict_SetItem(type->tp_dict, key, reinterpret_cast<PyObject*>(descriptor)) < 0) {
      PyErr_Clear();
    }
    Py_DECREF(descriptor);
  }
  // The interpreter's attribute cache knew the class without them.
  PyType_Modified(type);
}

}  // namespace

void TarnwickMemberDescriptor_addToBases(PyTypeObject* subclass)
{
  PyObject* order = subclass->tp_mro;
  if (!order || !PyTuple_Check(order) || !tarnwickRuntimeIsUp()) {
    return;
  }
  for (Py_ssize_t i = 1; i < PyTuple_GET_SIZE(order); ++i) {
    PyObject* base = PyTuple_GET_ITEM(order, i);
    if (base == reinterpret_cast<PyObject*>(&TarnwickInstanceWrapper_Type) || !TarnwickClassWrapper_Check(base)) {
      continue;
    }
    auto* wrapped = reinterpret_cast<TarnwickClassWrapper*>(base);
    if (!wrapped->wrappedClass || wrapped->subclassInfo || classesWithEntries().contains(base)) {
      continue;
    }
    classesWithEntries().insert(base);
    addEntries(base, wrapped->wrappedClass);
  }
}

PyTypeObject TarnwickMemberDescriptor_Type = [] {
  PyTypeObject type = TarnwickTypeRecord::start("Tarnwick.TarnwickMemberDescriptor", sizeof(TarnwickMemberDescriptor),
                                                Py_TPFLAGS_DEFAULT, "A C++ member of a wrapped class, for super()");
  type.tp_dealloc = descriptorDealloc;
  type.tp_repr = descriptorRepr;
  type.tp_descr_get = descriptorGet;
  return type;
}();
