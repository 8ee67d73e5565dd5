// The automatic constructions of the lenient pass: a Qt::GlobalColor or a QColor passes where a
// QColor, a QPen or a QBrush is expected, a Qt::CursorShape where a QCursor is. The strict pass
// never takes them, so an overload of the exact type still wins.
#include "TarnwickConversion.h"

#include "TarnwickArgumentSlots.h"
#include "TarnwickClassInfo.h"
#include "TarnwickEnumRange.h"
#include "TarnwickWrapperRecords.h"
#include "TarnwickClassRegistry.h"

#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QPen>

namespace {

int qtTypeIdOf(const char* name)
{
  return QMetaType::fromName(name).id();
}

// The rows of the lenient pass's automatic constructions, looked up once.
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
    TarnwickClassInfo* info = TarnwickClassRegistry::instance()->getClassInfo(QByteArray("QColor"));
    colorClass = info ? info->classWrapper() : nullptr;
  }
};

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

void* TarnwickConv::handlePythonToQtAutoConversion(int typeId, PyObject* object, void* storage,
                                                   TarnwickArgumentFrame* frame)
{
  if (typeId <= 0) {
    return nullptr;
  }
  using TarnwickArgumentSlots::putPersistent;
  static const AutoConversionTypes types;
  if (typeId == types.cursor) {
    return isValueOfEnum(object, types.cursorShape)
             ? putPersistent(QCursor(Qt::CursorShape(PyLong_AsLong(object))), storage, frame)
             : nullptr;
  }
  if (typeId != types.pen && typeId != types.brush && typeId != types.color) {
    return nullptr;
  }
  // A colour's name for each of the colour targets, a QColor for a pen or a brush.
  const QColor* wrapped = typeId == types.color ? nullptr : wrappedColor(object, types.colorClass);
  if (!wrapped && !isValueOfEnum(object, types.globalColor)) {
    return nullptr;
  }
  const QColor color = wrapped ? *wrapped : QColor(Qt::GlobalColor(PyLong_AsLong(object)));
  if (typeId == types.pen) {
    return putPersistent(QPen(color), storage, frame);
  }
  if (typeId == types.brush) {
    return putPersistent(QBrush(color, Qt::SolidPattern), storage, frame);
  }
  return putPersistent(color, storage, frame);
}
