#include "TarnwickImageMemory.h"

#include "TarnwickTypeRecord.h"

#include <QtGui/private/qimage_p.h>

#include <cstdlib>

namespace {

// A pixel buffer that Python has views over. The image's data keeps one use of it, released
// when Qt lets that data go (its cleanup function), and each view keeps one: the buffer is
// freed when the last of them goes, on whichever thread the image goes on. Qt copies an image
// whose buffer it does not own before it would grow or free it in place, so it never
// reallocates the buffer under a view.
struct PixelBuffer {
  QAtomicInt uses;
  uchar* data;
  bool allocatedByQt;               // the image's own buffer, which Qt took with malloc
  QImageCleanupFunction formerCleanup;   // what the image's data did on its end before
  void* formerCleanupInfo;
};

void release(PixelBuffer* buffer)
{
  if (buffer->uses.deref()) {
    return;
  }
  if (buffer->allocatedByQt) {
    std::free(buffer->data);
  }
  if (buffer->formerCleanup) {
    buffer->formerCleanup(buffer->formerCleanupInfo);
  }
  delete buffer;
}

void releaseFromImage(void* buffer)
{
  release(static_cast<PixelBuffer*>(buffer));
}

// The buffer of the image's data, with one more use for a view. The first view takes the
// buffer over from the data, which keeps using it; the image's reference count is left alone.
PixelBuffer* useBuffer(QImage& image)
{
  QImageData* d = QImageData::get(image);
  if (!d || !d->data) {
    return nullptr;
  }
  if (d->cleanupFunction == releaseFromImage) {
    PixelBuffer* buffer = static_cast<PixelBuffer*>(d->cleanupInfo);
    buffer->uses.ref();
    return buffer;
  }
  PixelBuffer* buffer = new PixelBuffer{QAtomicInt(2), d->data, bool(d->own_data), d->cleanupFunction,
                                        d->cleanupInfo};
  d->own_data = false;
  d->cleanupFunction = releaseFromImage;
  d->cleanupInfo = buffer;
  return buffer;
}

// The exporter behind each view: it holds a use of the pixel buffer and answers the buffer
// requests of the memoryview made over it.
struct ImageMemoryOwner {
  PyObject_HEAD
  PixelBuffer* buffer;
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
  if (owner->buffer) {
    release(owner->buffer);
    owner->buffer = nullptr;
  }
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

PyObject* TarnwickImageMemory::view(QImage& image, const void* data, qint64 size, bool writable)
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
  owner->buffer = data ? useBuffer(image) : nullptr;
  owner->data = owner->buffer && size > 0 ? const_cast<void*>(data) : static_cast<void*>(emptyBuffer);
  owner->size = owner->buffer ? Py_ssize_t(size) : 0;
  owner->writable = writable;
  PyObject* result = PyMemoryView_FromObject(reinterpret_cast<PyObject*>(owner));
  Py_DECREF(owner);
  return result;
}
