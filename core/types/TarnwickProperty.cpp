// The Property declaration type.
#include "TarnwickProperty.h"

#include "TarnwickConversion.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickSignal.h"
#include "TarnwickTypeRecord.h"

namespace {

// Stores a function argument: None, or none given, means none.
PyObject* functionOrNull(PyObject* object)
{
  // The result is borrowed like the argument, so a caller that keeps it takes its own reference.
  return object == Py_None ? nullptr : object;
}

// Takes over the caller's reference to args, so a freshly built tuple can be passed inline. A null
// result means the call raised, and the Python exception stays set for the caller.
PyObject* callWith(PyObject* function, PyObject* args)
{
  PyObject* result = PyObject_CallObject(function, args);
  Py_DECREF(args);
  return result;
}

// Accepts only functions made by def or lambda: a built-in, a bound method or an object with
// __call__ gets the TypeError, and the field keeps its old value.
bool setFunction(PyObject*& field, PyObject* function, const char* message)
{
  if (!PyFunction_Check(function)) {
    PyErr_SetString(PyExc_TypeError, message);
    return false;
  }
  Py_INCREF(function);
  // The field holds the new function before the old one is released, because that release can run
  // Python code that looks at this property.
  Py_XSETREF(field, function);
  return true;
}

// The record is null until __init__ has run, for instance after a bare Property.__new__(Property).
// Null comes back with the exception set, so callers just return.
TarnwickPropertyData* dataOf(PyObject* self)
{
  TarnwickPropertyData* data = reinterpret_cast<TarnwickPropertyObject*>(self)->data;
  if (!data) {
    PyErr_SetString(PyExc_TypeError, "Property is not initialized.");
  }
  return data;
}

// Makes function the property's fget or fset, as its decorator form does: the property itself.
PyObject* setAccessor(PyObject* self, PyObject* function, PyObject* TarnwickPropertyData::*field, const char* message)
{
  TarnwickPropertyData* data = dataOf(self);
  // Either failure has already set its exception. On success the same object is returned with a
  // new reference, so a def decorated with @x.setter leaves its name bound to this property, not
  // to a copy.
  return data && setFunction(data->*field, function, message) ? Py_NewRef(self) : nullptr;
}

PyObject* setterMethod(PyObject* self, PyObject* function)
{
  return setAccessor(self, function, &TarnwickPropertyData::fset, "Property needs a callable as fset.");
}

PyObject* getterMethod(PyObject* self, PyObject* function)
{
  return setAccessor(self, function, &TarnwickPropertyData::fget, "Property needs a callable as fget.");
}

int propertyInit(PyObject* self, PyObject* args, PyObject* kwargs)
{
  auto* object = reinterpret_cast<TarnwickPropertyObject*>(self);
  // A second __init__ starts from a fresh record.
  delete object->data;
  // Attached to the object before the arguments are parsed, so the early error returns below need
  // no cleanup: propertyDealloc or the next __init__ deletes it.
  object->data = new TarnwickPropertyData();
  TarnwickPropertyData* data = object->data;

  static const char* keywords[] = {"type", "fget", "fset", "freset", "fdel", "doc", "designable", "scriptable",
                                   "stored", "user", "constant", "final", "notify", nullptr};
  PyObject* type = nullptr;
  PyObject* fget = nullptr;
  PyObject* fset = nullptr;
  PyObject* freset = nullptr;
  PyObject* fdel = nullptr;
  PyObject* doc = nullptr;
  PyObject* notify = nullptr;
  // The "b" format units write one byte each, hence unsigned char; an omitted argument leaves its
  // default here untouched.
  unsigned char designable = 1, scriptable = 1, stored = 1, user = 0, constant = 0, final = 0;
  // Only type is required. The parsed objects are borrowed, and "O!" makes notify a signal object
  // or a TypeError, so an explicit None is refused there, unlike for the functions and doc.
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|OOOOObbbbbbO!:QtCore.QProperty", const_cast<char**>(keywords),
                                   &type, &fget, &fset, &freset, &fdel, &doc, &designable, &scriptable, &stored,
                                   &user, &constant, &final, &TarnwickSignalFunction_Type, &notify)) {
    return -1;
  }
  data->cppType = TarnwickConv::getCPPTypeName(type);
  if (data->cppType.isEmpty()) {
    PyErr_Format(PyExc_TypeError, "Unknown Property type: %s", Py_TYPE(type)->tp_name);
    return -1;
  }
  // Property(int, None, f) stores a null fget and f as fset, so reading fails in callGetter while
  // writing works. These functions are stored without the type check that setFunction makes.
  data->fget = Py_XNewRef(functionOrNull(fget));
  data->fset = Py_XNewRef(functionOrNull(fset));
  data->freset = Py_XNewRef(functionOrNull(freset));
  data->fdel = Py_XNewRef(functionOrNull(fdel));
  data->doc = Py_XNewRef(functionOrNull(doc));
  data->notify = Py_XNewRef(notify);
  data->designable = designable;
  data->scriptable = scriptable;
  data->stored = stored;
  data->user = user;
  data->constant = constant;
  data->final = final;
  // Passing fdel only reports this line; the property is still created.
  if (data->fdel) {
    TarnwickDiagnostics::line("Property: fdel is not yet supported!");
  }
  return 0;
}

