/*
 * Finds or creates the single-frame collection that covers a region of a graphic. fromRectangle
 * first gets the cached graphic, then fromGraphic searches the graphic's image collections with
 * findFrame and builds a new one only when none matches. Equal regions thus share one collection.
 */
#include "corvexa/graphics/frames/CvxImageFrame.h"

#include "corvexa/CvxG.h"
#include "corvexa/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"

namespace corvexa::graphics::frames {

void CvxImageFrame::init(const std::shared_ptr<CvxGraphic>& parent, math::CvxPoint::Ptr border) {
  CvxFramesCollection::init(parent, CvxFrameCollectionType::Image(), std::move(border));
}

CvxFrame::Ptr CvxImageFrame::get_frame() const { return frames ? frames->get(0) : nullptr; }

CvxImageFrame::Ptr CvxImageFrame::findFrame(const std::shared_ptr<CvxGraphic>& graphic, const math::CvxRect::Ptr& rect,
                                            math::CvxPoint::Ptr border) {
  if (!graphic || !rect) runtime::throwNullAccess();
  // Matches the default that init gives a collection made without a border.
  if (!border) border = math::CvxPoint::getWeak(0, 0);
  auto list = collectionsOfType(*graphic, CvxFrameCollectionType::Image());
  for (const auto& collection : *list) {
    auto image = std::dynamic_pointer_cast<CvxImageFrame>(collection);
    CvxFrame::Ptr frame = image ? image->get_frame() : nullptr;
    // Skips entries that are not image frames, and collections that have no frame yet: a
    // collection is registered by its init, before its frame is pushed.
    if (!frame || !frame->frame || !image->border) continue;
    if (approximatelyEqual(*rect, *frame->frame) && approximatelyEqual(*border, *image->border) &&
        frame->type != CvxFrameType::BLANK)
      return image;
  }
  return nullptr;
}

CvxImageFrame::Ptr CvxImageFrame::fromGraphic(const std::shared_ptr<CvxGraphic>& graphic, math::CvxRect::Ptr region) {
  if (!graphic) return nullptr;
  math::CvxRect::Ptr probe = region ? region : math::CvxRect::getWeak(0, 0, graphic->width, graphic->height);
  if (Ptr found = findFrame(graphic, probe)) return found;
  // Making the collection already registers it with the graphic, so only its frame is still to be
  // added.
  auto collection = runtime::make<CvxImageFrame>(graphic);
  if (!region) {
    region = math::CvxRect::get(0, 0, graphic->width, graphic->height);
  } else {
    // A zero size means up to the graphic's edge: x 20 in a graphic 100 wide gives width 80. The
    // caller's rectangle is changed and then kept by the frame.
    if (region->width == 0) region->width = graphic->width - region->x;
    if (region->height == 0) region->height = graphic->height - region->y;
  }
  collection->addSpriteSheetFrame(region);
  return collection;
}

CvxImageFrame::Ptr CvxImageFrame::fromRectangle(const CvxGraphicSource& source, math::CvxRect::Ptr region) {
  if (!CvxG::bitmap) runtime::throwNullAccess();
  return fromGraphic(addToCache(source, false, std::nullopt), std::move(region));
}

void CvxImageFrame::destroy() { CvxFramesCollection::destroy(); }

} // namespace corvexa::graphics::frames
