#include "backend/gl/QuadCut.h"

#include <cmath>
#include <cstdint>

namespace backend::gl {

namespace {

// The part's edges lie on a grid of this many texels, so that a point sprite's side through an
// even scale stays a whole number of sub-pixel steps.
constexpr double kStep = 1.0 / 64;

struct Span {
  double from, to;
};

// One axis of the part: what shows, grown by margin and rounded out to the grid; an edge that
// comes within slack of the quad's (the rasteriser could let it cross) is the quad's own.
Span partOf(double shownFrom, double shownTo, double quadFrom, double quadTo, double margin, double slack) {
  double from = std::floor((shownFrom - margin) / kStep) * kStep;
  double to = std::ceil((shownTo + margin) / kStep) * kStep;
  if (from < quadFrom + slack) from = quadFrom;
  if (to > quadTo - slack) to = quadTo;
  return {from, to};
}

bool wholeTexels(const TexelRect& quad) {
  return quad.x == std::floor(quad.x) && quad.y == std::floor(quad.y) && quad.width == std::floor(quad.width) &&
         quad.height == std::floor(quad.height);
}

} // namespace

std::optional<TexelRect> shownPart(const render::TexelCover& cover, const TexelRect& quad, const render::Affine& full,
                                   const QuadReach& reach) {
  // Within the bitmap at whole texels: a quad past it samples clamped texels that repeat its edge.
  if (!cover.known() || !wholeTexels(quad) || quad.x < 0 || quad.y < 0 || quad.width > cover.width() - quad.x ||
      quad.height > cover.height() - quad.y)
    return quad;
  // How far along each axis of the bitmap the rasteriser's reach in window pixels goes.
  const double det = std::abs(full.determinant());
  const double slackU = reach.pixels * (std::abs(full.c) + std::abs(full.d)) / det;
  const double slackV = reach.pixels * (std::abs(full.a) + std::abs(full.b)) / det;
  if (!(slackU + reach.texels < 1) || !(slackV + reach.texels < 1)) return quad;  // reads past the ring
  const auto x = static_cast<int32_t>(quad.x), y = static_cast<int32_t>(quad.y);
  const auto width = static_cast<int32_t>(quad.width), height = static_cast<int32_t>(quad.height);
  const render::TexelCover::Box shown = cover.shown({x - 1, y - 1, width + 2, height + 2});
  if (shown.empty()) return std::nullopt;
  const Span u = partOf(shown.x, shown.x + shown.width, quad.x, quad.x + quad.width, reach.texels + slackU, slackU);
  const Span v = partOf(shown.y, shown.y + shown.height, quad.y, quad.y + quad.height, reach.texels + slackV, slackV);
  return TexelRect{u.from, v.from, u.to - u.from, v.to - v.from};
}

} // namespace backend::gl
