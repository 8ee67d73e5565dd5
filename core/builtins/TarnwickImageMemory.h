#pragma once
// Memory views over the pixel buffer of a QImage that stay valid for as long as Python
// holds them.
#include "TarnwickExport.h"

#include <QImage>

namespace TarnwickImageMemory {

//! A one-dimensional memoryview of unsigned bytes over `size` bytes at `data`, which lie
//! inside the pixel buffer of `image`. The view keeps a shallow copy of the image, so the
//! buffer stays alive while the view exists: deleting the image, assigning to it or a
//! later detach gives the image a new buffer and leaves the view over the old one, which
//! it still owns, instead of pointing at freed memory. `writable` views allow item
//! assignment; the others are read-only. A null image gives an empty view. Returns a new
//! reference, or null with a Python error set.
TARNWICK_EXPORT PyObject* view(const QImage& image, const void* data, qint64 size, bool writable);

}
