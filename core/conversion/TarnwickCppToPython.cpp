// C++ values described by parameter descriptions to Python objects: enums, pointers to
// wrapped objects, lists of object pointers, wrapped copies of values; return-value
// storage of slot calls and the text form of wrapped values.
#include "TarnwickConversion.h"

#include "TarnwickArgumentFrame.h"
#include "TarnwickBuiltinConversions.h"
#include "TarnwickClassInfo.h"
#include "TarnwickWrapperRecords.h"
#include "TarnwickWrapperRegistry.h"

namespace {

using ParameterInfo = TarnwickMethodInfo::ParameterInfo;

// True only for lists whose elements are single pointers, such as a list of T*; a list of values
// or of T** fails the depth test.
inline bool isPointerList(const ParameterInfo& p)
{
  return TarnwickTypeId::isRegisteredOrUnknown(p.qtTypeId) && p.listContainer && p.templateArgPointerDepth == 1;
}

}  // namespace

// `value` is the address of the storage, so for a pointer parameter it holds the pointer and is
// dereferenced once more. The tests run from special to general: enums, text, pointer lists and
// registered converters must be tried before the plain wrapping of pointers, which would otherwise
// take them.
PyObject* TarnwickConv::ConvertQtValueToPython(const TarnwickMethodInfo::ParameterInfo& parameter, const void* value)
{
  const int typeId = parameter.qtTypeId;
  const int depth = parameter.pointerDepth;
  TarnwickWrapperRegistry* registry = TarnwickWrapperRegistry::current();
  if (parameter.enumType) {
    if (depth != 0) {
      Py_RETURN_NONE;
    }
    return registry->createEnumValueInstance(parameter.enumType, *static_cast<const quint32*>(value));
  }
  if (typeId == QMetaType::Void) {
    Py_RETURN_NONE;
  }
  // A char pointer is read as zero-terminated text; the general pointer case further down would
  // treat it as a wrapped object.
  if (depth == 1 && typeId == QMetaType::Char) {
    const char* text = *static_cast<char* const*>(value);
    if (!text) {
      Py_RETURN_NONE;
    }
    return PyUnicode_FromString(text);
  }
  if (isPointerList(parameter)) {
    if (depth == 0) {
      return ConvertQListOfPointerTypeToPythonList(static_cast<QList<void*>*>(const_cast<void*>(value)), parameter);
    }
    // At depth 1 the storage holds the list's address. Deeper pointers yield null here and so
    // become None, like a null list.
    auto* list = depth == 1 ? *static_cast<QList<void*>* const*>(value) : nullptr;
    if (!list) {
      Py_RETURN_NONE;
    }
    return ConvertQListOfPointerTypeToPythonList(list, parameter);
  }
  if (usesConverterRegistry(typeId)) {
    // A type without a converter falls through to the wrapping below.
    if (CppToPythonConverter* converter = _metaTypeToPythonConverters.value(typeId)) {
      if (depth == 0) {
        return converter(value, typeId);
      }
      const void* pointer = depth == 1 ? *static_cast<void* const*>(value) : nullptr;
      if (!pointer) {
        Py_RETURN_NONE;
      }
      return converter(pointer, typeId);
    }
  }
  if (depth == 1) {
    return registry->wrapPtr(*static_cast<void* const*>(value), parameter.plainTypeName, false);
  }
  if (depth > 1) {
    Py_RETURN_NONE;
  }
  // Must precede the copying cases below: changes made from Python would otherwise reach a copy
  // and not the referenced object.
  if (parameter.byReference && !parameter.constQualified) {
    // A reference to an object the callee keeps: the wrapper stands for that object itself.
    return registry->wrapPtr(const_cast<void*>(value), parameter.plainTypeName, false);
  }
  if (typeId != TarnwickTypeId::Unknown) {
    // A built-in value straight from its row, without the call through the exported entry.
    const TarnwickBuiltinConversion* row = TarnwickBuiltinConversions::find(typeId);
    return row && row->toPython ? row->toPython(value) : convertQtValueToPythonInternal(typeId, value);
  }
  TarnwickClassInfo* info = registry->getClassInfo(parameter.plainTypeName);
  PyObject* copy = info ? info->copyObject(const_cast<void*>(value)) : nullptr;
  if (!copy) {
    Py_RETURN_NONE;
  }
  return copy;
}

