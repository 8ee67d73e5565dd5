// Python arguments to C++ parameters: wrapped objects cast to the parameter's class,
// BoolResult out-parameters, pointers, numbers with their ranges, strings, QVariants,
// enums, lists of object pointers and registered converters, strictly or leniently.
#include "TarnwickConversion.h"

#include "TarnwickArgumentFrame.h"
#include "TarnwickWrapperRecords.h"
#include "TarnwickClassInfo.h"
#include "TarnwickEnumRange.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickOwnershipTransfer.h"
#include "TarnwickWrapperRegistry.h"

#include <QAnyStringView>
#include <QBrush>
#include <QByteArrayView>
#include <QColor>
#include <QCursor>
#include <QPen>
#include <QStringView>

#include <limits>

namespace {

using ParameterInfo = TarnwickMethodInfo::ParameterInfo;

// Puts a pointer into the caller's storage or a zeroed frame slot; null without either.
void* putPointer(void* pointer, void* storage, TarnwickArgumentFrame* frame)
{
  void** slot = storage ? static_cast<void**>(storage)
                        : (frame ? reinterpret_cast<void**>(frame->nextPODPtr()) : nullptr);
  if (slot) {
    *slot = pointer;
  }
  return slot;
}

// Writes a number of its own width at the start of the caller's storage or a frame slot.
template <typename T>
void* putNumber(T value, void* storage, TarnwickArgumentFrame* frame)
{
  void* slot = storage ? storage : (frame ? static_cast<void*>(frame->nextPODPtr()) : nullptr);
  if (slot) {
    *static_cast<T*>(slot) = value;
  }
  return slot;
}

// Keeps a value alive in the caller's storage or in a frame QVariant, and gives its address.
template <typename T>
void* putPersistent(const T& value, void* storage, TarnwickArgumentFrame* frame)
{
  if (storage) {
    *static_cast<T*>(storage) = value;
    return storage;
  }
  if (!frame) {
    return nullptr;
  }
  QVariant* variant = frame->nextVariantPtr();
  *variant = QVariant::fromValue(value);
  return variant->data();
}

// Reads an integer and checks it against the parameter type's range: a value that does
// not fit fails the conversion instead of being cut to the type's width.
template <typename T>
void* putRangedInteger(PyObject* object, bool strict, void* storage, TarnwickArgumentFrame* frame)
{
  bool ok = false;
  const qint64 value = TarnwickConv::PyObjGetLongLong(object, strict, ok);
  if (!ok || value < qint64(std::numeric_limits<T>::min()) || value > qint64(std::numeric_limits<T>::max())) {
    return nullptr;
  }
  return putNumber<T>(T(value), storage, frame);
}

// True for a Python int below zero (no unsigned parameter takes it).
bool isNegativeInt(PyObject* object)
{
  return PyLong_Check(object) && _PyLong_Sign(object) < 0;
}

int qtTypeIdOf(const char* name)
{
  return QMetaType::fromName(name).id();
}

// The rows of the lenient pass's automatic constructions.
struct AutoConversionTypes
{
  int pen = qtTypeIdOf("QPen");
  int brush = qtTypeIdOf("QBrush");
  int cursor = qtTypeIdOf("QCursor");
  int color = qtTypeIdOf("QColor");
  PyObject* globalColor = TarnwickClassInfo::findEnumWrapper(QByteArray("Qt::GlobalColor"), nullptr);
  PyObject* cursorShape = TarnwickClassInfo::findEnumWrapper(QByteArray("Qt::CursorShape"), nullptr);
  PyObject* colorClass = nullptr;

  AutoConversionTypes()
  {
    TarnwickClassInfo* info = TarnwickWrapperRegistry::current()->getClassInfo(QByteArray("QColor"));
    colorClass = info ? info->classWrapper() : nullptr;
  }
};

template <typename T>
void* putAutoValue(const T& value, int typeId, void* storage, TarnwickArgumentFrame* frame)
{
  if (storage) {
    *static_cast<T*>(storage) = value;
    return storage;
  }
  if (!frame) {
    return nullptr;
  }
  QVariant* variant = frame->nextVariantPtr();
  *variant = QVariant(QMetaType(typeId), nullptr);
  *static_cast<T*>(variant->data()) = value;
  return variant->data();
}

// The wrapped QColor of an object of exactly the QColor class, or null.
const QColor* wrappedColor(PyObject* object, PyObject* colorClass)
{
  if (!colorClass || Py_TYPE(object) != reinterpret_cast<PyTypeObject*>(colorClass)) {
    return nullptr;
  }
  return static_cast<const QColor*>(TarnwickInstanceWrapper_Cast(object)->plainObject);
}

// Whether the object is a value of exactly the enum type, and one the enum has.
bool isValueOfEnum(PyObject* object, PyObject* enumType)
{
  if (!enumType || Py_TYPE(object) != reinterpret_cast<PyTypeObject*>(enumType)) {
    return false;
  }
  const long long value = PyLong_AsLongLong(object);
  if (value == -1 && PyErr_Occurred()) {
    PyErr_Clear();
    return false;
  }
  return TarnwickEnumRange::accepts(enumType, value);
}

}  // namespace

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

