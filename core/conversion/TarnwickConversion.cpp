// Conversions between Python objects and C++ values in both directions (TarnwickConv):
// C++ values and QVariants to Python objects, Python arguments to C++ parameters, the
// value readers, QVariants from Python objects, the string view types and the object
// handles; and the converter registries.
#include "TarnwickConversion.h"

#include "TarnwickArgumentFrame.h"
#include "TarnwickArgumentSlots.h"
#include "TarnwickBuiltinConversions.h"
#include "TarnwickClassInfo.h"
#include "TarnwickContainerConverters.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickSlotInfo.h"
#include "TarnwickEnumRange.h"
#include "TarnwickHandleForms.h"
#include "TarnwickVariantObject.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickOwnershipTransfer.h"
#include "TarnwickStringViews.h"
#include "TarnwickThreadContext.h"
#include "TarnwickWrapperRecords.h"
#include "TarnwickClassRegistry.h"
#include "TarnwickObjectWatching.h"
#include "TarnwickWrapping.h"

#include <QAnyStringView>
#include <QByteArrayView>
#include <QMetaObject>
#include <QStringView>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

QHash<int, PythonToCppConverter*> TarnwickConv::_pythonToMetaTypeConverters;
QHash<int, CppToPythonConverter*> TarnwickConv::_metaTypeToPythonConverters;
SequenceToVariantListHook* TarnwickConv::_pythonSequenceToQVariantListCB = nullptr;

int TarnwickConv::pointerListTypeId()
{
  static const int id = QMetaType::fromType<QList<void*>>().id();
  return id;
}

namespace {

// A text or bytes is a value of its own, never a list of its characters or bytes: a C++ list
// parameter refuses it, so that an overload taking the text itself (or a clear error) follows.
bool isTextOrBytes(PyObject* object)
{
  return PyUnicode_Check(object) || PyBytes_Check(object) || PyByteArray_Check(object);
}

// Raises for a wrapper never given an object (defined with the QVariant conversions).
bool refusedAsNeverInitialised(const TarnwickInstanceWrapper* wrapper);

// True for the meta types of TarnwickObjectPtr and TarnwickSafeObjectPtr: their values are
// Python objects, never C++ values to be wrapped.
bool isObjectHandleType(int typeId)
{
  // Both are registered at start-up, after Qt's own types.
  return typeId >= QMetaType::User && (typeId == QMetaType::fromType<TarnwickObjectPtr>().id() ||
                                       typeId == QMetaType::fromType<TarnwickSafeObjectPtr>().id());
}

// A default value of the meta type in a new QVariant slot of the frame; null without a frame or
// for an id Qt does not know.
void* newFrameValue(TarnwickArgumentFrame* frame, int typeId)
{
  if (!frame) {
    return nullptr;
  }
  QVariant* variant = frame->nextVariantPtr();
  *variant = QVariant(QMetaType(typeId), nullptr);
  return variant->isValid() ? variant->data() : nullptr;
}

// The meta type of an id, kept for the id asked for last: Qt looks a type up through its
// modules' tables on every QMetaType(id), and copies of one type are made in a row.
QMetaType metaTypeById(int typeId)
{
  static int lastId = QMetaType::UnknownType;
  static QMetaType lastType;
  if (typeId != lastId) {
    lastType = QMetaType(typeId);
    lastId = typeId;
  }
  return lastType;
}

// Fills a new tuple or list with one str per element.
template <PyObject* (*MakeSequence)(Py_ssize_t), int (*SetItem)(PyObject*, Py_ssize_t, PyObject*)>
PyObject* stringsToPySequence(const QStringList& source)
{
  const QStringList list = TarnwickContainerDetail::snapshotOf(source);
  PyObject* result = MakeSequence(list.size());
  if (!result) {
    return nullptr;
  }
  for (qsizetype i = 0; i < list.size(); i++) {
    PyObject* item = TarnwickConv::QStringToPyObject(list.at(i));
    SetItem(result, i, item ? item : Py_NewRef(Py_None));
  }
  PyErr_Clear();
  return result;
}

}  // namespace

// ---------------------------------------------------------------- QVariant and type ids

PyObject* TarnwickConv::QVariantToPyObject(const QVariant& v)
{
  if (!v.isValid()) {
    Py_RETURN_NONE;
  }
  const int typeId = v.userType();
  if (typeId == TarnwickVariantObject::typeId()) {
    // Null once the object is gone, whatever lives at its address now.
    return TarnwickWrapping::instance()->wrapQObject(static_cast<const TarnwickVariantObject*>(v.constData())->guard.data());
  }
  if (typeId >= TarnwickTypeId::FirstUser && !isObjectHandleType(typeId)) {
    // Registered containers, lists of object pointers and user types reach their rules
    // through the parameter description of their meta type.
    return ConvertQtValueToPython(TarnwickMethodInfo::getParameterInfoForMetaType(typeId), v.constData());
  }
  return convertQtValueToPythonInternal(typeId, v.constData());
}

PyObject* TarnwickConv::convertQtValueToPythonInternal(int typeId, const void* value)
{
  const TarnwickBuiltinConversion* row = TarnwickBuiltinConversions::find(typeId);
  if (row && row->toPython) {
    return row->toPython(value);
  }
  if (isObjectHandleType(typeId)) {
    return typeId == QMetaType::fromType<TarnwickObjectPtr>().id() ? convertFromTarnwickObjectPtr(value, typeId)
                                                                   : convertFromTarnwickSafeObjectPtr(value, typeId);
  }
  if (typeId > 0) {
    // Every other value becomes a wrapped copy owned by Python.
    return createCopyFromMetaType(typeId, value);
  }
  TarnwickDiagnostics::line("Unknown type that can not be converted to Python: " + QByteArray::number(typeId),
                            "TarnwickConversion", 230);
  Py_RETURN_NONE;
}

// ---------------------------------------------------------------- strings, lists and maps

namespace {

// Copies UTF-16 units that are all below 0x100 into a str's one-byte storage.
inline void narrowUnits(const char16_t* units, qsizetype size, Py_UCS1* data)
{
  for (qsizetype i = 0; i < size; i++) {
    data[i] = Py_UCS1(units[i]);
  }
}

}  // namespace

PyObject* TarnwickConv::QStringToPyObject(const QString& str)
{
  if (str.isNull()) {
    return PyUnicode_FromStringAndSize("", 0);
  }
  // An explicit byte order keeps a leading U+FEFF as a character instead of consuming it
  // as a byte-order mark, and "surrogatepass" turns a lone UTF-16 surrogate into the same
  // code point in the str instead of failing the whole conversion.
  // Text without surrogates (all of the Basic Multilingual Plane) is copied straight into
  // a str of the narrowest kind; the codec is needed only for surrogate pairs.
  const char16_t* units = reinterpret_cast<const char16_t*>(str.constData());
  const qsizetype size = str.size();
  if (QtPrivate::isAscii(QStringView(str))) {
    // The commonest text (names, numbers, labels): Qt's test reads several units at a time.
    PyObject* result = PyUnicode_New(size, 0x7F);
    if (result) {
      narrowUnits(units, size, PyUnicode_1BYTE_DATA(result));
    }
    return result;
  }
  char16_t maxUnit = 0;
  char16_t surrogates = 0;
  for (qsizetype i = 0; i < size; i++) {
    const char16_t unit = units[i];
    maxUnit = unit > maxUnit ? unit : maxUnit;
    surrogates |= char16_t(char16_t(unit - 0xD800) < 0x800);
  }
  if (!surrogates) {
    PyObject* result = PyUnicode_New(size, maxUnit);
    if (!result) {
      return nullptr;
    }
    if (maxUnit < 0x100) {
      narrowUnits(units, size, PyUnicode_1BYTE_DATA(result));
    } else {
      memcpy(PyUnicode_2BYTE_DATA(result), units, size_t(size) * 2);
    }
    return result;
  }
  int byteOrder = (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) ? -1 : 1;
  // constData(), unlike utf16(), never copies a string whose data is static (a literal).
  return PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(str.constData()), str.size() * 2, "surrogatepass",
                               &byteOrder);
}

PyObject* TarnwickConv::QStringListToPyObject(const QStringList& list)
{
  return stringsToPySequence<PyTuple_New, PyTuple_SetItem>(list);
}

PyObject* TarnwickConv::QStringListToPyList(const QStringList& list)
{
  return stringsToPySequence<PyList_New, PyList_SetItem>(list);
}

PyObject* TarnwickConv::QVariantListToPyObject(const QVariantList& source)
{
  const QVariantList list = TarnwickContainerDetail::snapshotOf(source);
  PyObject* result = PyTuple_New(list.size());
  if (!result) {
    return nullptr;
  }
  for (qsizetype i = 0; i < list.size(); i++) {
    PyObject* item = QVariantToPyObject(list.at(i));
    PyTuple_SET_ITEM(result, i, item ? item : Py_NewRef(Py_None));
  }
  PyErr_Clear();
  return result;
}

PyObject* TarnwickConv::GetPyBool(bool value)
{
  return PyBool_FromLong(value);
}

