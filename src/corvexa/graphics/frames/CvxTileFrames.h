#pragma once
// A row-major grid of equal tiles cut from a region of a graphic: frame k is
// the tile in row k / numCols and column k mod numCols.
#include <memory>

#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/graphics/frames/CvxFramesCollection.h"

namespace corvexa::graphics::frames {

class CvxTileFrames : public CvxFramesCollection {
  friend runtime::Access;

protected:
  CvxTileFrames() = default;

public:
  using Ptr = std::shared_ptr<CvxTileFrames>;

  CvxFrame::Ptr atlasFrame;    // of a texture atlas the tiles came from; never set here
  math::CvxRect::Ptr region;   // the area cut; whole numbers after cutting
  math::CvxPoint::Ptr tileSize;
  math::CvxPoint::Ptr tileSpacing;  // gap between neighbouring tiles
  int32_t numRows = 0;
  int32_t numCols = 0;

  void init(const std::shared_ptr<CvxGraphic>& parent = nullptr, math::CvxPoint::Ptr border = nullptr);

  // The graphic's tile collection of this geometry, cut now unless one exists; the
  // arguments become the new collection's own objects.
  static Ptr fromGraphic(const std::shared_ptr<CvxGraphic>& graphic, math::CvxPoint::Ptr tileSize,
                         math::CvxRect::Ptr region = nullptr, math::CvxPoint::Ptr tileSpacing = nullptr);
  static Ptr findFrame(const std::shared_ptr<CvxGraphic>& graphic, const math::CvxPoint::Ptr& tileSize,
                       const math::CvxRect::Ptr& region = nullptr, const math::CvxPoint::Ptr& tileSpacing = nullptr,
                       const math::CvxPoint::Ptr& border = nullptr);

  // Weak arguments go back to their pools as the comparisons use them.
  bool equals(math::CvxPoint::Ptr tileSize, math::CvxRect::Ptr region = nullptr,
              const CvxFrame::Ptr& atlasFrame = nullptr, math::CvxPoint::Ptr tileSpacing = nullptr,
              math::CvxPoint::Ptr border = nullptr);
  void destroy() override;
};

} // namespace corvexa::graphics::frames
