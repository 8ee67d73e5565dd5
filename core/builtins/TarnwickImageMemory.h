#pragma once
// Memory views over the pixel buffer of a QImage that write into that image and stay valid
// for as long as Python holds them.
#include "TarnwickExport.h"

#include <QImage>

namespace TarnwickImageMemory {

//! A one-dimensional memoryview of unsigned bytes over `size` bytes at `data`, which lie
//! inside the pixel buffer of `image`. The view shares the buffer with the image without
//! sharing the image: the image stays the buffer's only QImage, so its own non-const calls
//! (setPixel(), another bits()) do not detach it, and writes through the view reach it. What
//! replaces the image's buffer (an assignment, an in-place conversion that needs a new one,
//! the image's deletion) leaves the view over the old buffer, which stays allocated until the
//! image and every view over it are gone, instead of freed under the view. `writable` views
//! allow item assignment; the others are read-only. A null image gives an empty view.
//! Returns a new reference, or null with a Python error set.
TARNWICK_EXPORT PyObject* view(QImage& image, const void* data, qint64 size, bool writable);

}
