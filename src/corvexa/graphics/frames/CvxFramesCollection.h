#pragma once
// The frames one graphic is cut into, in the order they were added; the index
// is the frame number animations and sprites use. A collection registers
// itself on its graphic when it is made.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "corvexa/graphics/frames/CvxFrame.h"
#include "corvexa/graphics/frames/CvxFrameCollectionType.h"
#include "corvexa/math/CvxPoint.h"
#include "corvexa/math/CvxRect.h"
#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

namespace corvexa::graphics::frames {

class CvxFramesCollection : public runtime::Object, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxFramesCollection() = default;

public:
  using FrameList = runtime::Array<CvxFrame::Ptr>;

  std::shared_ptr<FrameList> frames;                                   // null after destroy
  std::shared_ptr<std::map<std::string, CvxFrame::Ptr>> framesHash;    // named frames only
  std::weak_ptr<CvxGraphic> parent;                                    // the graphic owns its collections
  std::optional<CvxFrameCollectionType> type;                          // none: not registered
  math::CvxPoint::Ptr border;                                          // part of what identifies an image collection

  void init(const std::shared_ptr<CvxGraphic>& parent = nullptr,
            std::optional<CvxFrameCollectionType> type = std::nullopt, math::CvxPoint::Ptr border = nullptr);

  // One frame cut from the region, which is clamped in place and becomes the frame's rectangle.
  CvxFrame::Ptr addSpriteSheetFrame(const math::CvxRect::Ptr& region);
  math::CvxRect::Ptr checkFrame(const math::CvxRect::Ptr& rect);  // clamped into the graphic in place
  CvxFrame::Ptr pushFrame(const CvxFrame::Ptr& frame);  // a stored frame of the same name wins
  void destroy() override;

  std::shared_ptr<CvxGraphic> get_parent() const { return parent.lock(); }
  int32_t numFrames() const { return frames ? frames->length() : 0; }
};

// The graphic's list of collections of a type, made empty and stored when missing.
std::shared_ptr<runtime::Array<std::shared_ptr<CvxFramesCollection>>> collectionsOfType(
    CvxGraphic& graphic, const CvxFrameCollectionType& type);

// Equal when the difference is at most 1e-7; NaN is never equal.
bool approximatelyEqual(double a, double b);
bool approximatelyEqual(const math::CvxRect& a, const math::CvxRect& b);
bool approximatelyEqual(const math::CvxPoint& a, const math::CvxPoint& b);

} // namespace corvexa::graphics::frames
