/*
 * Releases bitmaps and detaches display children, accepting null and returning the value the
 * caller should store back.
 */
#include "corvexa/util/CvxDestroyUtil.h"

namespace corvexa::util {

std::nullptr_t CvxDestroyUtil::dispose(const std::shared_ptr<lumo::display::BitmapData>& bitmap) {
  if (bitmap) bitmap->dispose();
  return nullptr;
}

std::shared_ptr<lumo::display::BitmapData> CvxDestroyUtil::disposeIfNotEqual(
    const std::shared_ptr<lumo::display::BitmapData>& bitmap, double width, double height) {
  if (!bitmap) return nullptr;
  // The sizes are compared as doubles without rounding, so a bitmap 100 wide is disposed when
  // 100.5 is asked for, and a NaN size matches no bitmap.
  if (static_cast<double>(bitmap->get_width()) != width || static_cast<double>(bitmap->get_height()) != height) {
    bitmap->dispose();
    return nullptr;
  }
  return bitmap;
}

std::nullptr_t CvxDestroyUtil::removeChild(const std::shared_ptr<lumo::display::DisplayObjectContainer>& parent,
                                           const std::shared_ptr<lumo::display::DisplayObject>& child) {
  if (parent && child && parent->contains(child)) parent->removeChild(child);
  return nullptr;
}

} // namespace corvexa::util
