#include "TarnwickImageMemory.h"

#include "TarnwickTypeRecord.h"

namespace {

// The exporter behind each view: it owns the shallow image copy that keeps the pixel
// buffer alive, and answers the buffer requests of the memoryview made over it.
struct ImageMemoryOwner {
  PyObject_HEAD
  QImage* image;
  void* data;
  Py_ssize_t size;
  bool writable;
};

char emptyBuffer[1] = {0};

int ownerGetBuffer(PyObject* self, Py_buffer* view, int flags)
{
  ImageMemoryOwner* owner = reinterpret_cast<ImageMemoryOwner*>(self);
  return PyBuffer_FillInfo(view, self, owner->data, owner->size, owner->writable ? 0 : 1, flags);
}

void ownerDealloc(PyObject* self)
{
  ImageMemoryOwner* owner = reinterpret_cast<ImageMemoryOwner*>(self);
  delete owner->image;
  owner->image = nullptr;
  Py_TYPE(self)->tp_free(self);
}

PyBufferProcs ownerBufferProcs = {ownerGetBuffer, nullptr};

PyTypeObject* ownerType()
{
  static PyTypeObject type = [] {
    PyTypeObject t = TarnwickTypeRecord::start("TarnwickImageMemory", sizeof(ImageMemoryOwner), Py_TPFLAGS_DEFAULT,
                                               "Owner of the image pixel memory behind a memoryview");
    t.tp_dealloc = ownerDealloc;
    t.tp_as_buffer = &ownerBufferProcs;
    return t;
  }();
  static bool ready = PyType_Ready(&type) == 0;
  return ready ? &type : nullptr;
}

}  // namespace

PyObject* TarnwickImageMemory::view(const QImage& image, const void* data, qint64 size, bool writable)
{
  PyTypeObject* type = ownerType();
  if (!type) {
    return nullptr;
  }
  if (size < 0 || size > PY_SSIZE_T_MAX) {
    PyErr_SetString(PyExc_OverflowError, "image memory too large for a memoryview");
    return nullptr;
  }
  ImageMemoryOwner* owner = PyObject_New(ImageMemoryOwner, type);
  if (!owner) {
    return nullptr;
  }
  // Sharing the buffer (not copying it): Qt frees it only when the last QImage goes.
  owner->image = new QImage(image);
  owner->data = data && size > 0 ? const_cast<void*>(data) : static_cast<void*>(emptyBuffer);
  owner->size = data ? Py_ssize_t(size) : 0;
  owner->writable = writable;
  PyObject* result = PyMemoryView_FromObject(reinterpret_cast<PyObject*>(owner));
  Py_DECREF(owner);
  return result;
}
