#pragma once

namespace corvexa {

// How cameras draw: into bitmaps (BLITTING) or as batched quads for the graphics hardware (DRAW_TILES).
enum class CvxRenderMethod { BLITTING, DRAW_TILES };

} // namespace corvexa
