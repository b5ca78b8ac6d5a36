#pragma once
// Rectangles written since some moment: a few, or only their bounds once there are too many.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lumo/display/pixels/PixelSpan.h"

namespace lumo::display::pixels {

struct WrittenSpans {
  static constexpr size_t kMaxSpans = 16;
  std::vector<PixelSpan> spans;
  PixelSpan bounds;
  int64_t area = 0;  // pixels written, overlaps counted again
  bool boundsOnly = false;

  // False when the rectangles are more than kept and cover less than their bounds: the caller
  // then settles them at once or keeps the bounds only.
  bool add(const PixelSpan& span);
  void keepBoundsOnly() { boundsOnly = true, spans.clear(); }
  void clear() { spans.clear(), bounds = {}, area = 0, boundsOnly = false; }
  // The bounds when they cost no more to visit than the rectangles.
  template <class Fn> void forEach(Fn&& fn) const {
    if (boundsOnly || area >= bounds.area()) {
      if (area > 0) fn(bounds);
      return;
    }
    for (const PixelSpan& span : spans) fn(span);
  }
  // Every rectangle inside a width × height bitmap, within the bounds, no more kept than allowed.
  void check(int32_t width, int32_t height) const;
};

} // namespace lumo::display::pixels
