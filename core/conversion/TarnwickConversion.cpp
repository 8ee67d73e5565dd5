// C++ values and QVariants to Python objects, and the converter registries.
#include "TarnwickConversion.h"

#include "TarnwickBuiltinConversions.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickWrapperRegistry.h"

#include <cstring>

QHash<int, PythonToCppConverter*> TarnwickConv::_pythonToMetaTypeConverters;
QHash<int, CppToPythonConverter*> TarnwickConv::_metaTypeToPythonConverters;
SequenceToVariantListHook* TarnwickConv::_pythonSequenceToQVariantListCB = nullptr;

int TarnwickConv::pointerListTypeId()
{
  static const int id = QMetaType::fromType<QList<void*>>().id();
  return id;
}

namespace {

// True for the meta types of TarnwickObjectPtr and TarnwickSafeObjectPtr: their values are
// Python objects, never C++ values to be wrapped.
bool isObjectHandleType(int typeId)
{
  return typeId > 0 && (typeId == QMetaType::fromType<TarnwickObjectPtr>().id() ||
                        typeId == QMetaType::fromType<TarnwickSafeObjectPtr>().id());
}

PyObject* newNone()
{
  Py_RETURN_NONE;
}

// Fills a new tuple or list with one str per element.
template <PyObject* (*MakeSequence)(Py_ssize_t), int (*SetItem)(PyObject*, Py_ssize_t, PyObject*)>
PyObject* stringsToPySequence(const QStringList& list)
{
  PyObject* result = MakeSequence(list.size());
  if (!result) {
    return nullptr;
  }
  for (qsizetype i = 0; i < list.size(); i++) {
    PyObject* item = TarnwickConv::QStringToPyObject(list.at(i));
    SetItem(result, i, item ? item : newNone());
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
  char16_t maxUnit = 0;
  bool surrogates = false;
  for (qsizetype i = 0; i < size; i++) {
    const char16_t unit = units[i];
    maxUnit = unit > maxUnit ? unit : maxUnit;
    surrogates = surrogates || (unit >= 0xD800 && unit < 0xE000);
  }
  if (!surrogates) {
    PyObject* result = PyUnicode_New(size, maxUnit);
    if (!result) {
      return nullptr;
    }
    if (maxUnit < 0x100) {
      Py_UCS1* data = PyUnicode_1BYTE_DATA(result);
      for (qsizetype i = 0; i < size; i++) {
        data[i] = Py_UCS1(units[i]);
      }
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

PyObject* TarnwickConv::QVariantListToPyObject(const QVariantList& list)
{
  PyObject* result = PyTuple_New(list.size());
  if (!result) {
    return nullptr;
  }
  for (qsizetype i = 0; i < list.size(); i++) {
    PyObject* item = QVariantToPyObject(list.at(i));
    PyTuple_SET_ITEM(result, i, item ? item : newNone());
  }
  PyErr_Clear();
  return result;
}

PyObject* TarnwickConv::QVariantMapToPyObject(const QVariantMap& map)
{
  return mapToPython(map);
}

PyObject* TarnwickConv::QVariantHashToPyObject(const QVariantHash& hash)
{
  return mapToPython(hash);
}

PyObject* TarnwickConv::GetPyBool(bool value)
{
  return PyBool_FromLong(value);
}

template <typename Map>
PyObject* TarnwickConv::mapToPython(const Map& map)
{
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
