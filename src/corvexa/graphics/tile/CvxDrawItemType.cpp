/*
 * Names a batch kind; every value except TILES gives the TRIANGLES text.
 */
#include "corvexa/graphics/tile/CvxDrawItemType.h"

namespace corvexa::graphics::tile {

std::string toString(CvxDrawItemType type) {
  return type == CvxDrawItemType::TILES ? "CvxDrawItemType.TILES" : "CvxDrawItemType.TRIANGLES";
}

} // namespace corvexa::graphics::tile
