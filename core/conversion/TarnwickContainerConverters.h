#pragma once
// Converters of container types built from plain values: lists and std::vectors of numbers,
// sets, pairs, lists of pairs and maps with int keys. Each instantiation is a PythonToCppConverter
// or a CppToPythonConverter (TarnwickConversion.h) and is reached only through the converter
// registries, under the QMetaType id of its container type (registered at start-up in
// TarnwickStartupConverters.cpp).
//
// The element types are resolved from the container's meta type name on the first call of an
// instantiation and kept. Elements are converted one by one with the single-value
// conversions (TarnwickConv::PyObjToQVariant, TarnwickConv::convertQtValueToPythonInternal),
// always leniently: the strict flag is ignored. Python gets immutable results: sequences
// become tuples, pairs 2-tuples, maps dicts. A Python -> C++ converter appends to the
// container it is given and never clears it.
#include "TarnwickConversion.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickMethodInfo.h"
#include "TarnwickUtils.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSet>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace TarnwickContainerDetail {

//! The container a conversion to Python reads, taken once, before anything is sized from it. C++
//! hands some containers by reference, and another thread may change them meanwhile (the
//! children of an object, which its own thread gives and takes): reading such a container twice
//! could size the result from one state and fill it from another. A copy of a Qt container
//! shares its data, without an allocation, and each change its owner makes from then on copies
//! the data for itself instead of reallocating what the copy reads; the conversion reads the
//! copy alone.
template <typename Container>
Container snapshotOf(const Container& container)
{
  return container;
}

//! Unless the inner types are known, writes "<converter name>: unknown inner type <container
//! type name>" to standard error (each call: the converter runs on, with what it can convert).
inline void checkInnerTypes(bool known, const char* converterName, int containerTypeId)
{
  if (!known) {
    TarnwickDiagnostics::line(QByteArray(converterName) + ": unknown inner type " + QMetaType(containerTypeId).name());
  }
}

//! Calls fn(item, index) for each item of a Python sequence, in order, and stops at the first
//! false. Not a sequence, an unreadable size or an item that cannot be fetched (whose error
//! stays set) also give false; IndexError before the reported size ends the sequence there.
//! fn borrows the item.
template <typename Fn>
bool forEachSequenceItem(PyObject* source, Fn fn)
{
  if (!PySequence_Check(source)) {
    return false;
  }
  const Py_ssize_t count = PySequence_Size(source);
  if (count < 0) {
    return false;
  }
  for (Py_ssize_t i = 0; i < count; i++) {
    bool ended = false;
    PyObject* item = TarnwickConv::sequenceItem(source, i, ended);
    if (ended) {
      break;
    }
    if (!item) {
      return false;
    }
    const bool ok = fn(item, i);
    Py_DECREF(item);
    if (!ok) {
      return false;
    }
  }
  return true;
}

//! The template arguments of a container type name, split at the top-level commas and trimmed:
//! "QMap<int, QList<int>>" gives "int" and "QList<int>".
inline QList<QByteArray> templateArguments(const QByteArray& typeName)
{
  const QByteArray inner = TarnwickMethodInfo::getInnerTemplateTypeName(typeName);
  QList<QByteArray> arguments;
  int depth = 0;
  int start = 0;
  for (int i = 0; i <= inner.size(); i++) {
    const char c = i < inner.size() ? inner.at(i) : ',';
    if (c == '<') {
      depth++;
    } else if (c == '>') {
      depth--;
    } else if (c == ',' && depth == 0) {
      arguments << inner.mid(start, i - start).trimmed();
      start = i + 1;
    }
  }
  if (arguments.size() == 1 && arguments.first().isEmpty()) {
    arguments.clear();
  }
  return arguments;
}