void* TarnwickConv::handlePythonToQtAutoConversion(int typeId, PyObject* object, void* storage,
                                                   TarnwickArgumentFrame* frame)
{
  if (typeId <= 0) {
    return nullptr;
  }
  static const AutoConversionTypes types;
  // Only the colour targets take a colour name, so only they look the value up.
  const bool isGlobalColor = (typeId == types.pen || typeId == types.brush || typeId == types.color) &&
                             isValueOfEnum(object, types.globalColor);
  if (typeId == types.cursor && isValueOfEnum(object, types.cursorShape)) {
    return putAutoValue(QCursor(Qt::CursorShape(PyLong_AsLong(object))), typeId, storage, frame);
  }
  if (typeId == types.pen) {
    if (isGlobalColor) {
      return putAutoValue(QPen(QColor(Qt::GlobalColor(PyLong_AsLong(object)))), typeId, storage, frame);
    }
    if (const QColor* color = wrappedColor(object, types.colorClass)) {
      return putAutoValue(QPen(*color), typeId, storage, frame);
    }
  }
  if (typeId == types.brush) {
    if (isGlobalColor) {
      return putAutoValue(QBrush(QColor(Qt::GlobalColor(PyLong_AsLong(object))), Qt::SolidPattern), typeId, storage,
                          frame);
    }
    if (const QColor* color = wrappedColor(object, types.colorClass)) {
      return putAutoValue(QBrush(*color, Qt::SolidPattern), typeId, storage, frame);
    }
  }
  if (typeId == types.color && isGlobalColor) {
    return putAutoValue(QColor(Qt::GlobalColor(PyLong_AsLong(object))), typeId, storage, frame);
  }
  return nullptr;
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
    const bool excluded = typeId == -2 || typeId == QMetaType::fromType<TarnwickObjectPtr>().id() ||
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

  bool ok = false;
  switch (typeId) {
  case QMetaType::Bool: {
    if (object == Py_True || object == Py_False) {
      return putNumber<bool>(object == Py_True, storage, frame);
    }
    if (strict) {
      return nullptr;
    }
    const int truth = PyObject_IsTrue(object);
    if (truth < 0) {
      PyErr_Clear();
      return nullptr;
    }
    return putNumber<bool>(truth == 1, storage, frame);
  }
  case QMetaType::Int:
    if (parameter.enumType) {
      break;   // an enum passed as int (QtMsgType): checked as its enum below
    }
    return putRangedInteger<qint32>(object, strict, storage, frame);
  case QMetaType::UInt:
    return putRangedInteger<quint32>(object, strict, storage, frame);
  case QMetaType::LongLong:
  case QMetaType::Long: {
    const qint64 value = PyObjGetLongLong(object, strict, ok);
    return ok ? putNumber<qint64>(value, storage, frame) : nullptr;
  }
  case QMetaType::ULongLong:
  case QMetaType::ULong: {
    if (isNegativeInt(object)) {
      return nullptr;
    }
    const quint64 value = PyObjGetULongLong(object, strict, ok);
    return ok ? putNumber<quint64>(value, storage, frame) : nullptr;
  }
  case QMetaType::Double: {
    const double value = PyObjGetDouble(object, strict, ok);
    return ok ? putNumber<double>(value, storage, frame) : nullptr;
  }
  case QMetaType::Float: {
    const double value = PyObjGetDouble(object, strict, ok);
    return ok ? putNumber<float>(float(value), storage, frame) : nullptr;
  }
  case QMetaType::QChar:
  case QMetaType::UShort:
    return putRangedInteger<quint16>(object, strict, storage, frame);
  case QMetaType::Short:
    return putRangedInteger<qint16>(object, strict, storage, frame);
  case QMetaType::Char:
    return putRangedInteger<qint8>(object, strict, storage, frame);
  case QMetaType::UChar:
    return putRangedInteger<quint8>(object, strict, storage, frame);
  case QMetaType::QString: {
    const QString value = PyObjGetString(object, strict, ok);
    return ok ? putPersistent(value, storage, frame) : nullptr;
  }
  case QMetaType::QStringList: {
    const QStringList value = PyObjToStringList(object, strict, ok);
    return ok ? putPersistent(value, storage, frame) : nullptr;
  }
  case QMetaType::QByteArray: {
    const QByteArray value = PyObjGetBytesAllowString(object, strict, ok);
    return ok ? putPersistent(value, storage, frame) : nullptr;
  }
  case -2: {
    QVariant value = PyObjToQVariant(object, -1);
    if (PyErr_Occurred()) {
      // The object has no QVariant (it contains itself, or is an int beyond 64 bits): the
      // C++ function must not run with an invalid one, and the caller gets the error.
      return nullptr;
    }
    QVariant* target = storage ? static_cast<QVariant*>(storage) : (frame ? frame->nextVariantPtr() : nullptr);
    if (target) {
      *target = std::move(value);
    }
    return target;
  }
  default:
    break;
  }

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

  const bool userOrUnknown = typeId == -1 || typeId >= 65536;
  if (userOrUnknown && parameter.listContainer && parameter.templateArgPointerDepth == 1) {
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
  if (typeId == -1) {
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
