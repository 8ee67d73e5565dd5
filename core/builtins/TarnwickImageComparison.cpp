/*
 * Scans an indexed image's pixels against its table size, and lets the result choose between Qt's
 * comparison and one by raw index.
 */
#include "TarnwickImageComparison.h"

#include <QColorSpace>

bool TarnwickImageComparison::indexesInTable(const QImage& image)
{
  const int colors = image.colorCount();
  switch (image.format()) {
  case QImage::Format_Indexed8:
    // A one-byte index is at most 255, so 256 entries cover it without a scan.
    if (colors >= 256) {
      return true;
    }
    for (int y = 0; y < image.height(); y++) {
      const uchar* line = image.constScanLine(y);
      for (int x = 0; x < image.width(); x++) {
        if (line[x] >= colors) {
          return false;
        }
      }
    }
    return true;
  case QImage::Format_Mono:
  case QImage::Format_MonoLSB:
    if (colors >= 2) {
      return true;
    }
    for (int y = 0; y < image.height(); y++) {
      for (int x = 0; x < image.width(); x++) {
        // pixelIndex handles both bit orders; with one colour, a pixel of 1 fails.
        if (image.pixelIndex(x, y) >= colors) {
          return false;
        }
      }
    }
    return true;
  default:
    return true;
  }
}

bool TarnwickImageComparison::equal(const QImage& a, const QImage& b)
{
  if (indexesInTable(a) && indexesInTable(b)) {
    return a == b;
  }
  // What Qt compares before the pixels, then the indexes themselves.
  if (a.size() != b.size() || a.format() != b.format() || a.colorSpace() != b.colorSpace()) {
    return false;
  }
  // At least one image failed the check, so both share an indexed format, which pixelIndex needs;
  // equal sizes keep x and y valid in b.
  for (int y = 0; y < a.height(); y++) {
    for (int x = 0; x < a.width(); x++) {
      if (a.pixelIndex(x, y) != b.pixelIndex(x, y)) {
        return false;
      }
    }
  }
  return true;
}
