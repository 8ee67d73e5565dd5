#include "TarnwickBoolResult.h"

// Minimal type record; its behaviour is filled in with the object types.
PyTypeObject TarnwickBoolResult_Type = {
  PyVarObject_HEAD_INIT(nullptr, 0)
  "BoolResult",        /* tp_name */
  sizeof(PyObject), /* tp_basicsize */
};
