#include "TarnwickClassWrapper.h"

#include "TarnwickArgumentTuple.h"
#include "TarnwickClassInfo.h"
#include "TarnwickClassRegistration.h"
#include "TarnwickConversion.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickMemberDescriptor.h"
#include "TarnwickNamesElsewhere.h"
#include "TarnwickObjectWatching.h"
#include "TarnwickOverrideCache.h"
#include "TarnwickProtocolFlags.h"
#include "TarnwickSignal.h"
#include "TarnwickSlot.h"
#include "TarnwickSlotInfo.h"
#include "TarnwickProtocolSlotName.h"
#include "TarnwickTypeRecord.h"
#include "TarnwickWrapperAllocation.h"
#include "TarnwickWrapping.h"

#include <QSet>
#include <array>
#include <cstddef>
#include <cstring>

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
  // Slots are installed before the interpreter readies the type, like slots it was created with.
  if (wrapper->wrappedClass && wrapper->wrappedClass->protocolFlags() != 0) {
    TarnwickClassWrapper_installProtocolSlots(reinterpret_cast<PyHeapTypeObject*>(object),
                                              wrapper->wrappedClass->protocolFlags());
  }
  if (TarnwickClassWrapper_holdsByteSequences(wrapper->wrappedClass)) {
    TarnwickClassWrapper_installByteSequenceSlots(reinterpret_cast<PyHeapTypeObject*>(object));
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
    // A class of the registry's own; a Python subclass keeps the interpreter's allocation and
    // generic dealloc.
    reinterpret_cast<PyTypeObject*>(self)->tp_alloc = TarnwickWrapperAllocation::alloc;
    reinterpret_cast<PyTypeObject*>(self)->tp_free = TarnwickWrapperAllocation::release;
    reinterpret_cast<PyTypeObject*>(self)->tp_dealloc = TarnwickInstanceWrapper_registryClassDealloc;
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
  reinterpret_cast<PyTypeObject*>(self)->tp_finalize = TarnwickInstanceWrapper_finalize;
  // super() in the new class's methods reads its bases' dictionaries.
  TarnwickMemberDescriptor_addToBases(reinterpret_cast<PyTypeObject*>(self));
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
    if (qstrncmp(def->ml_name, "__", 2) == 0) {
      continue;   // the hooks of isinstance() and issubclass() are the metatype's, not the class's
    }
    PyObject* method = PyCFunction_New(def, type);
    if (method) {
      PyDict_SetItemString(dict, def->ml_name, method);
      Py_DECREF(method);
    }
  }
  // The class's own entries win, but for those its members have there for super(): the
  // members' values are already in.
  PyObject* key = nullptr;
  PyObject* value = nullptr;
  Py_ssize_t position = 0;
  while (PyDict_Next(reinterpret_cast<PyTypeObject*>(type)->tp_dict, &position, &key, &value)) {
    if (!TarnwickMemberDescriptor_Check(value)) {
      PyDict_SetItem(dict, key, value);
    }
  }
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

