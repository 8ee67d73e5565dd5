// Python arguments to C++ parameters: wrapped objects cast to the parameter's class,
// BoolResult out-parameters, pointers, enums, string views, lists of object pointers and
// registered converters, strictly or leniently; values of the built-in types (numbers with
// their ranges, strings, QVariants) through their rows in TarnwickBuiltinConversions.cpp.
#include "TarnwickConversion.h"

#include "TarnwickArgumentFrame.h"
#include "TarnwickArgumentSlots.h"
#include "TarnwickBuiltinConversions.h"
#include "TarnwickWrapperRecords.h"
#include "TarnwickClassInfo.h"
#include "TarnwickEnumRange.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickOwnershipTransfer.h"
#include "TarnwickWrapperRegistry.h"

#include <QAnyStringView>
#include <QByteArrayView>
#include <QStringView>

void* TarnwickConv::castWrapperTo(TarnwickInstanceWrapper* wrapper, const QByteArray& className, bool& ok)
{
  TarnwickClassInfo* info = wrapper->classInfo();
  if (!info) {
    ok = false;
    return nullptr;
  }
  void* pointer = info->isQObject() ? static_cast<void*>(wrapper->liveObject()) : wrapper->plainObject;
  if (!pointer) {
    // A gone or empty object is accepted (as null) for a class it inherits.
    ok = info->inherits(className.constData());
    return nullptr;
  }
  void* result = info->castTo(pointer, className.constData());
  ok = result != nullptr;
  return result;
}

bool TarnwickConv::ConvertPythonListToQListOfPointerType(PyObject* object, QList<void*>* list,
                                                         const TarnwickMethodInfo::ParameterInfo& parameter,
                                                         bool /*strict*/)
{
  if (!PySequence_Check(object)) {
    return false;
  }
  const Py_ssize_t count = PySequence_Size(object);
  if (count < 0) {
    PyErr_Clear();
    return false;
  }
  for (Py_ssize_t i = 0; i < count; i++) {
    PyObject* item = PySequence_GetItem(object, i);
    if (!item) {
      PyErr_Clear();
      return false;
    }
    if (!TarnwickInstanceWrapper_Check(item)) {
      Py_DECREF(item);
      return false;
    }
    bool ok = false;
    void* pointer = castWrapperTo(TarnwickInstanceWrapper_Cast(item), parameter.templateArgName, ok);
    if (ok && pointer) {
      TarnwickOwnershipTransfer::request(TarnwickInstanceWrapper_Cast(item), parameter.givesOwnershipToCpp,
                                         parameter.givesOwnershipToPython);
    }
    Py_DECREF(item);
    if (!ok) {
      return false;
    }
    list->append(pointer);
  }
  return true;
}

void* TarnwickConv::ConvertPythonToQt(const TarnwickMethodInfo::ParameterInfo& parameter, PyObject* object,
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

  if (!strict && depth == 0) {
    if (void* converted = handlePythonToQtAutoConversion(typeId, object, storage, frame)) {
      return converted;
    }
  }

  if (depth == 1 && typeId == QMetaType::Bool && Py_TYPE(object) == &TarnwickBoolResult_Type) {
    // The callee writes its bool straight into the BoolResult.
    return putPointer(&reinterpret_cast<TarnwickBoolResultObject*>(object)->value, storage, frame);
  }

  if (TarnwickInstanceWrapper_Check(object)) {
    const bool excluded = typeId == TarnwickTypeId::VariantParameter ||
                          typeId == QMetaType::fromType<TarnwickObjectPtr>().id() ||
                          typeId == QMetaType::fromType<TarnwickSafeObjectPtr>().id() ||
                          (byteArrayViewTypeId > 0 && typeId == byteArrayViewTypeId);
    if (!excluded) {
      const TarnwickInstanceWrapper* wrapper = TarnwickInstanceWrapper_Cast(object);
      if (wrapper->watchesObject && TarnwickWrapperRegistry::current()->watchedObjectGone(wrapper)) {
        // Not for any parameter: the callee would read the dead object.
        TarnwickWrapperRegistry::current()->raiseWatchedObjectGone(wrapper);
        return nullptr;
      }
      bool ok = false;
      void* pointer = castWrapperTo(TarnwickInstanceWrapper_Cast(object), parameter.plainTypeName, ok);
      if (ok) {
        if (depth == 0) {
          // The callee works on the wrapped object itself; a gone object cannot be a value.
          if (!pointer) {
            return nullptr;
          }
          TarnwickOwnershipTransfer::request(TarnwickInstanceWrapper_Cast(object), parameter.givesOwnershipToCpp,
                                             parameter.givesOwnershipToPython);
          return pointer;
        }
        if (depth == 1) {
          void* slot = putPointer(pointer, storage, frame);
          if (slot) {
            TarnwickOwnershipTransfer::request(TarnwickInstanceWrapper_Cast(object), parameter.givesOwnershipToCpp,
                                               parameter.givesOwnershipToPython);
          }
          return slot;
        }
        return nullptr;
      }
      if (parameter.plainTypeName == "PyObject" && depth == 1) {
        return putPointer(object, storage, frame);
      }
      return nullptr;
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
      if (PyBytes_CheckExact(object)) {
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
        // UTF-8 form, which lives as long as the str that the object keeps alive.
        if (!PyUnicode_Check(object)) {
          ok = false;
          return nullptr;
        }
        const char* text = PyUnicode_AsUTF8(object);
        if (!text) {
          PyErr_Clear();
          ok = false;
          return nullptr;
        }
        return putPointer(const_cast<char*>(text), storage, frame);
      }
      const QString text = PyObjGetString(object, strict, ok);
      if (!ok || !frame) {
        return nullptr;
      }
      QVariant* variant = frame->nextVariantPtr();
      *variant = QVariant(text.toUtf8());
      return putPointer(static_cast<QByteArray*>(variant->data())->data(), storage, frame);
    }
    if (parameter.plainTypeName == "PyObject") {
      return putPointer(object, storage, frame);
    }
    if (object == Py_None) {
      return putPointer(nullptr, storage, frame);
    }
    if (void* foreign = TarnwickWrapperRegistry::current()->unwrapForeignWrapper(parameter.plainTypeName, object)) {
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
    } else if (strict) {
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
    QList<void*>* list = nullptr;
    if (storage) {
      list = static_cast<QList<void*>*>(storage);
    } else if (frame) {
      QVariant* variant = frame->nextVariantPtr();
      *variant = QVariant(QMetaType(pointerListTypeId()), nullptr);
      list = static_cast<QList<void*>*>(variant->data());
    }
    if (!list || !ConvertPythonListToQListOfPointerType(object, list, parameter, false)) {
      return nullptr;
    }
    return list;
  }
  if (usesConverterRegistry(typeId)) {
    if (PythonToCppConverter* converter = _pythonToMetaTypeConverters.value(typeId)) {
      void* target = storage;
      if (!target && frame) {
        QVariant* variant = frame->nextVariantPtr();
        *variant = QVariant(QMetaType(typeId), nullptr);
        target = variant->data();
      }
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
