/*
 * Cuts a region of a graphic into a grid of equal tiles and lets later requests for the same
 * geometry share the result. fromGraphic first asks findFrame, which tries equals on each tile
 * collection of the graphic, and cuts a new grid when none matches. The geometry is rounded before
 * the tiles are counted and added, and the collection holds those same geometry objects until
 * destroy hands them back.
 */
#include "corvexa/graphics/frames/CvxTileFrames.h"

#include <cmath>

#include "corvexa/util/CvxDestroyUtil.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa::graphics::frames {

using util::CvxDestroyUtil;

void CvxTileFrames::init(const std::shared_ptr<CvxGraphic>& parent, math::CvxPoint::Ptr border) {
  CvxFramesCollection::init(parent, CvxFrameCollectionType::Tiles(), std::move(border));
}

bool CvxTileFrames::equals(math::CvxPoint::Ptr tileSize, math::CvxRect::Ptr region, const CvxFrame::Ptr& atlasFrame,
                           math::CvxPoint::Ptr tileSpacing, math::CvxPoint::Ptr border) {
  if (!this->region && !this->atlasFrame) return false;
  if (atlasFrame) region = atlasFrame->frame;
  std::shared_ptr<CvxGraphic> graphic = parent.lock();
  // Without a region the whole graphic is compared; when the graphic is already gone, that is a 0
  // by 0 rectangle.
  if (!region) region = math::CvxRect::getWeak(0, 0, graphic ? graphic->width : 0, graphic ? graphic->height : 0);
  if (!tileSpacing) tileSpacing = math::CvxPoint::getWeak(0, 0);
  if (!border) border = math::CvxPoint::getWeak(0, 0);
  if (this->atlasFrame != atlasFrame) return false;
  if (!tileSize || !this->region || !this->tileSize || !this->tileSpacing || !this->border)
    runtime::throwNullAccess();

  // Each result is stored before putIfWeak, since an object handed back to its pool must not be
  // read afterwards.
  const bool sameRegion = approximatelyEqual(*this->region, *region);
  region->putIfWeak();
  if (!sameRegion) return false;
  const bool sameSize = approximatelyEqual(*this->tileSize, *tileSize);
  tileSize->putIfWeak();
  if (!sameSize) return false;
  const bool sameSpacing = approximatelyEqual(*this->tileSpacing, *tileSpacing);
  tileSpacing->putIfWeak();
  if (!sameSpacing) return false;
  const bool sameBorder = approximatelyEqual(*this->border, *border);
  border->putIfWeak();
  return sameBorder;
}

CvxTileFrames::Ptr CvxTileFrames::findFrame(const std::shared_ptr<CvxGraphic>& graphic,
                                            const math::CvxPoint::Ptr& tileSize, const math::CvxRect::Ptr& region,
                                            const math::CvxPoint::Ptr& tileSpacing,
                                            const math::CvxPoint::Ptr& border) {
  if (!graphic) runtime::throwNullAccess();
  auto list = collectionsOfType(*graphic, CvxFrameCollectionType::Tiles());
  for (const auto& collection : *list) {
    auto tiles = std::dynamic_pointer_cast<CvxTileFrames>(collection);
    // The null atlas frame limits matches to collections that have none themselves.
    if (tiles && tiles->equals(tileSize, region, nullptr, tileSpacing, border)) return tiles;
  }
  return nullptr;
}

CvxTileFrames::Ptr CvxTileFrames::fromGraphic(const std::shared_ptr<CvxGraphic>& graphic, math::CvxPoint::Ptr tileSize,
                                              math::CvxRect::Ptr region, math::CvxPoint::Ptr tileSpacing) {
  if (Ptr found = findFrame(graphic, tileSize, region, tileSpacing)) return found;
  if (!tileSize) runtime::throwNullAccess();
  if (!region) {
    region = math::CvxRect::get(0, 0, graphic->width, graphic->height);
  } else {
    // A zero size means "up to the graphic's edge": with x = 16 in a graphic 128 wide, the width
    // becomes 112.
    if (region->width == 0) region->width = graphic->width - region->x;
    if (region->height == 0) region->height = graphic->height - region->y;
  }
  if (!tileSpacing) tileSpacing = math::CvxPoint::get(0, 0);

  auto tiles = runtime::make<CvxTileFrames>(graphic);
  // The collection shares these objects with the locals, so the rounding below changes its
  // geometry too.
  tiles->region = region;
  tiles->tileSize = tileSize;
  tiles->tileSpacing = tileSpacing;
  tiles->atlasFrame = nullptr;

  // Rounds down, so 10.7 becomes 10 and -0.5 becomes -1; it has to run before the counts and frame
  // positions are derived.
  auto whole = [](double value) { return static_cast<double>(runtime::toInt(std::floor(value))); };
  region->x = whole(region->x);
  region->y = whole(region->y);
  region->width = whole(region->width);
  region->height = whole(region->height);
  tileSpacing->set_x(whole(tileSpacing->x));
  tileSpacing->set_y(whole(tileSpacing->y));
  tileSize->set_x(whole(tileSize->x));
  tileSize->set_y(whole(tileSize->y));

  const double spacedWidth = tileSize->x + tileSpacing->x;
  const double spacedHeight = tileSize->y + tileSpacing->y;
  // n tiles have only n - 1 gaps, so one spacing is added before dividing: a length of 100 with
  // tiles of 32 and gaps of 2 gives 102 / 34 = 3, where 100 / 34 would lose the last tile. A zero
  // tile size counts as one tile and skips the division.
  const int32_t rows = tileSize->y == 0 ? 1 : runtime::toInt((region->height + tileSpacing->y) / spacedHeight);
  const int32_t cols = tileSize->x == 0 ? 1 : runtime::toInt((region->width + tileSpacing->x) / spacedWidth);
  for (int32_t r = 0; r < rows; r++)
    for (int32_t c = 0; c < cols; c++)
      tiles->addSpriteSheetFrame(math::CvxRect::get(region->x + c * spacedWidth, region->y + r * spacedHeight,
                                                    tileSize->x, tileSize->y));
  tiles->numCols = cols;
  tiles->numRows = rows;
  return tiles;
}

void CvxTileFrames::destroy() {
  CvxFramesCollection::destroy();
  atlasFrame = nullptr;
  region = CvxDestroyUtil::put(region);
  tileSize = CvxDestroyUtil::put(tileSize);
  tileSpacing = CvxDestroyUtil::put(tileSpacing);
}

} // namespace corvexa::graphics::frames
