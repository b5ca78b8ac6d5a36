#include "render/RenderTypes.h"

#include "runtime/Number.h"

namespace render {

namespace {

// First pixel whose centre is at or right of the edge; far values are held inside the 32-bit range.
int32_t firstCentreAtOrAfter(double edge) {
  double column = std::ceil(edge - 0.5);
  if (!(column > -1e9)) return column != column ? 0 : -1000000000;
  if (column > 1e9) return 1000000000;
  return runtime::toInt(column);
}

} // namespace

PixelClip pixelClipOf(double left, double top, double right, double bottom) {
  PixelClip clip{firstCentreAtOrAfter(left), firstCentreAtOrAfter(top), firstCentreAtOrAfter(right),
                 firstCentreAtOrAfter(bottom)};
  if (clip.isEmpty()) return {0, 0, 0, 0};
  return clip;
}

} // namespace render
