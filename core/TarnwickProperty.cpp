#include "TarnwickProperty.h"

// Minimal type record; its behaviour is filled in with the object types.
PyTypeObject TarnwickProperty_Type = {
  PyVarObject_HEAD_INIT(nullptr, 0)
  "Tarnwick.QtCore.Property",        /* tp_name */
  sizeof(PyObject), /* tp_basicsize */
};
