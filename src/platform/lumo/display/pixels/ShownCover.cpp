/*
 * Narrows a box by a cover of the pixels, kept for one version at a time.
 */
#include "lumo/display/pixels/ShownCover.h"

namespace lumo::display::pixels {

render::TexelCover::Box ShownCover::trim(const StraightPixels& pixels, uint32_t version,
                                          const render::TexelCover::Box& box) {
  // A version's first request gets its box back untrimmed, so pixels rewritten between requests
  // cost no cover.
  if (!seen_ || version_ != version) {
    seen_ = true;
    version_ = version;
    cover_ = {};
    return box;
  }
  if (!cover_.known())
    cover_ = render::TexelCover(pixels.data(), pixels.width(), pixels.height(), render::TexelCover::kStraight);
  return cover_.shown(box);
}

} // namespace lumo::display::pixels