template <typename Map>
PyObject* TarnwickConv::mapToPython(const Map& source)
{
  const Map map = TarnwickContainerDetail::snapshotOf(source);
  PyObject* dict = PyDict_New();
  if (!dict) {
    return nullptr;
  }
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
    PyObject* key = QStringToPyObject(it.key());
    PyObject* value = QVariantToPyObject(it.value());
    if (key) {
      // A value whose converter failed is stored as None, as in a converted list.
      PyDict_SetItem(dict, key, value ? value : Py_None);
    }
    Py_XDECREF(key);
    Py_XDECREF(value);
  }
  PyErr_Clear();
  return dict;
}

template PyObject* TarnwickConv::mapToPython<QVariantMap>(const QVariantMap&);
template PyObject* TarnwickConv::mapToPython<QVariantHash>(const QVariantHash&);

// ---------------------------------------------------------------- C++ to Python
//
// C++ values described by parameter descriptions to Python objects: enums, pointers to
// wrapped objects, lists of object pointers, wrapped copies of values; return-value
// storage of slot calls and the text form of wrapped values.

namespace {

using ParameterInfo = TarnwickMethodInfo::ParameterInfo;

inline bool isPointerList(const ParameterInfo& p)
{
  return TarnwickTypeId::isRegisteredOrUnknown(p.qtTypeId) && p.listContainer && p.templateArgPointerDepth == 1;
}

// The wrapper of an object of the parameter's class (of its elements' class), found by the
// class's record; a class not registered yet is registered by its name, which is then wrapped.
PyObject* wrapPointerOfParameter(TarnwickWrapping* wrapping, void* pointer, const ParameterInfo& p,
                                 bool element = false)
{
  if (element && p.pythonObjectElements) {
    // The list hands over its reference to each object with the pointer.
    if (!pointer) {
      Py_RETURN_NONE;
    }
    return static_cast<PyObject*>(pointer);
  }
  if (TarnwickClassInfo* info = element ? p.elementClass() : p.wrappedClass()) {
    return wrapping->wrapPtrOfClass(pointer, info);
  }
  return wrapping->wrapPtr(pointer, element ? p.templateArgName : p.plainTypeName, false);
}

}  // namespace

PyObject* TarnwickConv::ConvertQtValueToPython(const TarnwickMethodInfo::ParameterInfo& parameter, const void* value)
{
  const int typeId = parameter.qtTypeId;
  const int depth = parameter.pointerDepth;
  if (depth == 0 && !parameter.enumType && (parameter.constQualified || !parameter.byReference)) {
    // The commonest values of calls and overrides (numbers, truth values, texts) go straight
    // to Python, as their rows below would make them.
    switch (typeId) {
    case QMetaType::Int:
      return PyLong_FromLong(*static_cast<const int*>(value));
    case QMetaType::Bool:
      return GetPyBool(*static_cast<const bool*>(value));
    case QMetaType::Double:
      return PyFloat_FromDouble(*static_cast<const double*>(value));
    case QMetaType::QString:
      return QStringToPyObject(*static_cast<const QString*>(value));
    default:
      break;
    }
  }
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  if (parameter.enumType) {
    if (depth != 0) {
      Py_RETURN_NONE;
    }
    return TarnwickClassRegistry::createEnumValueInstance(parameter.enumType, *static_cast<const quint32*>(value));
  }
  if (typeId == QMetaType::Void) {
    Py_RETURN_NONE;
  }
  if (depth == 1 && typeId == QMetaType::Char) {
    const char* text = *static_cast<char* const*>(value);
    if (!text) {
      Py_RETURN_NONE;
    }
    return PyUnicode_FromString(text);
  }
  const bool pointerList = isPointerList(parameter);
  CppToPythonConverter* converter =
    !pointerList && usesConverterRegistry(typeId) ? _metaTypeToPythonConverters.value(typeId) : nullptr;
  if (pointerList || converter) {
    // Converted from the value itself, or from where a pointer to it points.
    const void* pointee = depth == 0 ? value : depth == 1 ? *static_cast<const void* const*>(value) : nullptr;
    if (!pointee) {
      Py_RETURN_NONE;
    }
    return pointerList ? ConvertQListOfPointerTypeToPythonList(static_cast<QList<void*>*>(const_cast<void*>(pointee)),
                                                               parameter)
                       : converter(pointee, typeId);
  }
  if (depth == 1) {
    if (parameter.kind == ParameterInfo::PythonObjectKind) {
      // A slot returning a PyObject* hands over its reference with the pointer: no class of
      // that name is ever looked up.
      PyObject* object = *static_cast<PyObject* const*>(value);
      if (!object) {
        Py_RETURN_NONE;
      }
      return object;
    }
    return wrapPointerOfParameter(wrapping, *static_cast<void* const*>(value), parameter);
  }
  if (depth > 1) {
    Py_RETURN_NONE;
  }
  if (parameter.byReference && !parameter.constQualified) {
    // A reference to an object the callee keeps: the wrapper stands for that object itself.
    return wrapPointerOfParameter(wrapping, const_cast<void*>(value), parameter);
  }
  if (typeId != TarnwickTypeId::Unknown) {
    // A built-in value straight from its row, without the call through the exported entry.
    const TarnwickBuiltinConversion* row = TarnwickBuiltinConversions::find(typeId);
    return row && row->toPython ? row->toPython(value) : convertQtValueToPythonInternal(typeId, value);
  }
  TarnwickClassInfo* info = parameter.wrappedClass();
  if (info && parameter.byReference && info->qtTypeId() == TarnwickTypeId::Unknown && !info->getCopyConstructor()) {
    // A reference to a value the runtime cannot copy (the text item Qt hands a paint engine,
    // which a copy would slice): the wrapper stands for the caller's object.
    return wrapping->wrapPtrOfClass(const_cast<void*>(value), info);
  }
  PyObject* copy = info ? copyOfClassValue(info, const_cast<void*>(value)) : nullptr;
  if (!copy) {
    Py_RETURN_NONE;
  }
  return copy;
}

PyObject* TarnwickConv::createCopyFromMetaType(int typeId, const void* value)
{
  const QMetaType type = metaTypeById(typeId);
  void* copy = type.isValid() ? type.create(value) : nullptr;
  if (!copy) {
    Py_RETURN_NONE;
  }
  return wrapOwnedValue(typeId, copy);
}

PyObject* TarnwickConv::copyOfClassValue(TarnwickClassInfo* info, void* ptr)
{
  TarnwickClassInfo* castInfo = nullptr;
  void* castPtr = info->castDownIfPossible(ptr, &castInfo);
  if (!castInfo) {
    // The down-cast named a class nobody registered: copy as the class asked for.
    castInfo = info;
    castPtr = ptr;
  }
  if (castInfo->qtTypeId() != TarnwickTypeId::Unknown) {
    return createCopyFromMetaType(castInfo->qtTypeId(), castPtr);
  }
  TarnwickClassInfo* copiedInfo = nullptr;
  void* copy = castInfo->copyWithCopyConstructor(castPtr, &copiedInfo);
  if (!castInfo->getCopyConstructor()) {
    TarnwickDiagnostics::line("Tarnwick: Can't create a copy of '" + castInfo->className() +
                              "', either use qRegisterMetaType() or add a copy constructor to the decorator/wrapper.");
    return nullptr;
  }
  if (!copy) {
    return nullptr;
  }
  PyObject* result = TarnwickWrapping::instance()->wrapPtrOfClass(copy, castInfo);
  if (result && TarnwickInstanceWrapper_Check(result)) {
    TarnwickInstanceWrapper_Cast(result)->adoptCopy();
  }
  return result;
}

bool TarnwickConv::isAdoptableReturnType(const ParameterInfo& returnType)
{
  // Exactly the results that ConvertQtValueToPython and convertQtValueToPythonInternal pass
  // to createCopyFromMetaType: a value of a registered type that no row, handle type,
  // registered converter or list of pointers converts otherwise.
  const int typeId = returnType.qtTypeId;
  if (typeId <= 0 || typeId == QMetaType::Void || returnType.pointerDepth != 0 || returnType.enumType ||
      isPointerList(returnType) || isObjectHandleType(typeId)) {
    return false;
  }
  if (const TarnwickBuiltinConversion* row = TarnwickBuiltinConversions::find(typeId); row && row->toPython) {
    return false;
  }
  return !(usesConverterRegistry(typeId) && _metaTypeToPythonConverters.contains(typeId));
}

PyObject* TarnwickConv::wrapOwnedValue(int typeId, void* copy)
{
  PyObject* result = TarnwickWrapping::instance()->wrapPtrOfMetaType(copy, typeId, false);
  if (result && TarnwickInstanceWrapper_Check(result) &&
      reinterpret_cast<TarnwickInstanceWrapper*>(result)->plainObject == copy) {
    reinterpret_cast<TarnwickInstanceWrapper*>(result)->adoptCopy(true);
  } else {
    // Nothing owns the copy.
    metaTypeById(typeId).destroy(copy);
  }
  return result;
}

