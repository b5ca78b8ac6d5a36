#pragma once
// A rectangle of pixels: columns x0 to x1 and rows y0 to y1, the ends excluded.
#include <cstdint>

namespace lumo::display::pixels {

struct PixelSpan {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int64_t area() const { return int64_t(x1 - x0) * int64_t(y1 - y0); }
  bool overlaps(const PixelSpan& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool contains(const PixelSpan& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
  // Within a width × height bitmap, an empty span included.
  bool inside(int32_t width, int32_t height) const {
    return 0 <= x0 && x0 <= x1 && x1 <= width && 0 <= y0 && y0 <= y1 && y1 <= height;
  }
};

} // namespace lumo::display::pixels
