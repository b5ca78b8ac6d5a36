#pragma once
// Draws a laid-out text into a bitmap: each glyph's coverage times its character's colour,
// composited source-over at the rounded pen position on the line's baseline.
#include "lumo/display/BitmapData.h"
#include "lumo/text/TextLayout.h"

namespace lumo::text {

void paintText(TextLayout& layout, const std::vector<CharFormat>& formats, display::BitmapData& target);

} // namespace lumo::text