PyObject* TarnwickClassWrapper_memberAttribute(PyObject* type, TarnwickClassInfo* info, PyObject* name,
                                               const char* utf8Name)
{
  if (!info || !tarnwickRuntimeIsUp() || qstrncmp(utf8Name, "py_", 3) == 0) {
    return nullptr;
  }
  const TarnwickMemberInfo member = *info->memberForPythonName(name, utf8Name);
  switch (member.kind) {
  case TarnwickMemberInfo::EnumValueMember:
  case TarnwickMemberInfo::EnumTypeMember:
  case TarnwickMemberInfo::NestedClassMember:
    return member.newPythonObjectReference();
  case TarnwickMemberInfo::PropertyMember: {
    // A class has no property value to read: the class's own implementation of a virtual
    // of the same name answers (QLabel.sizeHint(self) in an override), else the method of
    // that name, static (QGuiApplication.primaryScreen()) or called with its object
    // (QWebEngineHistory.backItems(history, 5)); objects keep reading the property.
    if (TarnwickSlotInfo* baseImplementation = info->classAttributeChainForPythonName(name, utf8Name, nullptr)) {
      return TarnwickSlotFunction_New(baseImplementation, type, nullptr);
    }
    const TarnwickMemberInfo methods = info->methodMember(utf8Name);
    if (methods.kind == TarnwickMemberInfo::MethodMember) {
      return TarnwickSlotFunction_New(methods.slot, type, nullptr);
    }
    return TarnwickClassWrapper_propertyPlaceholder(asClass(type), QString::fromUtf8(utf8Name));
  }
  case TarnwickMemberInfo::SignalMember:
    return TarnwickSignalFunction_New(member.slot, type, nullptr);
  case TarnwickMemberInfo::MethodMember:
    // The base-class implementation of a virtual or protected method, when there is one.
    return TarnwickSlotFunction_New(info->classAttributeChainForPythonName(name, utf8Name, member.slot), type,
                                    nullptr);
  default: {
    const TarnwickMemberInfo getter = info->member(("py_get_" + QByteArray(utf8Name)).constData());
    if (getter.kind == TarnwickMemberInfo::MethodMember) {
      return TarnwickClassWrapper_propertyPlaceholder(asClass(type), QString::fromUtf8(utf8Name));
    }
    return nullptr;
  }
  }
}

PyObject* TarnwickClassWrapper_raiseMissingAttribute(PyObject* type, TarnwickClassInfo* info, const char* utf8Name)
{
  const QByteArray className = info ? info->className() : QByteArray(reinterpret_cast<PyTypeObject*>(type)->tp_name);
  const QByteArray message = className + " has no attribute named '" + QByteArray(utf8Name) + "'";
  QByteArray instead = info ? TarnwickNamesElsewhere::insteadOfMember(info, utf8Name) : QByteArray();
  TarnwickClassRegistration* registration = TarnwickClassRegistration::instance();
  if (instead.isEmpty() && info && registration) {
    instead = registration->namespaceMissingHint(info, utf8Name);
  }
  if (!instead.isEmpty()) {
    TarnwickInstanceWrapper_raiseAttributeError(type, nullptr, message + ": " + instead);
    return nullptr;
  }
  PyErr_SetString(PyExc_AttributeError, message.constData());
  return nullptr;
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
  // The type's own lookup finds a name only in the metatype's or the type's dictionaries (or
  // their bases'); the C++ members are found below. A name in neither would only make it build
  // an AttributeError to be dropped, so it is asked only when one of them has the name. The
  // entry a member has in the dictionary for super() is no Python attribute: the member is.
  auto* pythonType = reinterpret_cast<PyTypeObject*>(type);
  PyObject* inClass = _PyType_Lookup(pythonType, name);
  const bool memberEntry = inClass && TarnwickMemberDescriptor_Check(inClass);
  if (_PyType_Lookup(Py_TYPE(type), name) || (inClass && !memberEntry)) {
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
  }
  if (PyObject* member = TarnwickClassWrapper_memberAttribute(type, info, name, utf8Name)) {
    return member;
  }
  if (PyErr_Occurred()) {
    return nullptr;
  }
  if (!memberEntry) {
    PyObject* result = PyObject_GenericGetAttr(type, name);
    if (result) {
      return result;
    }
    PyErr_Clear();
  }
  return TarnwickClassWrapper_raiseMissingAttribute(type, info, utf8Name);
}

int TarnwickClassWrapper_setattro(PyObject* type, PyObject* name, PyObject* value)
{
  return PyType_Type.tp_setattro(type, name, value);
}

// ---------------------------------------------------------------- the collector and the end of a class
//
// A class's override cache holds the functions it found (a method using super() holds its class
// in turn), so the collector walks and clears it with the rest of the class.