//! The element type name of a list container ("QList<int>" -> "int"). Qt names a std::vector
//! with its allocator ("std::vector<int,std::allocator<int>>"), so only the first template
//! argument counts; its name of the built-in byte-array list, "QByteArrayList", gives
//! "QByteArray".
inline QByteArray listElementTypeName(int containerTypeId)
{
  const QByteArray containerName(QMetaType(containerTypeId).name());
  const QList<QByteArray> arguments = templateArguments(containerName);
  return arguments.isEmpty() ? TarnwickMethodInfo::getInnerListTypeName(containerName) : arguments.first();
}

//! The id of the element type of a list container; 0 when Qt knows no such type.
inline int singleInnerTypeId(int containerTypeId)
{
  return TarnwickUtils::metaTypeIdFromTypeName(listElementTypeName(containerTypeId));
}

//! The id of the index-th template argument (0 when Qt knows no such type).
inline int templateArgumentTypeId(int containerTypeId, int index)
{
  const QList<QByteArray> arguments = templateArguments(QByteArray(QMetaType(containerTypeId).name()));
  return index < arguments.size() ? TarnwickUtils::metaTypeIdFromTypeName(arguments.at(index)) : 0;
}

//! Converts one Python item into an element of type T (element type id given); false when
//! the item gives no valid QVariant of that type.
template <typename T>
bool elementFromPython(PyObject* item, int elementTypeId, T& element)
{
  QVariant v = TarnwickConv::PyObjToQVariant(item, elementTypeId);
  if (!v.isValid()) {
    return false;
  }
  if constexpr (std::is_same_v<T, QVariant>) {
    TarnwickConv::guardObjectsIn(v);   // an element C++ keeps as a QVariant, as a QVariant parameter is
    element = std::move(v);
  } else {
    const QMetaType target = QMetaType::fromType<T>();
    if (v.metaType() == target || v.userType() == target.id()) {
      element = *static_cast<const T*>(v.constData());
    } else {
      // A conversion Qt cannot do leaves the zero or default value.
      T converted{};
      QMetaType::convert(v.metaType(), v.constData(), target, &converted);
      element = converted;
    }
  }
  return true;
}

//! A new reference to the Python form of one element; None when its conversion gives nothing.
inline PyObject* elementToPython(int elementTypeId, const void* element)
{
  PyObject* object = TarnwickConv::convertQtValueToPythonInternal(elementTypeId, element);
  if (!object) {
    PyErr_Clear();
    object = Py_NewRef(Py_None);
  }
  return object;
}

template <typename List, typename T>
void appendElement(List& list, const T& value)
{
  if constexpr (std::is_same_v<List, std::vector<T>>) {
    list.push_back(value);
  } else {
    list.append(value);
  }
}

}  // namespace TarnwickContainerDetail

// ---------------------------------------------------------------- value-type lists

//! Any Python sequence (a str or bytes object included) into a QList or std::vector of T.
template <typename ListType, typename T>
bool TarnwickConvertPythonListToListOfValueType(PyObject* source, void* target, int typeId, bool /*strict*/)
{
  static const int innerType = TarnwickContainerDetail::singleInnerTypeId(typeId);
  TarnwickContainerDetail::checkInnerTypes(innerType != 0, "TarnwickConvertPythonListToListOfValueType", typeId);
  if constexpr (std::is_same_v<T, QByteArray>) {
    if (PyUnicode_Check(source)) {
      return false;   // a text is one byte array, not a list of its letters
    }
  }
  ListType& list = *static_cast<ListType*>(target);
  return TarnwickContainerDetail::forEachSequenceItem(source, [&](PyObject* item, Py_ssize_t) {
    T value{};
    if (!TarnwickContainerDetail::elementFromPython<T>(item, innerType, value)) {
      return false;
    }
    TarnwickContainerDetail::appendElement(list, value);  // std::vector<bool> stores one bit
    return true;
  });
}

