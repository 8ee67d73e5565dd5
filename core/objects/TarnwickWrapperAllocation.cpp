#include "TarnwickWrapperAllocation.h"

#include "TarnwickWrapperRecords.h"

#include <array>
#include <cstring>

namespace {

// Wrappers of the registry's classes are made and freed at a high rate (each value a call
// returns, each item handed out and dropped again): freed ones wait here for reuse, as the
// interpreter keeps its own small objects, instead of going back to its allocator and
// collector. Only the one layout all those classes share takes part: the wrapper record with
// the interpreter's managed dictionary and weak references before it, so that any of their
// types can take over any waiting object.
// Under AddressSanitizer none waits: a wrapper used after it was freed must still be caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr int MaxFreeWrappers = 0;
#else
constexpr int MaxFreeWrappers = 128;
#endif
std::array<PyObject*, MaxFreeWrappers> s_freeWrappers;
int s_freeWrapperCount = 0;

constexpr unsigned long SharedLayoutFlags = Py_TPFLAGS_HAVE_GC | Py_TPFLAGS_MANAGED_DICT | Py_TPFLAGS_MANAGED_WEAKREF;

inline bool hasSharedLayout(PyTypeObject* type)
{
  return type->tp_basicsize == Py_ssize_t(sizeof(TarnwickInstanceWrapper)) && type->tp_itemsize == 0 &&
         (type->tp_flags & SharedLayoutFlags) == SharedLayoutFlags;
}

}  // namespace

// The allocation of a registry class's instance: a waiting object when there is one, made as
// PyType_GenericAlloc makes a new one (zeroed, referencing its type, tracked by the collector).
PyObject* TarnwickWrapperAllocation::alloc(PyTypeObject* type, Py_ssize_t items)
{
  if (items != 0 || s_freeWrapperCount == 0 || !hasSharedLayout(type)) {
    return PyType_GenericAlloc(type, items);
  }
  PyObject* object = s_freeWrappers[--s_freeWrapperCount];
  // The type it had was kept alive while it waited.
  PyTypeObject* previousType = Py_TYPE(object);
  // The dictionary and weak reference slots before the object were cleared when it was
  // freed; the collector's link is that of an untracked object.
  std::memset(static_cast<void*>(object), 0, sizeof(TarnwickInstanceWrapper));
  (void)PyObject_Init(object, type);
  Py_DECREF(previousType);
  PyObject_GC_Track(object);
  return object;
}

// The release of a registry class's instance after its dealloc: kept for reuse while there is
// room. Only an object the collector no longer tracks waits; one it finalized keeps that mark
// in its link, which a new object must not inherit.
void TarnwickWrapperAllocation::release(void* memory)
{
  PyObject* object = static_cast<PyObject*>(memory);
  if (s_freeWrapperCount < MaxFreeWrappers && hasSharedLayout(Py_TYPE(object)) && !PyObject_GC_IsTracked(object) &&
      !PyObject_GC_IsFinalized(object)) {
    Py_INCREF(Py_TYPE(object));
    s_freeWrappers[s_freeWrapperCount++] = object;
    return;
  }
  PyObject_GC_Del(memory);
}

PyObject* TarnwickWrapperAllocation::newEmpty(PyTypeObject* type)
{
  // A wrapper of a wrapped class's own type is allocated without the attribute values
  // object's new gives every instance at once: most such wrappers (a value handed to an
  // override, a returned point) never get an attribute of their own, and the interpreter
  // makes the dictionary on the first one that is set. An object of a Python subclass
  // mostly sets its attributes in __init__: object's new gives it the values the class's
  // instances share their keys for, far smaller than a dictionary of its own. Abstract
  // classes keep object's new, which refuses them.
  const bool pythonSubclass = type->tp_base != &TarnwickInstanceWrapper_Type;
  PyObject* object = nullptr;
  if (pythonSubclass || (type->tp_flags & Py_TPFLAGS_IS_ABSTRACT)) {
    static PyObject* const noArguments = PyTuple_New(0);
    object = PyBaseObject_Type.tp_new(type, noArguments, nullptr);
  } else {
    object = type->tp_alloc(type, 0);
  }
  if (!object) {
    return nullptr;
  }
  TarnwickInstanceWrapper_Cast(object)->startEmpty();
  return object;
}
