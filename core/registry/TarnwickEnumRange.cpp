// The values of the enums behind the Python enum types, read from Qt's meta enums when the
// types are made, so that checking an argument costs one hash lookup and a comparison or a
// binary search.
#include "TarnwickEnumRange.h"

#include "TarnwickObjectPtr.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

struct EnumValues
{
  QByteArray qualifiedName;
  std::vector<quint32> values;  // sorted, as the 32 bits C++ receives
  quint32 bits = 0;             // every bit some value sets
  bool isFlags = false;
  bool combinable = false;      // a flags type, or an enum that has one
  bool open = false;
  // The values C++ lets it hold: of an open enum those its declaration gives, of another
  // enum the smallest bit-field that holds its keys.
  qint64 low = std::numeric_limits<qint32>::min();
  qint64 high = std::numeric_limits<quint32>::max();
  QByteArray enumName;          // of a flags type: the name of its enum
  // The enum's own name, of a flags type its enum's: the types of one enum share it, whatever
  // scope each was found in (Qt's meta object of a namespace, a wrapper re-declaring it).
  QByteArray family;
  PyObject* enumType = nullptr;   // of a flags type: the type of its enum, if it has one
  PyObject* flagsType = nullptr;  // the flags type of the family (borrowed, like the keys)
  // A flags type over several enums (QUrl::FormattingOptions): the names of its further
  // enums, and their types and those of their own flags types once paired.
  QList<QByteArray> furtherEnumNames;
  std::vector<PyObject*> furtherTypes;
  // Of such a further enum and of its own flags type: the flags type combining it.
  PyObject* widerFlagsType = nullptr;
};

// Touched with the interpreter lock held only; nodes stay put while others are added.
std::unordered_map<PyObject*, EnumValues>& records()
{
  static std::unordered_map<PyObject*, EnumValues> map;
  return map;
}

// Flags types over several enums by qualified name, with the names of their further enums.
QHash<QByteArray, QList<QByteArray>>& furtherEnumNamesOfFlags()
{
  static QHash<QByteArray, QList<QByteArray>> names;
  return names;
}

// Open enums by qualified name, with the values they may hold.
QHash<QByteArray, std::pair<qint64, qint64>>& openEnumNames()
{
  static QHash<QByteArray, std::pair<qint64, qint64>> names;
  return names;
}

// The smallest bit-field that holds every key of an enum without a fixed underlying type:
// 0..2^M-1, or -2^M..2^M-1 with a negative key. A combination of its bits may leave it (the
// sign bit of a mask key such as QMessageBox::ButtonMask), and is then no value of the enum.
void setBitFieldRange(EnumValues& record, const QMetaEnum& enumerator)
{
  qint64 lowest = 0;
  qint64 highest = 0;
  for (int k = 0; k < enumerator.keyCount(); k++) {
    lowest = std::min<qint64>(lowest, enumerator.value(k));
    highest = std::max<qint64>(highest, enumerator.value(k));
  }
  qint64 span = 1;
  while (span - 1 < highest || -span > lowest) {
    span <<= 1;
  }
  record.low = lowest < 0 ? -span : 0;
  record.high = span - 1;
}

// Whether the 32 bits of value, read signed where the range has negative values, lie in it.
bool withinRange(const EnumValues& record, qint64 value)
{
  const qint64 asHeld = record.low < 0 ? qint64(qint32(quint32(value))) : qint64(quint32(value));
  return asHeld >= record.low && asHeld <= record.high;
}

const EnumValues* recordOf(PyObject* type)
{
  const auto& map = records();
  const auto found = map.find(type);
  return found == map.end() ? nullptr : &found->second;
}