// Copies the value through its meta type and hands the copy to a wrapper that owns it. A type that
// is invalid or cannot be copied gives None.
PyObject* TarnwickConv::createCopyFromMetaType(int typeId, const void* value)
{
  const QMetaType type(typeId);
  void* copy = type.isValid() ? type.create(value) : nullptr;
  if (!copy) {
    Py_RETURN_NONE;
  }
  PyObject* result = TarnwickWrapperRegistry::current()->wrapPtr(copy, QByteArray(type.name()), false);
  // Only a wrapper that holds this very copy may own it; wrapPtr may have returned null or another
  // kind of object. The copy came from QMetaType::create, so its destruction is marked to go
  // through the meta type too.
  if (result && TarnwickInstanceWrapper_Check(result) &&
      reinterpret_cast<TarnwickInstanceWrapper*>(result)->plainObject == copy) {
    auto* wrapper = reinterpret_cast<TarnwickInstanceWrapper*>(result);
    wrapper->ownedByRuntime = true;
    wrapper->destroyViaMetaType = true;
  } else {
    // Nothing owns the copy.
    type.destroy(copy);
  }
  return result;
}

// Builds a tuple, not a Python list. The elements are wrapped in place, not copied, and `list`
// must not be null, which ConvertQtValueToPython checks beforehand.
PyObject* TarnwickConv::ConvertQListOfPointerTypeToPythonList(QList<void*>* list,
                                                              const TarnwickMethodInfo::ParameterInfo& parameter)
{
  PyObject* tuple = PyTuple_New(list->size());
  if (!tuple) {
    return nullptr;
  }
  TarnwickWrapperRegistry* registry = TarnwickWrapperRegistry::current();
  for (qsizetype i = 0; i < list->size(); i++) {
    PyObject* item = registry->wrapPtr(list->at(i), parameter.templateArgName, false);
    // An element that cannot be wrapped becomes None and its error is dropped, so the tuple has no
    // empty slot. PyTuple_SET_ITEM takes over a reference, hence the extra one on None.
    if (!item) {
      PyErr_Clear();
      item = Py_None;
      Py_INCREF(item);
    }
    if (TarnwickInstanceWrapper_Check(item)) {
      auto* wrapper = reinterpret_cast<TarnwickInstanceWrapper*>(item);
      // Ownership changes at once for each element, and C++ wins if both markers are set.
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

// Provides the memory a slot call writes its result to, taken from the frame. Null means that no
// storage can be made for the type.
void* TarnwickConv::CreateQtReturnValue(const TarnwickMethodInfo::ParameterInfo& returnType,
                                        TarnwickArgumentFrame* frame)
{
  const int typeId = returnType.qtTypeId;
  if (returnType.pointerDepth >= 2) {
    return nullptr;
  }
  // A pointer or an enum value needs no constructed object, whatever class it names, so a plain
  // slot is enough.
  if (returnType.pointerDepth == 1 || returnType.enumType) {
    return frame->nextPODPtr();
  }
  const TarnwickBuiltinConversion* row = TarnwickBuiltinConversions::find(typeId);
  if (row && row->fitsPlainSlot) {
    return frame->nextPODPtr();
  }
  if (typeId == TarnwickTypeId::VariantParameter) {
    // The result is itself a QVariant, so the variant's own address is returned and not that of
    // its content, as in the cases below.
    QVariant* variant = frame->nextVariantPtr();
    *variant = QVariant(0);
    return variant;
  }
  if (returnType.listContainer && returnType.templateArgPointerDepth == 1) {
    // The variant holds an empty list of pointers, built before the call so that the slot assigns
    // to a live object.
    QVariant* variant = frame->nextVariantPtr();
    *variant = QVariant(QMetaType(pointerListTypeId()), nullptr);
    return variant->data();
  }
  if (typeId == TarnwickTypeId::Unknown) {
    return nullptr;
  }
  QVariant* variant = frame->nextVariantPtr();
  *variant = QVariant(QMetaType(typeId), nullptr);
  // The variant stays invalid when Qt cannot default-construct the type, and then there is nothing
  // to write into.
  return variant->isValid() ? variant->data() : nullptr;
}

// Gives an empty string for a null value and for ids outside 1 to FirstUser - 1. A type without
// its own text function goes through QVariant, which also gives an empty string if it knows no
// text form.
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
