/*
 * Drops a batch's graphic and links for reuse, and counts draw calls for derived renders.
 */
#include "corvexa/graphics/tile/CvxDrawBaseItem.h"

namespace corvexa::graphics::tile {

void CvxDrawBaseItem::reset() {
  graphics = nullptr;
  antialiasing = false;
  nextTyped = nullptr;
  next = nullptr;
}

void CvxDrawBaseItem::render(CvxCamera&) { drawCalls++; }

} // namespace corvexa::graphics::tile