PyObject* TarnwickConv::ConvertQListOfPointerTypeToPythonList(QList<void*>* source,
                                                              const TarnwickMethodInfo::ParameterInfo& parameter)
{
  // Often the object's own list (children()), which its thread may change while this one wraps.
  const QList<void*> list = TarnwickContainerDetail::snapshotOf(*source);
  PyObject* tuple = PyTuple_New(list.size());
  if (!tuple) {
    return nullptr;
  }
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  for (qsizetype i = 0; i < list.size(); i++) {
    PyObject* item = wrapPointerOfParameter(wrapping, list.at(i), parameter, true);
    if (!item) {
      PyErr_Clear();
      item = Py_NewRef(Py_None);
    }
    if (TarnwickInstanceWrapper_Check(item)) {
      auto* wrapper = reinterpret_cast<TarnwickInstanceWrapper*>(item);
      if (parameter.givesOwnershipToCpp) {
        wrapper->passOwnershipToCPP();
      } else if (parameter.givesOwnershipToPython) {
        wrapper->passOwnershipToPython();
      }
    }
    PyTuple_SET_ITEM(tuple, i, item);
  }
  return tuple;
}

void* TarnwickConv::CreateQtReturnValue(const TarnwickMethodInfo::ParameterInfo& returnType,
                                        TarnwickArgumentFrame* frame)
{
  const int typeId = returnType.qtTypeId;
  if (returnType.pointerDepth >= 2) {
    return nullptr;
  }
  if (returnType.pointerDepth == 1 || returnType.enumType) {
    return frame->nextPODPtr();
  }
  const TarnwickBuiltinConversion* row = TarnwickBuiltinConversions::find(typeId);
  if (row && row->fitsPlainSlot) {
    return frame->nextPODPtr();
  }
  if (typeId == TarnwickTypeId::VariantParameter) {
    QVariant* variant = frame->nextVariantPtr();
    *variant = QVariant(0);
    return variant;
  }
  if (returnType.listContainer && returnType.templateArgPointerDepth == 1) {
    return newFrameValue(frame, pointerListTypeId());
  }
  return typeId == TarnwickTypeId::Unknown ? nullptr : newFrameValue(frame, typeId);
}

QString TarnwickConv::CPPObjectToString(int typeId, const void* value)
{
  if (typeId <= 0 || typeId >= TarnwickTypeId::FirstUser || !value) {
    return QString();
  }
  const TarnwickBuiltinConversion* row = TarnwickBuiltinConversions::find(typeId);
  if (row && row->toText) {
    return row->toText(value);
  }
  return QVariant(QMetaType(typeId), value).toString();
}

// ---------------------------------------------------------------- Python to C++
//
// Python arguments to C++ parameters: wrapped objects cast to the parameter's class,
// BoolResult out-parameters, pointers, enums, string views, lists of object pointers and
// registered converters, strictly or leniently; values of the built-in types (numbers with
// their ranges, strings, QVariants) through their rows in TarnwickBuiltinConversions.cpp.

void* TarnwickConv::castWrapperTo(TarnwickInstanceWrapper* wrapper, const TarnwickClassInfo* target, bool& ok)
{
  TarnwickClassInfo* info = wrapper->classInfo();
  if (!info || !target) {
    ok = false;
    return nullptr;
  }
  void* pointer = info->isQObject() ? static_cast<void*>(wrapper->liveObject()) : wrapper->plainObject;
  if (!pointer) {
    // A gone or empty object is accepted (as null) for a class it inherits; one never given an
    // object is not, which raises.
    ok = info->inherits(target) && !refusedAsNeverInitialised(wrapper);
    return nullptr;
  }
  void* result = info->castTo(pointer, target);
  ok = result != nullptr;
  return result;
}

void* TarnwickConv::castWrapperTo(TarnwickInstanceWrapper* wrapper, const QByteArray& className, bool& ok)
{
  TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();
  return castWrapperTo(wrapper, classes ? classes->getClassInfo(className) : nullptr, ok);
}

bool TarnwickConv::ConvertPythonListToQListOfPointerType(PyObject* object, QList<void*>* list,
                                                         const TarnwickMethodInfo::ParameterInfo& parameter,
                                                         bool /*strict*/)
{
  if (isTextOrBytes(object)) {
    return false;
  }
  const bool converted = TarnwickContainerDetail::forEachSequenceItem(object, [&](PyObject* item, Py_ssize_t) {
    if (!TarnwickInstanceWrapper_Check(item)) {
      return false;
    }
    bool ok = false;
    void* pointer = castWrapperTo(TarnwickInstanceWrapper_Cast(item), parameter.elementClass(), ok);
    if (ok && pointer) {
      TarnwickOwnershipTransfer::request(TarnwickInstanceWrapper_Cast(item), parameter.givesOwnershipToCpp,
                                         parameter.givesOwnershipToPython);
    }
    if (ok) {
      list->append(pointer);
    }
    return ok;
  });
  if (!converted && !conversionErrorStopsCall()) {
    PyErr_Clear();   // a sequence that refuses its size or an item is no list of objects
  }
  return converted;
}

namespace {

// Every type but those that take any Python object as it is (a QVariant, a reference to a
// Python object) or read its bytes. Inline: the conversions of every wrapped argument ask.
inline bool wrapperTakenByClass(int typeId)
{
  // Registered before any call can convert an argument; their ids never change.
  static const int objectPtrId = QMetaType::fromType<TarnwickObjectPtr>().id();
  static const int safeObjectPtrId = QMetaType::fromType<TarnwickSafeObjectPtr>().id();
  return typeId != TarnwickTypeId::VariantParameter && typeId != objectPtrId && typeId != safeObjectPtrId &&
         !(TarnwickConv::byteArrayViewTypeId > 0 && typeId == TarnwickConv::byteArrayViewTypeId);
}

// An object of a value class that Qt converts to the parameter's class by a conversion operator
// (a QPersistentModelIndex for a QModelIndex, a path element for a QPointF), as C++ converts it
// implicitly: the operator's slot, which the wrapper's class offers as operator_cast_ and the
// class's name, makes the value in the frame. Null where the class has no such operator.
Q_DECL_COLD_FUNCTION void* convertedByOperator(const TarnwickInstanceWrapper* wrapper,
                                               const TarnwickMethodInfo::ParameterInfo& parameter,
                                               TarnwickArgumentFrame* frame)
{
  TarnwickClassInfo* info = wrapper->classInfo();
  const TarnwickClassInfo* target = parameter.wrappedClass();
  if (!info || info->isQObject() || !wrapper->plainObject || !target || target->isQObject() || !frame) {
    return nullptr;
  }
  const QByteArray name = "operator_cast_" + QByteArray(target->className()).replace("::", "__");
  const TarnwickMemberInfo member = info->member(name.constData());
  TarnwickSlotInfo* slot = member.kind == TarnwickMemberInfo::MethodMember ? member.slot : nullptr;
  if (!slot || !slot->isInstanceDecorator() || slot->pythonArgumentCount() != 0 ||
      slot->parameterInfos().at(0).qtTypeId != parameter.qtTypeId) {
    return nullptr;
  }
  void* object = info->castTo(wrapper->plainObject, slot->parameterInfos().at(1).wrappedClass());
  void* value = object ? newFrameValue(frame, parameter.qtTypeId) : nullptr;
  if (value) {
    void* arguments[] = {value, &object};
    TarnwickSlotInfo::invokeQtMethodHoldingLock(slot->decoratorObject(), slot, arguments);
  }
  return value;
}

}  // namespace

bool TarnwickConv::takesWrapperByClass(int typeId)
{
  return wrapperTakenByClass(typeId);
}

TarnwickConv::StrictPreview TarnwickConv::previewAnyStrictConversion(const TarnwickMethodInfo::ParameterInfo& parameter,
                                                                      PyObject* object)
{
  const int depth = parameter.pointerDepth;
  if (!TarnwickInstanceWrapper_Check(object) || !wrapperTakenByClass(parameter.qtTypeId)) {
    return StrictPreview::Unsure;
  }
  const TarnwickInstanceWrapper* wrapper = TarnwickInstanceWrapper_Cast(object);
  if (wrapper->watchesObject || !wrapper->givenAnObject) {
    return StrictPreview::Unsure;   // a gone object it watches raises, as one never given an object does
  }
  // A wrapper is cast to the parameter's class or refused; a cast that succeeds needs a
  // class the wrapper's inherits.
  TarnwickClassInfo* info = wrapper->classInfo();
  const TarnwickClassInfo* target = parameter.wrappedClass();
  if (info && target && (info == target || info->inherits(target))) {
    // An object Python made is checked against the class its fields name, which may raise.
    return wrapper->castByFields ? StrictPreview::Unsure : StrictPreview::Harmless;
  }
  if (parameter.kind == TarnwickMethodInfo::ParameterInfo::PythonObjectKind && depth == 1) {
    return StrictPreview::Harmless;   // taken as the Python object itself
  }
  return StrictPreview::Refused;
}

