#pragma once
// Which kind of batch a draw item is.
#include <cstdint>
#include <string>

namespace corvexa::graphics::tile {

enum class CvxDrawItemType : int32_t { TILES = 0, TRIANGLES = 1 };

std::string toString(CvxDrawItemType type);  // "CvxDrawItemType.TILES" and so on

} // namespace corvexa::graphics::tile