// "|" of two values of one family is a value of its flags type, of values of the enums a wider
// flags type combines one of that type (QUrl::FormattingOptions); anything else is an int.
PyObject* orOfFamily(PyObject* self, PyObject* other)
{
  if (!PyLong_Check(other)) {
    Py_RETURN_NOTIMPLEMENTED;
  }
  PyObject* plain = PyLong_Type.tp_as_number->nb_or(self, other);
  const EnumValues* record = recordOf(reinterpret_cast<PyObject*>(Py_TYPE(self)));
  if (!plain || !record) {
    return plain;
  }
  for (PyObject* flagsType : {record->flagsType, record->widerFlagsType}) {
    if (flagsType && TarnwickEnumRange::sameFamily(flagsType, Py_TYPE(other))) {
      PyObject* flags = PyObject_CallOneArg(flagsType, plain);
      Py_DECREF(plain);
      return flags;
    }
  }
  return plain;
}

PyMethodDef orMethod = {"__or__", orOfFamily, METH_O, nullptr};
PyMethodDef reflectedOrMethod = {"__ror__", orOfFamily, METH_O, nullptr};

void installOr(PyObject* type)
{
  for (PyMethodDef* method : {&orMethod, &reflectedOrMethod}) {
    TarnwickObjectPtr descriptor;
    descriptor.setNewRef(PyDescr_NewMethod(reinterpret_cast<PyTypeObject*>(type), method));
    if (!descriptor || PyObject_SetAttrString(type, method->ml_name, descriptor) < 0) {
      PyErr_Clear();
    }
  }
}

}  // namespace

void TarnwickEnumRange::addOpenEnum(const char* qualifiedName)
{
  addOpenEnum(qualifiedName, std::numeric_limits<qint32>::min(), std::numeric_limits<quint32>::max());
}

void TarnwickEnumRange::addOpenEnum(const char* qualifiedName, qint64 low, qint64 high)
{
  const QByteArray name(qualifiedName);
  openEnumNames().insert(name, {low, high});
  for (auto& entry : records()) {
    if (entry.second.qualifiedName == name) {
      entry.second.open = true;
      entry.second.low = low;
      entry.second.high = high;
    }
  }
}

void TarnwickEnumRange::addFlagsEnum(const char* qualifiedFlagsName, const char* enumName)
{
  QList<QByteArray>& names = furtherEnumNamesOfFlags()[QByteArray(qualifiedFlagsName)];
  if (!names.contains(enumName)) {
    names.append(enumName);
  }
}

void TarnwickEnumRange::add(PyObject* type, const QByteArray& scope, const QMetaEnum& enumerator)
{
  EnumValues record;
  record.qualifiedName = scope.isEmpty() ? QByteArray(enumerator.name()) : scope + "::" + enumerator.name();
  record.isFlags = enumerator.isFlag();
  record.combinable = record.isFlags;
  record.family = enumerator.enumName();
  if (record.isFlags) {
    record.enumName = enumerator.enumName();
    record.flagsType = type;
    record.furtherEnumNames = furtherEnumNamesOfFlags().value(record.qualifiedName);
  }
  for (int k = 0; k < enumerator.keyCount(); k++) {
    const quint32 value = quint32(enumerator.value(k));
    record.values.push_back(value);
    record.bits |= value;
  }
  std::sort(record.values.begin(), record.values.end());
  record.values.erase(std::unique(record.values.begin(), record.values.end()), record.values.end());
  // An enum without keys only gives an integer a type of its own (QCborTag).
  record.open = record.values.empty() || openEnumNames().contains(record.qualifiedName);
  if (const auto open = openEnumNames().constFind(record.qualifiedName); open != openEnumNames().constEnd()) {
    record.low = open->first;
    record.high = open->second;
  } else if (!record.isFlags && !record.open) {
    setBitFieldRange(record, enumerator);
  }
  const bool isFlags = record.isFlags;
  records()[type] = std::move(record);
  if (isFlags) {
    installOr(type);
  }
}

