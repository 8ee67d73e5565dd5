// The slot object type "builtin_qt_slot": a method of a wrapped object or class with its
// overload chain, introspection of the overloads, documentation and binding.
#include "TarnwickSlot.h"

#include "TarnwickArgumentTuple.h"
#include "TarnwickClassInfo.h"
#include "TarnwickClassWrapper.h"
#include "TarnwickConversion.h"
#include "TarnwickEnumRange.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickNamesElsewhere.h"
#include "TarnwickObjectWatching.h"
#include "TarnwickPendingReleases.h"
#include "TarnwickSlotInfo.h"
#include "TarnwickTypeRecord.h"
#include "TarnwickClassRegistry.h"

#include <QMetaMethod>
#include <cstring>
#include <structmember.h>

namespace {

// Deallocated records wait here for reuse, linked through their selfObject field.
TarnwickSlotObject* s_freeSlotObjects = nullptr;

inline TarnwickSlotObject* asSlot(PyObject* object)
{
  return reinterpret_cast<TarnwickSlotObject*>(object);
}

PyObject* slotVectorcall(PyObject* callable, PyObject* const* args, size_t nargsf, PyObject* kwnames);

}  // namespace

PyObject* TarnwickSlotFunction_New(TarnwickSlotInfo* chain, PyObject* self, PyObject* module)
{
  TarnwickSlotObject* op = s_freeSlotObjects;
  if (op) {
    s_freeSlotObjects = reinterpret_cast<TarnwickSlotObject*>(op->selfObject);
    (void)PyObject_INIT(op, &TarnwickSlotFunction_Type);
  } else {
    op = PyObject_GC_New(TarnwickSlotObject, &TarnwickSlotFunction_Type);
    if (!op) {
      return nullptr;
    }
  }
  op->slotChain = chain;
  op->vectorcall = slotVectorcall;
  Py_XINCREF(self);
  op->selfObject = self;
  Py_XINCREF(module);
  op->moduleObject = module;
  PyObject_GC_Track(op);
  return reinterpret_cast<PyObject*>(op);
}