void* TarnwickConv::convertAnyPythonToQt(const TarnwickMethodInfo::ParameterInfo& parameter, PyObject* object,
                                         bool strict, TarnwickClassInfo* /*classInfo*/, void* storage,
                                         TarnwickArgumentFrame* frame)
{
  using TarnwickArgumentSlots::putNumber;
  using TarnwickArgumentSlots::putPointer;
  using TarnwickArgumentSlots::putRangedInteger;
  const int typeId = parameter.qtTypeId;
  const int depth = parameter.pointerDepth;

  // The commonest arguments, an exact int for an int and an exact float for a double, go
  // straight to the rules below that would take them anyway.
  if (depth == 0 && !parameter.enumType) {
    if (typeId == QMetaType::Int && PyLong_CheckExact(object)) {
      return putRangedInteger<qint32>(object, strict, storage, frame);
    }
    if (typeId == QMetaType::Double && PyFloat_CheckExact(object)) {
      return putNumber<double>(PyFloat_AS_DOUBLE(object), storage, frame);
    }
  }

  // The lenient pass's automatic constructions all make one of Qt's GUI value types.
  if (!strict && depth == 0 && typeId >= QMetaType::FirstGuiType && typeId <= QMetaType::LastGuiType) {
    if (void* converted = handlePythonToQtAutoConversion(typeId, object, storage, frame)) {
      return converted;
    }
  }

  if (depth == 1 && typeId == QMetaType::Bool && Py_TYPE(object) == &TarnwickBoolResult_Type) {
    // The callee writes its bool straight into the BoolResult.
    return putPointer(&reinterpret_cast<TarnwickBoolResultObject*>(object)->value, storage, frame);
  }

  if (TarnwickInstanceWrapper_Check(object)) {
    if (wrapperTakenByClass(typeId)) {
      const TarnwickInstanceWrapper* wrapper = TarnwickInstanceWrapper_Cast(object);
      if (wrapper->watchesObject && TarnwickInstanceWrapper_watchedObjectGone(wrapper)) {
        // Not for any parameter: the callee would read the dead object.
        TarnwickInstanceWrapper_raiseWatchedObjectGone(wrapper);
        return nullptr;
      }
      bool ok = false;
      void* pointer = castWrapperTo(TarnwickInstanceWrapper_Cast(object), parameter.wrappedClass(), ok);
      if (ok && wrapper->castByFields && TarnwickInstanceWrapper_fieldsNameAnotherClass(wrapper)) {
        // Qt would take the object for the larger one its fields name.
        return nullptr;
      }
      if (ok && depth <= 1) {
        // A value parameter works on the wrapped object itself, which a gone object cannot be.
        void* converted = depth == 0 ? pointer : putPointer(pointer, storage, frame);
        if (converted) {
          TarnwickOwnershipTransfer::request(TarnwickInstanceWrapper_Cast(object), parameter.givesOwnershipToCpp,
                                             parameter.givesOwnershipToPython);
        }
        return converted;
      }
      if (parameter.kind == ParameterInfo::PythonObjectKind && depth == 1) {
        return putPointer(object, storage, frame);
      }
      return !ok && !strict && depth == 0 ? convertedByOperator(wrapper, parameter, frame) : nullptr;
    }
  }

  if (depth == 1) {
    bool ok = false;
    if (typeId == QMetaType::QString) {
      const QString text = PyObjGetString(object, strict, ok);
      if (!ok || !frame) {
        return nullptr;
      }
      QVariant* variant = frame->nextVariantPtr();
      *variant = QVariant(text);
      return putPointer(variant->data(), storage, frame);
    }
    if (typeId == QMetaType::Char || typeId == QMetaType::UChar) {
      if (object == Py_None) {
        // A null pointer, never the text "None": parameters that Qt reads are marked and
        // refuse it before it gets here.
        return putPointer(nullptr, storage, frame);
      }
      // A text the callee reads up to its first zero byte: one holding a zero byte would be cut
      // short, which the strict pass leaves to an overload that takes it whole (write(QByteArray)
      // beside write(const char*)).
      const bool cutAtZero = strict && typeId == QMetaType::Char && parameter.constQualified;
      if (PyBytes_CheckExact(object)) {
        if (cutAtZero && std::memchr(PyBytes_AS_STRING(object), 0, size_t(PyBytes_GET_SIZE(object)))) {
          return nullptr;
        }
        if (parameter.constQualified) {
          return putPointer(PyBytes_AS_STRING(object), storage, frame);
        }
        // A callee that may write through the pointer gets a copy: a bytes object is
        // immutable and may be shared (interned single characters, constants).
        if (!frame) {
          return nullptr;
        }
        QVariant* variant = frame->nextVariantPtr();
        *variant = QVariant(QByteArray(PyBytes_AS_STRING(object), PyBytes_GET_SIZE(object)));
        return putPointer(static_cast<QByteArray*>(variant->data())->data(), storage, frame);
      }
      if (parameter.keepsArgumentAlive && parameter.constQualified) {
        // The object goes on reading the text after the call: it points into the str's own
        // UTF-8 form (a bytes object's own buffer above), which lives as long as the argument
        // the object keeps alive. A bytearray or a view could change or be freed under it: no
        // text here.
        if (!PyUnicode_Check(object)) {
          ok = false;
          return nullptr;
        }
        Py_ssize_t size = 0;
        const char* text = PyUnicode_AsUTF8AndSize(object, &size);
        if (!text) {
          PyErr_Clear();
          ok = false;
          return nullptr;
        }
        if (cutAtZero && std::memchr(text, 0, size_t(size))) {
          return nullptr;
        }
        return putPointer(const_cast<char*>(text), storage, frame);
      }
      QByteArray bytes = PyObjGetCharText(object, ok);
      if (!ok || !frame || (cutAtZero && bytes.contains('\0'))) {
        return nullptr;
      }
      QVariant* variant = frame->nextVariantPtr();
      *variant = QVariant(std::move(bytes));
      return putPointer(static_cast<QByteArray*>(variant->data())->data(), storage, frame);
    }
    if (parameter.kind == ParameterInfo::PythonObjectKind) {
      return putPointer(object, storage, frame);
    }
    if (object == Py_None) {
      return putPointer(nullptr, storage, frame);
    }
    if (void* foreign = TarnwickWrapping::instance()->unwrapForeignWrapper(parameter.plainTypeName, object)) {
      return putPointer(foreign, storage, frame);
    }
    if (!strict && PyLong_CheckExact(object) && _PyLong_Sign(object) == 0) {
      return putPointer(nullptr, storage, frame);
    }
    return nullptr;
  }
  if (depth > 1) {
    return nullptr;
  }

  // An enum parameter, QtMsgType too (its signature passes it as int), is checked as its enum
  // below.
  if (!parameter.enumType) {
    const TarnwickBuiltinConversion* row = TarnwickBuiltinConversions::find(typeId);
    if (row && row->toArgument) {
      return row->toArgument(object, strict, storage, frame);
    }
  }

  bool ok = false;
  if (parameter.enumType) {
    qint64 value = 0;
    if (TarnwickEnumRange::sameFamily(parameter.enumType, Py_TYPE(object))) {
      value = PyLong_AsLongLong(object);
      if (value == -1 && PyErr_Occurred()) {
        PyErr_Clear();
        return nullptr;
      }
    } else if (strict || TarnwickEnumRange::ofAnotherEnum(parameter.enumType, Py_TYPE(object))) {
      // A value of another enum is never read as its number: Qt.NoBrush is no Qt::GlobalColor.
      return nullptr;
    } else {
      value = PyObjGetLongLong(object, false, ok);
      if (!ok) {
        return nullptr;
      }
    }
    if (!TarnwickEnumRange::accepts(parameter.enumType, value)) {
      return nullptr;
    }
    return putNumber<qint32>(qint32(quint32(value)), storage, frame);
  }

  // String views look into text that lives in the frame until the call has returned.
  if (typeId > 0 && (typeId == stringViewTypeId || typeId == anyStringViewTypeId)) {
    const QString text = PyObjGetString(object, strict, ok);
    if (!ok || !frame) {
      return nullptr;
    }
    return typeId == stringViewTypeId ? frame->establishPersistentViewPtr<QString, QStringView>(storage, text)
                                      : frame->establishPersistentViewPtr<QString, QAnyStringView>(storage, text);
  }
  if (typeId > 0 && typeId == byteArrayViewTypeId) {
    const QByteArray bytes = PyObjGetBytesAllowString(object, strict, ok);
    if (!ok || !frame) {
      return nullptr;
    }
    return frame->establishPersistentViewPtr<QByteArray, QByteArrayView>(storage, bytes);
  }

  if (TarnwickTypeId::isRegisteredOrUnknown(typeId) && parameter.listContainer && parameter.templateArgPointerDepth == 1) {
    auto* list = static_cast<QList<void*>*>(storage ? storage : newFrameValue(frame, pointerListTypeId()));
    if (!list || !ConvertPythonListToQListOfPointerType(object, list, parameter, false)) {
      return nullptr;
    }
    return list;
  }
  if (usesConverterRegistry(typeId)) {
    if (PythonToCppConverter* converter = _pythonToMetaTypeConverters.value(typeId)) {
      if (parameter.listContainer && parameter.templateArgName != "TarnwickObjectPtr" && isTextOrBytes(object)) {
        // An empty text would pass as an empty list and take the call from an overload of
        // its own type (a QVariant). A list of handles takes any sequence's items as they are.
        return nullptr;
      }
      void* target = storage ? storage : newFrameValue(frame, typeId);
      if (!target) {
        return nullptr;
      }
      return converter(object, target, typeId, strict) ? target : nullptr;
    }
  }
  if (typeId == TarnwickTypeId::Unknown) {
    return nullptr;
  }
  QVariant value = PyObjToQVariant(object, typeId);
  if (!value.isValid()) {
    if (!conversionErrorStopsCall()) {
      PyErr_Clear();
    }
    return nullptr;
  }
  if (typeId == QMetaType::QVariantList || typeId == QMetaType::QVariantMap || typeId == QMetaType::QVariantHash) {
    guardObjectsIn(value);   // C++ keeps the items as QVariants
  }
  if (storage) {
    const QMetaType type(typeId);
    type.destruct(storage);
    type.construct(storage, value.constData());
    return storage;
  }
  if (!frame) {
    return nullptr;
  }
  QVariant* variant = frame->nextVariantPtr();
  *variant = std::move(value);
  return variant->data();
}

