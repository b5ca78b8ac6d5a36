#pragma once
// Point coverage of polygons at pixel centres with the top-left rule: a centre on a left or top
// edge is inside, on a right or bottom edge outside. No anti-aliasing. Shared by every shape the
// software renderer draws, and usable by other back ends that want the same pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/GraphicsData.h"
#include "render/RenderTypes.h"

namespace render {

class PolygonRasterizer {
public:
  void clear() { edges_.clear(); }
  // One closed contour of count window-space points (x, y pairs).
  void addContour(const double* xy, size_t count);
  bool empty() const { return edges_.empty(); }

  // Calls spanFn(y, x0, x1) for each run of covered pixels [x0, x1) of row y, inside clip.
  template <class SpanFn>
  void forEachSpan(render::FillRule rule, const render::PixelClip& clip, SpanFn&& spanFn);
  // Whether the contours cover every pixel of area (a fill that leaves nothing under it).
  bool covers(render::FillRule rule, const render::PixelClip& area) {
    int64_t covered = 0;
    forEachSpan(rule, area, [&](int32_t, int32_t x0, int32_t x1) { covered += x1 - x0; });
    return covered == int64_t(area.right - area.left) * int64_t(area.bottom - area.top);
  }

private:
  struct Edge {
    double x0, y0, x1, y1;  // y0 < y1
    double dxdy;
    int winding;
  };
  struct Crossing {
    double x;
    int winding;
  };

  std::vector<Edge> edges_;
  std::vector<Crossing> crossings_;
};

// The first column (or row) whose pixel centre is at or beyond the edge, held to [low, high].
inline int32_t firstCentreAtOrAfter(double edge, int32_t low, int32_t high) {
  double index = std::ceil(edge - 0.5);
  if (!(index > low)) return low;
  if (index >= high) return high;
  return static_cast<int32_t>(index);
}

template <class SpanFn>
void PolygonRasterizer::forEachSpan(render::FillRule rule, const render::PixelClip& clip,
                                    SpanFn&& spanFn) {
  if (edges_.empty() || clip.isEmpty()) return;
  double top = edges_[0].y0, bottom = edges_[0].y1;
  for (const Edge& e : edges_) {
    top = std::min(top, e.y0);
    bottom = std::max(bottom, e.y1);
  }
  int32_t rowBegin = firstCentreAtOrAfter(top, clip.top, clip.bottom);
  int32_t rowEnd = firstCentreAtOrAfter(bottom, clip.top, clip.bottom);
  for (int32_t y = rowBegin; y < rowEnd; ++y) {
    double cy = y + 0.5;
    crossings_.clear();
    for (const Edge& e : edges_)
      if (e.y0 <= cy && cy < e.y1) crossings_.push_back({e.x0 + (cy - e.y0) * e.dxdy, e.winding});
    if (crossings_.size() < 2) continue;
    std::sort(crossings_.begin(), crossings_.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings_.size(); ++i) {
      winding += rule == render::FillRule::EVEN_ODD ? 1 : crossings_[i].winding;
      bool inside = rule == render::FillRule::EVEN_ODD ? (winding & 1) != 0 : winding != 0;
      if (!inside) continue;
      int32_t x0 = firstCentreAtOrAfter(crossings_[i].x, clip.left, clip.right);
      int32_t x1 = firstCentreAtOrAfter(crossings_[i + 1].x, clip.left, clip.right);
      if (x1 > x0) spanFn(y, x0, x1);
    }
  }
}

} // namespace render
