#pragma once
// Converters of lists of a wrapped value class (a QList or std::vector of QDate, QRect,
// QColor and the like). Python passes a sequence of wrapped objects and receives a tuple of
// wrapped copies owned by Python. The core library registers instances for its built-in
// value classes at start-up; binding modules register their own instances the same way.
//
// The element class is looked up (TarnwickClassRegistry::getClassInfo) by each instance and
// kept once found; until then every call looks again, so a list converted before a later
// module registers its element class converts once that module has run. The runtime starts
// once per process, so the kept class info never outlives its registry.
#include "TarnwickExport.h"
#include "TarnwickPythonInclude.h"

#include <QtGlobal>

class TarnwickClassInfo;

namespace TarnwickKnownClassDetail {

//! Fills the list at `target` from the Python sequence, appending a copy of each element;
//! `elementClass` keeps the element class once found.
TARNWICK_EXPORT bool listFromPython(PyObject* source, void* target, int listTypeId, TarnwickClassInfo*& elementClass,
                                    void (*append)(void* list, const void* element));
//! A tuple of wrappers owning copies of the list's `count` elements (new reference).
TARNWICK_EXPORT PyObject* listToPython(const void* source, int listTypeId, TarnwickClassInfo*& elementClass,
                                       qsizetype count, const void* (*at)(const void* list, qsizetype index),
                                       void* (*copy)(const void* element), void (*destroy)(void* element));

}  // namespace TarnwickKnownClassDetail

//! A Python sequence of wrapped objects of class T (or of classes derived from it) into a
//! QList or std::vector of T, each element a copy. Any other element (None, a number, a
//! wrapper of an unrelated class) fails the conversion; the strict flag makes no difference.
template <typename ListType, typename T>
bool TarnwickConvertPythonListToListOfKnownClass(PyObject* source, void* target, int metaTypeId, bool /*strict*/)
{
  static TarnwickClassInfo* knownInnerType = nullptr;
  return TarnwickKnownClassDetail::listFromPython(source, target, metaTypeId, knownInnerType,
                                                  [](void* list, const void* element) {
                                                    static_cast<ListType*>(list)->push_back(*static_cast<const T*>(element));
                                                  });
}

//! A tuple of new wrappers, each owning a copy of one element of a QList or std::vector of T.
template <typename ListType, typename T>
PyObject* TarnwickConvertListOfKnownClassToPythonList(const void* source, int metaTypeId)
{
  static TarnwickClassInfo* knownInnerType = nullptr;
  // Read from one copy, whose size is the count (TarnwickContainerDetail::snapshotOf).
  const ListType list = *static_cast<const ListType*>(source);
  return TarnwickKnownClassDetail::listToPython(
      &list, metaTypeId, knownInnerType, qsizetype(list.size()),
      [](const void* l, qsizetype index) -> const void* { return &(*static_cast<const ListType*>(l))[index]; },
      [](const void* element) -> void* { return new T(*static_cast<const T*>(element)); },
      [](void* element) { delete static_cast<T*>(element); });
}