// ---------------------------------------------------------------- value readers
//
// Readers that turn one Python object into one plain C++ value. In the strict pass of
// overload resolution a reader accepts only the Python type that matches the C++ type
// exactly; in the lenient pass it also converts related types. Readers report through ok
// and never raise.

namespace {

// The text of a str (or subclass), taken from its code points rather than from its UTF-8
// form: a str holding a lone surrogate has no UTF-8 form, but its surrogate still fits in
// UTF-16, so it is kept as that one code unit instead of the whole text being lost.
QString unicodeToQString(PyObject* str)
{
  const Py_ssize_t length = PyUnicode_GET_LENGTH(str);
  switch (PyUnicode_KIND(str)) {
  case PyUnicode_1BYTE_KIND:
    // One-byte strs hold Latin-1 code points.
    return QString::fromLatin1(reinterpret_cast<const char*>(PyUnicode_1BYTE_DATA(str)), length);
  case PyUnicode_2BYTE_KIND:
    return QString(reinterpret_cast<const QChar*>(PyUnicode_2BYTE_DATA(str)), length);
  default: {
    const Py_UCS4* data = PyUnicode_4BYTE_DATA(str);
    QString result;
    result.reserve(length * 2);
    for (Py_ssize_t i = 0; i < length; i++) {
      const char32_t codePoint = data[i];
      if (QChar::requiresSurrogates(codePoint)) {
        result.append(QChar(QChar::highSurrogate(codePoint)));
        result.append(QChar(QChar::lowSurrogate(codePoint)));
      } else {
        result.append(QChar(char16_t(codePoint)));
      }
    }
    return result;
  }
  }
}

// Floors a float into an integer type. A value outside the type's range (or NaN) cannot
// be represented, and converting it would be undefined behaviour, so the read fails.
template <typename Int>
bool floorFloatInto(PyObject* floatObject, Int& result)
{
  const double floored = std::floor(PyFloat_AS_DOUBLE(floatObject));
  const double upper = std::ldexp(1.0, std::numeric_limits<Int>::digits);
  const double lower = std::numeric_limits<Int>::is_signed ? -upper : 0.0;
  if (!(floored >= lower && floored < upper)) {
    return false;
  }
  result = static_cast<Int>(floored);
  return true;
}

// Finishes a read whose CPython call may have raised (signalled by -1 and a set error):
// the error is cleared and ok tells.
template <typename T>
T checked(T value, bool& ok)
{
  if (value == T(-1) && PyErr_Occurred()) {
    PyErr_Clear();
    ok = false;
    return T(0);
  }
  ok = true;
  return value;
}

// An integer of the type: an int as its 64 bits cut to the type's width; in the lenient pass
// also an int of a subclass, a float floored into the type's range, or an object with __index__.
template <typename Int>
Int integerRead(PyObject* object, bool strict, bool& ok)
{
  ok = false;
  if (PyLong_CheckExact(object)) {
    return Int(checked<qint64>(PyLong_AsLongLong(object), ok));
  }
  if (strict) {
    return 0;
  }
  if (PyFloat_CheckExact(object)) {
    Int value = 0;
    ok = floorFloatInto(object, value);
    return value;
  }
  if (!PyLong_Check(object)) {
    PyErr_Clear();   // an object with __index__
  }
  return Int(checked<qint64>(PyLong_AsLongLong(object), ok));
}

}  // namespace

QString TarnwickConv::PyObjGetString(PyObject* object, bool strict, bool& ok)
{
  ok = true;
  if (!object) {
    return QStringLiteral("None");
  }
  if (PyUnicode_Check(object)) {
    return unicodeToQString(object);
  }
  if (strict) {
    ok = false;
    return QString();
  }
  if (object == Py_None) {
    // None for a text is the empty (null) text, never the word "None".
    return QString();
  }
  if (TarnwickEnumRange::isEnumType(Py_TYPE(object))) {
    // An enum value is no text: its str() is its number, which would reach C++ as a name
    // ("2" for a host) and take the call from an overload of the enum's own class.
    ok = false;
    return QString();
  }
  if (PyBytes_Check(object) || PyByteArray_Check(object)) {
    // Bytes given for a text are its UTF-8 form (str() would give their repr, "b'...'"); bytes
    // that are not UTF-8 are no text.
    const char* data = PyBytes_Check(object) ? PyBytes_AS_STRING(object) : PyByteArray_AS_STRING(object);
    const Py_ssize_t size = PyBytes_Check(object) ? PyBytes_GET_SIZE(object) : PyByteArray_GET_SIZE(object);
    PyObject* decoded = PyUnicode_DecodeUTF8(data, size, "strict");
    if (!decoded) {
      PyErr_Clear();
      ok = false;
      return QString();
    }
    QString result = unicodeToQString(decoded);
    Py_DECREF(decoded);
    return result;
  }
  PyObject* text = PyObject_Str(object);
  if (!text) {
    PyErr_Clear();
    ok = false;
    return QString();
  }
  QString result = unicodeToQString(text);
  Py_DECREF(text);
  return result;
}

int TarnwickConv::PyObjGetInt(PyObject* object, bool strict, bool& ok)
{
  // The value is cut to its low 32 bits, as the C++ int parameter it is meant for would be.
  return integerRead<int>(object, strict, ok);
}

qint64 TarnwickConv::PyObjGetLongLong(PyObject* object, bool strict, bool& ok)
{
  return integerRead<qint64>(object, strict, ok);
}

quint64 TarnwickConv::PyObjGetULongLong(PyObject* object, bool strict, bool& ok)
{
  if (PyLong_CheckExact(object)) {
    return checked<quint64>(PyLong_AsUnsignedLongLong(object), ok);
  }
  // The lenient paths read a signed value and take its bits as unsigned, so -1 gives the
  // largest value.
  return integerRead<quint64>(object, strict, ok);
}

double TarnwickConv::PyObjGetDouble(PyObject* object, bool strict, bool& ok)
{
  ok = false;
  if (PyFloat_CheckExact(object)) {
    ok = true;
    return PyFloat_AS_DOUBLE(object);
  }
  if (strict) {
    return 0.0;
  }
  if (PyLong_Check(object)) {
    return double(checked<qint64>(PyLong_AsLongLong(object), ok));
  }
  // Float subclasses and objects with __float__ or __index__.
  PyErr_Clear();
  return checked(PyFloat_AsDouble(object), ok);
}

bool TarnwickConv::PyObjGetBool(PyObject* object, bool strict, bool& ok)
{
  ok = false;
  if (object == Py_True || object == Py_False) {
    ok = true;
    return object == Py_True;
  }
  if (strict) {
    return false;
  }
  const int truth = PyObject_IsTrue(object);
  if (truth < 0) {
    PyErr_Clear();
    return false;
  }
  ok = true;
  return truth == 1;
}

QByteArray TarnwickConv::PyObjGetBytes(PyObject* object, bool /*strict*/, bool& ok)
{
  ok = true;
  if (PyBytes_Check(object)) {
    return QByteArray(PyBytes_AS_STRING(object), PyBytes_GET_SIZE(object));
  }
  if (TarnwickInstanceWrapper_Check(object)) {
    // A wrapped QByteArray gives its bytes, shared rather than copied.
    bool isByteArray = false;
    const void* bytes =
      castWrapperTo(reinterpret_cast<TarnwickInstanceWrapper*>(object), QByteArrayLiteral("QByteArray"), isByteArray);
    if (isByteArray && bytes) {
      return *static_cast<const QByteArray*>(bytes);
    }
  }
  // Any other object that shows its memory as bytes (bytearray, memoryview, array.array) gives
  // them; one that cannot show them in one piece (a strided view) gives nothing.
  if (PyObject_CheckBuffer(object)) {
    Py_buffer view;
    if (PyObject_GetBuffer(object, &view, PyBUF_SIMPLE) == 0) {
      QByteArray bytes(static_cast<const char*>(view.buf), qsizetype(view.len));
      PyBuffer_Release(&view);
      return bytes;
    }
    PyErr_Clear();
  }
  ok = false;
  return QByteArray();
}

QByteArray TarnwickConv::PyObjGetCharText(PyObject* object, bool& ok)
{
  // A text or bytes in either pass: these are all a char pointer takes. Read as a byte array
  // is, never through another object's text.
  QByteArray bytes = PyObjGetBytes(object, true, ok);
  if (!ok) {
    bytes = PyObjGetString(object, true, ok).toUtf8();
  }
  return bytes;
}