void TarnwickEnumRange::pairFlags(const QList<PyObject*>& typesOfOneClass)
{
  auto& map = records();
  for (PyObject* flagsType : typesOfOneClass) {
    const auto flags = map.find(flagsType);
    if (flags == map.end() || !flags->second.isFlags) {
      continue;
    }
    for (PyObject* enumType : typesOfOneClass) {
      const auto found = map.find(enumType);
      if (found == map.end() || found->second.isFlags ||
          qstrcmp(reinterpret_cast<PyTypeObject*>(enumType)->tp_name, flags->second.enumName.constData()) != 0) {
        continue;
      }
      found->second.combinable = true;
      found->second.flagsType = flagsType;
      found->second.bits |= flags->second.bits;
      flags->second.enumType = enumType;
      flags->second.bits |= found->second.bits;
      installOr(enumType);
    }
  }
  // Then the further enums of flags types over several, with their own flags types: their
  // values are the wider type's too, and "|" with its first enum's gives it.
  for (PyObject* flagsType : typesOfOneClass) {
    const auto flags = map.find(flagsType);
    if (flags == map.end() || !flags->second.isFlags || flags->second.furtherEnumNames.isEmpty()) {
      continue;
    }
    auto join = [&](PyObject* type) {
      EnumValues& joined = map.at(type);
      flags->second.furtherTypes.push_back(type);
      flags->second.bits |= joined.bits;
      joined.widerFlagsType = flagsType;
      installOr(type);
    };
    for (PyObject* enumType : typesOfOneClass) {
      const auto found = map.find(enumType);
      if (found == map.end() || found->second.isFlags ||
          !flags->second.furtherEnumNames.contains(reinterpret_cast<PyTypeObject*>(enumType)->tp_name)) {
        continue;
      }
      join(enumType);
      if (found->second.flagsType && found->second.flagsType != flagsType) {
        join(found->second.flagsType);
      }
    }
  }
}

bool TarnwickEnumRange::standsForItsEnum(PyObject* type, const char* enumName)
{
  const EnumValues* record = recordOf(type);
  return record && record->isFlags && !record->enumType && record->enumName == enumName;
}

void TarnwickEnumRange::forget(PyObject* type)
{
  records().erase(type);
}

bool TarnwickEnumRange::accepts(PyObject* type, qint64 value)
{
  if (value < std::numeric_limits<qint32>::min() || value > qint64(std::numeric_limits<quint32>::max())) {
    return false;
  }
  const EnumValues* record = recordOf(type);
  if (!record) {
    return true;
  }
  if (record->open) {
    // The value arrives as its 32 bits; a signed range reads them signed.
    return withinRange(*record, value);
  }
  const quint32 bits = quint32(value);
  if (record->combinable) {
    // A flags type holds any int; an enum only what its bit-field does.
    return (bits & ~record->bits) == 0 && (record->isFlags || withinRange(*record, value));
  }
  return std::binary_search(record->values.begin(), record->values.end(), bits);
}

bool TarnwickEnumRange::sameFamily(PyObject* parameterType, PyTypeObject* valueType)
{
  PyObject* type = reinterpret_cast<PyObject*>(valueType);
  if (type == parameterType) {
    return true;
  }
  const EnumValues* record = recordOf(parameterType);
  if (!record || !record->isFlags) {
    return false;
  }
  // A QObject class's enum may have two types, one from Qt's meta object and one re-declared
  // with its flags by the wrapper (QStyle::StateFlag): both belong to the flags type.
  const EnumValues* value = recordOf(type);
  if (record->enumType == type || (value && !value->isFlags && value->flagsType == parameterType)) {
    return true;
  }
  // A flags type over several enums takes the values of each and of their flags types.
  return (value && value->widerFlagsType == parameterType) ||
         std::find(record->furtherTypes.begin(), record->furtherTypes.end(), type) != record->furtherTypes.end();
}

bool TarnwickEnumRange::ofAnotherEnum(PyObject* parameterType, PyTypeObject* valueType)
{
  if (reinterpret_cast<PyObject*>(valueType) == parameterType) {
    return false;
  }
  const EnumValues* parameter = recordOf(parameterType);
  const EnumValues* value = recordOf(reinterpret_cast<PyObject*>(valueType));
  return parameter && value && parameter->family != value->family;
}

bool TarnwickEnumRange::isEnumType(PyTypeObject* type)
{
  return recordOf(reinterpret_cast<PyObject*>(type)) != nullptr;
}