namespace {

void slotDealloc(PyObject* object)
{
  TarnwickSlotObject* op = asSlot(object);
  PyObject_GC_UnTrack(op);
  Py_XDECREF(op->selfObject);
  Py_XDECREF(op->moduleObject);
  op->moduleObject = nullptr;
  op->selfObject = reinterpret_cast<PyObject*>(s_freeSlotObjects);
  s_freeSlotObjects = op;
}

int slotTraverse(PyObject* object, visitproc visit, void* arg)
{
  TarnwickSlotObject* op = asSlot(object);
  Py_VISIT(op->selfObject);
  Py_VISIT(op->moduleObject);
  return 0;
}

PyObject* slotRepr(PyObject* object)
{
  TarnwickSlotObject* op = asSlot(object);
  const QByteArray name = op->slotChain ? op->slotChain->slotName() : QByteArray();
  if (op->selfObject && Py_TYPE(op->selfObject) == &TarnwickClassWrapper_Type) {
    TarnwickClassInfo* info = reinterpret_cast<TarnwickClassWrapper*>(op->selfObject)->wrappedClass;
    return PyUnicode_FromFormat("<unbound qt slot %s of %s type>", name.constData(),
                                info ? info->className().constData() : "");
  }
  return PyUnicode_FromFormat("<qt slot %s of %s instance at %p>", name.constData(),
                              op->selfObject ? Py_TYPE(op->selfObject)->tp_name : "NULL", op->selfObject);
}

Py_hash_t slotHash(PyObject* object)
{
  TarnwickSlotObject* op = asSlot(object);
  // Bound slots compare their objects by identity, so they hash them so too: a method of a
  // value Python cannot hash (a QColor's) stays hashable, as a Python method is.
  const Py_hash_t h = op->selfObject ? _Py_HashPointer(op->selfObject) : 0;
  const Py_hash_t p = _Py_HashPointer(op->slotChain);
  Py_hash_t result = h ^ p;
  return result == -1 ? -2 : result;
}

PyObject* slotRichCompare(PyObject* a, PyObject* b, int op)
{
  if (Py_TYPE(a) != &TarnwickSlotFunction_Type || Py_TYPE(b) != &TarnwickSlotFunction_Type) {
    Py_RETURN_NOTIMPLEMENTED;
  }
  TarnwickSlotObject* sa = asSlot(a);
  TarnwickSlotObject* sb = asSlot(b);
  int c = 0;
  if (sa->selfObject == sb->selfObject) {
    if (sa->slotChain != sb->slotChain) {
      const QByteArray left = sa->slotChain ? sa->slotChain->signature() : QByteArray();
      const QByteArray right = sb->slotChain ? sb->slotChain->signature() : QByteArray();
      c = std::strcmp(left.constData(), right.constData());
    }
  } else {
    c = sa->selfObject < sb->selfObject ? -1 : 1;
  }
  Py_RETURN_RICHCOMPARE(c, 0, op);
}

PyObject* slotDescrGet(PyObject* slot, PyObject* object, PyObject* /*type*/)
{
  if (Py_TYPE(slot) != &TarnwickSlotFunction_Type || !object || object == Py_None) {
    // Read through a class there is no receiver to bind: the slot object stays as it is.
    Py_INCREF(slot);
    return slot;
  }
  return TarnwickSlotFunction_New(asSlot(slot)->slotChain, object, nullptr);
}

// ---------------------------------------------------------------- attributes

// The Python type name a return type documents as.
QByteArray pythonTypeNameOf(const TarnwickMethodInfo::ParameterInfo& r)
{
  const QByteArray& n = r.plainTypeName;
  if (n == "QString" || n == "SbName" || n == "SbString") {
    return "str";
  }
  if (n.startsWith("QVector<") || n.startsWith("QList<") || n == "QStringList" || n == "QObjectList" ||
      n == "QVariantList") {
    return "tuple";
  }
  if (n.startsWith("QHash<") || n.startsWith("QMap<") || n == "QVariantMap" || n == "QVariantHash") {
    return "dict";
  }
  switch (r.qtTypeId) {
  case 2: case 3: case 4: case 5: case 32: case 33: case 34: case 35: case 36: case 37:
    return "int";
  case -2:
    return "object";
  case 1:
    return "bool";
  case 6: case 38:
    return "float";
  default:
    break;
  }
  TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();
  TarnwickClassInfo* info = classes && !n.isEmpty() ? classes->getClassInfo(n) : nullptr;
  if (info && info->classWrapper()) {
    PyObject* module = PyObject_GetAttrString(info->classWrapper(), "__module__");
    if (module) {
      const char* text = PyUnicode_Check(module) ? PyUnicode_AsUTF8(module) : nullptr;
      QByteArray result = text ? QByteArray(text) + "." + n : QByteArray();
      Py_DECREF(module);
      PyErr_Clear();
      return result;
    }
    PyErr_Clear();
  }
  return QByteArray();
}

// The signatures of a chain's overloads, one a line, in the order a call tries them: the
// refused call's message and the docstring list them alike.
Q_DECL_COLD_FUNCTION QString overloadLines(TarnwickSlotInfo* chain)
{
  QString lines;
  for (TarnwickSlotInfo* o = chain; o; o = o->nextOverload()) {
    lines += o->fullSignature() + "\n";
  }
  return lines;
}

PyObject* slotDoc(PyObject* object, void*)
{
  TarnwickSlotInfo* first = asSlot(object)->slotChain;
  if (!first) {
    Py_RETURN_NONE;
  }
  TarnwickSlotInfo* longest = first;
  for (TarnwickSlotInfo* o = first; o; o = o->nextOverload()) {
    if (o->parameterCount() > longest->parameterCount()) {
      longest = o;
    }
  }
  QByteArray text = "X." + first->slotName(true) + "(";
  const QList<QByteArray> names = longest->metaMethod().parameterNames();
  const int start = first->isInstanceDecorator() ? 2 : 1;
  for (int i = start; i < longest->parameterCount(); i++) {
    const int position = i - start;
    if (position > 0) {
      text += ", ";
    }
    const QByteArray name = i - 1 < names.size() ? names.at(i - 1) : QByteArray();
    text += name.isEmpty() ? QByteArray(1, char('a' + position % 26)) : name;
  }
  text += ")";
  const QByteArray typeName = pythonTypeNameOf(first->parameterInfos().at(0));
  if (!typeName.isEmpty()) {
    text += " -> " + typeName;
  }
  if (first->nextOverload()) {
    // The line above names the longest overload's parameters alone; help() shows every
    // overload, in the order a call tries them (all strictly, then all leniently).
    text += "\n\nOverloads, in the order a call tries them:\n" + overloadLines(first).toUtf8();
  }
  return PyUnicode_FromString(text.constData());
}

PyObject* slotName(PyObject* object, void*)
{
  TarnwickSlotInfo* first = asSlot(object)->slotChain;
  return PyUnicode_FromString(first ? first->slotName(true).constData() : "");
}

PyObject* slotSelf(PyObject* object, void*)
{
  PyObject* self = asSlot(object)->selfObject;
  if (!self) {
    Py_RETURN_NONE;
  }
  Py_INCREF(self);
  return self;
}

PyMethodDef s_slotMethods[] = {
  {"parameterTypes", TarnwickMemberFunction_parameterTypes, METH_NOARGS,
   "Returns a tuple of tuples of the C++ parameter types for all overloads of the slot"},
  {"parameterNames", TarnwickMemberFunction_parameterNames, METH_NOARGS,
   "Returns a tuple of tuples of the C++ parameter type names (if available), for all overloads of the slot"},
  {"typeName", TarnwickMemberFunction_typeName, METH_NOARGS,
   "Returns a tuple of the C++ return value types of each slot overload"},
  {nullptr, nullptr, 0, nullptr}};

PyMemberDef s_slotMembers[] = {
  {"__module__", T_OBJECT, offsetof(TarnwickSlotObject, moduleObject), 0, nullptr},
  {nullptr, 0, 0, 0, nullptr}};

PyGetSetDef s_slotGetSets[] = {
  {"__doc__", slotDoc, nullptr, nullptr, nullptr},
  {"__name__", slotName, nullptr, nullptr, nullptr},
  {"__self__", slotSelf, nullptr, nullptr, nullptr},
  {nullptr, nullptr, nullptr, nullptr, nullptr}};

// One tuple per overload, made by perOverload.
template <typename F>
PyObject* tupleOfOverloads(TarnwickSlotInfo* chain, F perOverload)
{
  int count = 0;
  for (TarnwickSlotInfo* o = chain; o; o = o->nextOverload()) {
    count++;
  }
  PyObject* result = PyTuple_New(count);
  int i = 0;
  for (TarnwickSlotInfo* o = chain; o && result; o = o->nextOverload()) {
    PyTuple_SET_ITEM(result, i++, perOverload(o));
  }
  return result;
}

PyObject* tupleOfTexts(const QList<QByteArray>& texts)
{
  PyObject* tuple = PyTuple_New(texts.size());
  for (qsizetype i = 0; i < texts.size() && tuple; i++) {
    PyTuple_SET_ITEM(tuple, i, PyUnicode_FromString(texts.at(i).constData()));
  }
  return tuple;
}

}  // namespace

PyObject* TarnwickMemberFunction_parameterTypes(PyObject* object, PyObject*)
{
  return tupleOfOverloads(asSlot(object)->slotChain,
                          [](TarnwickSlotInfo* o) { return tupleOfTexts(o->metaMethod().parameterTypes()); });
}

PyObject* TarnwickMemberFunction_parameterNames(PyObject* object, PyObject*)
{
  return tupleOfOverloads(asSlot(object)->slotChain,
                          [](TarnwickSlotInfo* o) { return tupleOfTexts(o->metaMethod().parameterNames()); });
}

PyObject* TarnwickMemberFunction_typeName(PyObject* object, PyObject*)
{
  return tupleOfOverloads(asSlot(object)->slotChain, [](TarnwickSlotInfo* o) {
    const QByteArray name = o->metaMethod().typeName();
    return PyUnicode_FromString(name == "void" ? "" : name.constData());
  });
}

