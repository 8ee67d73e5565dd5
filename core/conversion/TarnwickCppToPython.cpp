// C++ values described by parameter descriptions to Python objects: enums, pointers to
// wrapped objects, lists of object pointers, wrapped copies of values; return-value
// storage of slot calls and the text form of wrapped values.
#include "TarnwickConversion.h"

#include "TarnwickArgumentFrame.h"
#include "TarnwickClassInfo.h"
#include "TarnwickWrapperRecords.h"
#include "TarnwickWrapperRegistry.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTime>
#include <QUrl>

namespace {

using ParameterInfo = TarnwickMethodInfo::ParameterInfo;

inline bool isPointerList(const ParameterInfo& p)
{
  return (p.qtTypeId == -1 || p.qtTypeId >= 65536) && p.listContainer && p.templateArgPointerDepth == 1;
}

}  // namespace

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
    auto* list = depth == 1 ? *static_cast<QList<void*>* const*>(value) : nullptr;
    if (!list) {
      Py_RETURN_NONE;
    }
    return ConvertQListOfPointerTypeToPythonList(list, parameter);
  }
  if (usesConverterRegistry(typeId)) {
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
  if (parameter.byReference && !parameter.constQualified) {
    // A reference to an object the callee keeps: the wrapper stands for that object itself.
    return registry->wrapPtr(const_cast<void*>(value), parameter.plainTypeName, false);
  }
  if (typeId != -1) {
    return convertQtValueToPythonInternal(typeId, value);
  }
  TarnwickClassInfo* info = registry->getClassInfo(parameter.plainTypeName);
  PyObject* copy = info ? info->copyObject(const_cast<void*>(value)) : nullptr;
  if (!copy) {
    Py_RETURN_NONE;
  }
  return copy;
}

PyObject* TarnwickConv::createCopyFromMetaType(int typeId, const void* value)
{
  const QMetaType type(typeId);
  void* copy = type.isValid() ? type.create(value) : nullptr;
  if (!copy) {
    Py_RETURN_NONE;
  }
  PyObject* result = TarnwickWrapperRegistry::current()->wrapPtr(copy, QByteArray(type.name()), false);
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
    if (!item) {
      PyErr_Clear();
      item = Py_None;
      Py_INCREF(item);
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
  if ((typeId >= 1 && typeId <= 7) || (typeId >= 32 && typeId <= 38)) {
    return frame->nextPODPtr();
  }
  if (typeId == -2) {
    QVariant* variant = frame->nextVariantPtr();
    *variant = QVariant(0);
    return variant;
  }
  if (returnType.listContainer && returnType.templateArgPointerDepth == 1) {
    QVariant* variant = frame->nextVariantPtr();
    *variant = QVariant(QMetaType(pointerListTypeId()), nullptr);
    return variant->data();
  }
  if (typeId == -1) {
    return nullptr;
  }
  QVariant* variant = frame->nextVariantPtr();
  *variant = QVariant(QMetaType(typeId), nullptr);
  return variant->isValid() ? variant->data() : nullptr;
}

QString TarnwickConv::CPPObjectToString(int typeId, const void* value)
{
  if (typeId <= 0 || typeId >= 65536 || !value) {
    return QString();
  }
  const QString sep = QStringLiteral(", ");
  switch (typeId) {
  case QMetaType::QDate:
    return static_cast<const QDate*>(value)->toString(Qt::ISODate);
  case QMetaType::QTime:
    return static_cast<const QTime*>(value)->toString(Qt::ISODate);
  case QMetaType::QDateTime:
    return static_cast<const QDateTime*>(value)->toString(Qt::ISODate);
  case QMetaType::QUrl:
    return static_cast<const QUrl*>(value)->toString();
  case QMetaType::QRect: {
    const QRect* r = static_cast<const QRect*>(value);
    return QString::number(r->x()) + sep + QString::number(r->y()) + sep + QString::number(r->width()) + sep +
           QString::number(r->height());
  }
  case QMetaType::QRectF: {
    const QRectF* r = static_cast<const QRectF*>(value);
    return QString::number(r->x()) + sep + QString::number(r->y()) + sep + QString::number(r->width()) + sep +
           QString::number(r->height());
  }
  case QMetaType::QSize: {
    const QSize* s = static_cast<const QSize*>(value);
    return QString::number(s->width()) + sep + QString::number(s->height());
  }
  case QMetaType::QSizeF: {
    const QSizeF* s = static_cast<const QSizeF*>(value);
    return QString::number(s->width()) + sep + QString::number(s->height());
  }
  case QMetaType::QPoint: {
    const QPoint* p = static_cast<const QPoint*>(value);
    return QString::number(p->x()) + sep + QString::number(p->y());
  }
  case QMetaType::QPointF: {
    const QPointF* p = static_cast<const QPointF*>(value);
    return QString::number(p->x()) + sep + QString::number(p->y());
  }
  case QMetaType::QPixmap: {
    const QPixmap* p = static_cast<const QPixmap*>(value);
    return "Pixmap " + QString::number(p->width()) + sep + QString::number(p->height());
  }
  case QMetaType::QImage: {
    const QImage* i = static_cast<const QImage*>(value);
    return "Image " + QString::number(i->width()) + sep + QString::number(i->height());
  }
  default:
    return QVariant(QMetaType(typeId), value).toString();
  }
}
