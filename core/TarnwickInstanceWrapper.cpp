#include "TarnwickInstanceWrapper.h"

// Minimal type record; its behaviour is filled in with the object types.
PyTypeObject TarnwickInstanceWrapper_Type = {
  PyVarObject_HEAD_INIT(nullptr, 0)
  "Tarnwick.TarnwickInstanceWrapper",        /* tp_name */
  sizeof(PyObject), /* tp_basicsize */
};
