#include "TarnwickSignal.h"

// Minimal type record; its behaviour is filled in with the object types.
PyTypeObject TarnwickSignalFunction_Type = {
  PyVarObject_HEAD_INIT(nullptr, 0)
  "QtCore.Signal",        /* tp_name */
  sizeof(PyObject), /* tp_basicsize */
};
