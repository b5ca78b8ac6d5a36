#pragma once
// A sprite standing for a rectangular block of tiles: a transparent graphic of its own, never
// updated and never moved.
#include <cstdint>
#include <memory>

#include "corvexa/CvxSprite.h"

namespace corvexa::tile {

class CvxTileblock : public CvxSprite {
  friend runtime::Access;

protected:
  CvxTileblock() = default;

public:
  std::shared_ptr<CvxSprite> tileSprite;  // the block's tiles; none until set

  void init(int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0);
  void destroy() override;
};

} // namespace corvexa::tile
