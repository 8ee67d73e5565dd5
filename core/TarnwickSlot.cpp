#include "TarnwickSlot.h"

// Minimal type record; its behaviour is filled in with the object types.
PyTypeObject TarnwickSlotFunction_Type = {
  PyVarObject_HEAD_INIT(nullptr, 0)
  "builtin_qt_slot",        /* tp_name */
  sizeof(PyObject), /* tp_basicsize */
};
