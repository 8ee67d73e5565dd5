// Registry converters of the object handles: a TarnwickObjectPtr or TarnwickSafeObjectPtr
// value is a Python object, so it passes unchanged in both directions. Every Python object,
// None included, is a valid handle value, in the strict pass too.
#include "TarnwickConversion.h"

#include "TarnwickObjectPtr.h"

bool TarnwickConv::convertToTarnwickObjectPtr(PyObject* source, void* target, int, bool)
{
  static_cast<TarnwickObjectPtr*>(target)->setObject(source);
  return true;
}

bool TarnwickConv::convertToTarnwickSafeObjectPtr(PyObject* source, void* target, int, bool)
{
  // setObject changes the references inside a TarnwickGILScope.
  static_cast<TarnwickSafeObjectPtr*>(target)->setObject(source);
  return true;
}

PyObject* TarnwickConv::convertFromTarnwickObjectPtr(const void* source, int)
{
  PyObject* object = static_cast<const TarnwickObjectPtr*>(source)->object();
  if (!object) {
    Py_RETURN_NONE;
  }
  Py_INCREF(object);
  return object;
}

PyObject* TarnwickConv::convertFromTarnwickSafeObjectPtr(const void* source, int)
{
  PyObject* object = static_cast<const TarnwickSafeObjectPtr*>(source)->object();
  if (!object) {
    Py_RETURN_NONE;
  }
  Py_INCREF(object);
  return object;
}

bool TarnwickConv::convertToQListOfTarnwickObjectPtr(PyObject* source, void* target, int, bool)
{
  if (!PySequence_Check(source)) {
    return false;
  }
  const Py_ssize_t count = PySequence_Size(source);
  if (count < 0) {
    return false;
  }
  auto* list = static_cast<QList<TarnwickObjectPtr>*>(target);
  for (Py_ssize_t i = 0; i < count; i++) {
    // The handle keeps its own reference; the temporary one goes with item.
    TarnwickObjectPtr item;
    item.setNewRef(PySequence_GetItem(source, i));
    if (!item) {
      // The sequence refused an item it reported: its Python error stays set.
      return false;
    }
    list->append(item);
  }
  return true;
}

PyObject* TarnwickConv::convertFromQListOfTarnwickObjectPtr(const void* source, int)
{
  const auto* list = static_cast<const QList<TarnwickObjectPtr>*>(source);
  PyObject* result = PyTuple_New(list->size());
  if (!result) {
    return nullptr;
  }
  for (qsizetype i = 0; i < list->size(); i++) {
    PyTuple_SET_ITEM(result, i, convertFromTarnwickObjectPtr(&list->at(i), 0));
  }
  return result;
}
