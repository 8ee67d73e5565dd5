// The type slots of wrapped values whose contents are a byte sequence (a QByteArray, by its
// row in TarnwickBuiltinConversions): the buffer protocol, so that bytes(), bytearray() and
// memoryview() read them; len(); == and != by content with another such value or any object
// exporting bytes; a hash that agrees with that equality; and str() as bytes show themselves.
// The value itself stays a wrapped copy, with the members and the repr() of its class.
#include "TarnwickClassWrapper.h"

#include "TarnwickBuiltinConversions.h"
#include "TarnwickClassInfo.h"
#include "TarnwickConversion.h"
#include "TarnwickInstanceWrapper.h"

#include <cstring>

namespace {

// The bytes of a wrapper's value; false, with ValueError set, when it no longer holds one.
bool bytesOf(PyObject* self, QByteArray& bytes)
{
  TarnwickInstanceWrapper* wrapper = TarnwickInstanceWrapper_Cast(self);
  TarnwickClassInfo* info = wrapper->classInfo();
  const TarnwickBuiltinConversion* row = info ? TarnwickBuiltinConversions::find(info->qtTypeId()) : nullptr;
  if (!wrapper->plainObject || !row || !row->toBytes) {
    PyErr_Format(PyExc_ValueError, "Trying to read the bytes of a destroyed %s object", Py_TYPE(self)->tp_name);
    return false;
  }
  bytes = row->toBytes(wrapper->plainObject);
  return true;
}

// The view holds the value's bytes by a QByteArray of its own: Qt's copy-on-write leaves them
// as they are for as long as the view lives, whatever C++ does to the value meanwhile.
int getBuffer(PyObject* self, Py_buffer* view, int flags)
{
  QByteArray bytes;
  if (!bytesOf(self, bytes)) {
    view->obj = nullptr;
    return -1;
  }
  auto* held = new QByteArray(std::move(bytes));
  if (PyBuffer_FillInfo(view, self, const_cast<char*>(held->constData()), held->size(), 1, flags) < 0) {
    delete held;
    return -1;
  }
  view->internal = held;
  return 0;
}

void releaseBuffer(PyObject*, Py_buffer* view)
{
  delete static_cast<QByteArray*>(view->internal);
  view->internal = nullptr;
}

Py_ssize_t length(PyObject* self)
{
  QByteArray bytes;
  return bytesOf(self, bytes) ? Py_ssize_t(bytes.size()) : -1;
}

// Equal contents: with another wrapped byte sequence or a bytes-like object (bytes,
// bytearray, memoryview), as bytearray compares. Anything else, and a value that is gone,
// gets the answer every wrapper gives.
PyObject* richCompare(PyObject* self, PyObject* other, int op)
{
  if ((op != Py_EQ && op != Py_NE) || !PyObject_CheckBuffer(other)) {
    return TarnwickInstanceWrapper_richcompare(self, other, op);
  }
  QByteArray bytes;
  if (!bytesOf(self, bytes)) {
    PyErr_Clear();
    return TarnwickInstanceWrapper_richcompare(self, other, op);
  }
  Py_buffer theirs;
  if (PyObject_GetBuffer(other, &theirs, PyBUF_SIMPLE) < 0) {
    PyErr_Clear();
    return TarnwickInstanceWrapper_richcompare(self, other, op);
  }
  const bool equal =
    theirs.len == bytes.size() && (theirs.len == 0 || std::memcmp(theirs.buf, bytes.constData(), theirs.len) == 0);
  PyBuffer_Release(&theirs);
  return TarnwickConv::GetPyBool(equal == (op == Py_EQ));
}

// bytes' own hash of the contents, so that a value and equal bytes are one key; a value that
// is gone compares as every wrapper does, and hashes so.
Py_hash_t hash(PyObject* self)
{
  QByteArray bytes;
  if (!bytesOf(self, bytes)) {
    PyErr_Clear();
    return TarnwickInstanceWrapper_hash(self);
  }
  return _Py_HashBytes(bytes.constData(), bytes.size());
}

PyObject* str(PyObject* self)
{
  QByteArray bytes;
  if (!bytesOf(self, bytes)) {
    PyErr_Clear();
    return TarnwickInstanceWrapper_str(self);
  }
  PyObject* pyBytes = PyBytes_FromStringAndSize(bytes.constData(), bytes.size());
  if (!pyBytes) {
    return nullptr;
  }
  PyObject* text = PyObject_Repr(pyBytes);
  Py_DECREF(pyBytes);
  return text;
}

}  // namespace

bool TarnwickClassWrapper_holdsByteSequences(TarnwickClassInfo* info)
{
  const TarnwickBuiltinConversion* row = info ? TarnwickBuiltinConversions::find(info->qtTypeId()) : nullptr;
  return row && row->toBytes;
}

void TarnwickClassWrapper_installByteSequenceSlots(PyHeapTypeObject* type)
{
  type->as_buffer.bf_getbuffer = getBuffer;
  type->as_buffer.bf_releasebuffer = releaseBuffer;
  type->as_sequence.sq_length = length;
  type->ht_type.tp_richcompare = richCompare;
  type->ht_type.tp_hash = hash;
  type->ht_type.tp_str = str;
}
