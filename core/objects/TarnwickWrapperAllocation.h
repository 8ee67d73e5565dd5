#pragma once
// The allocation of the Python objects that wrap C++ objects: what a wrapped class's new makes,
// and the allocation slots of the registry's classes, whose freed objects wait for reuse. It
// lies with the wrapping, which makes most wrappers, so that wrapping a C++ object runs down
// the layers only; the wrapper types (types/) install it.
#include "TarnwickExport.h"

namespace TarnwickWrapperAllocation {

//! A new wrapper of the type that holds nothing yet (new reference), or null with an error set:
//! what the new of the wrapper type and its subclasses makes.
TARNWICK_EXPORT PyObject* newEmpty(PyTypeObject* type);
//! The type's allocation slot for a class of the registry's own: a waiting object when there is
//! one, else a new one.
PyObject* alloc(PyTypeObject* type, Py_ssize_t items);
//! The type's release slot to match: the object waits for reuse while there is room.
void release(void* memory);

}  // namespace TarnwickWrapperAllocation
