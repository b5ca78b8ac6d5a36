/*
 * Sets a tilemap up as an immovable object of zero size and drops its data on destruction.
 */
#include "corvexa/tile/CvxBaseTilemap.h"

namespace corvexa::tile {

void CvxBaseTilemap::init() {
  CvxObject::init(0, 0, 0, 0);
  corvexaType = CvxType::TILEMAP;
  set_immovable(true);
  set_moves(false);
}

void CvxBaseTilemap::destroy() {
  _data = nullptr;
  CvxObject::destroy();
}

} // namespace corvexa::tile