TarnwickSlotInfo* TarnwickSlotFunction_GetSlotInfo(PyObject* object)
{
  if (Py_TYPE(object) != &TarnwickSlotFunction_Type) {
    PyErr_Format(PyExc_SystemError, "%s:%d: bad argument to internal function", "TarnwickSlot", __LINE__);
    return nullptr;
  }
  return asSlot(object)->slotChain;
}

PyObject* TarnwickSlotFunction_GetSelf(PyObject* object)
{
  if (Py_TYPE(object) != &TarnwickSlotFunction_Type) {
    PyErr_Format(PyExc_SystemError, "%s:%d: bad argument to internal function", "TarnwickSlot", __LINE__);
    return nullptr;
  }
  return asSlot(object)->selfObject;
}

PyObject* TarnwickSlotFunction_Call(PyObject* slotObject, PyObject* args, PyObject* kwargs)
{
  TarnwickSlotObject* op = asSlot(slotObject);
  return TarnwickMemberFunction_Call(op->slotChain, op->selfObject, args, kwargs);
}

PyTypeObject TarnwickSlotFunction_Type = [] {
  PyTypeObject type =
    TarnwickTypeRecord::start("builtin_qt_slot", sizeof(TarnwickSlotObject),
                              Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC | Py_TPFLAGS_HAVE_VECTORCALL, nullptr, &PyType_Type);
  type.tp_vectorcall_offset = offsetof(TarnwickSlotObject, vectorcall);
  type.tp_dealloc = slotDealloc;
  type.tp_repr = slotRepr;
  type.tp_hash = slotHash;
  type.tp_call = TarnwickSlotFunction_Call;
  type.tp_getattro = PyObject_GenericGetAttr;
  type.tp_traverse = slotTraverse;
  type.tp_richcompare = slotRichCompare;
  type.tp_methods = s_slotMethods;
  type.tp_members = s_slotMembers;
  type.tp_getset = s_slotGetSets;
  type.tp_descr_get = slotDescrGet;
  return type;
}();

// ---------------------------------------------------------------- overload resolution
//
// Which C++ overload a Python call reaches, and on which object: bound and unbound calls,
// keyword calls to a "kwargs" overload, the strict and the lenient pass over the
// overloads, and the error texts when nothing matches.

