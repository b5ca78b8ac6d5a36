#pragma once
// A quad of a bitmap cut to the part that can draw anything, so that the driver shades only a
// sprite frame's figure. A pixel the whole quad draws takes something from the texels that show
// only where its sample reaches one: the texels that show within the quad and in the ring of
// texels around it (a smoothed sample, or one a rounding past the quad's edge, reads there),
// grown by how far a sample reads from its pixel centre's texel point and by how far the
// rasteriser may put an edge from where it lies, both taken along each axis of the bitmap through
// the quad's transform (flipped, turned, scaled). Such pixels then lie inside the part, every
// other pixel the whole quad draws takes transparent black, which leaves the pixel under it as it
// is in every drawn blend; and an edge of the part is the quad's own or lies clear of it, so the
// part draws no pixel the whole quad leaves.
#include <optional>

#include "render/RenderTypes.h"
#include "render/TexelCover.h"

namespace backend::gl {

// A box in texels of a bitmap.
struct TexelRect {
  double x = 0, y = 0, width = 0, height = 0;
};

struct QuadReach {
  double texels = 0;  // from a pixel centre's texel point to the furthest texel edge its sample reads
  double pixels = 0;  // from an edge of the quad to where the rasteriser may decide coverage by it
};

// The part of `quad` (in the bitmap that `cover` is of), through `full` to window pixels, that can
// draw anything; none when nothing there shows. A quad off whole texels, reaching past the bitmap
// or scaled down so far that a pixel's sample reads past the ring around it is given back whole.
std::optional<TexelRect> shownPart(const render::TexelCover& cover, const TexelRect& quad, const render::Affine& full,
                                   const QuadReach& reach);

} // namespace backend::gl
