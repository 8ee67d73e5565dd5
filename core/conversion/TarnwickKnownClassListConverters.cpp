// The element-independent part of the converters of lists of a wrapped value class; the
// templates of the header add only what depends on the element type.
#include "TarnwickKnownClassListConverters.h"

#include "TarnwickClassInfo.h"
#include "TarnwickContainerConverters.h"
#include "TarnwickConversion.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickWrapperRecords.h"
#include "TarnwickClassRegistry.h"
#include "TarnwickObjectWatching.h"
#include "TarnwickWrapping.h"

#include <QMetaType>

namespace {

//! The class info of the element class of a container type, null when it is unknown.
TarnwickClassInfo* elementClassInfo(int listTypeId)
{
  // "QList<QDate>" and "std::vector<QDate,std::allocator<QDate>>" give "QDate", Qt's name of
  // the built-in byte-array list "QByteArrayList" gives "QByteArray".
  const QByteArray elementName = TarnwickContainerDetail::listElementTypeName(listTypeId);
  TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();
  if (elementName.isEmpty() || !classes) {
    return nullptr;
  }
  return classes->getClassInfo(elementName);
}

//! The element class of the container type, kept in cache once found: a miss is not kept, so
//! that a class registered later is found by the next call. A miss writes "<converter name>:
//! unknown inner type for <container type name>" to standard error.
TarnwickClassInfo* cachedElementClassInfo(TarnwickClassInfo*& cache, int listTypeId, const char* converterName)
{
  if (!cache) {
    cache = elementClassInfo(listTypeId);
    if (!cache) {
      TarnwickDiagnostics::line(QByteArray(converterName) + ": unknown inner type for " +
                                QMetaType(listTypeId).name());
    }
  }
  return cache;
}

//! Raises the TypeError of an element that cannot be converted and returns false.
bool failElement(int listTypeId, Py_ssize_t index, const char* reason)
{
  PyErr_Format(PyExc_TypeError, "cannot convert element %zd to %s: %s", index, QMetaType(listTypeId).name(), reason);
  return false;
}

}  // namespace

bool TarnwickKnownClassDetail::listFromPython(PyObject* source, void* target, int listTypeId,
                                                    TarnwickClassInfo*& elementClass,
                                                    void (*append)(void* list, const void* element))
{
  TarnwickClassInfo* const innerType =
      cachedElementClassInfo(elementClass, listTypeId, "TarnwickConvertPythonListToListOfKnownClass");
  return TarnwickContainerDetail::forEachSequenceItem(source, [&](PyObject* item, Py_ssize_t i) {
    if (!TarnwickInstanceWrapper_Check(item)) {
      return false;
    }
    if (!innerType) {
      // Without the class there is nothing to cast the wrapper to.
      return failElement(listTypeId, i, "its element class is not registered");
    }
    auto* wrapper = reinterpret_cast<TarnwickInstanceWrapper*>(item);
    if (wrapper->watchesObject && TarnwickInstanceWrapper_watchedObjectGone(wrapper)) {
      TarnwickInstanceWrapper_raiseWatchedObjectGone(wrapper);
      return false;
    }
    bool ok = false;
    void* object = TarnwickConv::castWrapperTo(wrapper, innerType, ok);
    if (!ok) {
      return false;
    }
    if (!object) {
      // A wrapper whose C++ object is gone has nothing to copy.
      return failElement(listTypeId, i, "the wrapper holds no C++ object");
    }
    append(target, object);
    return true;
  });
}

PyObject* TarnwickKnownClassDetail::listToPython(const void* source, int listTypeId,
                                                       TarnwickClassInfo*& elementClass, qsizetype count,
                                                       const void* (*at)(const void* list, qsizetype index),
                                                       void* (*copy)(const void* element),
                                                       void (*destroy)(void* element))
{
  TarnwickClassInfo* const innerType =
      cachedElementClassInfo(elementClass, listTypeId, "TarnwickConvertListOfKnownClassToPythonList");
  if (!innerType && count > 0) {
    PyErr_Format(PyExc_TypeError, "cannot convert %s to Python: its element class is not registered",
                 QMetaType(listTypeId).name());
    return nullptr;
  }
  PyObject* result = PyTuple_New(Py_ssize_t(count));
  if (!result) {
    return nullptr;
  }
  for (qsizetype index = 0; index < count; ++index) {
    void* element = copy(at(source, index));
    PyObject* wrapper = TarnwickWrapping::instance()->wrapPtrOfClass(element, innerType);
    if (!wrapper || !TarnwickInstanceWrapper_Check(wrapper)) {
      Py_XDECREF(wrapper);
      destroy(element);
      Py_DECREF(result);
      if (!PyErr_Occurred()) {
        PyErr_Format(PyExc_TypeError, "cannot wrap an element of %s", QMetaType(listTypeId).name());
      }
      return nullptr;
    }
    // The copy is destroyed with its Python object.
    reinterpret_cast<TarnwickInstanceWrapper*>(wrapper)->adoptCopy();
    PyTuple_SET_ITEM(result, Py_ssize_t(index), wrapper);
  }
  return result;
}
