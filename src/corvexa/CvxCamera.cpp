#include "corvexa/CvxCamera.h"

#include "corvexa/CvxG.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "lumo/display/Sprite.h"
#include "lumo/display/Transform.h"
#include "lumo/geom/Rectangle.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"

namespace corvexa {

namespace {

const math::CvxPoint& modeScale() {
  if (!CvxG::scaleMode || !CvxG::scaleMode->scale) runtime::throwNullAccess();
  return *CvxG::scaleMode->scale;
}

} // namespace

void CvxCamera::init(int32_t x, int32_t y, int32_t width, int32_t height, double zoom) {
  flashSprite = runtime::make<lumo::display::Sprite>();
  _scrollRect = runtime::make<lumo::display::Sprite>();
  scroll = math::CvxPoint::get(0, 0);
  _flashOffset = math::CvxPoint::get(0, 0);
  initialZoom = 1;
  color = 0xFFFFFFFF;
  CvxBasic::init();
  set_x(x);
  set_y(y);
  set_width(width > 0 ? width : CvxG::width);
  set_height(height > 0 ? height : CvxG::height);
  flashSprite->addChild(_scrollRect);
  lumo::geom::Rectangle noClip(0, 0, 0, 0);
  _scrollRect->set_scrollRect(&noClip);
  pixelPerfectRender = CvxG::renderBlit;
  if (CvxG::renderBlit) throw runtime::Exception(runtime::Dyn("CvxCamera: blit rendering is not available yet"));
  canvas = runtime::make<lumo::display::Sprite>();
  _scrollRect->addChild(canvas);
  set_color(0xFFFFFFFF);
  initialZoom = zoom == 0 ? defaultZoom : zoom;
  this->zoom = initialZoom;
  setScale(this->zoom, this->zoom);
  updateScrollRect();
  updateFlashOffset();
  updateFlashSpritePosition();
  updateInternalSpritePositions();
  if (!CvxG::cameras) runtime::throwNullAccess();
  bgColor = CvxG::cameras->get_bgColor();
}

void CvxCamera::destroy() {
  using util::CvxDestroyUtil;
  CvxDestroyUtil::removeChild(flashSprite, _scrollRect);
  CvxDestroyUtil::removeChild(_scrollRect, canvas);
  if (canvas) {
    for (int32_t i = canvas->get_numChildren(); i > 0; i--) canvas->removeChildAt(0);
    canvas = nullptr;
  }
  scroll = CvxDestroyUtil::put(scroll);
  flashSprite = nullptr;
  _scrollRect = nullptr;
  CvxBasic::destroy();
}

bool CvxCamera::set_visible(bool value) {
  if (flashSprite) flashSprite->set_visible(value);
  return CvxBasic::set_visible(value);
}

double CvxCamera::set_x(double value) {
  x = value;
  updateFlashSpritePosition();
  return value;
}

double CvxCamera::set_y(double value) {
  y = value;
  updateFlashSpritePosition();
  return value;
}

int32_t CvxCamera::set_width(int32_t value) {
  if (value != width && value > 0) {
    width = value;
    updateViewX();
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
    announceResize();
  }
  return value;
}

int32_t CvxCamera::set_height(int32_t value) {
  if (value != height && value > 0) {
    height = value;
    updateViewY();
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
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
  updateScrollRect();
  updateInternalSpritePositions();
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

uint32_t CvxCamera::set_color(uint32_t value) {
  color = value;
  if (!canvas) return value;
  std::shared_ptr<lumo::geom::ColorTransform> tint = canvas->get_transform()->get_colorTransform();
  tint->redMultiplier = ((value >> 16) & 0xFF) / 255.0;
  tint->greenMultiplier = ((value >> 8) & 0xFF) / 255.0;
  tint->blueMultiplier = (value & 0xFF) / 255.0;
  canvas->get_transform()->set_colorTransform(*tint);
  return value;
}

void CvxCamera::updateFlashSpritePosition() {
  if (!flashSprite) return;
  const math::CvxPoint& factor = modeScale();
  flashSprite->set_x(x * factor.x + _flashOffset->x);
  flashSprite->set_y(y * factor.y + _flashOffset->y);
}

void CvxCamera::updateScrollRect() {
  if (!_scrollRect) return;
  std::shared_ptr<lumo::geom::Rectangle> rect = _scrollRect->get_scrollRect();
  if (!rect) return;
  const math::CvxPoint& factor = modeScale();
  rect->x = 0;
  rect->y = 0;
  rect->width = width * initialZoom * factor.x;
  rect->height = height * initialZoom * factor.y;
  _scrollRect->set_scrollRect(rect.get());
  _scrollRect->set_x(-0.5 * rect->width);
  _scrollRect->set_y(-0.5 * rect->height);
}

void CvxCamera::updateInternalSpritePositions() {
  if (!canvas) return;
  const math::CvxPoint& factor = modeScale();
  canvas->set_x(-0.5 * width * (scaleX - initialZoom) * factor.x);
  canvas->set_y(-0.5 * height * (scaleY - initialZoom) * factor.y);
  canvas->set_scaleX(totalScaleX);
  canvas->set_scaleY(totalScaleY);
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

// The draw stack and the camera's buffer come with the camera's drawing.
void CvxCamera::drawPixels(const std::shared_ptr<graphics::frames::CvxFrame>&,
                           const std::shared_ptr<lumo::display::BitmapData>&, const lumo::geom::Matrix&,
                           const std::shared_ptr<lumo::geom::ColorTransform>&, std::optional<lumo::display::BlendMode>,
                           bool, const std::shared_ptr<graphics::tile::CvxGraphicsShader>&) {
  throw runtime::Exception(runtime::Dyn("CvxCamera.drawPixels: not available yet"));
}

void CvxCamera::copyPixels(const std::shared_ptr<graphics::frames::CvxFrame>&,
                           const std::shared_ptr<lumo::display::BitmapData>&, const lumo::geom::Rectangle&,
                           const lumo::geom::Point&, const std::shared_ptr<lumo::geom::ColorTransform>&,
                           std::optional<lumo::display::BlendMode>, bool,
                           const std::shared_ptr<graphics::tile::CvxGraphicsShader>&) {
  throw runtime::Exception(runtime::Dyn("CvxCamera.copyPixels: not available yet"));
}

} // namespace corvexa
