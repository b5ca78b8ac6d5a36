#pragma once
// Where a store's pixels show, for blended copies out of it: a copy cut to the cells where its
// source shows writes the same pixels and logs a smaller rectangle, which the next frame refills
// when the draw changes (a sprite's frame is mostly transparent around the figure). Made at the
// second blended copy out of one version, so a source painted anew for each copy is not scanned.
#include <cstdint>

#include "lumo/display/pixels/StraightPixels.h"
#include "render/TexelCover.h"

namespace lumo::display::pixels {

class ShownCover {
public:
  // box (inside the store) cut to where the pixels show at this version, or box as it is.
  render::TexelCover::Box trim(const StraightPixels& pixels, uint32_t version, const render::TexelCover::Box& box);

private:
  bool seen_ = false;
  uint32_t version_ = 0;
  render::TexelCover cover_;
};

} // namespace lumo::display::pixels
