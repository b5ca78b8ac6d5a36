/*
 * Builds the block as an inactive, immovable sprite with a fully transparent graphic, and destroys
 * its tile sprite before its own sprite state.
 */
#include "corvexa/tile/CvxTileblock.h"

#include "corvexa/util/CvxDestroyUtil.h"

namespace corvexa::tile {

void CvxTileblock::init(int32_t x, int32_t y, int32_t width, int32_t height) {
  CvxSprite::init(x, y);
  makeGraphic(width, height, 0, true);
  set_active(false);
  set_immovable(true);
  set_moves(false);
}

void CvxTileblock::destroy() {
  tileSprite = util::CvxDestroyUtil::destroy(tileSprite);
  CvxSprite::destroy();
}

} // namespace corvexa::tile