//! A tuple with the converted elements of a QList or std::vector of T.
template <typename ListType, typename T>
PyObject* TarnwickConvertListOfValueTypeToPythonList(const void* source, int typeId)
{
  static const int innerType = TarnwickContainerDetail::singleInnerTypeId(typeId);
  TarnwickContainerDetail::checkInnerTypes(innerType != 0, "TarnwickConvertListOfValueTypeToPythonList", typeId);
  const ListType list = TarnwickContainerDetail::snapshotOf(*static_cast<const ListType*>(source));
  PyObject* result = PyTuple_New(Py_ssize_t(list.size()));
  if (!result) {
    return nullptr;
  }
  Py_ssize_t index = 0;
  for (auto it = list.begin(); it != list.end(); ++it, ++index) {
    const T value = *it;  // std::vector<bool>: the bit read into a bool
    PyTuple_SET_ITEM(result, index, TarnwickContainerDetail::elementToPython(innerType, &value));
  }
  return result;
}

// ---------------------------------------------------------------- sets

//! The items of any Python iterable (a set, a sequence) into a QSet of T.
template <typename SetType, typename T>
bool TarnwickConvertPythonToSetOfValueType(PyObject* source, void* target, int typeId, bool /*strict*/)
{
  static const int innerType = TarnwickContainerDetail::singleInnerTypeId(typeId);
  TarnwickContainerDetail::checkInnerTypes(innerType != 0, "TarnwickConvertPythonToSetOfValueType", typeId);
  PyObject* items = PySequence_Fast(source, "");
  if (!items) {
    PyErr_Clear();  // not iterable: no set
    return false;
  }
  SetType& set = *static_cast<SetType*>(target);
  const bool ok = TarnwickContainerDetail::forEachSequenceItem(items, [&](PyObject* item, Py_ssize_t) {
    T value{};
    if (!TarnwickContainerDetail::elementFromPython<T>(item, innerType, value)) {
      return false;
    }
    set.insert(value);
    return true;
  });
  Py_DECREF(items);
  return ok;
}

//! A tuple of the elements of a QSet of T, as a list of them gives, in ascending order (the
//! set's own order is its hash order, which differs from run to run).
template <typename SetType, typename T>
PyObject* TarnwickConvertSetOfValueTypeToPython(const void* source, int typeId)
{
  QList<T> values = TarnwickContainerDetail::snapshotOf(*static_cast<const SetType*>(source)).values();
  std::sort(values.begin(), values.end());
  return TarnwickConvertListOfValueTypeToPythonList<QList<T>, T>(&values, typeId);
}

// ---------------------------------------------------------------- pairs

//! A Python sequence of exactly two items into a std::pair (QPair) of T1 and T2.
template <typename T1, typename T2>
bool TarnwickConvertPythonToPair(PyObject* source, void* target, int typeId, bool /*strict*/)
{
  static const int innerType1 = TarnwickContainerDetail::templateArgumentTypeId(typeId, 0);
  static const int innerType2 = TarnwickContainerDetail::templateArgumentTypeId(typeId, 1);
  TarnwickContainerDetail::checkInnerTypes(innerType1 && innerType2, "TarnwickConvertPythonToPair", typeId);
  if (!PySequence_Check(source) || PySequence_Size(source) != 2) {
    PyErr_Clear();  // a sequence whose size cannot be read is simply not a pair
    return false;
  }
  auto& pair = *static_cast<std::pair<T1, T2>*>(target);
  for (int i = 0; i < 2; i++) {
    PyObject* item = PySequence_GetItem(source, i);
    if (!item) {
      return false;
    }
    const bool ok = i == 0 ? TarnwickContainerDetail::elementFromPython<T1>(item, innerType1, pair.first)
                           : TarnwickContainerDetail::elementFromPython<T2>(item, innerType2, pair.second);
    Py_DECREF(item);
    if (!ok) {
      return false;
    }
  }
  return true;
}

