#include "TarnwickArgumentTuple.h"

// Items are written over None and None over items without counting its references: it is
// immortal from 3.12 on.
static_assert(PY_VERSION_HEX >= 0x030C0000, "None is immortal");

namespace {

constexpr Py_ssize_t KeptLengths = 3;

// Index n - 1 holds the tuple of length n, filled with None between calls. All of it is
// touched with the interpreter lock held only.
PyObject* s_kept[KeptLengths] = {};

}  // namespace

TarnwickArgumentTuple::TarnwickArgumentTuple(PyObject* const* items, Py_ssize_t count)
{
  PyObject** kept = count >= 1 && count <= KeptLengths ? &s_kept[count - 1] : nullptr;
  if (kept && *kept && Py_REFCNT(*kept) == 1) {
    // Only the keeper holds it: no call that is still running reads it (a call made by
    // this one's arguments' conversion finds it in use and makes its own).
    _tuple = Py_NewRef(*kept);
    _kept = true;
    for (Py_ssize_t i = 0; i < count; i++) {
      PyTuple_SET_ITEM(_tuple, i, Py_NewRef(items[i]));   // over None, which is immortal
    }
    return;
  }
  _tuple = PyTuple_New(count);
  if (!_tuple) {
    return;
  }
  for (Py_ssize_t i = 0; i < count; i++) {
    PyTuple_SET_ITEM(_tuple, i, Py_NewRef(items[i]));
  }
  if (kept && !*kept) {
    *kept = Py_NewRef(_tuple);
    _kept = true;
  }
}

TarnwickArgumentTuple::~TarnwickArgumentTuple()
{
  if (!_kept) {
    Py_XDECREF(_tuple);
    return;
  }
  const Py_ssize_t count = PyTuple_GET_SIZE(_tuple);
  PyObject*& kept = s_kept[count - 1];
  if (Py_REFCNT(_tuple) != 2) {
    // The call kept the tuple (a profiling hook, a traceback): it is the holder's now, with
    // its items, and the next call of this length makes a new one to keep. The collector
    // may have stopped tracking it while it held only None; it may hold more than that now.
    kept = nullptr;
    if (!PyObject_GC_IsTracked(_tuple)) {
      PyObject_GC_Track(_tuple);
    }
    Py_DECREF(_tuple);
    Py_DECREF(_tuple);
    return;
  }
  // The items are let go of only after the tuple is back to None: letting go may run
  // Python code that makes a call of its own.
  PyObject* items[KeptLengths];
  for (Py_ssize_t i = 0; i < count; i++) {
    items[i] = PyTuple_GET_ITEM(_tuple, i);
    PyTuple_SET_ITEM(_tuple, i, Py_None);   // immortal
  }
  Py_DECREF(_tuple);
  for (Py_ssize_t i = 0; i < count; i++) {
    Py_DECREF(items[i]);
  }
}

PyObject* TarnwickArgumentTuple::empty()
{
  static PyObject* const tuple = PyTuple_New(0);
  return tuple;
}
