#pragma once
// Equality of images whose pixels index a colour table that does not hold every index.
#include "TarnwickExport.h"

#include <QImage>

namespace TarnwickImageComparison {

//! Whether every pixel of a Mono, MonoLSB or Indexed8 image indexes an entry of its colour
//! table (always true for the other formats).
TARNWICK_EXPORT bool indexesInTable(const QImage& image);

//! QImage's ==, which looks every pixel index of an indexed image up in its colour table and
//! reads past a table that is empty or too short. Images whose indexes all lie in their tables
//! compare as Qt compares them (by colour); otherwise two images are equal when their size,
//! format and colour space are and each pixel holds the same index.
TARNWICK_EXPORT bool equal(const QImage& a, const QImage& b);

}
