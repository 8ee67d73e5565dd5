#include "TarnwickSlotDecorator.h"

// Minimal type record; its behaviour is filled in with the object types.
PyTypeObject TarnwickSlotDecorator_Type = {
  PyVarObject_HEAD_INIT(nullptr, 0)
  "Tarnwick.QtCore.Slot",        /* tp_name */
  sizeof(PyObject), /* tp_basicsize */
};