int TarnwickConv::charTextArgument(PyObject* object, void* text)
{
  bool ok = false;
  QByteArray& bytes = *static_cast<QByteArray*>(text);
  bytes = PyObjGetCharText(object, ok);
  if (!ok) {
    PyErr_Format(PyExc_TypeError, "expected str or a bytes-like object, not %s", Py_TYPE(object)->tp_name);
    return 0;
  }
  if (bytes.contains('\0')) {
    PyErr_SetString(PyExc_ValueError, "embedded null character");
    return 0;
  }
  return 1;
}

int TarnwickConv::charTextOrNoneArgument(PyObject* object, void* text)
{
  if (object == Py_None) {
    *static_cast<QByteArray*>(text) = QByteArray();
    return 1;
  }
  return charTextArgument(object, text);
}

QByteArray TarnwickConv::PyObjGetBytesAllowString(PyObject* object, bool strict, bool& ok)
{
  QByteArray bytes = PyObjGetBytes(object, strict, ok);
  if (ok || strict) {
    return bytes;
  }
  if (object == Py_None) {
    // As for a text, None is the empty value, never the word "None".
    ok = true;
    return QByteArray();
  }
  // A str gives its UTF-8 form. Nothing else is read through its text: the bytes of a number
  // or of an object's repr are no data it holds.
  const QString text = PyObjGetString(object, true, ok);
  return ok ? text.toUtf8() : QByteArray();
}

PyObject* TarnwickConv::sequenceItem(PyObject* sequence, Py_ssize_t index, bool& ended)
{
  ended = false;
  PyObject* item = PySequence_GetItem(sequence, index);
  if (!item && PyErr_ExceptionMatches(PyExc_IndexError)) {
    PyErr_Clear();
    ended = true;
  }
  return item;
}

QStringList TarnwickConv::PyObjToStringList(PyObject* object, bool strict, bool& ok)
{
  ok = false;
  QStringList result;
  if (isTextOrBytes(object)) {
    return result;
  }
  if (!PySequence_Check(object)) {
    return result;
  }
  const Py_ssize_t count = PySequence_Size(object);
  if (count < 0) {
    PyErr_Clear();
    return result;
  }
  result.reserve(reservedItems(count));
  for (Py_ssize_t i = 0; i < count; i++) {
    bool ended = false;
    PyObject* item = sequenceItem(object, i, ended);
    if (ended) {
      break;
    }
    if (!item) {
      // An item that cannot be fetched (and does not end the sequence) leaves no list: a
      // sequence claiming a billion items that refuses each one is not read a billion times.
      PyErr_Clear();
      result.clear();
      return result;
    }
    bool itemOk = false;
    const QString text = PyObjGetString(item, false, itemOk);
    Py_DECREF(item);
    if (!itemOk) {
      // An item that gives no text (an enum value, an object whose str() raises) leaves
      // no list rather than an empty string in its place.
      result.clear();
      return result;
    }
    result.append(text);
  }
  ok = true;
  return result;
}

QString TarnwickConv::PyObjGetRepresentation(PyObject* object)
{
  PyObject* repr = PyObject_Repr(object);
  if (!repr) {
    PyErr_Clear();
    return QString();
  }
  bool ok;
  QString result = PyObjGetString(repr, false, ok);
  Py_DECREF(repr);
  return result;
}

QByteArray TarnwickConv::getCPPTypeName(PyObject* typeSpecification)
{
  if (PyType_Check(typeSpecification)) {
    PyTypeObject* type = reinterpret_cast<PyTypeObject*>(typeSpecification);
    // A wrapped class (or a Python subclass of one) names its C++ class; QObjects go by pointer.
    if (TarnwickClassWrapper_Check(typeSpecification)) {
      TarnwickClassInfo* info = reinterpret_cast<TarnwickClassWrapper*>(typeSpecification)->classInfo();
      if (info) {
        return info->isQObject() ? info->className() + "*" : info->className();
      }
    }
    if (type == &PyFloat_Type) {
      return "double";
    }
    if (type == &PyBool_Type) {
      return "bool";
    }
    if (type == &PyLong_Type) {
      return "qint64";
    }
    if (type == &PyUnicode_Type) {
      return "QString";
    }
    // Any other Python type is carried as a handle to the Python object itself.
    return "TarnwickSafeObjectPtr";
  }
  if (typeSpecification == Py_None) {
    return "void";
  }
  bool ok;
  const QByteArray name = PyObjGetString(typeSpecification, true, ok).toUtf8();
  return QMetaObject::normalizedType(name.constData());
}

bool TarnwickConv::isStringType(PyTypeObject* type)
{
  return type == &PyUnicode_Type;
}

// ---------------------------------------------------------------- QVariants from Python objects
//
// Python objects to QVariants: by a requested QMetaType id, or with the type guessed from
// the object; and Python mappings to QVariantMap / QVariantHash.

namespace {

// How many containers may be nested inside each other in one conversion. A container that
// holds itself would otherwise recurse until the C stack overflows.
constexpr int kMaxContainerNesting = 64;

//! One level of containers being converted, a frame of the thread's context (the lock can change
//! hands while a conversion runs Python code). The outermost one says whether a value inside
//! raised: every enclosing container gives up as well, so the caller gets one invalid QVariant and
//! the error instead of a partial value.
struct ContainerLevel : TarnwickFrame<ContainerLevel, TarnwickFrameKind::ConvertingContainer>
{
  ContainerLevel()
    : level(outerFrame() ? outerFrame()->level + 1 : 1), outermost(outerFrame() ? outerFrame()->outermost : this)
  {
  }
  const int level;
  ContainerLevel* const outermost;
  bool aborted = false;
};

// Marks the conversion under way as failed with the Python error just raised.
void abortConversion()
{
  if (ContainerLevel* level = ContainerLevel::innermost()) {
    level->outermost->aborted = true;
  }
}

// A wrapper never given an object (its class's __init__ never called its base class's) stands
// for no object, not for a gone one: taken as None or as a default value it would let the call
// go on with nothing. Its use raises as a call on it does, and ends the conversion (the host's
// evaluation reports it, as it reports any other error of a result).
bool refusedAsNeverInitialised(const TarnwickInstanceWrapper* wrapper)
{
  if (wrapper->givenAnObject) {
    return false;
  }
  PyErr_SetString(PyExc_ValueError, TarnwickInstanceWrapper_neverInitialisedText(wrapper).toUtf8().constData());
  abortConversion();
  return true;
}

bool conversionAborted()
{
  const ContainerLevel* level = ContainerLevel::innermost();
  return level && level->outermost->aborted;
}

// Counts one container level of the current conversion. Past the limit it raises a
// RecursionError once and aborts the whole conversion.
class ContainerNestingGuard
{
public:
  ContainerNestingGuard()
  {
    const ContainerLevel* innermost = ContainerLevel::innermost();
    if (innermost && innermost->level >= kMaxContainerNesting) {
      if (!innermost->outermost->aborted) {
        PyErr_Format(PyExc_RecursionError,
                     "cannot convert to QVariant: the Python container is nested deeper than %d levels "
                     "or contains itself",
                     kMaxContainerNesting);
        abortConversion();
      }
      return;
    }
    _level.emplace();
  }
  //! False when the limit was hit: the container must not be converted.
  bool entered() const { return _level.has_value(); }

private:
  Q_DISABLE_COPY(ContainerNestingGuard)
  std::optional<ContainerLevel> _level;
};

//! The Qt form of a handle's value is made (qtFormOfHandleValue): a dict or sequence inside
//! that no Qt value holds as it is becomes a map or list all the same, for C++ has no use of
//! the object itself where the form goes.
struct MakingQtForm : TarnwickFrame<MakingQtForm, TarnwickFrameKind::MakingQtForm>
{
};

bool makingQtForm()
{
  return MakingQtForm::innermost() != nullptr;
}

// A Python int as the smallest of int, qlonglong and qulonglong that holds it. A larger one,
// which no number of a QVariant holds, travels as the Python object itself.
QVariant integerVariant(PyObject* object)
{
  int overflow = 0;
  const long long value = PyLong_AsLongLongAndOverflow(object, &overflow);
  if (overflow == 0) {
    if (value == -1 && PyErr_Occurred()) {
      PyErr_Clear();
      return QVariant();
    }
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
      return QVariant(int(value));
    }
    return QVariant(qlonglong(value));
  }
  if (overflow > 0) {
    const unsigned long long unsignedValue = PyLong_AsUnsignedLongLong(object);
    if (!(unsignedValue == static_cast<unsigned long long>(-1) && PyErr_Occurred())) {
      return QVariant(qulonglong(unsignedValue));
    }
    PyErr_Clear();
  }
  return TarnwickObjectPtr(object).toVariant();
}

// Whether every key of the dict is a text: only then is it a QVariantMap, whose keys are texts.
// Any other key would come back as its str() text, and keys such as 1 and "1" would collapse.
bool hasOnlyTextKeys(PyObject* dict)
{
  Py_ssize_t position = 0;
  PyObject* key;
  PyObject* value;
  while (PyDict_Next(dict, &position, &key, &value)) {
    if (!PyUnicode_Check(key)) {
      return false;
    }
  }
  return true;
}

