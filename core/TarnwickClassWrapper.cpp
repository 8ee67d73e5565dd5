#include "TarnwickClassWrapper.h"

// Minimal type record; its behaviour is filled in with the object types.
PyTypeObject TarnwickClassWrapper_Type = {
  PyVarObject_HEAD_INIT(nullptr, 0)
  "Tarnwick.TarnwickClassWrapper",        /* tp_name */
  sizeof(PyObject), /* tp_basicsize */
};
