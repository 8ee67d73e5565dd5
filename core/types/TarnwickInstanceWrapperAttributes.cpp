// Attribute access on wrapped objects: Python-level attributes first, then the class's C++
// members (methods, signals, enums, nested classes, Qt properties), then the
// conventional "py_get_" / "py_set_" fields, dynamic properties and child objects.
#include "TarnwickDiagnostics.h"
#include "TarnwickInstanceWrapper.h"

#include "TarnwickClassInfo.h"
#include "TarnwickClassWrapper.h"
#include "TarnwickConversion.h"
#include "TarnwickIntegerRange.h"
#include "TarnwickWrapping.h"
#include "TarnwickProperty.h"
#include "TarnwickSignal.h"
#include "TarnwickSlot.h"
#include "TarnwickSlotInfo.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QVariant>

#include <limits>

namespace {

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
    const QByteArray className = info ? info->className() : QByteArray();
    PyErr_Format(PyExc_ValueError, "Trying to call '%s' on a destroyed %s object", slot->slotName().constData(),
                 className.constData());
    return nullptr;
  }
  // The object keeps what a pointer field is set to.
  return TarnwickSlotFunction_CallImpl(info, self->liveObject(), slot, args, nullptr, self->plainObject,
                                       directReturn, nullptr, self);
}

TarnwickSlotInfo* methodOf(TarnwickClassInfo* info, const QByteArray& name)
{
  const TarnwickMemberInfo member = info->member(name.constData());
  return member.kind == TarnwickMemberInfo::MethodMember ? member.slot : nullptr;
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

PyObject* readProperty(TarnwickInstanceWrapper* self, TarnwickClassInfo* info, const QMetaProperty& property,
                       const char* name)
{
  QObject* live = self->liveObject();
  if (!live) {
    PyErr_Format(PyExc_ValueError, "Trying to read property '%s' from a destroyed %s object", name,
                 info->className().constData());
    return nullptr;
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
PyObject* boundDeclaredSignal(TarnwickInstanceWrapper* self, PyObject* declaration, const char* name)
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
    const TarnwickMemberInfo member = dynamic->dynamicClassInfo->member(name);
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
  if (TarnwickSlotInfo* getter = methodOf(info, "py_get_" + attribute)) {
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
  QString message = QString::fromUtf8(info->className()) + " has no attribute named '" + QString::fromUtf8(utf8Name) +
                    "'";
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  if (live && wrapping) {
    message += wrapping->missingAttributeText(live, QString::fromUtf8(utf8Name));
  }
  PyErr_SetString(PyExc_AttributeError, message.toUtf8().constData());
  return nullptr;
}

}  // namespace

PyObject* TarnwickInstanceWrapper_getattro(PyObject* object, PyObject* name)
{
  if (!tarnwickRuntimeIsUp()) {
    return PyObject_GenericGetAttr(object, name);
  }
  // A str keeps its UTF-8 form once made, so asking again costs little.
  const char* utf8Name = PyUnicode_AsUTF8(name);
  if (!utf8Name) {
    return nullptr;
  }
  TarnwickInstanceWrapper* self = TarnwickInstanceWrapper_Cast(object);
  TarnwickClassInfo* info = self->classInfo();
  PyTypeObject* type = Py_TYPE(object);
  if (info && type->tp_base == &TarnwickInstanceWrapper_Type && !_PyType_Lookup(type, name)) {
    // An object of a wrapped class's own type has no instance dictionary: when its type
    // chain has no attribute of that name, the generic lookup would find nothing either,
    // so the C++ member is looked up straight away (the commonest read).
    const TarnwickMemberInfo* member = info->memberForPythonName(name, utf8Name);
    if (member->kind == TarnwickMemberInfo::MethodMember) {
      return TarnwickSlotFunction_New(member->slot, object, nullptr);
    }
    if (member->kind == TarnwickMemberInfo::PropertyMember) {
      const QMetaProperty property = member->property;
      return readProperty(self, info, property, utf8Name);
    }
  }
  PyObject* found = genericLookup(object, name);
  // Only a Python subclass has descriptors of its own that can raise during the lookup;
  // the error test is skipped for wrapped classes, whose reads come through here most.
  if (!found && Py_TYPE(object)->tp_base != &TarnwickInstanceWrapper_Type && PyErr_Occurred()) {
    // A descriptor or property of a Python subclass raised something else than a miss.
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) {
      return nullptr;
    }
    PyErr_Clear();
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
      return boundDeclaredSignal(self, found, utf8Name);
    }
    return found;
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
    return missingAttribute(self, info, name, utf8Name);
  }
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

int writeProperty(TarnwickInstanceWrapper* self, TarnwickClassInfo* info, const QMetaProperty& property,
                  const QString& name, PyObject* value)
{
  const QString typeName = QString::fromUtf8(Py_TYPE(self)->tp_name);
  QObject* live = self->liveObject();
  if (!live) {
    return failWrite("Trying to set property '" + name + "' on a destroyed " + QString::fromUtf8(info->className()) +
                     " object");
  }
  if (!value) {
    return failWrite("Property '" + name + "' of " + typeName + " object can not be deleted");
  }
  if (!property.isWritable()) {
    return failWrite("Property '" + name + "' of " + typeName + " object is not writable");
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
  const QString attribute = QString::fromUtf8(utf8Name);
  const QString typeName = QString::fromUtf8(Py_TYPE(object)->tp_name);
  const TarnwickMemberInfo member = info->member(utf8Name);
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
    return writeProperty(self, info, member.property, attribute, value);
  default:
    break;
  }
  if (kindText) {
    return failWrite(QString::fromLatin1(kindText) + attribute + "' can not be overwritten on " + typeName +
                     " object");
  }

  if (TarnwickSlotInfo* setter = methodOf(info, "py_set_" + QByteArray(utf8Name))) {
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
  QObject* live = self->liveObject();
  // Only a dynamic property set on the object itself: a property of a Python class's
  // dynamic meta object is written through its Property declaration below.
  if (live && live->property(utf8Name).isValid() && live->dynamicPropertyNames().contains(QByteArray(utf8Name))) {
    if (!value) {
      return failWrite("Dynamic property '" + attribute + "' of " + typeName + " object can not be deleted");
    }
    const QVariant converted = TarnwickConv::PyObjToQVariant(value, -1);
    if (TarnwickConv::conversionErrorStopsCall()) {
      return -1;
    }
    if (!converted.isValid()) {
      PyErr_Clear();
      return failWrite("Dynamic property '" + attribute + "' does not accept an object of type " +
                       valueDescription(value));
    }
    live->setProperty(utf8Name, converted);
    return 0;
  }
  if (Py_TYPE(object)->tp_base == &TarnwickInstanceWrapper_Type) {
    return failWrite("'" + attribute + "' does not exist on " + typeName +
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
        return failWrite("Property '" + attribute + "' of " + typeName + " object can not be deleted");
      }
      return property->callSetter(object, value) ? 0 : -1;
    }
  }
  PyErr_Clear();
  return PyBaseObject_Type.tp_setattro(object, name, value);
}
