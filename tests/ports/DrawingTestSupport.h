#pragma once
// Pixel helpers shared by the drawing tests.
#include <QRect>

#include "platform/SurfaceImage.h"

namespace DrawingTest {

constexpr int32_t kBlack = 0;
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kWhite = 0xFFFFFF;

inline int CountColour(const Platform::ImageSurface& s, int32_t colour) {
  int n = 0;
  for (int y = 0; y < s.DeviceHeight(); ++y)
    for (int x = 0; x < s.DeviceWidth(); ++x)
      if (s.PixelAt(x, y) == colour) ++n;
  return n;
}

// Bounding box of the pixels of one colour.
inline QRect Extent(const Platform::ImageSurface& s, int32_t colour) {
  QRect r;
  for (int y = 0; y < s.DeviceHeight(); ++y)
    for (int x = 0; x < s.DeviceWidth(); ++x)
      if (s.PixelAt(x, y) == colour) r |= QRect(x, y, 1, 1);
  return r;
}

} // namespace DrawingTest
