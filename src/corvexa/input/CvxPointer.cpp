/*
 * Converts the window position set by the subclass into camera view and world coordinates. The
 * world position is the screen position plus the camera's scroll, and updatePositions stores both,
 * truncated, for the default camera. A scratch point shared by all pointers avoids taking a new
 * one for each conversion.
 */
#include "corvexa/input/CvxPointer.h"

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa::input {

namespace {
const CvxCamera& cameraOrDefault(const std::shared_ptr<CvxCamera>& camera) {
  const std::shared_ptr<CvxCamera>& chosen = camera ? camera : CvxG::camera;
  if (!chosen) runtime::throwNullAccess();
  return *chosen;
}
} // namespace

const math::CvxPoint::Ptr& CvxPointer::_cachedPoint() {
  static const math::CvxPoint::Ptr point = runtime::make<math::CvxPoint>(0, 0);
  return point;
}

math::CvxPoint::Ptr CvxPointer::getScreenPosition(const std::shared_ptr<CvxCamera>& camera,
                                                  math::CvxPoint::Ptr point) const {
  const CvxCamera& view = cameraOrDefault(camera);
  if (!point) point = math::CvxPoint::get(0, 0);
  const double zoom = view.get_zoom();
  // Zooming keeps the view's centre fixed. With zoom 2, initialZoom 1, width 640 and the camera at
  // 0, global 320 gives (320 + 320) / 2 = 320, and global 100 gives 210.
  point->set_x(((zoom - view.initialZoom) * (view.get_width() * 0.5) + (_globalScreenX - view.get_x())) / zoom);
  point->set_y(((zoom - view.initialZoom) * (view.get_height() * 0.5) + (_globalScreenY - view.get_y())) / zoom);
  return point;
}

math::CvxPoint::Ptr CvxPointer::getWorldPosition(const std::shared_ptr<CvxCamera>& camera,
                                                 math::CvxPoint::Ptr point) const {
  const CvxCamera& view = cameraOrDefault(camera);
  if (!point) point = math::CvxPoint::get(0, 0);
  // The caller's point may be this same scratch point, as in updatePositions; that works because x
  // and y are each read before being overwritten.
  const math::CvxPoint::Ptr& screen = _cachedPoint();
  getScreenPosition(camera, screen);
  point->set_x(view.scroll->x + screen->x);
  point->set_y(view.scroll->y + screen->y);
  return point;
}

math::CvxPoint::Ptr CvxPointer::getPosition(math::CvxPoint::Ptr point) const {
  if (!point) point = math::CvxPoint::get(0, 0);
  point->set(x, y);
  return point;
}

void CvxPointer::updatePositions() {
  const math::CvxPoint::Ptr& point = _cachedPoint();
  getScreenPosition(nullptr, point);
  // Read these before getWorldPosition, which overwrites the shared point.
  screenX = runtime::toInt(point->x);
  screenY = runtime::toInt(point->y);
  getWorldPosition(nullptr, point);
  x = runtime::toInt(point->x);
  y = runtime::toInt(point->y);
}

} // namespace corvexa::input