namespace {

void applyOwnershipRequest(TarnwickInstanceWrapper* wrapper, TarnwickPassThisOwnershipType request)
{
  if (request != KeepThisOwnership && !wrapper->holdsObject()) {
    // The call deleted the object: there is nothing to own, and a shell's reference taken for
    // C++ would never be given back.
    return;
  }
  if (request == ThisOwnedByPython) {
    wrapper->passOwnershipToPython();
  } else if (request == ThisOwnedByCpp) {
    wrapper->passOwnershipToCPP();
  }
}

// Whether the strict pass may pass over an overload without converting its arguments: an
// argument certainly does not convert strictly, and none before it could raise (a raising
// conversion ends the search, so it must happen where it would have). Anything else goes to
// the full attempt.
bool strictlyRefusedUnconverted(TarnwickSlotInfo* overload, PyObject* args, int argc)
{
  const QList<TarnwickMethodInfo::ParameterInfo>& params = overload->parameterInfos();
  const int first = overload->firstPythonArgumentIndex();
  if (first + argc != params.size() || params.size() > TarnwickSlotInfo::MaxInvocationArguments) {
    return false;
  }
  for (int i = 0; i < argc; i++) {
    const TarnwickMethodInfo::ParameterInfo& parameter = params.at(first + i);
    PyObject* argument = PyTuple_GET_ITEM(args, i);
    if (parameter.refusesNull && argument == Py_None) {
      return true;   // refused before conversion, as TarnwickCallSlot does
    }
    // An object of a registry class's own type is recognised by one comparison, which a number
    // passes at once; objects of Python subclasses are recognised after the preview, which
    // never refuses an object of the parameter's own class.
    if (Py_TYPE(argument)->tp_base == &TarnwickInstanceWrapper_Type &&
        TarnwickInstanceWrapper_Cast(argument)->classInfo() == parameter.wrappedClass()) {
      return false;   // an object of the parameter's own class: the overload is mostly the one
    }
    switch (TarnwickConv::previewStrictConversion(parameter, argument)) {
    case TarnwickConv::StrictPreview::Refused:
      return true;
    case TarnwickConv::StrictPreview::Unsure:
      return false;
    case TarnwickConv::StrictPreview::Harmless:
      break;
    }
    if (Py_TYPE(argument)->tp_base != &TarnwickInstanceWrapper_Type && !PyLong_CheckExact(argument) &&
        !PyFloat_CheckExact(argument) && TarnwickInstanceWrapper_Check(argument) &&
        TarnwickInstanceWrapper_Cast(argument)->classInfo() == parameter.wrappedClass()) {
      return false;   // an object of the parameter's own class: the overload is mostly the one
    }
  }
  return false;
}

// Cold: the compiler then keeps the building of error texts out of the call path's code.
Q_DECL_COLD_FUNCTION QString argumentText(PyObject* args)
{
  if (!args) {
    return shortenArgumentText(QStringLiteral("None"));
  }
  bool ok = false;
  return shortenArgumentText(TarnwickConv::PyObjGetString(args, false, ok));
}

// The wording of a call's refusal of its arguments.
const char kNoOverloadMatches[] = "Could not find matching overload for given arguments";
const char kWrongArguments[] = " with wrong arguments: ";

Q_DECL_COLD_FUNCTION PyObject* raiseValueError(const QString& message)
{
  PyErr_SetString(PyExc_ValueError, message.toUtf8().constData());
  return nullptr;
}

// Raises the call's refusal of its arguments and tells the caller that asked (refused): no
// overload took them, which a caller may answer otherwise than an error that a conversion or
// the called function raised, whatever its text.
Q_DECL_COLD_FUNCTION PyObject* raiseRefusal(const QString& message, bool* refused)
{
  if (refused) {
    *refused = true;
  }
  return raiseValueError(message);
}

// A new tuple of args without its first item.
PyObject* withoutFirst(PyObject* args)
{
  return PyTuple_GetSlice(args, 1, PyTuple_GET_SIZE(args));
}

// Whether a chain holds an overload that works without an object (isStatic), or one that works
// on an object: a chain may hold both (a static function sharing its name with a method:
// QFile.permissions).
bool hasOverload(TarnwickSlotInfo* chain, bool isStatic)
{
  for (TarnwickSlotInfo* o = chain; o; o = o->nextOverload()) {
    if (o->isClassDecorator() == isStatic) {
      return true;
    }
  }
  return false;
}

// The name of the overload's parameter at Python argument i, or "argument i+1" without one.
// The meta method's parameters start after the return value (and the object a decorator takes).
QString parameterName(TarnwickSlotInfo* overload, int i)
{
  const QList<QByteArray> names = overload->metaMethod().parameterNames();
  const int index = overload->firstPythonArgumentIndex() + i - 1;
  const QByteArray name = index < names.size() ? names.at(index) : QByteArray();
  return name.isEmpty() ? "argument " + QString::number(i + 1) : QString::fromLatin1(name);
}

// What the error of a refused call adds when the overload's only refused arguments are None
// for pointers that do not take it: which parameters those are. Empty otherwise.
Q_DECL_COLD_FUNCTION QString noneRefusalText(TarnwickSlotInfo* overload, PyObject* args)
{
  const QList<int> refused = TarnwickNoneRefusedArguments(overload, args);
  if (refused.isEmpty()) {
    return QString();
  }
  QStringList parameters;
  for (int i : refused) {
    parameters << parameterName(overload, i);
  }
  const QString which = parameters.size() == 1 ? "the parameter " + parameters.first() + " does"
                                               : "the parameters " + parameters.join(", ") + " do";
  return which + " not take None (docs/none-for-pointers.md tells which pointer parameters do)";
}

// Whether the parameter takes the argument as it is, in a way a constructor of a value class can
// be given it: an object of its class or a subclass, a value of its enum, a list or tuple of
// objects of its list's element class, a str for a text.
bool takesAsItIs(const TarnwickMethodInfo::ParameterInfo& parameter, PyObject* argument)
{
  if (TarnwickInstanceWrapper_Check(argument)) {
    TarnwickClassInfo* given = TarnwickInstanceWrapper_Cast(argument)->classInfo();
    TarnwickClassInfo* takes = parameter.wrappedClass();
    return given && takes && given->inherits(takes);
  }
  if (parameter.enumType) {
    return TarnwickEnumRange::sameFamily(parameter.enumType, Py_TYPE(argument));
  }
  if (PyList_Check(argument) || PyTuple_Check(argument)) {
    TarnwickClassInfo* element = parameter.listContainer ? parameter.elementClass() : nullptr;
    if (!element) {
      return false;
    }
    PyObject* const* items = PySequence_Fast_ITEMS(argument);
    for (Py_ssize_t k = 0; k < PySequence_Fast_GET_SIZE(argument); k++) {
      TarnwickClassInfo* item =
        TarnwickInstanceWrapper_Check(items[k]) ? TarnwickInstanceWrapper_Cast(items[k])->classInfo() : nullptr;
      if (!item || !item->inherits(element)) {
        return false;
      }
    }
    return true;
  }
  return PyUnicode_Check(argument) && parameter.qtTypeId == QMetaType::QString && parameter.pointerDepth == 0;
}

// Whether an overload of the chain with argc arguments takes argument i as it is: then that
// argument is not what the call got wrong.
bool takenAsItIs(TarnwickSlotInfo* chain, int argc, int i, PyObject* argument)
{
  for (TarnwickSlotInfo* o = chain; o; o = o->nextOverload()) {
    if (o->pythonArgumentCount() == argc &&
        takesAsItIs(o->parameterInfos().at(o->firstPythonArgumentIndex() + i), argument)) {
      return true;
    }
  }
  return false;
}

// What an error calls the argument that a parameter of enum, list or text type (or a class) takes.
Q_DECL_COLD_FUNCTION QString argumentKind(const TarnwickMethodInfo::ParameterInfo& parameter, PyObject* argument)
{
  TarnwickClassInfo* given =
    TarnwickInstanceWrapper_Check(argument) ? TarnwickInstanceWrapper_Cast(argument)->classInfo() : nullptr;
  if (given) {
    return QString::fromLatin1(given->className());
  }
  if (parameter.enumType) {
    return QString::fromLatin1(parameter.plainTypeName).replace("::", ".");
  }
  return QString::fromUtf8(Py_TYPE(argument)->tp_name);
}

// The code of the argument in a call of the constructor c that takes it: the enum value by its
// name (QKeySequence.StandardKey.Save), a list or tuple as a list, else the constructor's
// parameter name.
Q_DECL_COLD_FUNCTION QString argumentCode(TarnwickSlotInfo* c, PyObject* argument)
{
  const TarnwickMethodInfo::ParameterInfo& parameter = c->parameterInfos().at(c->firstPythonArgumentIndex());
  if (parameter.enumType && !TarnwickInstanceWrapper_Check(argument)) {
    PyObject* key;
    PyObject* value;
    Py_ssize_t position = 0;
    PyObject* keys = Py_TYPE(argument)->tp_dict;
    while (keys && PyDict_Next(keys, &position, &key, &value)) {
      if (Py_TYPE(value) != Py_TYPE(argument) || !PyUnicode_Check(key)) {
        continue;
      }
      const int equal = PyObject_RichCompareBool(value, argument, Py_EQ);
      if (equal > 0) {
        return argumentKind(parameter, argument) + "." + QString::fromUtf8(PyUnicode_AsUTF8(key));
      }
      if (equal < 0) {
        PyErr_Clear();
      }
    }
  }
  if ((PyList_Check(argument) || PyTuple_Check(argument)) && !parameter.enumType) {
    return QStringLiteral("[...]");
  }
  return parameterName(c, 0);
}

// An argument given for a value class that is made from it (a gradient for a brush, a standard
// key for a key sequence, a list of points for a polygon), which no overload takes as it is: not
// made for you, but by the class's constructor that takes it, which the note names. Empty when
// the parameter is no such class.
Q_DECL_COLD_FUNCTION QString constructorNote(TarnwickSlotInfo* chain, TarnwickSlotInfo* overload, PyObject* args,
                                             int i)
{
  const TarnwickMethodInfo::ParameterInfo& parameter =
    overload->parameterInfos().at(overload->firstPythonArgumentIndex() + i);
  TarnwickClassInfo* wanted = parameter.pointerDepth == 0 ? parameter.wrappedClass() : nullptr;
  PyObject* argument = PyTuple_GET_ITEM(args, i);
  if (!wanted || wanted->isQObject() || takenAsItIs(chain, int(PyTuple_GET_SIZE(args)), i, argument)) {
    return QString();
  }
  for (TarnwickSlotInfo* c = wanted->constructors(); c; c = c->nextOverload()) {
    const TarnwickMethodInfo::ParameterInfo* takes =
      c->pythonArgumentCount() == 1 ? &c->parameterInfos().at(c->firstPythonArgumentIndex()) : nullptr;
    if (takes && takesAsItIs(*takes, argument)) {
      return "the parameter " + parameterName(overload, i) + " does not take a " + argumentKind(*takes, argument) +
             ": write '" + QString::fromLatin1(wanted->className()) + "(" + argumentCode(c, argument) + ")'";
    }
  }
  return QString();
}

// An object given to the constructors of a value class that none takes, where a static function
// of the class makes one of it (QPixmap.fromImage): the note names that function. Empty
// otherwise.
Q_DECL_COLD_FUNCTION QString factoryNote(TarnwickClassInfo* made, TarnwickSlotInfo* constructors, PyObject* args)
{
  const int argc = args ? int(PyTuple_GET_SIZE(args)) : 0;
  PyObject* first = argc > 0 ? PyTuple_GET_ITEM(args, 0) : nullptr;
  if (!first || !TarnwickInstanceWrapper_Check(first) || !made || made->isQObject() ||
      !constructors->slotName().startsWith("new_") || takenAsItIs(constructors, argc, 0, first)) {
    return QString();
  }
  QObject* decorator = made->decorator();
  if (!decorator) {
    return QString();
  }
  TarnwickClassInfo* given = TarnwickInstanceWrapper_Cast(first)->classInfo();
  const QMetaObject* meta = decorator->metaObject();
  for (int m = meta->methodOffset(); m < meta->methodCount(); m++) {
    const QByteArray name = meta->method(m).name();
    if (!name.startsWith("static_")) {
      continue;
    }
    const QByteArray pythonName = name.mid(TarnwickSlotInfo::staticMethodNameStart(name));
    for (TarnwickSlotInfo* o = made->member(pythonName.constData()).slot; o; o = o->nextOverload()) {
      const TarnwickMethodInfo::ParameterInfo& result = o->parameterInfos().at(0);
      if (!o->isClassDecorator() || o->pythonArgumentCount() != argc || result.pointerDepth != 0 ||
          result.wrappedClass() != made || !takesAsItIs(o->parameterInfos().at(o->firstPythonArgumentIndex()), first)) {
        continue;
      }
      QStringList parameters;
      for (int k = 0; k < argc; k++) {
        parameters << parameterName(o, k);
      }
      return "no constructor takes a " + QString::fromLatin1(given->className()) + ": write '" +
             QString::fromLatin1(made->className()) + "." + QString::fromLatin1(pythonName) + "(" +
             parameters.join(", ") + ")'";
    }
  }
  return QString();
}

// What to write instead of a call of the chain that other Qt bindings take, as the table of names
// elsewhere gives it for the class called or a base (QColor.getRgbF); empty for none.
Q_DECL_COLD_FUNCTION QString callInstead(TarnwickClassInfo* classInfo, TarnwickSlotInfo* chain)
{
  TarnwickClassInfo* info = classInfo;
  if (!info) {
    TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();
    info = classes ? classes->getClassInfo(chain->getImplementingClassName()) : nullptr;
  }
  return info ? QString::fromUtf8(TarnwickNamesElsewhere::insteadOfCall(info, chain->slotName(true))) : QString();
}

// The refusal's message with what the chain's class says of such a call (callInstead) after it:
// on a line of its own, after the method's name, where the message is of lines; else after a colon.
Q_DECL_COLD_FUNCTION QString withCallInstead(const QString& message, TarnwickClassInfo* classInfo,
                                             TarnwickSlotInfo* chain)
{
  const QString instead = callInstead(classInfo, chain);
  if (instead.isEmpty()) {
    return message;
  }
  return message.endsWith('\n') ? message + QString::fromLatin1(chain->slotName(true)) + ": " + instead + "\n"
                                 : message + ": " + instead;
}

// A callable given elsewhere than where the overload takes its handler (a parameter named
// callable): the note names the overload's order. Empty otherwise.
Q_DECL_COLD_FUNCTION QString callableOrderNote(TarnwickSlotInfo* overload, PyObject* args)
{
  const int argc = int(PyTuple_GET_SIZE(args));
  const int first = overload->firstPythonArgumentIndex();
  int handler = -1;
  for (int i = 0; i < argc; i++) {
    if (overload->parameterInfos().at(first + i).kind == TarnwickMethodInfo::ParameterInfo::PythonObjectKind &&
        parameterName(overload, i) == QLatin1String("callable")) {
      handler = i;
    }
  }
  if (handler < 0 || PyCallable_Check(PyTuple_GET_ITEM(args, handler))) {
    return QString();
  }
  for (int i = 0; i < argc; i++) {
    if (PyCallable_Check(PyTuple_GET_ITEM(args, i))) {
      QStringList order;
      for (int k = 0; k < argc; k++) {
        order << parameterName(overload, k);
      }
      return "the callable goes at argument " + QString::number(handler + 1) + ": write '" +
             QString::fromLatin1(overload->slotName(true)) + "(" + order.join(", ") + ")'";
    }
  }
  return QString();
}

// What the error of a refused overload of the chain adds to say what to write: the None its
// pointers do not take, the value classes its arguments make, the order of its handler; empty
// for none.
Q_DECL_COLD_FUNCTION QString refusalNotes(TarnwickSlotInfo* chain, TarnwickSlotInfo* overload, PyObject* args)
{
  QStringList notes;
  const QString none = noneRefusalText(overload, args);
  if (!none.isEmpty()) {
    notes << none;
  }
  const int argc = args ? int(PyTuple_GET_SIZE(args)) : 0;
  if (args && overload->pythonArgumentCount() == argc) {
    for (int i = 0; i < argc; i++) {
      const QString note = constructorNote(chain, overload, args, i);
      if (!note.isEmpty()) {
        notes << note;
      }
    }
    const QString order = callableOrderNote(overload, args);
    if (!order.isEmpty()) {
      notes << order;
    }
  }
  return notes.join("; ");
}

// The error of an overload called alone whose arguments do not convert, on an object of the
// class (null for none).
Q_DECL_COLD_FUNCTION PyObject* refuseArguments(TarnwickClassInfo* classInfo, TarnwickSlotInfo* slot, PyObject* args,
                                               bool* refused)
{
  const QString message = "Called " + slot->fullSignature() + kWrongArguments + argumentText(args);
  QStringList notes(refusalNotes(slot, slot, args));
  notes << factoryNote(classInfo, slot, args);
  notes.removeAll(QString());
  return raiseRefusal(withCallInstead(notes.isEmpty() ? message : message + ": " + notes.join("; "), classInfo, slot),
                      refused);
}

// A chain of one overload called with its arguments by position: there is nothing to
// choose, so the overload is called at once with lenient conversion. Inlined into both its
// callers: it is most calls' path from Python.
Q_ALWAYS_INLINE PyObject* callOnlyOverload(TarnwickClassInfo* classInfo, QObject* objectToCall, TarnwickSlotInfo* slot,
                                           PyObject* args, void* firstArgument, void** directReturnValuePointer,
                                           TarnwickPassThisOwnershipType* passThisOwnership,
                                           TarnwickInstanceWrapper* keeper, bool* refused)
{
  if (slot->pythonArgumentCount() != (args ? int(PyTuple_GET_SIZE(args)) : 0)) {
    return raiseValueError(withCallInstead(
      "Called " + slot->fullSignature() + " with wrong number of arguments: " + argumentText(args), classInfo, slot));
  }
  PyObject* result = nullptr;
  if (!TarnwickCallSlot(classInfo, objectToCall, args, false, slot, firstArgument, &result, directReturnValuePointer,
                        passThisOwnership, keeper)) {
    return PyErr_Occurred() ? nullptr : refuseArguments(classInfo, slot, args, refused);
  }
  return result;
}

// A call of the chain on a wrapper's object, refused once the object is gone; the call may
// ask for the wrapper's ownership to change. A chain of one overload called without
// keywords skips the choice among overloads. Only the interpreter's call of a slot or signal
// object comes here, which is never made while an exception is pending: unlike
// TarnwickSlotFunction_CallImpl, which C++ code calls as well, it clears none.
Q_ALWAYS_INLINE PyObject* callOnWrapper(TarnwickSlotInfo* chain, TarnwickInstanceWrapper* wrapper, PyObject* args,
                                        PyObject* kwargs, bool* refused = nullptr)
{
  TarnwickClassInfo* info = wrapper->classInfo();
  QObject* live = wrapper->liveObject();
  if (!live && !wrapper->plainObject && hasOverload(chain, false)) {
    return raiseValueError(TarnwickInstanceWrapper_noObjectText(
      wrapper, "Trying to call '" + QString::fromLatin1(chain->slotName(true)) + "' on a destroyed " +
                 QString::fromLatin1(info ? info->className() : QByteArray()) + " object"));
  }
  if (TarnwickInstanceWrapper_watchedObjectGone(wrapper)) {
    return TarnwickInstanceWrapper_raiseWatchedObjectGone(wrapper);
  }
  TarnwickPassThisOwnershipType request = KeepThisOwnership;
  PyObject* result =
    !kwargs && !chain->nextOverload()
      ? callOnlyOverload(info, live, chain, args, wrapper->plainObject, nullptr, &request, wrapper, refused)
      : TarnwickSlotFunction_CallImpl(info, live, chain, args, kwargs, wrapper->plainObject, nullptr, &request, wrapper,
                                      refused);
  applyOwnershipRequest(wrapper, request);
  return result;
}

// A call of the chain on a wrapper's object with its arguments by position. Inlined into the
// interpreter's call of a bound method: it is most calls' path from Python.
Q_ALWAYS_INLINE PyObject* callByPosition(TarnwickSlotInfo* chain, TarnwickInstanceWrapper* wrapper,
                                         PyObject* const* args, Py_ssize_t count, bool* refused)
{
  PyObject* result = nullptr;
  // The commonest call of all (one overload, numbers or objects of the parameter's class in,
  // numbers, pointers or text out) skips the tuple and the general path; any other goes on
  // to them.
  const TarnwickPlainCall plain =
    chain->nextOverload() ? TarnwickPlainCall::NotTaken : TarnwickCallPlainSlot(wrapper, chain, args, count, &result);
  if (plain == TarnwickPlainCall::Called) {
    return result;
  }
  const TarnwickArgumentTuple tuple(args, count);
  if (plain == TarnwickPlainCall::Refused) {
    return tuple.get() ? refuseArguments(wrapper->classInfo(), chain, tuple.get(), refused) : nullptr;
  }
  return tuple.get() ? callOnWrapper(chain, wrapper, tuple.get(), nullptr, refused) : nullptr;
}

// The interpreter's calls come here directly rather than through its generic path for
// objects without one: a call without arguments makes no tuple, one with up to three
// fills a kept one. The commonest call, a method of a wrapped object with its arguments by
// position, goes straight to the wrapper's call without resolving the receiver anew.
PyObject* slotVectorcall(PyObject* callable, PyObject* const* args, size_t nargsf, PyObject* kwnames)
{
  const TarnwickPendingReleases::ReleaseOnReturn releaseOnReturn;
  const Py_ssize_t count = PyVectorcall_NARGS(nargsf);
  TarnwickSlotObject* op = asSlot(callable);
  if (!kwnames && op->slotChain && op->selfObject && TarnwickInstanceWrapper_Check(op->selfObject)) {
    return callByPosition(op->slotChain, TarnwickInstanceWrapper_Cast(op->selfObject), args, count, nullptr);
  }
  if (count == 0 && !kwnames) {
    return TarnwickSlotFunction_Call(callable, TarnwickArgumentTuple::empty(), nullptr);
  }
  const TarnwickArgumentTuple tuple(args, count);
  if (!tuple.get()) {
    return nullptr;
  }
  PyObject* kwargs = nullptr;
  if (kwnames && PyTuple_GET_SIZE(kwnames) > 0) {
    kwargs = _PyStack_AsDict(args + count, kwnames);
    if (!kwargs) {
      return nullptr;
    }
  }
  PyObject* result = TarnwickSlotFunction_Call(callable, tuple.get(), kwargs);
  Py_XDECREF(kwargs);
  return result;
}

}  // namespace