// The QVariantList the host's hook makes of a sequence that is neither list nor tuple, as one
// level of containers: nothing when there is no hook or it declines, an invalid QVariant when a
// value inside it stopped the conversion.
std::optional<QVariant> listFromSequenceHook(PyObject* object)
{
  if (!TarnwickConv::_pythonSequenceToQVariantListCB) {
    return std::nullopt;
  }
  ContainerNestingGuard guard;
  if (!guard.entered()) {
    return QVariant();
  }
  QVariant result;
  TarnwickConv::_pythonSequenceToQVariantListCB(&result, object);
  if (conversionAborted()) {
    return QVariant();
  }
  if (result.isValid()) {
    return result;
  }
  return std::nullopt;
}

}  // namespace

bool TarnwickConv::conversionErrorStopsCall()
{
  return PyErr_Occurred() &&
         (PyErr_ExceptionMatches(PyExc_RecursionError) || PyErr_ExceptionMatches(PyExc_ValueError));
}

namespace {

void guardObjects(QVariant& value, int guardTypeId);

// The items of the list or map a variant holds, each with its QObject pointers held by guards.
template <class Container>
void guardItems(QVariant& value, int guardTypeId)
{
  for (QVariant& item : *static_cast<Container*>(value.data())) {
    guardObjects(item, guardTypeId);
  }
}

// Each QObject pointer in the value, also in its lists and maps, replaced by a guard of it.
void guardObjects(QVariant& value, int guardTypeId)
{
  const QMetaType type = value.metaType();
  if (type.flags().testFlag(QMetaType::PointerToQObject)) {
    const TarnwickVariantObject guarded(*static_cast<QObject* const*>(value.constData()));
    value = QVariant(QMetaType(guardTypeId), &guarded);
    return;
  }
  switch (type.id()) {
  case QMetaType::QVariantList:
    guardItems<QVariantList>(value, guardTypeId);
    break;
  case QMetaType::QVariantMap:
    guardItems<QVariantMap>(value, guardTypeId);
    break;
  case QMetaType::QVariantHash:
    guardItems<QVariantHash>(value, guardTypeId);
    break;
  default:
    break;
  }
}

}  // namespace

void TarnwickConv::guardObjectsIn(QVariant& value)
{
  guardObjects(value, TarnwickVariantObject::typeId());
}

QVariant TarnwickConv::PyObjToGuardedVariant(PyObject* object)
{
  QVariant value = guessVariant(object);
  if (!PyErr_Occurred()) {
    guardObjectsIn(value);
  }
  return value;
}

QVariant TarnwickConv::PyObjToQVariant(PyObject* val, int type)
{
  if (type == TarnwickTypeId::Unknown || type == QMetaType::QVariant) {
    return guessVariant(val);
  }
  return variantOfRequestedType(val, type);
}

QVariant TarnwickConv::guessVariant(PyObject* object)
{
  bool ok;
  if (!object) {
    return QVariant();
  }
  if (PyBytes_Check(object) || PyByteArray_Check(object)) {
    // A bytearray is bytes-like, as bytes is: a byte array, never the list of its numbers.
    return QVariant(PyObjGetBytes(object, false, ok));
  }
  if (PyUnicode_Check(object)) {
    return QVariant(PyObjGetString(object, false, ok));
  }
  if (object == Py_True || object == Py_False) {
    return QVariant(object == Py_True);
  }
  if (PyLong_Check(object)) {
    return integerVariant(object);
  }
  if (PyFloat_Check(object)) {
    const double value = PyObjGetDouble(object, false, ok);
    return ok ? QVariant(value) : QVariant();
  }
  if (TarnwickInstanceWrapper_Check(object)) {
    return wrapperToVariant(reinterpret_cast<TarnwickInstanceWrapper*>(object));
  }
  if (object == Py_None) {
    return QVariant();
  }
  if (PyDict_Check(object) && (hasOnlyTextKeys(object) || makingQtForm())) {
    // A QVariantMap, as C++ readers (QJsonDocument, QML, a delegate) take a dict. A value inside
    // that has no Qt type of its own goes in as the Python object, and the map stays one.
    QVariant result;
    pythonToMapVariant<QVariantMap>(object, result);
    return result;
  }
  if (PyList_Check(object) || PyTuple_Check(object)) {
    return sequenceToVariantList(object);
  }
  if (PySequence_Check(object)) {
    if (makingQtForm()) {
      // The list of its items (the host's hook first), where it gives one.
      QVariant list = sequenceToVariantList(object);
      if (list.isValid() || conversionAborted()) {
        return list;
      }
    } else if (std::optional<QVariant> fromHook = listFromSequenceHook(object)) {
      return *fromHook;
    }
  }
  // Any other object, a dict with other keys, another sequence (a range, a deque, a class with
  // __getitem__) and an int beyond 64 bits among them, travels through the QVariant as itself
  // and comes back as itself: as a list it would come back as another object, or not at all.
  return TarnwickObjectPtr(object).toVariant();
}

QVariant TarnwickConv::sequenceToVariantList(PyObject* object)
{
  if (!PyList_Check(object) && !PyTuple_Check(object)) {
    if (!PySequence_Check(object) || isTextOrBytes(object)) {
      return QVariant();
    }
    if (std::optional<QVariant> fromHook = listFromSequenceHook(object)) {
      return *fromHook;
    }
  }
  ContainerNestingGuard guard;
  if (!guard.entered()) {
    return QVariant();
  }
  const Py_ssize_t count = PySequence_Size(object);
  if (count < 0) {
    PyErr_Clear();
    return QVariant();
  }
  QVariantList list;
  list.reserve(reservedItems(count));
  for (Py_ssize_t i = 0; i < count; i++) {
    bool ended = false;
    PyObject* item = sequenceItem(object, i, ended);
    if (ended) {
      break;   // the sequence shrank
    }
    if (!item) {
      // The sequence refused the item: it gives no list.
      PyErr_Clear();
      return QVariant();
    }
    list.append(PyObjToQVariant(item, TarnwickTypeId::Unknown));
    Py_DECREF(item);
    if (conversionAborted()) {
      return QVariant();
    }
  }
  return QVariant(list);
}

QVariant TarnwickConv::variantOfRequestedType(PyObject* object, int type)
{
  if (!object) {
    return QVariant();
  }
  const TarnwickBuiltinConversion* row = TarnwickBuiltinConversions::find(type);
  if (row && row->toVariant) {
    return row->toVariant(object);
  }

  if (TarnwickInstanceWrapper_Check(object)) {
    return wrapperToVariantOfType(reinterpret_cast<TarnwickInstanceWrapper*>(object), type);
  }
  // Every other type: built-in types without a row (QChar and QDate among them)
  // cannot be made from a plain Python object; registered types go through their converter.
  if (!usesConverterRegistry(type)) {
    return QVariant();
  }
  if (PythonToCppConverter* converter = _pythonToMetaTypeConverters.value(type)) {
    QVariant result(QMetaType(type), nullptr);
    if (!result.isValid()) {
      return QVariant();
    }
    ContainerNestingGuard guard;
    if (!guard.entered()) {
      return QVariant();
    }
    if (!converter(object, result.data(), type, true) || conversionAborted()) {
      return QVariant();
    }
    return result;
  }
  // A list of object pointers, filled from a sequence of wrappers.
  const TarnwickMethodInfo::ParameterInfo& parameter = TarnwickMethodInfo::getParameterInfoForMetaType(type);
  if (parameter.listContainer && parameter.templateArgPointerDepth == 1) {
    QVariant result(QMetaType(type), nullptr);
    if (!result.isValid() ||
        !ConvertPythonListToQListOfPointerType(object, static_cast<QList<void*>*>(result.data()), parameter, false)) {
      return QVariant();
    }
    return result;
  }
  return QVariant();
}

QVariant TarnwickConv::wrapperToVariant(TarnwickInstanceWrapper* wrapper)
{
  TarnwickClassInfo* info = wrapper->classInfo();
  if (!info || refusedAsNeverInitialised(wrapper)) {
    return QVariant();
  }
  if (info->isQObject()) {
    return QVariant::fromValue(wrapper->liveObject());
  }
  if (info->qtTypeId() > 0) {
    // A copy of the wrapped value; a default value when the wrapper holds nothing.
    return QVariant(QMetaType(info->qtTypeId()), wrapper->plainObject);
  }
  return QVariant::fromValue(wrapper->plainObject);
}

QVariant TarnwickConv::wrapperToVariantOfType(TarnwickInstanceWrapper* wrapper, int type)
{
  TarnwickClassInfo* info = wrapper->classInfo();
  if (!info || refusedAsNeverInitialised(wrapper)) {
    return QVariant();
  }
  if (!info->isQObject() && info->qtTypeId() == type) {
    return QVariant(QMetaType(type), wrapper->plainObject);
  }
  const QMetaType metaType(type);
  QByteArray name = metaType.isValid() ? QByteArray(metaType.name()) : QByteArray();
  const bool isPointer = name.endsWith('*');
  if (isPointer) {
    name.chop(1);
  }
  bool ok = false;
  void* pointer = castWrapperTo(wrapper, name, ok);
  if (!ok) {
    return QVariant();
  }
  if (isPointer) {
    // Qt keeps pointer values inline: the variant holds the pointer itself.
    return QVariant(metaType, &pointer);
  }
  return QVariant(metaType, pointer);
}

