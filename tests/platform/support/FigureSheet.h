#pragma once
// A sprite sheet whose frames are figures amid transparent texels, for checks that a draw or a
// copy cut to where its texels show leaves the pixels of the whole frame.
#include <cstdint>
#include <memory>

#include "lumo/display/BitmapData.h"

namespace support {

// A 3 × 3 sheet of 16 × 16 frames (cells of 8 × 8), frame k at (k % 3, k / 3), each figure's outer
// ring of texels at `fringe` alpha: figures filling their frame, on one cell, across cells,
// touching one edge of their frame where a neighbour's figure touches the shared edge, one texel,
// and an empty frame amid figures that touch it. `padding` transparent columns on the right.
std::shared_ptr<lumo::display::BitmapData> figureSheet(uint32_t fringe, int32_t padding = 0);

} // namespace support
