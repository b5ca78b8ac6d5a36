// CvxSprite: handing the frame to the cameras, the colour transform, the
// cached sine and cosine and the visibility test.
#include <algorithm>
#include <cmath>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxSprite.h"
#include "corvexa/animation/CvxAnimationController.h"
#include "corvexa/util/CvxColorTransformUtil.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"
#include "runtime/Prefetch.h"

namespace corvexa {

using graphics::frames::CvxFrameType;

namespace {
constexpr double PI = 3.141592653589793;
constexpr double SQUARE_ROOT_OF_TWO = 1.41421356237;
} // namespace

// _point carries the position between steps: isOnScreen overwrites it, drawPositionInto then sets
// the draw position, and drawSimple or drawComplex reads and changes it. The order has to stay,
// and each camera needs a fresh pass.
void CvxSprite::draw() {
  if (!_frame) {
    checkEmptyFrame();
    if (!_frame) return;  // not even the default image could be loaded
  }
  if (alpha == 0 || _frame->type == CvxFrameType::BLANK) return;
  if (dirty) calcFrame(useFramePixels);
  const std::shared_ptr<CvxCameraList>& cameras = camerasOrDefault();
  if (!cameras) return;
  for (const Camera& camera : *cameras) {
    if (!camera || !camera->get_visible() || !camera->get_exists()) continue;
    if (!isOnScreen(camera)) continue;
    if (!_point) _point = math::CvxPoint::get(0, 0);
    drawPositionInto(*_point, *camera);
    if (isSimpleRender(camera)) drawSimple(camera);
    else drawComplex(camera);
  }
}

void CvxSprite::prefetchForDraw() const {
  CvxObject::prefetchForDraw();
  runtime::prefetchObject(_frame.get());
  runtime::prefetchObject(offset.get());
  runtime::prefetchObject(scale.get());
  runtime::prefetchObject(_flashPoint.get());
  runtime::prefetchObject(_flashRect.get());
  runtime::prefetchObject(framePixels.get());
  runtime::prefetchObject(colorTransform.get());
}

void CvxSprite::drawPositionInto(math::CvxPoint& point, const CvxCamera& camera) {
  double px = x;
  double py = y;
  // Only the world position is floored; scroll and offset can bring a fraction back. With x 100.7,
  // scroll 50, factor 0.5 and offset 3 the result is 100 - 25 - 3 = 72.
  if (pixelPerfectPosition) {
    px = runtime::toInt(std::floor(px));
    py = runtime::toInt(std::floor(py));
  }
  if (!camera.scroll || !scrollFactor || !offset) runtime::throwNullAccess();
  const math::CvxPoint& scroll = *camera.scroll;
  const math::CvxPoint& factor = *scrollFactor;
  math::CvxPoint& shift = *offset;
  point.assign(px - factor.x * scroll.x - shift.x, py - factor.y * scroll.y - shift.y);
  shift.putIfWeak();
}

bool CvxSprite::isSimpleRender(const Camera& camera) {
  if (CvxG::renderTile) return false;
  return isSimpleRenderBlit(camera);
}

bool CvxSprite::isSimpleRenderBlit(const Camera& camera) {
  // The simple path has no matrix, so the scale must be exactly 1; even -1 goes to drawComplex. A
  // baked rotation passes at any angle, because drawComplex would not turn it either.
  bool result = (angle == 0 || bakedRotationAngle > 0) && scale->x == 1 && scale->y == 1 && !blend;
  if (camera) return result && isPixelPerfectRender(camera);
  return result && pixelPerfectRender.value_or(false);
}

bool CvxSprite::isOnScreen(const Camera& given) {
  const CvxCamera* camera = given ? given.get() : CvxG::camera.get();
  if (!camera || !camera->scroll) runtime::throwNullAccess();
  const math::CvxPoint& scroll = *camera->scroll;
  const math::CvxPoint& factor = *scrollFactor;
  const math::CvxPoint& shift = *offset;
  const math::CvxPoint& size = *scale;
  double minX = x - shift.x - factor.x * scroll.x;
  double minY = y - shift.y - factor.y * scroll.y;
  double w;
  double h;
  if ((angle == 0 || bakedRotationAngle > 0) && size.x == 1 && size.y == 1) {
    w = frameWidth;
    h = frameHeight;
  } else {
    // A scaled or turned sprite is tested by a square around its origin that holds it at any
    // angle. r is the larger scaled reach from the origin times the root of two, as no corner lies
    // farther away. A 40 by 20 frame with a central origin and scale 2 reaches 40 and 20, so r is
    // about 56.6 and the square about 113 wide.
    const math::CvxPoint& pivot = *origin;
    double rx = _halfSize->x;
    if (pivot.x != rx) rx = std::max(std::fabs(frameWidth - pivot.x), std::fabs(pivot.x));
    double ry = _halfSize->y;
    if (pivot.y != ry) ry = std::max(std::fabs(frameHeight - pivot.y), std::fabs(pivot.y));
    rx *= std::fabs(size.x);
    ry *= std::fabs(size.y);
    const double r = std::max(rx, ry) * SQUARE_ROOT_OF_TWO;
    minX += pivot.x - r;
    minY += pivot.y - r;
    w = 2 * r;
    h = 2 * r;
  }
  _point->assign(minX, minY);
  // viewOffsetWidth and viewOffsetHeight serve as right and bottom limits. The comparisons are
  // strict, so a box that merely touches an edge is off screen.
  return minX + w > camera->viewOffsetX && minX < camera->viewOffsetWidth && minY + h > camera->viewOffsetY &&
         minY < camera->viewOffsetHeight;
}

void CvxSprite::drawSimple(const Camera& camera) {
  if (isPixelPerfectRender(camera)) {
    _point->set_x(runtime::toInt(std::floor(_point->x)));
    _point->set_y(runtime::toInt(std::floor(_point->y)));
  }
  _flashPoint->setTo(_point->x, _point->y);
  camera->copyPixels(_frame, framePixels, *_flashRect, *_flashPoint, colorTransform, blend, antialiasing, nullptr);
}

void CvxSprite::drawComplex(const Camera& camera) {
  bool fx = false;
  bool fy = false;
  currentFlips(fx, fy);
  math::CvxMatrix& m = *_matrix;
  _frame->prepareMatrix(m, graphics::frames::CvxFrameAngle::NONE, fx, fy);
  // The origin moves to 0 first, so that scaling and turning pivot on it, and is added back later
  // with the draw position. With origin 10, scale 2, no angle and position 100, x 0 goes to -10,
  // then -20, then 90.
  m.translate(-origin->x, -origin->y);
  m.scale(scale->x, scale->y);
  if (bakedRotationAngle <= 0) {
    // Sine and cosine are kept until set_angle flags a change, so cameras and frames share them;
    // writing angle without the setter would leave the old ones in use.
    if (_angleChanged) {
      const double radians = PI / 180 * angle;
      _sinAngle = std::sin(radians);
      _cosAngle = std::cos(radians);
      _angleChanged = false;
    }
    if (angle != 0) {
      const double sn = _sinAngle;
      const double cs = _cosAngle;
      // The six values are worked out from the old matrix before setTo stores them. At 90 degrees
      // a = 1, b = 0 becomes a = 0, b = 1.
      m.setTo(m.a * cs - m.b * sn, m.a * sn + m.b * cs, m.c * cs - m.d * sn, m.c * sn + m.d * cs,
              m.tx * cs - m.ty * sn, m.tx * sn + m.ty * cs);
    }
  }
  const math::CvxPoint& pivot = *origin;
  _point->assign(pivot.x + _point->x, pivot.y + _point->y);
  m.translate(_point->x, _point->y);
  if (isPixelPerfectRender(camera)) {
    m.tx = runtime::toInt(std::floor(m.tx));
    m.ty = runtime::toInt(std::floor(m.ty));
  }
  camera->drawPixels(_frame, framePixels, m, colorTransform, blend, antialiasing, shader);
}

void CvxSprite::drawFrame(bool force) {
  if (CvxG::renderBlit) {
    if (!force && !dirty) return;
    dirty = true;
    calcFrame(false);
  } else {
    dirty = true;
    calcFrame(true);
  }
}

// With blit rendering the pixels are updated whatever the argument; otherwise only when the caller
// asks, as draw does through useFramePixels.
void CvxSprite::calcFrame(bool runInTileMode) {
  checkEmptyFrame();
  if (CvxG::renderBlit || runInTileMode) updateFramePixels();
}

// 0xFF8000 gives the multipliers 1, about 0.502 and 0. White at full alpha writes four ones, which
// clears an earlier tint.
void CvxSprite::updateColorTransform() {
  if (!colorTransform) colorTransform = runtime::make<lumo::geom::ColorTransform>();
  useColorTransform = alpha != 1 || color != 0xFFFFFF;
  if (useColorTransform)
    util::CvxColorTransformUtil::setMultipliers(colorTransform, ((color >> 16) & 0xFF) / 255.0,
                                                ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0, alpha);
  else
    util::CvxColorTransformUtil::setMultipliers(colorTransform, 1, 1, 1, 1);
  dirty = true;
}

double CvxSprite::set_alpha(double value) {
  if (value == alpha) return value;
  alpha = value < 0 ? 0 : value > 1 ? 1 : value;
  updateColorTransform();
  return alpha;
}

CvxSprite::Blend CvxSprite::set_blend(Blend value) {
  blend = value;
  return value;
}

double CvxSprite::set_angle(double value) {
  // Compared before the base setter runs, since angle may hold the new value afterwards.
  const bool changed = angle != value;
  const double result = CvxObject::set_angle(value);
  if (changed) {
    _angleChanged = true;
    if (animation) animation->update(0);
  }
  return result;
}

} // namespace corvexa
