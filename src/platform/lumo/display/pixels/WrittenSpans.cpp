/*
 * Collects written rectangles with their joint bounds and summed area, and falls back to the
 * bounds alone when the list grows too long and the bounds cost no more to visit.
 */
#include "lumo/display/pixels/WrittenSpans.h"

#include <algorithm>

#include "lumo/display/pixels/Check.h"

namespace lumo::display::pixels {

bool WrittenSpans::add(const PixelSpan& span) {
  // With no area yet, the empty default bounds must not be merged in, or they would stretch the
  // result to (0, 0).
  if (area == 0) {
    bounds = span;
  } else {
    bounds = {std::min(bounds.x0, span.x0), std::min(bounds.y0, span.y0), std::max(bounds.x1, span.x1),
              std::max(bounds.y1, span.y1)};
  }
  area += span.area();
  if (boundsOnly) return true;
  spans.push_back(span);
  if (spans.size() <= kMaxSpans) return true;
  // For example, 17 rectangles of 10 × 10 add up to 1700, so bounds of 40 × 40 (1600) are cheaper.
  // In bounds of 100 × 100 the answer is false, with all 17 still kept.
  if (area >= bounds.area()) {
    keepBoundsOnly();
    return true;
  }
  return false;
}

void WrittenSpans::check(int32_t width, int32_t height) const {
  if (!kChecksOn) return;
  PIXELS_CHECK(area >= 0, "written spans: a negative area");
  PIXELS_CHECK(area == 0 || bounds.inside(width, height), "written spans: bounds outside the bitmap");
  PIXELS_CHECK(!boundsOnly || spans.empty(), "written spans: rectangles kept beside bounds only");
  PIXELS_CHECK(spans.size() <= kMaxSpans + 1, "written spans: more rectangles kept than allowed");
  for (const PixelSpan& span : spans)
    PIXELS_CHECK(bounds.contains(span) && span.area() > 0, "written spans: a rectangle outside the bounds");
}

} // namespace lumo::display::pixels
