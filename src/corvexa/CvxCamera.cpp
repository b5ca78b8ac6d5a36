#include "corvexa/CvxCamera.h"

#include "corvexa/CvxG.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "runtime/Exception.h"

namespace corvexa {

namespace {

const math::CvxPoint& modeScale() {
  if (!CvxG::scaleMode || !CvxG::scaleMode->scale) runtime::throwNullAccess();
  return *CvxG::scaleMode->scale;
}

} // namespace

void CvxCamera::init(int32_t x, int32_t y, int32_t width, int32_t height, double zoom) {
  scroll = math::CvxPoint::get(0, 0);
  _flashOffset = math::CvxPoint::get(0, 0);
  initialZoom = 1;
  CvxBasic::init();
  set_x(x);
  set_y(y);
  set_width(width > 0 ? width : CvxG::width);
  set_height(height > 0 ? height : CvxG::height);
  pixelPerfectRender = CvxG::renderBlit;
  if (CvxG::renderBlit) throw runtime::Exception(runtime::Dyn("CvxCamera: blit rendering is not available yet"));
  initialZoom = zoom == 0 ? defaultZoom : zoom;
  this->zoom = initialZoom;
  setScale(this->zoom, this->zoom);
  updateFlashOffset();
  if (!CvxG::cameras) runtime::throwNullAccess();
  bgColor = CvxG::cameras->get_bgColor();
}

void CvxCamera::destroy() {
  scroll = util::CvxDestroyUtil::put(scroll);
  CvxBasic::destroy();
}

double CvxCamera::set_x(double value) { return x = value; }
double CvxCamera::set_y(double value) { return y = value; }

int32_t CvxCamera::set_width(int32_t value) {
  if (value != width && value > 0) {
    width = value;
    updateViewX();
    updateFlashOffset();
    announceResize();
  }
  return value;
}

int32_t CvxCamera::set_height(int32_t value) {
  if (value != height && value > 0) {
    height = value;
    updateViewY();
    updateFlashOffset();
    announceResize();
  }
  return value;
}

double CvxCamera::set_zoom(double value) {
  zoom = value == 0 ? defaultZoom : value;
  setScale(zoom, zoom);
  return zoom;
}

void CvxCamera::setScale(double x, double y) {
  const math::CvxPoint& factor = modeScale();
  scaleX = x;
  scaleY = y;
  totalScaleX = scaleX * factor.x;
  totalScaleY = scaleY * factor.y;
  updateViewX();
  updateViewY();
  announceResize();
}

void CvxCamera::onResize() {
  updateFlashOffset();
  setScale(scaleX, scaleY);
}

void CvxCamera::updateFlashOffset() {
  const math::CvxPoint& factor = modeScale();
  _flashOffset->set_x(width * 0.5 * factor.x * initialZoom);
  _flashOffset->set_y(height * 0.5 * factor.y * initialZoom);
}

void CvxCamera::updateViewX() {
  viewOffsetX = 0.5 * width * (scaleX - initialZoom) / scaleX;
  viewOffsetWidth = width - viewOffsetX;
  viewWidth = width - 2 * viewOffsetX;
}

void CvxCamera::updateViewY() {
  viewOffsetY = 0.5 * height * (scaleY - initialZoom) / scaleY;
  viewOffsetHeight = height - viewOffsetY;
  viewHeight = height - 2 * viewOffsetY;
}

void CvxCamera::announceResize() {
  if (!CvxG::cameras) runtime::throwNullAccess();
  CvxG::cameras->cameraResized->dispatch(sharedAs<CvxCamera>());
}

} // namespace corvexa
