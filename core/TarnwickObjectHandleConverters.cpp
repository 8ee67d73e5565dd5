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
