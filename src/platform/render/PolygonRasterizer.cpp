/*
 * Turns contours into top-to-bottom edges, which pile up until clear() and which forEachSpan
 * crosses with each pixel row.
 */
#include "render/PolygonRasterizer.h"

namespace render {

void PolygonRasterizer::addContour(const double* xy, size_t count) {
  if (count < 3) return;
  for (size_t i = 0; i < count; ++i) {
    // The last point joins the first; a repeated closing point only adds a skipped zero-height
    // edge.
    size_t j = i + 1 == count ? 0 : i + 1;
    double ax = xy[2 * i], ay = xy[2 * i + 1], bx = xy[2 * j], by = xy[2 * j + 1];
    if (!(ay != by)) continue;  // horizontal (or NaN): crosses no pixel centre row by itself
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) continue;
    // Winding keeps the direction lost by the swap: (0,4) to (2,0) becomes (2,0) to (0,4), slope
    // -0.5, winding -1.
    if (ay < by)
      edges_.push_back({ax, ay, bx, by, (bx - ax) / (by - ay), 1});
    else
      edges_.push_back({bx, by, ax, ay, (ax - bx) / (ay - by), -1});
  }
}

} // namespace render