//! A 2-tuple (first, second) of a std::pair (QPair) of T1 and T2.
template <typename T1, typename T2>
PyObject* TarnwickConvertPairToPython(const void* source, int typeId)
{
  static const int innerType1 = TarnwickContainerDetail::templateArgumentTypeId(typeId, 0);
  static const int innerType2 = TarnwickContainerDetail::templateArgumentTypeId(typeId, 1);
  TarnwickContainerDetail::checkInnerTypes(innerType1 && innerType2, "TarnwickConvertPairToPython", typeId);
  const auto& pair = *static_cast<const std::pair<T1, T2>*>(source);
  PyObject* result = PyTuple_New(2);
  if (!result) {
    return nullptr;
  }
  PyTuple_SET_ITEM(result, 0, TarnwickContainerDetail::elementToPython(innerType1, &pair.first));
  PyTuple_SET_ITEM(result, 1, TarnwickContainerDetail::elementToPython(innerType2, &pair.second));
  return result;
}

// ---------------------------------------------------------------- lists of pairs

//! A Python sequence of 2-item sequences into a list of std::pair of T1 and T2.
template <typename ListType, typename T1, typename T2>
bool TarnwickConvertPythonListToListOfPair(PyObject* source, void* target, int typeId, bool /*strict*/)
{
  static const int pairType = TarnwickContainerDetail::singleInnerTypeId(typeId);
  TarnwickContainerDetail::checkInnerTypes(pairType != 0, "TarnwickConvertPythonListToListOfPair", typeId);
  ListType& list = *static_cast<ListType*>(target);
  return TarnwickContainerDetail::forEachSequenceItem(source, [&](PyObject* item, Py_ssize_t) {
    std::pair<T1, T2> pair{};
    if (!TarnwickConvertPythonToPair<T1, T2>(item, &pair, pairType, false)) {
      return false;
    }
    TarnwickContainerDetail::appendElement(list, pair);
    return true;
  });
}

//! A tuple of 2-tuples of a list of std::pair of T1 and T2.
template <typename ListType, typename T1, typename T2>
PyObject* TarnwickConvertListOfPairToPythonList(const void* source, int typeId)
{
  static const int pairType = TarnwickContainerDetail::singleInnerTypeId(typeId);
  TarnwickContainerDetail::checkInnerTypes(pairType != 0, "TarnwickConvertListOfPairToPythonList", typeId);
  const ListType list = TarnwickContainerDetail::snapshotOf(*static_cast<const ListType*>(source));
  PyObject* result = PyTuple_New(Py_ssize_t(list.size()));
  if (!result) {
    return nullptr;
  }
  Py_ssize_t index = 0;
  for (auto it = list.begin(); it != list.end(); ++it, ++index) {
    PyObject* pair = TarnwickConvertPairToPython<T1, T2>(&*it, pairType);
    if (!pair) {
      PyErr_Clear();
      pair = Py_NewRef(Py_None);
    }
    PyTuple_SET_ITEM(result, index, pair);
  }
  return result;
}

// ---------------------------------------------------------------- maps

