// The Slot decorator type.
#include "TarnwickSlotDecorator.h"

#include "TarnwickConversion.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickTypeRecord.h"

#include <QMetaObject>

namespace {

// Builds the decorator in two steps: the constructor turns the given Python types into C++ type
// names, and the call joins them with a function's name into a signature stored on that function.
// Between the steps the names live in two heap byte arrays owned by the decorator object. Both
// being non-null means it can still be applied. This helper frees them and nulls the pointers, so
// construction, application and deallocation can each run it without a double delete.
void releaseRecords(TarnwickSlotDecoratorObject* self)
{
  delete self->args;
  self->args = nullptr;
  delete self->resultType;
  self->resultType = nullptr;
}

int slotDecoratorInit(PyObject* object, PyObject* args, PyObject* kwargs)
{
  auto* self = reinterpret_cast<TarnwickSlotDecoratorObject*>(object);
  // Python may call __init__ again on the same object: the old records go first, and the decorator
  // can then be applied once more.
  releaseRecords(self);
  self->args = new QByteArray();
  self->resultType = new QByteArray();

  // The keywords are parsed alone: the positional arguments are the types.
  static const char* keywords[] = {"name", "result", nullptr};
  const char* name = nullptr;
  PyObject* result = nullptr;
  PyObject* noArgs = PyTuple_New(0);
  const bool parsed = PyArg_ParseTupleAndKeywords(noArgs, kwargs, "|sO:QtCore.Slot", const_cast<char**>(keywords),
                                                  &name, &result);
  Py_DECREF(noArgs);
  if (!parsed) {
    return -1;
  }
  if (name) {
    TarnwickDiagnostics::line(QByteArray("Slot name keyword is currently not supported! Ignoring name: ") + name);
  }
  if (result) {
    *self->resultType = TarnwickConv::getCPPTypeName(result);
    if (self->resultType->isEmpty()) {
      PyErr_Format(PyExc_TypeError, "Unknown Slot return type: %s", Py_TYPE(result)->tp_name);
      return -1;
    }
  } else {
    *self->resultType = "void";
  }
  // The order of the arguments is kept: the type names "int" and "double" become "int,double", and
  // no types give an empty text.
  QList<QByteArray> names;
  const Py_ssize_t count = PyTuple_Size(args);
  for (Py_ssize_t i = 0; i < count; i++) {
    PyObject* type = PyTuple_GET_ITEM(args, i);
    const QByteArray typeName = TarnwickConv::getCPPTypeName(type);
    if (typeName.isEmpty()) {
      PyErr_Format(PyExc_TypeError, "Unknown Slot argument type: %s", Py_TYPE(type)->tp_name);
      return -1;
    }
    names << typeName;
  }
  *self->args = names.join(',');
  return 0;
}

PyObject* slotDecoratorCall(PyObject* object, PyObject* args, PyObject* /*kwargs*/)
{
  auto* self = reinterpret_cast<TarnwickSlotDecoratorObject*>(object);
  if (PyTuple_Size(args) < 1) {
    PyErr_SetString(PyExc_TypeError, "Slot decorator needs the function to decorate");
    return nullptr;
  }
  PyObject* function = PyTuple_GET_ITEM(args, 0);
  if (!PyFunction_Check(function)) {
    // Something other than a plain Python function is handed back unchanged, with a reference for
    // the caller, and the records stay for a later application.
    Py_INCREF(function);
    return function;
  }
  // The records are released after the first application; a second one has nothing to record.
  if (!self->args || !self->resultType) {
    PyErr_SetString(PyExc_TypeError, "Slot decorator was already applied to a function");
    return nullptr;
  }
  PyObject* functionName = PyObject_GetAttrString(function, "__name__");
  if (!functionName) {
    return nullptr;
  }
  const char* nameText = PyUnicode_Check(functionName) ? PyUnicode_AsUTF8(functionName) : nullptr;
  if (!nameText) {
    Py_DECREF(functionName);
    PyErr_SetString(PyExc_TypeError, "Slot decorator needs a function with a name");
    return nullptr;
  }
  // For the result "void", a function named moved and the arguments "int,double" this gives "void
  // moved(int,double)".
  const QByteArray signature = QMetaObject::normalizedType(self->resultType->constData()) + " " + nameText + "("
                               + *self->args + ")";
  // Only now, because nameText points into memory that the name object owns.
  Py_DECREF(functionName);

  // Stacked decorators share one list: each returns the same function, so the one nearest to the
  // function adds its signature first.
  PyObject* slotTexts = PyObject_GetAttrString(function, "_qtSlots");
  if (!slotTexts) {
    PyErr_Clear();
    slotTexts = PyList_New(0);
    if (!slotTexts || PyObject_SetAttrString(function, "_qtSlots", slotTexts) < 0) {
      Py_XDECREF(slotTexts);
      return nullptr;
    }
  }
  PyObject* text = PyUnicode_FromString(signature.constData());
  const int appended = text && PyList_Check(slotTexts) ? PyList_Append(slotTexts, text) : -1;
  Py_XDECREF(text);
  // The function holds its own reference to the list, so the list outlives this one.
  Py_DECREF(slotTexts);
  if (appended < 0) {
    if (!PyErr_Occurred()) {
      PyErr_SetString(PyExc_TypeError, "_qtSlots of the function is not a list");
    }
    return nullptr;
  }
  // Done only after the signature is stored: an application that failed earlier can be repeated
  // with the same decorator.
  releaseRecords(self);
  Py_INCREF(function);
  return function;
}

void slotDecoratorDealloc(PyObject* object)
{
  releaseRecords(reinterpret_cast<TarnwickSlotDecoratorObject*>(object));
  Py_TYPE(object)->tp_free(object);
}

}  // namespace

PyTypeObject TarnwickSlotDecorator_Type = [] {
  PyTypeObject type = TarnwickTypeRecord::start("Tarnwick.QtCore.Slot", sizeof(TarnwickSlotDecoratorObject),
                                                Py_TPFLAGS_DEFAULT, "Slot(*types, result=type) -> Slot\n");
  type.tp_dealloc = slotDecoratorDealloc;
  type.tp_call = slotDecoratorCall;
  type.tp_init = slotDecoratorInit;
  // The records start null: the generic allocation zeroes the object.
  type.tp_new = PyType_GenericNew;
  return type;
}();
