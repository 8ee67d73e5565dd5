// The conversions of Qt's built-in types and the table that finds them by meta type id.
#include "TarnwickBuiltinConversions.h"

#include "TarnwickArgumentSlots.h"
#include "TarnwickWrapping.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTime>
#include <QUrl>

#include <algorithm>
#include <iterator>

namespace TarnwickBuiltinConversions {
namespace {

using TarnwickArgumentSlots::putNumber;
using TarnwickArgumentSlots::putPersistent;
using TarnwickArgumentSlots::putRangedInteger;

// ---------------------------------------------------------------- C++ -> Python

template <typename T, typename Wide, PyObject* (*Make)(Wide)>
PyObject* numberToPython(const void* value)
{
  return Make(Wide(*static_cast<const T*>(value)));
}

PyObject* boolToPython(const void* value)
{
  return TarnwickConv::GetPyBool(*static_cast<const bool*>(value));
}

PyObject* charToPython(const void* value)
{
  // Signed whatever the platform's plain char is.
  return PyLong_FromLong(*static_cast<const signed char*>(value));
}

PyObject* qcharToPython(const void* value)
{
  return PyLong_FromLong(static_cast<const QChar*>(value)->unicode());
}

PyObject* stringToPython(const void* value)
{
  return TarnwickConv::QStringToPyObject(*static_cast<const QString*>(value));
}

PyObject* stringListToPython(const void* value)
{
  return TarnwickConv::QStringListToPyObject(*static_cast<const QStringList*>(value));
}

PyObject* variantListToPython(const void* value)
{
  return TarnwickConv::QVariantListToPyObject(*static_cast<const QVariantList*>(value));
}

template <typename Map>
PyObject* mapToPython(const void* value)
{
  return TarnwickConv::mapToPython(*static_cast<const Map*>(value));
}

PyObject* variantToPython(const void* value)
{
  return TarnwickConv::QVariantToPyObject(*static_cast<const QVariant*>(value));
}

// Void, and a JSON or CBOR null.
PyObject* noneToPython(const void*)
{
  Py_RETURN_NONE;
}

PyObject* objectToPython(const void* value)
{
  return TarnwickWrapping::instance()->wrapQObject(*static_cast<QObject* const*>(value));
}

// ---------------------------------------------------------------- Python -> argument

void* boolArgument(PyObject* object, bool strict, void* storage, TarnwickArgumentFrame* frame)
{
  bool ok = false;
  const bool value = TarnwickConv::PyObjGetBool(object, strict, ok);
  return ok ? putNumber<bool>(value, storage, frame) : nullptr;
}

// long is taken as 64 bits, as qlonglong.
void* longLongArgument(PyObject* object, bool strict, void* storage, TarnwickArgumentFrame* frame)
{
  bool ok = false;
  const qint64 value = TarnwickConv::PyObjGetLongLong(object, strict, ok);
  return ok ? putNumber<qint64>(value, storage, frame) : nullptr;
}

void* unsignedLongLongArgument(PyObject* object, bool strict, void* storage, TarnwickArgumentFrame* frame)
{
  // No unsigned parameter takes a negative int.
  if (PyLong_Check(object) && _PyLong_Sign(object) < 0) {
    return nullptr;
  }
  bool ok = false;
  const quint64 value = TarnwickConv::PyObjGetULongLong(object, strict, ok);
  return ok ? putNumber<quint64>(value, storage, frame) : nullptr;
}

template <typename T>
void* floatingArgument(PyObject* object, bool strict, void* storage, TarnwickArgumentFrame* frame)
{
  bool ok = false;
  const double value = TarnwickConv::PyObjGetDouble(object, strict, ok);
  return ok ? putNumber<T>(T(value), storage, frame) : nullptr;
}

template <typename T, T (*Read)(PyObject*, bool, bool&)>
void* persistentArgument(PyObject* object, bool strict, void* storage, TarnwickArgumentFrame* frame)
{
  bool ok = false;
  T value = Read(object, strict, ok);
  return ok ? putPersistent(std::move(value), storage, frame) : nullptr;
}

void* variantArgument(PyObject* object, bool /*strict*/, void* storage, TarnwickArgumentFrame* frame)
{
  // C++ keeps the QVariant: the objects in it are held by guards, which tell once they are gone.
  QVariant value = TarnwickConv::PyObjToGuardedVariant(object);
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

// ---------------------------------------------------------------- Python -> QVariant

QVariant invalidVariant(PyObject*)
{
  return QVariant();
}

QVariant boolVariant(PyObject* object)
{
  if (object == Py_True || object == Py_False) {
    return QVariant(object == Py_True);
  }
  const int truth = PyObject_IsTrue(object);
  return truth < 0 ? QVariant() : QVariant(truth == 1);
}

// The integer types take the reader's value cut to their own width, without a range check.
template <typename T, typename Read, Read (*Reader)(PyObject*, bool, bool&)>
QVariant numberVariant(PyObject* object)
{
  bool ok = false;
  const Read value = Reader(object, false, ok);
  return ok ? QVariant::fromValue(T(value)) : QVariant();
}

template <typename T>
constexpr auto intVariant = numberVariant<T, int, TarnwickConv::PyObjGetInt>;
template <typename T>
constexpr auto longLongVariant = numberVariant<T, qint64, TarnwickConv::PyObjGetLongLong>;
template <typename T>
constexpr auto doubleVariant = numberVariant<T, double, TarnwickConv::PyObjGetDouble>;

template <typename Map>
QVariant mapVariant(PyObject* object)
{
  QVariant result;
  TarnwickConv::pythonToMapVariant<Map>(object, result);
  return result;
}

// An object that gives no text (an enum value, one whose str() raises) gives no value.
QVariant stringVariant(PyObject* object)
{
  bool ok = false;
  const QString text = TarnwickConv::PyObjGetString(object, false, ok);
  return ok ? QVariant(text) : QVariant();
}

QVariant stringListVariant(PyObject* object)
{
  bool ok = false;
  const QStringList value = TarnwickConv::PyObjToStringList(object, false, ok);
  return ok ? QVariant(value) : QVariant();
}

// What a QByteArray argument takes. Anything else is refused rather than kept as an empty
// QByteArray: a dict key or list element that became one would be lost without a word.
QVariant bytesVariant(PyObject* object)
{
  bool ok = false;
  const QByteArray bytes = TarnwickConv::PyObjGetBytesAllowString(object, false, ok);
  return ok ? QVariant(bytes) : QVariant();
}

// ---------------------------------------------------------------- text of wrapped values

template <typename T>
QString isoDateText(const void* value)
{
  return static_cast<const T*>(value)->toString(Qt::ISODate);
}

QString urlText(const void* value)
{
  return static_cast<const QUrl*>(value)->toString();
}

template <typename First, typename... Rest>
QString numbersText(First first, Rest... rest)
{
  QString text = QString::number(first);
  ((text += QStringLiteral(", ") + QString::number(rest)), ...);
  return text;
}

template <typename T>
QString rectText(const void* value)
{
  const T* r = static_cast<const T*>(value);
  return numbersText(r->x(), r->y(), r->width(), r->height());
}

template <typename T>
QString sizeText(const void* value)
{
  const T* s = static_cast<const T*>(value);
  return numbersText(s->width(), s->height());
}

template <typename T>
QString pointText(const void* value)
{
  const T* p = static_cast<const T*>(value);
  return numbersText(p->x(), p->y());
}

// Qt's own debug form: in quotes, every byte that is not printable ASCII escaped (a NUL too),
// which shows binary data whole where the raw bytes would stop at the first NUL.
QString byteArrayText(const void* value)
{
  QString text;
  QDebug(&text).nospace() << *static_cast<const QByteArray*>(value);
  return text;
}

QString pixmapText(const void* value)
{
  return "Pixmap " + sizeText<QPixmap>(value);
}

QString imageText(const void* value)
{
  return "Image " + sizeText<QImage>(value);
}

// ---------------------------------------------------------------- contents of wrapped values

QByteArray byteArrayBytes(const void* value)
{
  QByteArray shared = *static_cast<const QByteArray*>(value);
  // Raw data (fromRawData) has no block to share: what shows it must not end with its owner.
  if (!shared.data_ptr().isMutable()) {
    return QByteArray(shared.constData(), shared.size());
  }
  return shared;
}

// ---------------------------------------------------------------- the table

constexpr bool plainSlot = true;

// Sorted by id.
constexpr TarnwickBuiltinConversion kRows[] = {
  // id, C++ -> Python, Python -> argument, Python -> QVariant, text, plain-data return slot, bytes
  {TarnwickTypeId::VariantParameter, variantToPython, variantArgument, nullptr, nullptr, false},
  {QMetaType::UnknownType, nullptr, nullptr, invalidVariant, nullptr, false},
  {QMetaType::Bool, boolToPython, boolArgument, boolVariant, nullptr, plainSlot},
  {QMetaType::Int, numberToPython<int, long, PyLong_FromLong>, putRangedInteger<qint32>,
   intVariant<int>, nullptr, plainSlot},
  {QMetaType::UInt, numberToPython<unsigned int, unsigned long, PyLong_FromUnsignedLong>,
   putRangedInteger<quint32>, intVariant<uint>, nullptr, plainSlot},
  {QMetaType::LongLong, numberToPython<qlonglong, long long, PyLong_FromLongLong>, longLongArgument,
   longLongVariant<qlonglong>, nullptr, plainSlot},
  {QMetaType::ULongLong, numberToPython<qulonglong, unsigned long long, PyLong_FromUnsignedLongLong>,
   unsignedLongLongArgument, numberVariant<qulonglong, quint64, TarnwickConv::PyObjGetULongLong>, nullptr,
   plainSlot},
  {QMetaType::Double, numberToPython<double, double, PyFloat_FromDouble>, floatingArgument<double>,
   doubleVariant<double>, nullptr, plainSlot},
  // Not made from a plain Python object as a QVariant.
  {QMetaType::QChar, qcharToPython, putRangedInteger<quint16>, nullptr, nullptr, plainSlot},
  {QMetaType::QVariantMap, mapToPython<QVariantMap>, nullptr, mapVariant<QVariantMap>, nullptr, false},
  {QMetaType::QVariantList, variantListToPython, nullptr, TarnwickConv::sequenceToVariantList, nullptr, false},
  {QMetaType::QString, stringToPython, persistentArgument<QString, TarnwickConv::PyObjGetString>, stringVariant,
   nullptr, false},
  {QMetaType::QStringList, stringListToPython, persistentArgument<QStringList, TarnwickConv::PyObjToStringList>,
   stringListVariant, nullptr, false},
  // A wrapped copy in Python, not bytes, which shows its bytes as a byte sequence.
  {QMetaType::QByteArray, nullptr, persistentArgument<QByteArray, TarnwickConv::PyObjGetBytesAllowString>,
   bytesVariant, byteArrayText, false, byteArrayBytes},
  {QMetaType::QDate, nullptr, nullptr, nullptr, isoDateText<QDate>, false},
  {QMetaType::QTime, nullptr, nullptr, nullptr, isoDateText<QTime>, false},
  {QMetaType::QDateTime, nullptr, nullptr, nullptr, isoDateText<QDateTime>, false},
  {QMetaType::QUrl, nullptr, nullptr, nullptr, urlText, false},
  {QMetaType::QRect, nullptr, nullptr, nullptr, rectText<QRect>, false},
  {QMetaType::QRectF, nullptr, nullptr, nullptr, rectText<QRectF>, false},
  {QMetaType::QSize, nullptr, nullptr, nullptr, sizeText<QSize>, false},
  {QMetaType::QSizeF, nullptr, nullptr, nullptr, sizeText<QSizeF>, false},
  {QMetaType::QPoint, nullptr, nullptr, nullptr, pointText<QPoint>, false},
  {QMetaType::QPointF, nullptr, nullptr, nullptr, pointText<QPointF>, false},
  {QMetaType::QVariantHash, mapToPython<QVariantHash>, nullptr, mapVariant<QVariantHash>, nullptr, false},
  {QMetaType::Long, numberToPython<long, long, PyLong_FromLong>, longLongArgument, longLongVariant<long>,
   nullptr, plainSlot},
  {QMetaType::Short, numberToPython<short, long, PyLong_FromLong>, putRangedInteger<qint16>,
   intVariant<short>, nullptr, plainSlot},
  {QMetaType::Char, charToPython, putRangedInteger<qint8>, intVariant<char>, nullptr, plainSlot},
  {QMetaType::ULong, numberToPython<unsigned long, unsigned long, PyLong_FromUnsignedLong>,
   unsignedLongLongArgument, longLongVariant<unsigned long>, nullptr, plainSlot},
  {QMetaType::UShort, numberToPython<unsigned short, long, PyLong_FromLong>, putRangedInteger<quint16>,
   intVariant<unsigned short>, nullptr, plainSlot},
  {QMetaType::UChar, numberToPython<unsigned char, long, PyLong_FromLong>, putRangedInteger<quint8>,
   intVariant<unsigned char>, nullptr, plainSlot},
  {QMetaType::Float, numberToPython<float, double, PyFloat_FromDouble>, floatingArgument<float>,
   doubleVariant<float>, nullptr, plainSlot},
  {QMetaType::QObjectStar, objectToPython, nullptr, nullptr, nullptr, false},
  {QMetaType::QVariant, variantToPython, nullptr, nullptr, nullptr, false},
  {QMetaType::Void, noneToPython, nullptr, nullptr, nullptr, false},
  {QMetaType::Nullptr, noneToPython, nullptr, nullptr, nullptr, false},
  {QMetaType::QPixmap, nullptr, nullptr, nullptr, pixmapText, false},
  {QMetaType::QImage, nullptr, nullptr, nullptr, imageText, false},
};

constexpr bool rowsAreSorted()
{
  for (std::size_t i = 1; i < std::size(kRows); i++) {
    if (kRows[i - 1].typeId >= kRows[i].typeId) {
      return false;
    }
  }
  return true;
}
static_assert(rowsAreSorted(), "findOtherRow searches the rows by id");

constexpr std::array<TarnwickBuiltinConversion, kIndexedIdCount> indexRows()
{
  std::array<TarnwickBuiltinConversion, kIndexedIdCount> index{};
  for (std::size_t i = 0; i < index.size(); i++) {
    index[i].typeId = int(i) + kFirstIndexedId;
  }
  for (const TarnwickBuiltinConversion& row : kRows) {
    if (row.typeId - kFirstIndexedId < kIndexedIdCount) {
      index[std::size_t(row.typeId - kFirstIndexedId)] = row;
    }
  }
  return index;
}

}  // namespace

constexpr std::array<TarnwickBuiltinConversion, kIndexedIdCount> indexedRows = indexRows();

const TarnwickBuiltinConversion* findOtherRow(int typeId)
{
  const auto* end = std::end(kRows);
  const auto* row = std::lower_bound(std::begin(kRows), end, typeId,
                                     [](const TarnwickBuiltinConversion& r, int id) { return r.typeId < id; });
  return row != end && row->typeId == typeId ? row : nullptr;
}

}  // namespace TarnwickBuiltinConversions