namespace TarnwickContainerDetail {

//! Fills a map from the items of a Python mapping: readKey(key object, key&) and the value's
//! element conversion must both succeed for every item; a later equal key replaces the earlier
//! value. A mapping whose items cannot be read converts to nothing: a failure, not an empty map.
template <typename MapType, typename T, typename ReadKey>
bool mapFromPython(PyObject* source, MapType& map, int valueTypeId, ReadKey readKey)
{
  if (!PyMapping_Check(source)) {
    return false;
  }
  PyObject* items = PyMapping_Items(source);
  if (!items) {
    PyErr_Clear();
    return false;
  }
  bool ok = true;
  const Py_ssize_t count = PyList_GET_SIZE(items);
  for (Py_ssize_t i = 0; ok && i < count; i++) {
    PyObject* pair = PyList_GET_ITEM(items, i);
    typename MapType::key_type key{};
    T value{};
    ok = PyTuple_Check(pair) && PyTuple_GET_SIZE(pair) == 2 && readKey(PyTuple_GET_ITEM(pair, 0), key) &&
         elementFromPython<T>(PyTuple_GET_ITEM(pair, 1), valueTypeId, value);
    if (ok) {
      map.insert(key, value);
    }
  }
  Py_DECREF(items);
  return ok;
}

//! A dict of a map in its own order: makeKey(key) gives a new reference to each key's Python
//! form (an item whose key gives none is left out).
template <typename MapType, typename MakeKey>
PyObject* mapToPython(const MapType& source, int valueTypeId, MakeKey makeKey)
{
  const MapType map = snapshotOf(source);
  PyObject* result = PyDict_New();
  if (!result) {
    return nullptr;
  }
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
    PyObject* key = makeKey(it.key());
    PyObject* value = elementToPython(valueTypeId, &it.value());
    if (key && PyDict_SetItem(result, key, value) < 0) {
      PyErr_Clear();   // an unhashable key form: the item is left out
    }
    Py_XDECREF(key);
    Py_DECREF(value);
  }
  return result;
}

}  // namespace TarnwickContainerDetail

//! A Python mapping into a QMap<int, T> or QHash<int, T>. Keys are read as ints leniently
//! (floats floored, objects with __index__); a later equal key replaces the earlier value.
template <typename MapType, typename T>
bool TarnwickConvertPythonToIntegerMap(PyObject* source, void* target, int typeId, bool /*strict*/)
{
  static const int innerType = TarnwickContainerDetail::templateArgumentTypeId(typeId, 1);
  TarnwickContainerDetail::checkInnerTypes(innerType != 0, "TarnwickConvertPythonToIntegerMap", typeId);
  return TarnwickContainerDetail::mapFromPython<MapType, T>(
    source, *static_cast<MapType*>(target), innerType, [](PyObject* item, int& key) {
      bool ok = false;
      key = TarnwickConv::PyObjGetInt(item, false, ok);
      return ok;
    });
}

//! A dict with int keys of a QMap<int, T> (ascending keys) or QHash<int, T> (hash order).
template <typename MapType, typename T>
PyObject* TarnwickConvertIntegerMapToPython(const void* source, int typeId)
{
  static const int innerType = TarnwickContainerDetail::templateArgumentTypeId(typeId, 1);
  TarnwickContainerDetail::checkInnerTypes(innerType != 0, "TarnwickConvertIntegerMapToPython", typeId);
  return TarnwickContainerDetail::mapToPython(*static_cast<const MapType*>(source), innerType,
                                              [](int key) { return PyLong_FromLong(key); });
}

//! A Python mapping into a QMap<K, T> whose keys are values too (QMap<QDate, QTextCharFormat>):
//! keys and values convert as the elements of a list of their type do.
template <typename MapType, typename K, typename T>
bool TarnwickConvertPythonToValueMap(PyObject* source, void* target, int /*typeId*/, bool /*strict*/)
{
  const int keyType = QMetaType::fromType<K>().id();
  return TarnwickContainerDetail::mapFromPython<MapType, T>(
    source, *static_cast<MapType*>(target), QMetaType::fromType<T>().id(),
    [keyType](PyObject* item, K& key) { return TarnwickContainerDetail::elementFromPython<K>(item, keyType, key); });
}

//! A dict of a QMap<K, T> whose keys are values (ascending keys), each key and value as one
//! element of a list of its type.
template <typename MapType, typename K, typename T>
PyObject* TarnwickConvertValueMapToPython(const void* source, int /*typeId*/)
{
  const int keyType = QMetaType::fromType<K>().id();
  return TarnwickContainerDetail::mapToPython(
    *static_cast<const MapType*>(source), QMetaType::fromType<T>().id(),
    [keyType](const K& key) { return TarnwickContainerDetail::elementToPython(keyType, &key); });
}
