/*
 * Creates the type objects of wrapped classes and of their Python subclasses, and ties each to a
 * class info. Python calls the allocation first and the initialiser second, and the wrappedClass
 * pointer carries the outcome from one to the other: set, the type comes from the registry; null,
 * it is a Python subclass that must find its class info through its bases.
 */
#include "TarnwickClassWrapper.h"

#include "TarnwickClassInfo.h"
#include "TarnwickPrivate.h"

#include <cstddef>

// Checked only for 64-bit Python 3.12, where 936 bytes are a heap type of 920 and two pointers of
// 8.
static_assert(sizeof(void*) != 8 || PY_VERSION_HEX < 0x030C0000 || PY_VERSION_HEX >= 0x030D0000
                || sizeof(TarnwickClassWrapper) == 936,
              "a class object is a heap type followed by two pointers");

PyObject* TarnwickClassWrapper_alloc(PyTypeObject* metatype, Py_ssize_t items)
{
  // The allocator of type takes its size from the metatype it is given, so the block has room for
  // the two extra pointers as well as for the items.
  PyObject* object = PyType_Type.tp_alloc(metatype, items);
  if (!object) {
    return nullptr;
  }
  auto* wrapper = reinterpret_cast<TarnwickClassWrapper*>(object);
  // Without a runtime the class info stays null, just as for a class statement, and init then
  // looks to the bases.
  Tarnwick* runtime = Tarnwick::self();
  // A class statement in Python finds nothing handed over and gets its class info in init.
  wrapper->wrappedClass = runtime ? runtime->p()->currentClassInfoForClassWrapperCreation() : nullptr;
  wrapper->subclassInfo = nullptr;
  return object;
}

int TarnwickClassWrapper_init(TarnwickClassWrapper* self, PyObject* args, PyObject* kwargs)
{
  // The initialiser of type runs first, so bad arguments end the creation before any subclass
  // record is made.
  if (PyType_Type.tp_init(reinterpret_cast<PyObject*>(self), args, kwargs) < 0) {
    return -1;
  }
  self->subclassInfo = nullptr;
  // Class info handed over during allocation marks a registry class, which keeps a null
  // subclassInfo.
  if (self->wrappedClass) {
    return 0;
  }
  // A Python subclass: take the class info of the nearest base made by the registry.
  PyTypeObject* base = reinterpret_cast<PyTypeObject*>(self)->tp_base;
  // Stops at the first base whose metatype is exactly this one, which may itself be a Python
  // subclass. With A from the registry, B(A) and C(B), the walk for C ends at B, whose
  // wrappedClass was already copied from A, so C gets A's class info too.
  while (base && Py_TYPE(base) != &TarnwickClassWrapper_Type) {
    base = base->tp_base;
  }
  // The chain ran out past object: no base has this metatype, so there is no class info to take.
  if (!base) {
    PyErr_Format(PyExc_TypeError, "type %s is not derived from TarnwickClassWrapper",
                 reinterpret_cast<PyTypeObject*>(self)->tp_name);
    return -1;
  }
  self->wrappedClass = reinterpret_cast<TarnwickClassWrapper*>(base)->wrappedClass;
  // Each Python subclass gets a record of its own, while the class info is shared with its base.
  self->subclassInfo = new TarnwickDynamicClassInfo();
  return 0;
}

PyTypeObject TarnwickClassWrapper_Type = {
  PyVarObject_HEAD_INIT(nullptr, 0)
  "Tarnwick.TarnwickClassWrapper",                            /* tp_name */
  sizeof(TarnwickClassWrapper),                               /* tp_basicsize */
  0,                                                          /* tp_itemsize */
  nullptr,                                                    /* tp_dealloc */
  0,                                                          /* tp_vectorcall_offset */
  nullptr,                                                    /* tp_getattr */
  nullptr,                                                    /* tp_setattr */
  nullptr,                                                    /* tp_as_async */
  nullptr,                                                    /* tp_repr */
  nullptr,                                                    /* tp_as_number */
  nullptr,                                                    /* tp_as_sequence */
  nullptr,                                                    /* tp_as_mapping */
  nullptr,                                                    /* tp_hash */
  nullptr,                                                    /* tp_call */
  nullptr,                                                    /* tp_str */
  nullptr,                                                    /* tp_getattro */
  nullptr,                                                    /* tp_setattro */
  nullptr,                                                    /* tp_as_buffer */
  Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE,                   /* tp_flags */
  nullptr,                                                    /* tp_doc */
  nullptr,                                                    /* tp_traverse */
  nullptr,                                                    /* tp_clear */
  nullptr,                                                    /* tp_richcompare */
  0,                                                          /* tp_weaklistoffset */
  nullptr,                                                    /* tp_iter */
  nullptr,                                                    /* tp_iternext */
  nullptr,                                                    /* tp_methods */
  nullptr,                                                    /* tp_members */
  nullptr,                                                    /* tp_getset */
  nullptr,                                                    /* tp_base: type, set at start-up */
  nullptr,                                                    /* tp_dict */
  nullptr,                                                    /* tp_descr_get */
  nullptr,                                                    /* tp_descr_set */
  0,                                                          /* tp_dictoffset */
  reinterpret_cast<initproc>(TarnwickClassWrapper_init),     /* tp_init */
  TarnwickClassWrapper_alloc,                                 /* tp_alloc */
};