QString shortenArgumentText(const QString& text, const QString& ellipsis)
{
  const int maxLength = 2000;
  if (text.size() <= maxLength) {
    return text;
  }
  const int head = (maxLength - int(ellipsis.size())) / 2;
  const int tail = maxLength - head - int(ellipsis.size());
  return text.left(head) + ellipsis + text.right(tail);
}

PyObject* TarnwickMemberFunction_CallByPosition(TarnwickSlotInfo* chain, TarnwickInstanceWrapper* wrapper,
                                                PyObject* const* args, Py_ssize_t count, bool* refused)
{
  const TarnwickPendingReleases::ReleaseOnReturn releaseOnReturn;
  if (refused) {
    *refused = false;
  }
  return callByPosition(chain, wrapper, args, count, refused);
}

PyObject* TarnwickMemberFunction_Call(TarnwickSlotInfo* chain, PyObject* self, PyObject* args, PyObject* kwargs)
{
  // What the objects the call deleted let go of goes once it has returned, its result made.
  const TarnwickPendingReleases::ReleaseOnReturn releaseOnReturn;
  if (!chain) {
    PyErr_SetString(PyExc_TypeError, "slot object without overloads");
    return nullptr;
  }
  if (self && TarnwickInstanceWrapper_Check(self)) {
    return callOnWrapper(chain, TarnwickInstanceWrapper_Cast(self), args, kwargs);
  }
  if (self && Py_TYPE(self) == &TarnwickClassWrapper_Type) {
    TarnwickClassInfo* classInfo = reinterpret_cast<TarnwickClassWrapper*>(self)->wrappedClass;
    if (chain->isClassDecorator()) {
      return TarnwickSlotFunction_CallImpl(classInfo, nullptr, chain, args, kwargs);
    }
    const QString className = QString::fromLatin1(classInfo ? classInfo->className() : QByteArray());
    if (!args || PyTuple_GET_SIZE(args) == 0) {
      return raiseValueError("slot " + chain->fullSignature() + " requires " + className + " instance as first argument.");
    }
    PyObject* first = PyTuple_GET_ITEM(args, 0);
    TarnwickClassInfo* firstInfo = TarnwickInstanceWrapper_Check(first) ? TarnwickInstanceWrapper_Cast(first)->classInfo() : nullptr;
    const bool instanceFirst = firstInfo && classInfo && firstInfo->inherits(classInfo);
    if (!instanceFirst && classInfo) {
      // No object to work on: only static overloads can take these arguments. The class
      // attribute of a virtual method is its base implementation's chain, so the statics of
      // the same name are looked up under that name.
      TarnwickSlotInfo* statics = chain;
      if (!hasOverload(chain, true)) {
        const TarnwickMemberInfo member = classInfo->member(chain->slotName(true).constData());
        statics = member.kind == TarnwickMemberInfo::MethodMember && hasOverload(member.slot, true) ? member.slot
                                                                                                  : nullptr;
      }
      if (statics) {
        return TarnwickSlotFunction_CallImpl(classInfo, nullptr, statics, args, kwargs);
      }
    }
    if (instanceFirst) {
      TarnwickInstanceWrapper* wrapper = TarnwickInstanceWrapper_Cast(first);
      QObject* live = wrapper->liveObject();
      if (!live && !wrapper->plainObject) {
        return raiseValueError(TarnwickInstanceWrapper_noObjectText(
          wrapper, "Trying to call '" + QString::fromLatin1(chain->slotName()) + "' on a destroyed " +
                     QString::fromLatin1(firstInfo->className()) + " object"));
      }
      if (TarnwickInstanceWrapper_watchedObjectGone(wrapper)) {
        return TarnwickInstanceWrapper_raiseWatchedObjectGone(wrapper);
      }
      // The chain was found on the named class, so its slots take the object as that class
      // sees it: a further base (QSurface of a QWindow) lies at an offset into the object.
      void* object = live ? static_cast<void*>(live) : wrapper->plainObject;
      void* asNamedClass = classInfo != firstInfo ? firstInfo->castTo(object, classInfo) : nullptr;
      const bool moved = asNamedClass && asNamedClass != object;
      // The receiver must live through the call even if the call drops the tuple's item.
      Py_INCREF(first);
      PyObject* rest = withoutFirst(args);
      TarnwickPassThisOwnershipType request = KeepThisOwnership;
      PyObject* result =
        rest ? TarnwickSlotFunction_CallImpl(firstInfo, moved ? nullptr : live, chain, rest, kwargs,
                                             moved ? asNamedClass : wrapper->plainObject, nullptr, &request, wrapper)
             : nullptr;
      Py_XDECREF(rest);
      applyOwnershipRequest(wrapper, request);
      Py_DECREF(first);
      return result;
    }
    return raiseValueError("slot " + chain->fullSignature() + " requires " + className +
                           " instance as first argument, got " + QString::fromUtf8(Py_TYPE(first)->tp_name));
  }
  PyErr_Format(PyExc_TypeError, "slot %s can not be called on an object of type %s", chain->slotName().constData(),
               self ? Py_TYPE(self)->tp_name : "NULL");
  return nullptr;
}

