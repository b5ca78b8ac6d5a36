#pragma once

namespace corvexa {

// How cameras draw: as batched quads for the graphics hardware (DRAW_TILES) or into bitmaps (BLITTING).
enum class CvxRenderMethod { DRAW_TILES = 0, BLITTING = 1 };

} // namespace corvexa
