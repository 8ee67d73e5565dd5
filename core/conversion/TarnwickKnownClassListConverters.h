#pragma once
// Converters of lists of a wrapped value class (a QList or std::vector of QDate, QRect,
// QColor and the like). Python passes a sequence of wrapped objects and receives a tuple of
// wrapped copies owned by Python. The core library registers instances for its built-in
// value classes at start-up; binding modules register their own instances the same way.
//
// The element class is looked up (TarnwickWrapperRegistry::getClassInfo) by each instance and
// kept once found; until then every call looks again, so a list converted before a later
// module registers its element class converts once that module has run. The runtime starts
// once per process, so the kept class info never outlives its registry.
#include "TarnwickContainerConverters.h"
#include "TarnwickConversion.h"
#include "TarnwickWrapperRecords.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickClassInfo.h"
#include "TarnwickMethodInfo.h"
#include "TarnwickWrapperRegistry.h"

#include <QMetaType>

#include <type_traits>
#include <vector>

namespace TarnwickKnownClassDetail {

//! The class info of the element class of a container type, null when it is unknown.
inline TarnwickClassInfo* elementClassInfo(int containerTypeId)
{
  // "QList<QDate>" and "std::vector<QDate,std::allocator<QDate>>" give "QDate", Qt's name of
  // the built-in byte-array list "QByteArrayList" gives "QByteArray".
  const QByteArray elementName = TarnwickContainerDetail::listElementTypeName(containerTypeId);
  TarnwickWrapperRegistry* registry = TarnwickWrapperRegistry::current();
  if (elementName.isEmpty() || !registry) {
    return nullptr;
  }
  return registry->getClassInfo(elementName);
}

//! The element class of the container type, kept in cache once found: a miss is not kept, so
//! that a class registered later is found by the next call.
inline TarnwickClassInfo* cachedElementClassInfo(TarnwickClassInfo*& cache, int containerTypeId)
{
  if (!cache) {
    cache = elementClassInfo(containerTypeId);
  }
  return cache;
}

//! Writes "<converter name>: unknown inner type for <container type name>" to standard error.
inline void reportUnknownElementClass(const char* converterName, int containerTypeId)
{
  TarnwickDiagnostics::line(QByteArray(converterName) + ": unknown inner type for " +
                            QMetaType(containerTypeId).name());
}

//! Raises the TypeError of an element that cannot be converted and returns false.
inline bool failElement(int containerTypeId, Py_ssize_t index, const char* reason)
{
  PyErr_Format(PyExc_TypeError, "cannot convert element %zd to %s: %s", index, QMetaType(containerTypeId).name(),
               reason);
  return false;
}

}  // namespace TarnwickKnownClassDetail

//! A Python sequence of wrapped objects of class T (or of classes derived from it) into a
//! QList or std::vector of T, each element a copy. Any other element (None, a number, a
//! wrapper of an unrelated class) fails the conversion; the strict flag makes no difference.
template <typename ListType, typename T>
bool TarnwickConvertPythonListToListOfKnownClass(PyObject* source, void* target, int metaTypeId, bool /*strict*/)
{
  static TarnwickClassInfo* knownInnerType = nullptr;
  TarnwickClassInfo* const innerType = TarnwickKnownClassDetail::cachedElementClassInfo(knownInnerType, metaTypeId);
  if (!innerType) {
    TarnwickKnownClassDetail::reportUnknownElementClass("TarnwickConvertPythonListToListOfKnownClass", metaTypeId);
  }
  ListType& list = *static_cast<ListType*>(target);
  return TarnwickContainerDetail::forEachSequenceItem(source, [&](PyObject* item, Py_ssize_t i) {
    if (!TarnwickInstanceWrapper_Check(item)) {
      return false;
    }
    if (!innerType) {
      // Without the class there is nothing to cast the wrapper to.
      return TarnwickKnownClassDetail::failElement(metaTypeId, i, "its element class is not registered");
    }
    auto* wrapper = reinterpret_cast<TarnwickInstanceWrapper*>(item);
    TarnwickWrapperRegistry* registry = TarnwickWrapperRegistry::current();
    if (wrapper->watchesObject && registry->watchedObjectGone(wrapper)) {
      registry->raiseWatchedObjectGone(wrapper);
      return false;
    }
    bool ok = false;
    void* object = TarnwickConv::castWrapperTo(wrapper, innerType, ok);
    if (!ok) {
      return false;
    }
    if (!object) {
      // A wrapper whose C++ object is gone has nothing to copy.
      return TarnwickKnownClassDetail::failElement(metaTypeId, i, "the wrapper holds no C++ object");
    }
    if constexpr (std::is_same_v<ListType, std::vector<T>>) {
      list.push_back(*static_cast<T*>(object));
    } else {
      list.append(*static_cast<T*>(object));
    }
    return true;
  });
}

//! A tuple of new wrappers, each owning a copy of one element of a QList or std::vector of T.
template <typename ListType, typename T>
PyObject* TarnwickConvertListOfKnownClassToPythonList(const void* source, int metaTypeId)
{
  static TarnwickClassInfo* knownInnerType = nullptr;
  TarnwickClassInfo* const innerType = TarnwickKnownClassDetail::cachedElementClassInfo(knownInnerType, metaTypeId);
  if (!innerType) {
    TarnwickKnownClassDetail::reportUnknownElementClass("TarnwickConvertListOfKnownClassToPythonList", metaTypeId);
  }
  const ListType& list = *static_cast<const ListType*>(source);
  if (!innerType && !list.empty()) {
    PyErr_Format(PyExc_TypeError, "cannot convert %s to Python: its element class is not registered",
                 QMetaType(metaTypeId).name());
    return nullptr;
  }
  PyObject* result = PyTuple_New(Py_ssize_t(list.size()));
  if (!result) {
    return nullptr;
  }
  Py_ssize_t index = 0;
  for (auto it = list.begin(); it != list.end(); ++it, ++index) {
    T* copy = new T(*it);
    PyObject* wrapper = TarnwickWrapperRegistry::current()->wrapPtrOfClass(copy, innerType);
    if (!wrapper || !TarnwickInstanceWrapper_Check(wrapper)) {
      Py_XDECREF(wrapper);
      delete copy;
      Py_DECREF(result);
      if (!PyErr_Occurred()) {
        PyErr_Format(PyExc_TypeError, "cannot wrap an element of %s", QMetaType(metaTypeId).name());
      }
      return nullptr;
    }
    // The copy is destroyed with its Python object.
    reinterpret_cast<TarnwickInstanceWrapper*>(wrapper)->ownedByRuntime = true;
    PyTuple_SET_ITEM(result, index, wrapper);
  }
  return result;
}