PyObject* TarnwickSlotFunction_CallImpl(TarnwickClassInfo* classInfo, QObject* objectToCall, TarnwickSlotInfo* chain,
                                        PyObject* args, PyObject* kwargs, void* firstArgument,
                                        void** directReturnValuePointer,
                                        TarnwickPassThisOwnershipType* passThisOwnership,
                                        TarnwickInstanceWrapper* keeper, bool* refused)
{
  const int argc = args ? int(PyTuple_GET_SIZE(args)) : 0;
  if (refused) {
    *refused = false;
  }
  if (passThisOwnership) {
    *passThisOwnership = KeepThisOwnership;
  }
  if (directReturnValuePointer) {
    *directReturnValuePointer = nullptr;
  }
  PyObject* result = nullptr;

  if (kwargs && PyDict_Check(kwargs) && PyDict_GET_SIZE(kwargs) > 0) {
    TarnwickSlotInfo* target = nullptr;
    for (TarnwickSlotInfo* o = chain; o; o = o->nextOverload()) {
      const QList<QByteArray> names = o->metaMethod().parameterNames();
      if (!names.isEmpty() && names.last() == "kwargs") {
        target = o;
        break;
      }
    }
    if (!target) {
      // Qt's methods take their arguments by position: the message lists every overload, so
      // that the caller sees which order to write.
      QString message = "Called " + chain->fullSignature() +
                        " with keyword arguments, but called slot does not support kwargs. Pass the arguments by "
                        "position, as one of these takes them:\n" + overloadLines(chain);
      return raiseValueError(withCallInstead(message, classInfo, chain));
    }
    if (target->pythonArgumentCount() != argc + 1) {
      // The overload would read arguments that were not given.
      return raiseValueError("Called " + target->fullSignature() + " with wrong number of arguments: " +
                             argumentText(args));
    }
    PyObject* extended = PyTuple_New(argc + 1);
    if (!extended) {
      return nullptr;
    }
    for (int i = 0; i < argc; i++) {
      PyObject* item = PyTuple_GET_ITEM(args, i);
      Py_INCREF(item);
      PyTuple_SET_ITEM(extended, i, item);
    }
    Py_INCREF(kwargs);
    PyTuple_SET_ITEM(extended, argc, kwargs);
    const bool ok = TarnwickCallSlot(classInfo, objectToCall, extended, false, target, firstArgument, &result,
                                     directReturnValuePointer, passThisOwnership, keeper);
    Py_DECREF(extended);
    if (!ok && !PyErr_Occurred()) {
      raiseRefusal("Called " + chain->fullSignature() + kWrongArguments + argumentText(args), refused);
    }
    return result;
  }

  if (PyErr_Occurred()) {
    PyErr_Clear();
  }
  if (chain->nextOverload()) {
    // A failed attempt that leaves an error ends the choice, so none is pending between
    // the attempts: it was cleared once above.
    for (int pass = 0; pass < 2; pass++) {
      const bool strict = pass == 0;
      for (TarnwickSlotInfo* o = chain; o; o = o->nextOverload()) {
        if (o->pythonArgumentCount() != argc) {
          continue;
        }
        // The last candidate of the pass is attempted at once: it is mostly the one that fits
        // (the others were passed over), and its preview would only add to its conversion.
        if (strict && o->hasLaterOverloadOfSameLength() && strictlyRefusedUnconverted(o, args, argc)) {
          continue;   // the attempt would fail without an error: convert nothing
        }
        const TarnwickPlainCall plain =
          directReturnValuePointer
            ? TarnwickPlainCall::NotTaken
            : TarnwickCallPlainOverload(classInfo, objectToCall, firstArgument, o, args, strict, &result);
        if (plain == TarnwickPlainCall::Called) {
          return result;   // null if a conversion or the call raised
        }
        if (plain == TarnwickPlainCall::Refused) {
          continue;   // what the full attempt would come to
        }
        if (TarnwickCallSlot(classInfo, objectToCall, args, strict, o, firstArgument, &result, directReturnValuePointer,
                             passThisOwnership, keeper)) {
          return result;
        }
        if (PyErr_Occurred()) {
          return nullptr;
        }
      }
    }
    if (PyErr_Occurred()) {
      return nullptr;
    }
    // One overload takes that many arguments and refuses a None among them: the call is refused
    // as a call of that overload alone is (QGridLayout().addWidget(None)).
    TarnwickSlotInfo* only = nullptr;
    int ofThatLength = 0;
    for (TarnwickSlotInfo* o = chain; o; o = o->nextOverload()) {
      if (o->pythonArgumentCount() == argc) {
        only = o;
        ofThatLength++;
      }
    }
    if (ofThatLength == 1 && !noneRefusalText(only, args).isEmpty()) {
      return refuseArguments(classInfo, only, args, refused);
    }
    QString message = QString::fromLatin1(kNoOverloadMatches) + ":\n" + argumentText(args) +
                      "\n The following slots are available:\n" + overloadLines(chain);
    for (TarnwickSlotInfo* o = chain; o; o = o->nextOverload()) {
      const QString notes = o->pythonArgumentCount() == argc ? refusalNotes(chain, o, args) : QString();
      if (!notes.isEmpty()) {
        message += "Of " + o->fullSignature() + ", " + notes + "\n";
      }
    }
    const QString factory = factoryNote(classInfo, chain, args);
    if (!factory.isEmpty()) {
      message += factory.at(0).toUpper() + factory.mid(1) + "\n";
    }
    return raiseRefusal(withCallInstead(message, classInfo, chain), refused);
  }
  return callOnlyOverload(classInfo, objectToCall, chain, args, firstArgument, directReturnValuePointer,
                          passThisOwnership, keeper, refused);
}
