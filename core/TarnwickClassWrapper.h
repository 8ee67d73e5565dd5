#pragma once
// The metatype of every wrapped class: each wrapped class's Python type is an object of
// TarnwickClassWrapper_Type, and so is every Python subclass of such a class.
#include "TarnwickExport.h"

class TarnwickClassInfo;
class TarnwickDynamicClassInfo;

//! The record of a wrapped class's Python type: a heap type plus its class info.
struct TarnwickClassWrapper
{
  PyHeapTypeObject _base;
  //! The wrapped class; for a Python subclass the nearest base made by the registry.
  TarnwickClassInfo* wrappedClass;
  //! Null for a class made by the registry; the record of a Python subclass otherwise.
  TarnwickDynamicClassInfo* subclassInfo;

  TarnwickClassInfo* classInfo() const { return wrappedClass; }
};

extern TARNWICK_EXPORT PyTypeObject TarnwickClassWrapper_Type;

//! Allocates a class object and hands over the class info stored for its creation.
PyObject* TarnwickClassWrapper_alloc(PyTypeObject* metatype, Py_ssize_t items);
//! Recognises a Python subclass of a wrapped class and gives it its base's class info.
int TarnwickClassWrapper_init(TarnwickClassWrapper* self, PyObject* args, PyObject* kwargs);
