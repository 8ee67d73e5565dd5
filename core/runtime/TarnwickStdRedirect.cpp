/*
 * Defines two Python types whose I/O methods forward to C++ function pointers stored in each
 * object. The output type decodes what Python writes into a QString and passes it to its callback;
 * the input type asks its hook for a line and returns it as a str. New objects start without a
 * callback, and Python code cannot set one here, so C++ has to fill in the field after creation.
 * Until then writes are dropped and reads return an empty line. Callbacks run synchronously on the
 * calling Python thread, with the interpreter lock held.
 */
#include "TarnwickStdRedirect.h"

#include "TarnwickTypeRecord.h"

#include <structmember.h>

// ---------------------------------------------------------------- standard output

static PyObject* TarnwickStdOutRedirect_new(PyTypeObject* type, PyObject*, PyObject*)
{
  // Allocating through the given type, not the static one, gives a Python subclass its own larger
  // size. On failure the null goes back to Python with the error tp_alloc set.
  auto* self = reinterpret_cast<TarnwickStdOutRedirect*>(type->tp_alloc(type, 0));
  if (self) {
    self->_cb = nullptr;
    self->softspace = 0;
    self->closed = false;
  }
  return reinterpret_cast<PyObject*>(self);
}

// Each write reaches the callback as one piece: no buffering, no splitting at line ends.
static PyObject* TarnwickStdOutRedirect_write(PyObject* object, PyObject* args)
{
  auto* self = reinterpret_cast<TarnwickStdOutRedirect*>(object);
  // Without a callback the arguments are not even checked, so a call that would otherwise raise
  // succeeds too.
  if (!self->_cb) {
    Py_RETURN_NONE;
  }
  QString output;
  if (PyTuple_GET_SIZE(args) > 0) {
    PyObject* first = PyTuple_GET_ITEM(args, 0);
    if (PyUnicode_Check(first)) {
      // Keep the whole text, including anything after an embedded NUL character.
      Py_ssize_t size = 0;
      // The buffer belongs to the str object and is not freed here, unlike the bytes object made
      // below.
      const char* text = PyUnicode_AsUTF8AndSize(first, &size);
      if (!text) {
        // A str without UTF-8 form (a lone surrogate): write it with replacement characters.
        PyErr_Clear();
        PyObject* bytes = PyUnicode_AsEncodedString(first, "utf-8", "surrogateescape");
        if (!bytes) {
          PyErr_Clear();
          bytes = PyUnicode_AsEncodedString(first, "utf-8", "replace");
        }
        if (!bytes) {
          // The error of the last encoding attempt is still set, as a null return requires.
          return nullptr;
        }
        output = QString::fromUtf8(PyBytes_AS_STRING(bytes), PyBytes_GET_SIZE(bytes));
        Py_DECREF(bytes);
      } else {
        output = QString::fromUtf8(text, size);
      }
    } else {
      char* text = nullptr;
      // The "s" format takes only a str, so write(5) raises its TypeError here.
      if (!PyArg_ParseTuple(args, "s", &text)) {
        return nullptr;
      }
      output = QString::fromUtf8(text);
    }
  }
  // Python code can set softspace; a positive value causes one extra callback call ahead of the
  // text, and the reset keeps the next write from repeating it.
  if (self->softspace > 0) {
    self->_cb(QString(""));
    self->softspace = 0;
  }
  self->_cb(output);
  Py_RETURN_NONE;
}

static PyObject* TarnwickStdOutRedirect_flush(PyObject*, PyObject*)
{
  Py_RETURN_NONE;
}

static PyObject* TarnwickStdOutRedirect_isatty(PyObject*, PyObject*)
{
  Py_RETURN_FALSE;
}

static PyMethodDef TarnwickStdOutRedirect_methods[] = {
  {"write", TarnwickStdOutRedirect_write, METH_VARARGS, "redirect the writing to a callback"},
  {"flush", TarnwickStdOutRedirect_flush, METH_VARARGS,
   "flush the output, currently not implemented but needed for logging framework"},
  {"isatty", TarnwickStdOutRedirect_isatty, METH_NOARGS,
   "return False since this object is not a tty-like device. Needed for logging framework"},
  {nullptr, nullptr, 0, nullptr}};

// Flags of 0 leave both fields writable from Python.
static PyMemberDef TarnwickStdOutRedirect_members[] = {
  {"softspace", T_INT, offsetof(TarnwickStdOutRedirect, softspace), 0, "soft space flag"},
  {"closed", T_BOOL, offsetof(TarnwickStdOutRedirect, closed), 0, "soft space flag"},
  {nullptr, 0, 0, 0, nullptr}};

PyTypeObject TarnwickStdOutRedirectType = [] {
  PyTypeObject type = TarnwickTypeRecord::start("TarnwickStdOutRedirect", sizeof(TarnwickStdOutRedirect),
                                                Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE, "TarnwickStdOutRedirect");
  type.tp_methods = TarnwickStdOutRedirect_methods;
  type.tp_members = TarnwickStdOutRedirect_members;
  // A static type deriving directly from object does not inherit tp_new, so without this Python
  // could not create instances.
  type.tp_new = TarnwickStdOutRedirect_new;
  return type;
}();

// ---------------------------------------------------------------- standard input

static PyObject* TarnwickStdInRedirect_new(PyTypeObject* type, PyObject*, PyObject*)
{
  auto* self = reinterpret_cast<TarnwickStdInRedirect*>(type->tp_alloc(type, 0));
  if (self) {
    self->_cb = nullptr;
    self->_callData = nullptr;
    self->_isatty = false;
  }
  return reinterpret_cast<PyObject*>(self);
}

// Arguments such as a size limit are ignored: the host supplies whole lines.
static PyObject* TarnwickStdInRedirect_readline(PyObject* object, PyObject*)
{
  auto* self = reinterpret_cast<TarnwickStdInRedirect*>(object);
  QString line;
  // With no hook the line stays empty, which Python readers take as end of input: input() raises
  // EOFError.
  if (self->_cb) {
    line = self->_cb(self->_callData);
  }
  // The named array keeps the bytes alive while Python copies them, and passing the size preserves
  // embedded NUL characters.
  const QByteArray utf8 = line.toUtf8();
  return PyUnicode_FromStringAndSize(utf8.constData(), utf8.size());
}

static PyObject* TarnwickStdInRedirect_isatty(PyObject* object, PyObject*)
{
  return PyBool_FromLong(reinterpret_cast<TarnwickStdInRedirect*>(object)->_isatty);
}

static PyMethodDef TarnwickStdInRedirect_methods[] = {
  {"readline", TarnwickStdInRedirect_readline, METH_VARARGS, "read input line"},
  {"isatty", TarnwickStdInRedirect_isatty, METH_NOARGS,
   "returns True if this is a tty-like device. False by default."},
  {nullptr, nullptr, 0, nullptr}};

PyTypeObject TarnwickStdInRedirectType = [] {
  PyTypeObject type = TarnwickTypeRecord::start("TarnwickStdInRedirect", sizeof(TarnwickStdInRedirect),
                                                Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE, "TarnwickStdInRedirect");
  type.tp_methods = TarnwickStdInRedirect_methods;
  type.tp_new = TarnwickStdInRedirect_new;
  return type;
}();