namespace {

int TarnwickClassWrapper_traverse(PyObject* type, visitproc visit, void* arg)
{
  const int visited = TarnwickOverrideCache::traverse(asClass(type), visit, arg);
  return visited ? visited : PyType_Type.tp_traverse(type, visit, arg);
}

int TarnwickClassWrapper_clear(PyObject* type)
{
  TarnwickOverrideCache::clear(asClass(type));
  return PyType_Type.tp_clear(type);
}

void TarnwickClassWrapper_dealloc(PyObject* type)
{
  TarnwickOverrideCache* cache = TarnwickOverrideCache::take(asClass(type));
  PyType_Type.tp_dealloc(type);
  // Only now: letting go of what the cache holds may run Python code, which must not find a
  // class being freed.
  TarnwickOverrideCache::release(cache);
}

}  // namespace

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
  QByteArray name;
  if (!PyArg_ParseTuple(args, "O!O&:inherits", &TarnwickInstanceWrapper_Type, &object,
                        TarnwickConv::charTextOrNoneArgument, &name)) {
    return nullptr;
  }
  TarnwickClassInfo* info = reinterpret_cast<TarnwickInstanceWrapper*>(object)->classInfo();
  return PyBool_FromLong(info && !name.isNull() && info->inherits(name.constData()));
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

// The class info of a class the registry made, else null: the static base type and Python
// subclasses answer isinstance() and issubclass() as Python does.
TarnwickClassInfo* registeredClassInfo(PyObject* type)
{
  if (type == reinterpret_cast<PyObject*>(&TarnwickInstanceWrapper_Type) || !TarnwickClassWrapper_Check(type) ||
      !tarnwickRuntimeIsUp()) {
    return nullptr;
  }
  return asClass(type)->subclassInfo ? nullptr : asClass(type)->wrappedClass;
}

// isinstance(object, Class): every wrapped class's Python base is the instance wrapper type, so
// the C++ relations (a push button is a widget) live in the class infos alone. An object is an
// instance of a registered class when its class, or the nearest wrapped base of its Python
// subclass, inherits it as inherits() walks the parents.
PyObject* classInstanceCheck(PyObject* type, PyObject* object)
{
  const int python = _PyObject_RealIsInstance(object, type);
  if (python != 0) {
    return python < 0 ? nullptr : Py_NewRef(Py_True);
  }
  TarnwickClassInfo* info = registeredClassInfo(type);
  TarnwickClassInfo* own = info && TarnwickInstanceWrapper_Check(object) ? TarnwickInstanceWrapper_Cast(object)->classInfo()
                                                                        : nullptr;
  return PyBool_FromLong(own && own->inherits(info));
}

// issubclass(derived, Class), by the same relations.
PyObject* classSubclassCheck(PyObject* type, PyObject* derived)
{
  const int python = _PyObject_RealIsSubclass(derived, type);
  if (python != 0) {
    return python < 0 ? nullptr : Py_NewRef(Py_True);
  }
  TarnwickClassInfo* info = registeredClassInfo(type);
  const bool wrapped = info && derived != reinterpret_cast<PyObject*>(&TarnwickInstanceWrapper_Type) &&
                       TarnwickClassWrapper_Check(derived);
  TarnwickClassInfo* own = wrapped ? asClass(derived)->wrappedClass : nullptr;
  return PyBool_FromLong(own && own->inherits(info));
}

PyMethodDef s_classMethods[] = {
  {"className", classClassName, METH_NOARGS, "Return the classname of the object"},
  {"inherits", classInherits, METH_VARARGS, "Returns if the class inherits or is of given type name"},
  {"help", classHelp, METH_NOARGS, "Shows the help of available methods for this class"},
  {"delete", classDelete, METH_VARARGS, "Deletes the given C++ object"},
  {"__instancecheck__", classInstanceCheck, METH_O, "Whether the object is an instance of the class, as C++ sees it"},
  {"__subclasscheck__", classSubclassCheck, METH_O, "Whether the class derives from this class, as C++ sees it"},
  {nullptr, nullptr, 0, nullptr}};

}  // namespace

