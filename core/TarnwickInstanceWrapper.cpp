#include "TarnwickInstanceWrapper.h"

// Minimal type record; its behaviour is filled in with the object types.
PyTypeObject TarnwickInstanceWrapper_Type = {
  PyVarObject_HEAD_INIT(nullptr, 0)
  "Tarnwick.TarnwickInstanceWrapper",        /* tp_name */
  sizeof(PyObject), /* tp_basicsize */
  0,                /* tp_itemsize */
  nullptr,          /* tp_dealloc */
  0,                /* tp_vectorcall_offset */
  nullptr,          /* tp_getattr */
  nullptr,          /* tp_setattr */
  nullptr,          /* tp_as_async */
  nullptr,          /* tp_repr */
  nullptr,          /* tp_as_number */
  nullptr,          /* tp_as_sequence */
  nullptr,          /* tp_as_mapping */
  nullptr,          /* tp_hash */
  nullptr,          /* tp_call */
  nullptr,          /* tp_str */
  nullptr,          /* tp_getattro */
  nullptr,          /* tp_setattro */
  nullptr,          /* tp_as_buffer */
  Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE, /* tp_flags: every wrapped class derives from it */
};
