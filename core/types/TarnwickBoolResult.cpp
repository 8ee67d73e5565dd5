/*
 * Defines a Python object that holds one C++ bool, which a script reads back through its truth
 * value or its repr. Initialising sets the value to false; the other slots only read it.
 */
#include "TarnwickWrapperRecords.h"

#include "TarnwickTypeRecord.h"

namespace {

int boolResultInit(PyObject* self, PyObject* args, PyObject* /*kwargs*/)
{
  if (args && PyTuple_Check(args) && PyTuple_GET_SIZE(args) > 0) {
    PyErr_SetString(PyExc_ValueError, "No arguments supported for BoolResult!");
    return -1;
  }
  // Calling __init__ again on an existing object puts it back to false too.
  reinterpret_cast<TarnwickBoolResultObject*>(self)->value = false;
  return 0;
}

PyObject* boolResultRepr(PyObject* self)
{
  return PyUnicode_FromString(reinterpret_cast<TarnwickBoolResultObject*>(self)->value ? "BoolResult(True)"
                                                                                        : "BoolResult(False)");
}

int boolResultBool(PyObject* self)
{
  return reinterpret_cast<TarnwickBoolResultObject*>(self)->value ? 1 : 0;
}

// Without nb_bool Python would take an object holding false as true, since the type sets no length
// slot either.
PyNumberMethods s_boolResultNumberMethods = [] {
  PyNumberMethods methods = {};
  methods.nb_bool = boolResultBool;
  return methods;
}();

}  // namespace

// tp_new is set to PyType_GenericNew at start-up, before the type is readied.
PyTypeObject TarnwickBoolResult_Type = [] {
  // Not a base type.
  PyTypeObject type = TarnwickTypeRecord::start("BoolResult", sizeof(TarnwickBoolResultObject), Py_TPFLAGS_DEFAULT,
                                                "Result object that is useful for bool* arguments");
  type.tp_repr = boolResultRepr;
  // The type stores only this pointer, so the table is a static that outlives the lambda.
  type.tp_as_number = &s_boolResultNumberMethods;
  type.tp_init = boolResultInit;
  return type;
}();