PyTypeObject TarnwickClassWrapper_Type = [] {
  // Its base, type, is set at start-up.
  PyTypeObject type = TarnwickTypeRecord::start("Tarnwick.TarnwickClassWrapper", sizeof(TarnwickClassWrapper),
                                                Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE | Py_TPFLAGS_HAVE_GC, nullptr);
  type.tp_getattro = TarnwickClassWrapper_getattro;
  type.tp_setattro = TarnwickClassWrapper_setattro;
  type.tp_traverse = TarnwickClassWrapper_traverse;
  type.tp_clear = TarnwickClassWrapper_clear;
  type.tp_dealloc = TarnwickClassWrapper_dealloc;
  type.tp_methods = s_classMethods;
  type.tp_init = reinterpret_cast<initproc>(TarnwickClassWrapper_init);
  type.tp_alloc = TarnwickClassWrapper_alloc;
  return type;
}();

// ---------------------------------------------------------------- operators
//
// Python operators of wrapped classes: each protocol flag installs a type slot that
// forwards the operation to the class's wrapper slot of the special-method name
// ("__add__", "__getitem__", ...).

namespace {

// The wrapper slot of that name on the wrapper's class, or null.
TarnwickSlotInfo* operatorMember(TarnwickInstanceWrapper* self, const TarnwickProtocolSlotName& name)
{
  return name.slotOf(self->classInfo());
}

PyObject* callOperatorSlot(TarnwickInstanceWrapper* self, TarnwickSlotInfo* slot, PyObject* args)
{
  if (TarnwickInstanceWrapper_watchedObjectGone(self)) {
    return TarnwickInstanceWrapper_raiseWatchedObjectGone(self);
  }
  // The object keeps what the operator points it to, and a subscript's address depends on it.
  return TarnwickSlotFunction_CallImpl(self->classInfo(), self->liveObject(), slot, args, nullptr,
                                       self->plainObject, nullptr, nullptr, self);
}

PyObject* callWithOne(TarnwickInstanceWrapper* self, TarnwickSlotInfo* slot, PyObject* argument)
{
  const TarnwickArgumentTuple args(&argument, 1);
  return args.get() ? callOperatorSlot(self, slot, args.get()) : nullptr;
}

PyObject* unaryOperation(PyObject* self, const TarnwickProtocolSlotName& name, const char* symbol)
{
  TarnwickSlotInfo* slot = operatorMember(TarnwickInstanceWrapper_Cast(self), name);
  if (!slot) {
    PyErr_Format(PyExc_TypeError, "bad operand type for unary %s: '%s'", symbol, Py_TYPE(self)->tp_name);
    return nullptr;
  }
  return callOperatorSlot(TarnwickInstanceWrapper_Cast(self), slot, nullptr);
}

PyObject* callOperator(PyObject* self, PyObject* other, const TarnwickProtocolSlotName& memberName,
                       const TarnwickProtocolSlotName* fallbackName);

// An in-place operator whose member is missing or refused the operand: the plain one answers,
// or nothing does. A NotImplemented would not reach the interpreter's error, since CPython
// also fills the sequence's in-place concatenation from this slot and takes its answer as
// the result (the left operand would become NotImplemented).
PyObject* callInPlaceFallback(PyObject* self, PyObject* other, const TarnwickProtocolSlotName& memberName,
                              const TarnwickProtocolSlotName& fallbackName)
{
  PyObject* result = callOperator(self, other, fallbackName, nullptr);
  if (result == Py_NotImplemented) {
    Py_DECREF(result);
    PyErr_Format(PyExc_TypeError, "unsupported operand type(s) for %s: '%s' and '%s'",
                 memberName.text().constData(), Py_TYPE(self)->tp_name, Py_TYPE(other)->tp_name);
    return nullptr;
  }
  return result;
}

// The common body of the two-operand, in-place and subscript operator slots; an in-place
// operator falls back to its plain one.
PyObject* callOperator(PyObject* self, PyObject* other, const TarnwickProtocolSlotName& memberName,
                       const TarnwickProtocolSlotName* fallbackName)
{
  if (!TarnwickInstanceWrapper_Check(self)) {
    // The wrapper is the right operand and the left operand's own slot declined.
    PyErr_SetString(PyExc_ArithmeticError, ("Unsupported operation " + memberName.text() + "(" + Py_TYPE(self)->tp_name +
                                            ", " + Py_TYPE(other)->tp_name + ")")
                                             .constData());
    return nullptr;
  }
  TarnwickSlotInfo* slot = operatorMember(TarnwickInstanceWrapper_Cast(self), memberName);
  if (!slot && fallbackName) {
    return callInPlaceFallback(self, other, memberName, *fallbackName);
  }
  if (!slot) {
    // The class claims an operator its wrapper lacks: the interpreter reports the operands.
    Py_RETURN_NOTIMPLEMENTED;
  }
  PyObject* result = callWithOne(TarnwickInstanceWrapper_Cast(self), slot, other);
  if (!result && fallbackName) {
    // The in-place member refused: the plain operator gets its own chance.
    PyErr_Clear();
    return callInPlaceFallback(self, other, memberName, *fallbackName);
  }
  return result;
}

#define TARNWICK_BINARY_SLOT(function, member)                                        \
  PyObject* function(PyObject* self, PyObject* other)                                 \
  {                                                                                   \
    static const TarnwickProtocolSlotName name(member);                               \
    return callOperator(self, other, name, nullptr);                                  \
  }

#define TARNWICK_INPLACE_SLOT(function, member, fallback)                             \
  PyObject* function(PyObject* self, PyObject* other)                                 \
  {                                                                                   \
    static const TarnwickProtocolSlotName name(member);                               \
    static const TarnwickProtocolSlotName fallbackName(fallback);                     \
    return callOperator(self, other, name, &fallbackName);                            \
  }

TARNWICK_BINARY_SLOT(addSlot, "__add__")
TARNWICK_BINARY_SLOT(subtractSlot, "__sub__")
TARNWICK_BINARY_SLOT(divideSlot, "__div__")
TARNWICK_BINARY_SLOT(remainderSlot, "__mod__")
TARNWICK_BINARY_SLOT(andSlot, "__and__")
TARNWICK_BINARY_SLOT(orSlot, "__or__")
TARNWICK_BINARY_SLOT(xorSlot, "__xor__")
TARNWICK_BINARY_SLOT(shiftLeftSlot, "__lshift__")
TARNWICK_BINARY_SLOT(shiftRightSlot, "__rshift__")
TARNWICK_BINARY_SLOT(getItemSlot, "__getitem__")
TARNWICK_INPLACE_SLOT(inPlaceAddSlot, "__iadd__", "__add__")
TARNWICK_INPLACE_SLOT(inPlaceSubtractSlot, "__isub__", "__sub__")
TARNWICK_INPLACE_SLOT(inPlaceMultiplySlot, "__imul__", "__mul__")
TARNWICK_INPLACE_SLOT(inPlaceDivideSlot, "__idiv__", "__div__")
TARNWICK_INPLACE_SLOT(inPlaceRemainderSlot, "__imod__", "__mod__")
TARNWICK_INPLACE_SLOT(inPlaceAndSlot, "__iand__", "__and__")
TARNWICK_INPLACE_SLOT(inPlaceOrSlot, "__ior__", "__or__")
TARNWICK_INPLACE_SLOT(inPlaceXorSlot, "__ixor__", "__xor__")
TARNWICK_INPLACE_SLOT(inPlaceShiftLeftSlot, "__ilshift__", "__lshift__")
TARNWICK_INPLACE_SLOT(inPlaceShiftRightSlot, "__irshift__", "__rshift__")

#undef TARNWICK_BINARY_SLOT
#undef TARNWICK_INPLACE_SLOT

PyObject* multiplySlot(PyObject* a, PyObject* b)
{
  // 3 * w is computed as w's "__mul__" with 3.
  if (!TarnwickInstanceWrapper_Check(a)) {
    std::swap(a, b);
  }
  static const TarnwickProtocolSlotName name("__mul__");
  TarnwickSlotInfo* slot = TarnwickInstanceWrapper_Check(a) ? operatorMember(TarnwickInstanceWrapper_Cast(a), name) : nullptr;
  if (!slot) {
    Py_RETURN_NOTIMPLEMENTED;
  }
  return callWithOne(TarnwickInstanceWrapper_Cast(a), slot, b);
}

PyObject* positiveSlot(PyObject* self)
{
  static const TarnwickProtocolSlotName name("__add__");
  return unaryOperation(self, name, "+");
}

PyObject* negativeSlot(PyObject* self)
{
  static const TarnwickProtocolSlotName name("__sub__");
  return unaryOperation(self, name, "-");
}

PyObject* invertSlot(PyObject* self)
{
  static const TarnwickProtocolSlotName name("__invert__");
  return unaryOperation(self, name, "~");
}

Py_ssize_t lengthSlot(PyObject* self)
{
  TarnwickInstanceWrapper* wrapper = TarnwickInstanceWrapper_Cast(self);
  if (!wrapper->holdsObject()) {
    PyErr_Format(PyExc_ValueError, "Trying to call '__len__' on a destroyed %s object", Py_TYPE(self)->tp_name);
    return -1;
  }
  static const TarnwickProtocolSlotName name("__len__");
  TarnwickSlotInfo* slot = operatorMember(wrapper, name);
  if (!slot) {
    PyErr_Format(PyExc_TypeError, "object of type '%s' has no len()", Py_TYPE(self)->tp_name);
    return -1;
  }
  PyObject* result = callOperatorSlot(wrapper, slot, nullptr);
  if (!result) {
    return -1;
  }
  bool ok = false;
  const qint64 length = TarnwickConv::PyObjGetLongLong(result, false, ok);
  Py_DECREF(result);
  if (!ok || length < 0) {
    PyErr_Format(PyExc_TypeError, "__len__ of '%s' did not return a length", Py_TYPE(self)->tp_name);
    return -1;
  }
  return Py_ssize_t(length);
}

int setItemSlot(PyObject* self, PyObject* key, PyObject* value)
{
  static const TarnwickProtocolSlotName setName("__setitem__");
  static const TarnwickProtocolSlotName deleteName("__delitem__");
  const TarnwickProtocolSlotName& name = value ? setName : deleteName;
  TarnwickInstanceWrapper* wrapper = TarnwickInstanceWrapper_Cast(self);
  TarnwickSlotInfo* slot = operatorMember(wrapper, name);
  if (!slot) {
    TarnwickClassInfo* info = wrapper->classInfo();
    const QString message = QStringLiteral("No method '%1' on class '%2'")
                              .arg(QString::fromLatin1(name.text()), QString::fromUtf8(info ? info->className() : ""));
    PyErr_SetString(PyExc_AttributeError, message.toUtf8().constData());
    return -1;
  }
  PyObject* args = value ? PyTuple_Pack(2, key, value) : PyTuple_Pack(1, key);
  PyObject* result = args ? callOperatorSlot(wrapper, slot, args) : nullptr;
  Py_XDECREF(args);
  Py_XDECREF(result);
  return PyErr_Occurred() ? -1 : 0;
}

int truthSlot(PyObject* self)
{
  TarnwickInstanceWrapper* wrapper = TarnwickInstanceWrapper_Cast(self);
  // Like a destroyed object, a value whose watched object died is false.
  if (!wrapper->holdsObject() || TarnwickInstanceWrapper_watchedObjectGone(wrapper)) {
    return 0;
  }
  static const TarnwickProtocolSlotName name("__nonzero__");
  TarnwickSlotInfo* slot = operatorMember(wrapper, name);
  if (!slot) {
    return 1;
  }
  PyObject* result = callOperatorSlot(wrapper, slot, nullptr);
  if (!result) {
    // A raising "__nonzero__" fails the truth test instead of counting as true.
    return -1;
  }
  const bool isFalse = result == Py_False;
  Py_DECREF(result);
  return isFalse ? 0 : 1;
}

}  // namespace