void propertyDealloc(PyObject* self)
{
  auto* object = reinterpret_cast<TarnwickPropertyObject*>(self);
  delete object->data;
  object->data = nullptr;
  Py_TYPE(self)->tp_free(self);
}

// Calling the property on a function makes that function the getter: @Property(int) on a def.
PyObject* propertyCall(PyObject* self, PyObject* args, PyObject* /*kwargs*/)
{
  if (PyTuple_Size(args) != 1) {
    PyErr_SetString(PyExc_TypeError, "Property expects a single callable.");
    return nullptr;
  }
  return getterMethod(self, PyTuple_GET_ITEM(args, 0));
}

// Falls back to None without a doc or before __init__. The table below gives __doc__ no setter, so
// it is read-only from Python.
PyObject* propertyDoc(PyObject* self, void*)
{
  TarnwickPropertyData* data = reinterpret_cast<TarnwickPropertyObject*>(self)->data;
  PyObject* doc = data && data->doc ? data->doc : Py_None;
  Py_INCREF(doc);
  return doc;
}

PyMethodDef propertyMethods[] = {
  {"setter", setterMethod, METH_O, "Sets the fset function."},
  {"getter", getterMethod, METH_O, "Sets the fget function."},
  {"write", setterMethod, METH_O, "Sets the fset function."},
  {"read", getterMethod, METH_O, "Sets the fget function."},
  {nullptr, nullptr, 0, nullptr}};

PyGetSetDef propertyGetSet[] = {{"__doc__", propertyDoc, nullptr, nullptr, nullptr},
                                {nullptr, nullptr, nullptr, nullptr, nullptr}};

}  // namespace

PyTypeObject TarnwickProperty_Type = [] {
  PyTypeObject type = TarnwickTypeRecord::start(
    "Tarnwick.QtCore.Property", sizeof(TarnwickPropertyObject), Py_TPFLAGS_DEFAULT,
    "Property(type, fget=None, fset=None, freset=None, fdel=None, doc=None,\n"
    "         designable=True, scriptable=True, stored=True, user=False,\n"
    "         constant=False, final=False, notify=None) -> Property\n");
  type.tp_dealloc = propertyDealloc;
  type.tp_call = propertyCall;
  type.tp_methods = propertyMethods;
  type.tp_getset = propertyGetSet;
  type.tp_init = propertyInit;
  // Generic allocation zeroes the object, which gives the null data pointer that dataOf and
  // propertyInit rely on.
  type.tp_new = PyType_GenericNew;
  return type;
}();

// Releases Python references, so the interpreter lock must be held when a record is deleted.
TarnwickPropertyData::~TarnwickPropertyData()
{
  Py_CLEAR(fget);
  Py_CLEAR(fset);
  Py_CLEAR(freset);
  Py_CLEAR(fdel);
  Py_CLEAR(notify);
  Py_CLEAR(doc);
}

PyObject* TarnwickPropertyData::callGetter(PyObject* wrapper)
{
  if (!fget) {
    PyErr_SetString(PyExc_TypeError, "Property is write only.");
    return nullptr;
  }
  // The parentheses in the format make a one-element tuple, which PyObject_CallObject needs; a
  // plain "O" would give the wrapper itself.
  return callWith(fget, Py_BuildValue("(O)", wrapper));
}

bool TarnwickPropertyData::callSetter(PyObject* wrapper, PyObject* value)
{
  if (!fset) {
    PyErr_SetString(PyExc_TypeError, "Property is read only.");
    return false;
  }
  PyObject* result = callWith(fset, Py_BuildValue("(OO)", wrapper, value));
  Py_XDECREF(result);
  // What the setter returns is dropped, and the pointer is only compared with null after its
  // release. False means that a Python exception is set.
  return result != nullptr;
}

bool TarnwickPropertyData::callReset(PyObject* wrapper)
{
  if (!freset) {
    PyErr_SetString(PyExc_TypeError, "Property is not resettable.");
    return false;
  }
  PyObject* result = callWith(freset, Py_BuildValue("(O)", wrapper));
  Py_XDECREF(result);
  return result != nullptr;
}
