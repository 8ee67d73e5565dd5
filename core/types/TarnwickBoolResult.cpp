#include "TarnwickWrapperRecords.h"

namespace {

int boolResultInit(PyObject* self, PyObject* args, PyObject* /*kwargs*/)
{
  if (args && PyTuple_Check(args) && PyTuple_GET_SIZE(args) > 0) {
    PyErr_SetString(PyExc_ValueError, "No arguments supported for BoolResult!");
    return -1;
  }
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

PyNumberMethods s_boolResultNumberMethods = [] {
  PyNumberMethods methods = {};
  methods.nb_bool = boolResultBool;
  return methods;
}();

}  // namespace

// tp_new is set to PyType_GenericNew at start-up, before the type is readied.
PyTypeObject TarnwickBoolResult_Type = {
  PyVarObject_HEAD_INIT(nullptr, 0)
  "BoolResult",                                      /* tp_name */
  sizeof(TarnwickBoolResultObject),                  /* tp_basicsize */
  0,                                                 /* tp_itemsize */
  nullptr,                                           /* tp_dealloc */
  0,                                                 /* tp_vectorcall_offset */
  nullptr,                                           /* tp_getattr */
  nullptr,                                           /* tp_setattr */
  nullptr,                                           /* tp_as_async */
  boolResultRepr,                                    /* tp_repr */
  &s_boolResultNumberMethods,                                  /* tp_as_number */
  nullptr,                                           /* tp_as_sequence */
  nullptr,                                           /* tp_as_mapping */
  nullptr,                                           /* tp_hash */
  nullptr,                                           /* tp_call */
  nullptr,                                           /* tp_str */
  nullptr,                                           /* tp_getattro */
  nullptr,                                           /* tp_setattro */
  nullptr,                                           /* tp_as_buffer */
  Py_TPFLAGS_DEFAULT,                                /* tp_flags: not a base type */
  "Result object that is useful for bool* arguments", /* tp_doc */
  nullptr,                                           /* tp_traverse */
  nullptr,                                           /* tp_clear */
  nullptr,                                           /* tp_richcompare */
  0,                                                 /* tp_weaklistoffset */
  nullptr,                                           /* tp_iter */
  nullptr,                                           /* tp_iternext */
  nullptr,                                           /* tp_methods */
  nullptr,                                           /* tp_members */
  nullptr,                                           /* tp_getset */
  nullptr,                                           /* tp_base */
  nullptr,                                           /* tp_dict */
  nullptr,                                           /* tp_descr_get */
  nullptr,                                           /* tp_descr_set */
  0,                                                 /* tp_dictoffset */
  boolResultInit,                                    /* tp_init */
};
