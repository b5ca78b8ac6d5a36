#pragma once
// A collection of one frame over a region of a graphic, the whole image by default.
#include <memory>

#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/graphics/CvxGraphicSource.h"
#include "corvexa/graphics/frames/CvxFramesCollection.h"

namespace corvexa::graphics::frames {

class CvxImageFrame : public CvxFramesCollection {
  friend runtime::Access;

protected:
  CvxImageFrame() = default;

public:
  using Ptr = std::shared_ptr<CvxImageFrame>;

  void init(const std::shared_ptr<CvxGraphic>& parent = nullptr, math::CvxPoint::Ptr border = nullptr);

  // The graphic's image collection for the region (the whole graphic when none); null for no graphic.
  static Ptr fromGraphic(const std::shared_ptr<CvxGraphic>& graphic, math::CvxRect::Ptr region = nullptr);
  // fromGraphic on the cached graphic of a graphic, bitmap or asset id.
  static Ptr fromRectangle(const CvxGraphicSource& source, math::CvxRect::Ptr region);
  static Ptr findFrame(const std::shared_ptr<CvxGraphic>& graphic, const math::CvxRect::Ptr& rect,
                       math::CvxPoint::Ptr border = nullptr);

  CvxFrame::Ptr get_frame() const;  // the one frame; null when empty or destroyed
  void destroy() override;
};

} // namespace corvexa::graphics::frames
