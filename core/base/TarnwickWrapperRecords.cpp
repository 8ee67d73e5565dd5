#include "TarnwickWrapperRecords.h"

namespace {

// CPython finalizes a collectable object once. A wrapper whose finalizer kept it for its
// parent (TarnwickInstanceWrapper_finalize) and that Python owns again must be looked at again
// when Python lets go of it: the mark sits in the lowest bit of the second word of the
// collector's header, which precedes the object (CPython 3.8 to 3.13).
void allowFinalizingAgain(PyObject* object)
{
#if PY_VERSION_HEX >= 0x03080000 && PY_VERSION_HEX < 0x030E0000 && !defined(Py_GIL_DISABLED)
  if (PyObject_IS_GC(object) && PyObject_GC_IsFinalized(object)) {
    reinterpret_cast<uintptr_t*>(object)[-1] &= ~uintptr_t(1);
  }
#else
  Q_UNUSED(object);
#endif
}

}  // namespace

QString TarnwickInstanceWrapper_neverInitialisedText(const TarnwickInstanceWrapper* self)
{
  const QString type = QString::fromUtf8(Py_TYPE(self)->tp_name);
  return "super-class __init__() of type " + type + " was never called: " + type +
         ".__init__ must call super().__init__() before the object is used";
}

void TarnwickInstanceWrapper::dropShellReference()
{
  allowFinalizingAgain(reinterpret_cast<PyObject*>(this));
  Py_DECREF(reinterpret_cast<PyObject*>(this));
}

void TarnwickInstanceWrapper::keepAlive(PyObject* object)
{
  if (object == Py_None || object == reinterpret_cast<PyObject*>(this)) {
    return;
  }
  PyObject* kept = keptDictionary();
  // A list stood for the elements the object now points to, which the caller may still take
  // out of it: what is held is the elements as they were.
  PyObject* held = PyList_Check(object) ? PyList_AsTuple(object) : (Py_INCREF(object), object);
  // By address: an object given twice is held once, and no object needs to be hashable.
  PyObject* key = kept && held ? PyLong_FromVoidPtr(held) : nullptr;
  if (!key || PyDict_SetItem(kept, key, held) < 0) {
    PyErr_Clear();
  }
  Py_XDECREF(key);
  Py_XDECREF(held);
}

void TarnwickInstanceWrapper::keepAliveAs(PyObject* key, PyObject* object)
{
  if (object == reinterpret_cast<PyObject*>(this)) {
    object = Py_None;
  }
  if (object == Py_None) {
    if (keptArguments && PyDict_DelItem(keptArguments, key) < 0) {
      PyErr_Clear();
    }
    return;
  }
  PyObject* kept = keptDictionary();
  PyObject* held = PyList_Check(object) ? PyList_AsTuple(object) : Py_NewRef(object);
  // What the key held before may be freed here, which runs no Python code of its own before
  // the new object is in place.
  if (!kept || !held || PyDict_SetItem(kept, key, held) < 0) {
    PyErr_Clear();
  }
  Py_XDECREF(held);
}

void TarnwickInstanceWrapper::releaseKept(PyObject* object)
{
  if (!keptArguments) {
    return;
  }
  // Collected first: removing an entry may free the object, which must not happen while the
  // dictionary is walked.
  PyObject* keys = PyList_New(0);
  if (!keys) {
    PyErr_Clear();
    return;
  }
  PyObject* key;
  PyObject* value;
  Py_ssize_t position = 0;
  while (PyDict_Next(keptArguments, &position, &key, &value)) {
    if (value == object && PyList_Append(keys, key) < 0) {
      PyErr_Clear();
      break;
    }
  }
  for (Py_ssize_t i = 0; i < PyList_GET_SIZE(keys); i++) {
    if (PyDict_DelItem(keptArguments, PyList_GET_ITEM(keys, i)) < 0) {
      PyErr_Clear();
    }
  }
  Py_DECREF(keys);
}