void TarnwickClassWrapper_installProtocolSlots(PyHeapTypeObject* type, int protocolFlags)
{
  PyNumberMethods& number = type->as_number;
  PyMappingMethods& mapping = type->as_mapping;
  const unsigned flags = unsigned(protocolFlags);
  auto has = [flags](int flag) { return (flags & unsigned(flag)) != 0; };

  struct NumberSlot
  {
    int flag;
    binaryfunc PyNumberMethods::*slot;
    binaryfunc function;
  };
  static const NumberSlot numberSlots[] = {
    {ProtocolAdd, &PyNumberMethods::nb_add, addSlot},
    {ProtocolSubtract, &PyNumberMethods::nb_subtract, subtractSlot},
    {ProtocolMultiply, &PyNumberMethods::nb_multiply, multiplySlot},
    {ProtocolDivide, &PyNumberMethods::nb_true_divide, divideSlot},
    {ProtocolRemainder, &PyNumberMethods::nb_remainder, remainderSlot},
    {ProtocolAnd, &PyNumberMethods::nb_and, andSlot},
    {ProtocolOr, &PyNumberMethods::nb_or, orSlot},
    {ProtocolXor, &PyNumberMethods::nb_xor, xorSlot},
    {ProtocolShiftLeft, &PyNumberMethods::nb_lshift, shiftLeftSlot},
    {ProtocolShiftRight, &PyNumberMethods::nb_rshift, shiftRightSlot},
    {ProtocolInPlaceAdd, &PyNumberMethods::nb_inplace_add, inPlaceAddSlot},
    {ProtocolInPlaceSubtract, &PyNumberMethods::nb_inplace_subtract, inPlaceSubtractSlot},
    {ProtocolInPlaceMultiply, &PyNumberMethods::nb_inplace_multiply, inPlaceMultiplySlot},
    {ProtocolInPlaceDivide, &PyNumberMethods::nb_inplace_true_divide, inPlaceDivideSlot},
    {ProtocolInPlaceRemainder, &PyNumberMethods::nb_inplace_remainder, inPlaceRemainderSlot},
    {ProtocolInPlaceAnd, &PyNumberMethods::nb_inplace_and, inPlaceAndSlot},
    {ProtocolInPlaceOr, &PyNumberMethods::nb_inplace_or, inPlaceOrSlot},
    {ProtocolInPlaceXor, &PyNumberMethods::nb_inplace_xor, inPlaceXorSlot},
    {ProtocolInPlaceShiftLeft, &PyNumberMethods::nb_inplace_lshift, inPlaceShiftLeftSlot},
    {ProtocolInPlaceShiftRight, &PyNumberMethods::nb_inplace_rshift, inPlaceShiftRightSlot},
  };
  for (const NumberSlot& entry : numberSlots) {
    if (has(entry.flag)) {
      number.*entry.slot = entry.function;
    }
  }
  if (has(ProtocolAdd)) {
    number.nb_positive = positiveSlot;
  }
  if (has(ProtocolSubtract)) {
    number.nb_negative = negativeSlot;
  }
  if (has(ProtocolLength) && (has(ProtocolSetItem) || has(ProtocolGetItem))) {
    mapping.mp_length = lengthSlot;
  }
  if (has(ProtocolSetItem)) {
    mapping.mp_ass_subscript = setItemSlot;
  }
  if (has(ProtocolGetItem)) {
    mapping.mp_subscript = getItemSlot;
  }
  if (has(ProtocolInvert)) {
    number.nb_invert = invertSlot;
  }
  if (has(ProtocolTruthValue)) {
    number.nb_bool = truthSlot;
  }
}