template <typename Map>
void TarnwickConv::pythonToMapVariant(PyObject* object, QVariant& result)
{
  if (!PyMapping_Check(object)) {
    return;
  }
  ContainerNestingGuard guard;
  if (!guard.entered()) {
    return;
  }
  // Fails (with its Python error left set) for objects without items().
  PyObject* items = PyMapping_Items(object);
  if (!items) {
    return;
  }
  Map map;
  const Py_ssize_t count = PyList_GET_SIZE(items);
  for (Py_ssize_t i = 0; i < count; i++) {
    PyObject* pair = PyList_GET_ITEM(items, i);
    if (!PyTuple_Check(pair) || PyTuple_GET_SIZE(pair) != 2) {
      // items() of a broken mapping: nothing trustworthy to convert.
      Py_DECREF(items);
      return;
    }
    bool ok;
    // Any key becomes its str() text; a later equal key replaces the earlier value.
    const QString key = PyObjGetString(PyTuple_GET_ITEM(pair, 0), false, ok);
    QVariant value = PyObjToQVariant(PyTuple_GET_ITEM(pair, 1), TarnwickTypeId::Unknown);
    if (conversionAborted()) {
      Py_DECREF(items);
      return;
    }
    map.insert(key, value);
  }
  Py_DECREF(items);
  result = QVariant::fromValue(map);
}

template void TarnwickConv::pythonToMapVariant<QVariantMap>(PyObject*, QVariant&);
template void TarnwickConv::pythonToMapVariant<QVariantHash>(PyObject*, QVariant&);

// ---------------------------------------------------------------- string views
//
// The Qt string view types as meta types. Qt does not register QStringView, QAnyStringView
// and QByteArrayView by itself; the runtime does, so that signatures using them resolve and
// their values can come back to Python. Python -> view conversion is done by the parameter
// conversion itself, through TarnwickArgumentFrame::establishPersistentViewPtr, because a
// view must point into text that outlives the call.

int TarnwickConv::stringViewTypeId = 0;
int TarnwickConv::anyStringViewTypeId = 0;
int TarnwickConv::byteArrayViewTypeId = 0;

void TarnwickConv::registerStringViewTypes()
{
  stringViewTypeId = qRegisterMetaType<QStringView>("QStringView");
  anyStringViewTypeId = qRegisterMetaType<QAnyStringView>("QAnyStringView");
  byteArrayViewTypeId = qRegisterMetaType<QByteArrayView>("QByteArrayView");
  _metaTypeToPythonConverters.insert(stringViewTypeId, convertFromStringView);
  _metaTypeToPythonConverters.insert(anyStringViewTypeId, convertFromAnyStringView);
  _metaTypeToPythonConverters.insert(byteArrayViewTypeId, convertFromByteArrayView);
}

PyObject* TarnwickConv::convertFromStringView(const void* source, int)
{
  return QStringToPyObject(static_cast<const QStringView*>(source)->toString());
}

PyObject* TarnwickConv::convertFromAnyStringView(const void* source, int)
{
  // toString decodes whichever encoding the view carries (Latin-1, UTF-8 or UTF-16).
  return QStringToPyObject(static_cast<const QAnyStringView*>(source)->toString());
}

PyObject* TarnwickConv::convertFromByteArrayView(const void* source, int)
{
  // A QByteArray value reaches Python as a wrapped copy owned by Python.
  const QByteArray copy = static_cast<const QByteArrayView*>(source)->toByteArray();
  return createCopyFromMetaType(QMetaType::QByteArray, &copy);
}

// ---------------------------------------------------------------- object handles
//
// Registry converters of the object handles: a TarnwickObjectPtr or TarnwickSafeObjectPtr
// value is a Python object, so it passes unchanged in both directions. Every Python object,
// None included, is a valid handle value, in the strict pass too.

bool TarnwickConv::convertToTarnwickObjectPtr(PyObject* source, void* target, int, bool)
{
  static_cast<TarnwickObjectPtr*>(target)->setObject(source);
  return true;
}

bool TarnwickConv::convertToTarnwickSafeObjectPtr(PyObject* source, void* target, int, bool)
{
  // setObject changes the references inside a TarnwickGILScope.
  static_cast<TarnwickSafeObjectPtr*>(target)->setObject(source);
  return true;
}

PyObject* TarnwickConv::convertFromTarnwickObjectPtr(const void* source, int)
{
  PyObject* object = static_cast<const TarnwickObjectPtr*>(source)->object();
  return Py_NewRef(object ? object : Py_None);
}

PyObject* TarnwickConv::convertFromTarnwickSafeObjectPtr(const void* source, int)
{
  PyObject* object = static_cast<const TarnwickSafeObjectPtr*>(source)->object();
  return Py_NewRef(object ? object : Py_None);
}

// ---------------------------------------------------------------- Qt forms of handles' values
//
// Where a handle itself is of no use (a stream, a C++ reader's toMap() or toList()), its value
// goes as a Qt value that stands for it, one form for both: a dict as the QVariantMap of its
// keys' str() text, another sequence as the QVariantList of its items, the dicts and sequences
// inside as maps and lists too; an int as its decimal text, since a QVariant's numbers end at 64
// bits. Inside a map or list such an int, and any value without a form, stays a handle, which
// streams by itself. A form is made whenever it is asked for: it is the value as it is then.

namespace {

// Only an int's form is a text, so that the text reads back as the int.
QVariant qtFormOfHandleValue(PyObject* object)
{
  // A reader may ask while a Python error is pending (a stream written in an error's handling).
  PyObject* pending = PyErr_GetRaisedException();
  QVariant form;
  if (PyLong_Check(object) && !PyBool_Check(object)) {
    TarnwickObjectPtr text;
    text.setNewRef(PyNumber_ToBase(object, 10));
    bool ok = false;
    const QString digits = text ? TarnwickConv::PyObjGetString(text, true, ok) : QString();
    if (ok) {
      form = digits;
    }
  } else if (PyDict_Check(object) || (PySequence_Check(object) && !isTextOrBytes(object))) {
    const MakingQtForm making;
    form = TarnwickConv::PyObjToQVariant(object);
    if (isObjectHandleType(form.userType())) {
      form = QVariant();   // a sequence that gives no list of its items
    }
  }
  PyErr_Clear();   // a value inside that contains itself, a sequence's error
  PyErr_SetRaisedException(pending);
  return form;
}

PyObject* pythonValueOfQtForm(const QVariant& form)
{
  PyObject* pending = PyErr_GetRaisedException();
  PyObject* value;
  if (form.userType() == QMetaType::QString) {
    TarnwickObjectPtr text;
    text.setNewRef(TarnwickConv::QStringToPyObject(form.toString()));
    value = text ? PyLong_FromUnicodeObject(text, 10) : nullptr;
  } else {
    value = TarnwickConv::QVariantToPyObject(form);   // a map as a dict, a list as a tuple
  }
  PyErr_Clear();
  PyErr_SetRaisedException(pending);
  return value;
}

// A C++ reader's toMap() or toList() of a handle: its value's form, where that is the container
// asked for. (Qt answers canConvert by the type: yes for every handle.)
template <class Container>
bool handleAsContainer(const void* from, void* to)
{
  PyObject* object = static_cast<const TarnwickSafeObjectPtr*>(from)->object();
  if (!object) {
    return false;
  }
  TarnwickGILScope gil;
  if (!TarnwickThreadContext::pythonRuns()) {
    return false;
  }
  const QVariant form = qtFormOfHandleValue(object);
  if (form.metaType() != QMetaType::fromType<Container>()) {
    return false;
  }
  *static_cast<Container*>(to) = *static_cast<const Container*>(form.constData());
  return true;
}

}  // namespace

void TarnwickConv::registerQtFormsOfHandles(int safeObjectPtrTypeId)
{
  TarnwickHandleForms::install(qtFormOfHandleValue, pythonValueOfQtForm);
  const QMetaType handle(safeObjectPtrTypeId);
  // Once per process: Qt keeps a converter for good and refuses a second one with a warning.
  if (!QMetaType::hasRegisteredConverterFunction(handle, QMetaType::fromType<QVariantMap>())) {
    QMetaType::registerConverterFunction(handleAsContainer<QVariantMap>, handle, QMetaType::fromType<QVariantMap>());
    QMetaType::registerConverterFunction(handleAsContainer<QVariantList>, handle,
                                         QMetaType::fromType<QVariantList>());
  }
}

bool TarnwickConv::convertToQListOfTarnwickObjectPtr(PyObject* source, void* target, int, bool)
{
  auto* list = static_cast<QList<TarnwickObjectPtr>*>(target);
  return TarnwickContainerDetail::forEachSequenceItem(source, [list](PyObject* item, Py_ssize_t) {
    list->append(TarnwickObjectPtr(item));  // the handle takes a reference of its own
    return true;
  });
}

PyObject* TarnwickConv::convertFromQListOfTarnwickObjectPtr(const void* source, int)
{
  const auto list = TarnwickContainerDetail::snapshotOf(*static_cast<const QList<TarnwickObjectPtr>*>(source));
  PyObject* result = PyTuple_New(list.size());
  if (!result) {
    return nullptr;
  }
  for (qsizetype i = 0; i < list.size(); i++) {
    PyTuple_SET_ITEM(result, i, convertFromTarnwickObjectPtr(&list.at(i), 0));
  }
  return result;
}
