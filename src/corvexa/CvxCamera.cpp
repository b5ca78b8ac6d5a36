/*
 * Shows a scrolled, zoomed view of the game through one of two paths chosen by CvxG::renderBlit:
 * pixels drawn straight into a buffer bitmap, or quads gathered into batches for a canvas sprite.
 * Each update moves the scroll, limits it, advances flash, fade and shake, and places the outer
 * sprite. Draw calls then either write to the buffer or extend the newest batch, and render walks
 * the batches in the order they were begun. Sizes, zoom and the scale mode feed a shared set of
 * view offsets and sprite positions, so the setters recompute these together.
 */
#include "corvexa/CvxCamera.h"

#include "corvexa/CvxG.h"
#include "corvexa/CvxObject.h"
#include "corvexa/CvxSprite.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/graphics/frames/CvxFrame.h"
#include "corvexa/graphics/tile/CvxDrawQuadsItem.h"
#include "corvexa/graphics/tile/CvxDrawTrianglesItem.h"
#include "corvexa/math/CvxRandom.h"
#include "corvexa/system/frontEnds/BitmapFrontEnd.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "corvexa/util/CvxColorTransformUtil.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "lumo/display/Bitmap.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Sprite.h"
#include "lumo/display/Transform.h"
#include "lumo/geom/ColorTransform.h"
#include "lumo/geom/Point.h"
#include "lumo/geom/Rectangle.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa {

namespace {

using graphics::tile::CvxDrawBaseItem;
using graphics::tile::CvxDrawItemType;
using graphics::tile::CvxDrawQuadsItem;
using graphics::tile::CvxDrawTrianglesItem;
using util::CvxColorTransformUtil;
using util::CvxDestroyUtil;

// The reference points into the current scale mode, so it should not be kept past a change of
// mode.
const math::CvxPoint& modeScale() {
  if (!CvxG::scaleMode || !CvxG::scaleMode->scale) runtime::throwNullAccess();
  return *CvxG::scaleMode->scale;
}

// Returns a plain reference that shares no ownership: the caller's pointer has to outlive its use.
template <class T>
T& need(const std::shared_ptr<T>& object) {
  if (!object) runtime::throwNullAccess();
  return *object;
}

std::shared_ptr<lumo::display::BitmapData> clearBitmap(int32_t width, int32_t height) {
  return runtime::make<lumo::display::BitmapData>(width, height, true, 0x00000000u);
}

// The colour with its alpha byte replaced by alpha (0…255, wrapping as a 32-bit Int would).
uint32_t withAlpha(int32_t alpha, uint32_t color) {
  // The cast to unsigned keeps the shift defined for negative values. withAlpha(64, 0xFFFF0000)
  // gives 0x40FF0000, and an alpha of 256 shifts out entirely and gives 0.
  return (static_cast<uint32_t>(alpha) << 24) + (color & 0x00FFFFFFu);
}

} // namespace

// Needs CvxG::scaleMode and CvxG::cameras in place, since the setters and setScale read the one
// and dispatch through the other. The points are made first because set_x and set_y already read
// _flashOffset.
void CvxCamera::init(int32_t x, int32_t y, int32_t width, int32_t height, double zoom) {
  flashSprite = runtime::make<lumo::display::Sprite>();
  _scrollRect = runtime::make<lumo::display::Sprite>();
  _blitMatrix = runtime::make<math::CvxMatrix>();
  _helperMatrix = runtime::make<math::CvxMatrix>();
  _helperPoint = runtime::make<lumo::geom::Point>(0, 0);
  _flashPoint = runtime::make<lumo::geom::Point>(0, 0);
  _point = math::CvxPoint::get(0, 0);
  _scrollTarget = math::CvxPoint::get(0, 0);
  _flashOffset = math::CvxPoint::get(0, 0);
  followLead = math::CvxPoint::get(0, 0);
  scroll = math::CvxPoint::get(0, 0);
  targetOffset = math::CvxPoint::get(0, 0);
  _bounds = math::CvxRect::get(0, 0, 0, 0);
  // Exactly the threshold updateFollow tests, so by default the camera snaps to its scroll target
  // instead of easing towards it.
  followLerp = 60.0 / CvxG::get_updateFramerate();

  CvxBasic::init();
  set_x(x);
  set_y(y);
  // A size of zero or less means the size of the game.
  set_width(width > 0 ? width : CvxG::width);
  set_height(height > 0 ? height : CvxG::height);
  _flashRect = runtime::make<lumo::geom::Rectangle>(0, 0, this->width, this->height);
  flashSprite->addChild(_scrollRect);
  // updateScrollRect returns early while the sprite has no rectangle, so an empty one is set here
  // for the later calls to resize.
  lumo::geom::Rectangle noClipYet(0, 0, 0, 0);
  _scrollRect->set_scrollRect(&noClipYet);
  pixelPerfectRender = CvxG::renderBlit;
  if (CvxG::renderBlit) {
    screen = runtime::make<CvxSprite>(0, 0);
    buffer = clearBitmap(this->width, this->height);
    screen->set_pixels(buffer);
    screen->origin->set(0, 0);
    _flashBitmap = runtime::make<lumo::display::Bitmap>(buffer);
    _scrollRect->addChild(_flashBitmap);
    _fill = clearBitmap(this->width, this->height);
  } else {
    canvas = runtime::make<lumo::display::Sprite>();
    _scrollRect->addChild(canvas);
  }
  set_color(color);  // the default colour, now on the display object that shows the camera
  // Set before setScale, because the view offsets, the canvas position and the choice of blit
  // matrix are all measured against initialZoom.
  initialZoom = zoom == 0 ? defaultZoom : zoom;
  this->zoom = initialZoom;
  setScale(this->zoom, this->zoom);
  updateScrollRect();
  // The size setters computed this offset before initialZoom had its final value, so it is taken
  // again, and before the sprite position that adds it.
  updateFlashOffset();
  updateFlashSpritePosition();
  updateInternalSpritePositions();
  bgColor = need(CvxG::cameras).get_bgColor();
}

// The display children are detached while both parent and child pointers are still set. Afterwards
// scroll and targetOffset are gone, so update must not run again, while set_visible, set_x and
// set_y still pass because they test flashSprite.
void CvxCamera::destroy() {
  CvxDestroyUtil::removeChild(flashSprite, _scrollRect);
  if (CvxG::renderBlit) {
    CvxDestroyUtil::removeChild(_scrollRect, _flashBitmap);
    screen = CvxDestroyUtil::destroy(screen);
    buffer = nullptr;
    _flashBitmap = nullptr;
    _fill = CvxDestroyUtil::dispose(_fill);
  } else {
    CvxDestroyUtil::removeChild(_scrollRect, canvas);
    if (canvas) {
      // The count is read once and index 0 removed each time, since the remaining children move
      // down by one.
      for (int32_t i = 0, count = canvas->get_numChildren(); i < count; i++) canvas->removeChildAt(0);
      canvas = nullptr;
    }
    // Moves the batches into the storage lists instead of freeing them here.
    if (_headOfDrawStack) clearDrawStack();
    _blitMatrix = nullptr;
    _helperMatrix = nullptr;
    _helperPoint = nullptr;
  }
  _bounds = nullptr;
  scroll = CvxDestroyUtil::put(scroll);
  targetOffset = CvxDestroyUtil::put(targetOffset);
  deadzone = CvxDestroyUtil::put(deadzone);
  target = nullptr;
  flashSprite = nullptr;
  _scrollRect = nullptr;
  _flashRect = nullptr;
  _flashPoint = nullptr;
  _fxFlashComplete = nullptr;
  _fxFadeComplete = nullptr;
  _fxShakeComplete = nullptr;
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

// Zero, negative or unchanged values are ignored, yet the argument is still returned. In blit mode
// the buffer keeps its old size until checkResize runs, and the new flash offset reaches the
// sprite at the next updateFlashSpritePosition.
int32_t CvxCamera::set_width(int32_t value) {
  if (value != width && value > 0) {
    width = value;
    // The view comes first, so that listeners to the resize signal, sent last, read finished
    // geometry.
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

// Zero stands for the default zoom, and the value actually stored is returned. initialZoom stays
// as init set it, so the area on screen keeps its size while its contents grow or shrink.
double CvxCamera::set_zoom(double value) {
  zoom = value == 0 ? defaultZoom : value;
  setScale(zoom, zoom);
  return zoom;
}

uint32_t CvxCamera::set_color(uint32_t value) {
  color = value;
  std::shared_ptr<lumo::display::DisplayObject> shown;
  if (CvxG::renderBlit)
    shown = _flashBitmap;
  else
    shown = canvas;
  // Before init has made the display object the colour is just stored; init applies it later.
  if (!shown) return value;
  std::shared_ptr<lumo::geom::ColorTransform> transform = shown->get_transform()->get_colorTransform();
  // Each channel becomes a fraction: 0x80 gives 128 / 255, about 0.5. The alpha byte of the colour
  // is ignored.
  transform->redMultiplier = (value >> 16 & 0xFF) / 255.0;
  transform->greenMultiplier = (value >> 8 & 0xFF) / 255.0;
  transform->blueMultiplier = (value & 0xFF) / 255.0;
  shown->get_transform()->set_colorTransform(*transform);
  return value;
}

// Neither scale may be 0, because updateViewX and updateViewY divide by them. The totals include
// the scale mode's factor, while scaleX and scaleY do not.
void CvxCamera::setScale(double x, double y) {
  const math::CvxPoint& factor = modeScale();
  scaleX = x;
  scaleY = y;
  totalScaleX = scaleX * factor.x;
  totalScaleY = scaleY * factor.y;
  if (CvxG::renderBlit) {
    rebuildBlitMatrix();
    if (_flashBitmap) {
      // When zoomed out, the blit matrix already shrinks the drawing inside the buffer, so the
      // bitmap is shown at the initial zoom. Otherwise the bitmap itself is enlarged.
      if (_useBlitMatrix) {
        _flashBitmap->set_scaleX(initialZoom * factor.x);
        _flashBitmap->set_scaleY(initialZoom * factor.y);
      } else {
        _flashBitmap->set_scaleX(totalScaleX);
        _flashBitmap->set_scaleY(totalScaleY);
      }
    }
  }
  updateViewX();
  updateViewY();
  updateScrollRect();
  updateInternalSpritePositions();
  announceResize();
}

// Reapplying the same scales is what brings the new scale mode factor into the totals, the clip
// rectangle and the canvas.
void CvxCamera::onResize() {
  updateFlashOffset();
  setScale(scaleX, scaleY);
  // Moved now, not by the next update: a paused game runs none, yet shows its last picture.
  updateFlashSpritePosition();
}

// Half the size on screen at the initial zoom, which puts the origin of flashSprite at the
// camera's centre. updateScrollRect shifts its contents back by the same half: width 640 with
// factor 1.5 and initial zoom 1 gives 480 here and -480 there.
void CvxCamera::updateFlashOffset() {
  const math::CvxPoint& factor = modeScale();
  _flashOffset->set_x(width * 0.5 * factor.x * initialZoom);
  _flashOffset->set_y(height * 0.5 * factor.y * initialZoom);
}

void CvxCamera::updateFlashSpritePosition() {
  if (!flashSprite) return;
  const math::CvxPoint& factor = modeScale();
  flashSprite->set_x(x * factor.x + _flashOffset->x);
  flashSprite->set_y(y * factor.y + _flashOffset->y);
}

// The clip follows initialZoom and not the current zoom, so zooming changes what is seen inside it
// and not its size.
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
  if (CvxG::renderBlit) {
    if (_flashBitmap) {
      _flashBitmap->set_x(0);
      _flashBitmap->set_y(0);
    }
  } else if (canvas) {
    const math::CvxPoint& factor = modeScale();
    // Keeps zooming centred. With width 640, factor 1, initial zoom 1 and scale 2 the canvas sits
    // at -320; the view's left edge, viewOffsetX 160, lands at 160 * 2 - 320 = 0.
    canvas->set_x(-0.5 * width * (scaleX - initialZoom) * factor.x);
    canvas->set_y(-0.5 * height * (scaleY - initialZoom) * factor.y);
    canvas->set_scaleX(totalScaleX);
    canvas->set_scaleY(totalScaleY);
  }
}

// Brings the blit buffer in line with a width or height changed since it was made; the canvas path
// has no buffer to resize.
void CvxCamera::checkResize() {
  if (!CvxG::renderBlit) return;
  if (width != need(buffer).get_width() || height != buffer->get_height()) {
    // Fetched before set_pixels replaces it, so that the old graphic can be dropped from the
    // bitmap cache once the screen has let go of it.
    std::shared_ptr<graphics::CvxGraphic> oldGraphic = need(screen).get_graphic();
    buffer = clearBitmap(width, height);
    screen->set_pixels(buffer);
    screen->origin->set(0, 0);
    need(_flashBitmap).set_bitmapData(buffer);
    // fill paints exactly this rectangle, so it has to match the new buffer.
    _flashRect->width = width;
    _flashRect->height = height;
    CvxDestroyUtil::dispose(_fill);
    _fill = clearBitmap(width, height);
    need(CvxG::bitmap).removeIfNoUse(oldGraphic);
  }
  // Done even when the size is unchanged, so that the matrix takes the current view offsets and
  // scales.
  rebuildBlitMatrix();
}

void CvxCamera::fill(uint32_t color, bool blendAlpha, double fxAlpha,
                     const std::shared_ptr<lumo::display::Graphics>& graphics) {
  if (CvxG::renderBlit) {
    // Blending goes through the _fill bitmap, because fillRect overwrites pixels, alpha included,
    // while copyPixels with its last argument true merges them. The blit path ignores fxAlpha and
    // graphics.
    if (blendAlpha) {
      need(_fill).fillRect(*_flashRect, color);
      need(buffer).copyPixels(_fill, *_flashRect, *_flashPoint, nullptr, nullptr, true);
    } else {
      need(buffer).fillRect(*_flashRect, color);
    }
    return;
  }
  if (fxAlpha == 0) return;
  lumo::display::Graphics& target = graphics ? *graphics : *need(canvas).get_graphics();
  target.beginFill(color, fxAlpha);
  // The rectangle is in canvas coordinates, so it follows the zoomed view, with a margin of one
  // unit on each side.
  target.drawRect(viewOffsetX - 1, viewOffsetY - 1, viewWidth + 2, viewHeight + 2);
  target.endFill();
}

// Scroll, follow and effects.

void CvxCamera::update(double elapsed) {
  // Following comes before updateScroll so that the limits also apply to the followed position.
  if (target) updateFollow();
  updateScroll();
  updateFlash(elapsed);
  updateFade(elapsed);
  if (flashSprite) flashSprite->set_filters(filtersEnabled ? _filters : nullptr);
  // Sets the position afresh before the shake adds to it; otherwise the random offsets would pile
  // up from one update to the next.
  updateFlashSpritePosition();
  updateShake(elapsed);
}

void CvxCamera::updateFollow() {
  CvxObject& followed = *target;
  // Without a deadzone the target's midpoint is centred at once: style, lead and lerp play no
  // part.
  if (!deadzone) {
    followed.getMidpoint(_point);
    _point->addPoint(targetOffset);
    scroll->set(_point->x - width * 0.5, _point->y - height * 0.5);
    _point->putIfWeak();
    return;
  }
  double targetX = followed.get_x() + targetOffset->x;
  double targetY = followed.get_y() + targetOffset->y;
  // Moves by at most one whole screen per axis in a call. With width 640 and scroll 0, a target at
  // 640 moves the scroll target by 640.
  if (style == CvxCameraFollowStyle::SCREEN_BY_SCREEN) {
    if (targetX >= scroll->x + width)
      _scrollTarget->set_x(_scrollTarget->x + width);
    else if (targetX < scroll->x)
      _scrollTarget->set_x(_scrollTarget->x - width);
    if (targetY >= scroll->y + height)
      _scrollTarget->set_y(_scrollTarget->y + height);
    else if (targetY < scroll->y)
      _scrollTarget->set_y(_scrollTarget->y - height);
  } else {
    // Moves the scroll target just enough to hold the followed object inside the deadzone. With
    // deadzone x 200 and width 100, an object 20 wide at 400 gives a right-hand edge of 400 + 20 -
    // 200 - 100 = 120, which puts its right side at 300 on screen. If the object is wider than the
    // deadzone, the right-hand test, coming later, wins.
    double edge = targetX - deadzone->x;
    if (_scrollTarget->x > edge) _scrollTarget->set_x(edge);
    edge = targetX + followed.get_width() - deadzone->x - deadzone->width;
    if (_scrollTarget->x < edge) _scrollTarget->set_x(edge);
    edge = targetY - deadzone->y;
    if (_scrollTarget->y > edge) _scrollTarget->set_y(edge);
    edge = targetY + followed.get_height() - deadzone->y - deadzone->height;
    if (_scrollTarget->y < edge) _scrollTarget->set_y(edge);
  }
  if (dynamic_cast<CvxSprite*>(&followed)) {
    // The first pass records the current position, so the lead adds nothing until the sprite
    // moves. After that, a move of 3 with a lead of 2 pushes the target 6 further.
    if (!_lastTargetPosition) _lastTargetPosition = math::CvxPoint::get(followed.get_x(), followed.get_y());
    _scrollTarget->set_x(_scrollTarget->x + (followed.get_x() - _lastTargetPosition->x) * followLead->x);
    _scrollTarget->set_y(_scrollTarget->y + (followed.get_y() - _lastTargetPosition->y) * followLead->y);
    _lastTargetPosition->set(followed.get_x(), followed.get_y());
  }
  double rate = CvxG::get_updateFramerate();
  // Below this limit the fraction followLerp * rate / 60 is under 1, so easing cannot overshoot.
  // At 60 updates a second a lerp of 0.1 closes a tenth of the gap each time.
  if (followLerp >= 60 / rate) {
    scroll->set_x(_scrollTarget->x);
    scroll->set_y(_scrollTarget->y);
    _scrollTarget->putIfWeak();
  } else {
    scroll->set_x(scroll->x + (_scrollTarget->x - scroll->x) * followLerp * rate / 60);
    scroll->set_y(scroll->y + (_scrollTarget->y - scroll->y) * followLerp * rate / 60);
  }
}

void CvxCamera::updateScroll() {
  double ratio = zoom / CvxG::initialZoom;
  // The margin is the part of the width that zooming hides on each side. With width 640 and ratio
  // 2 it is 160, so a minimum of 0 lets the scroll reach -160, where the visible area starts at 0.
  // Zooming out makes it negative and tightens the limits.
  double widthMargin = width * (ratio - 1) / (2 * ratio);
  double heightMargin = height * (ratio - 1) / (2 * ratio);
  double scrollX = scroll->x;
  if (minScrollX && scrollX < *minScrollX - widthMargin) scrollX = *minScrollX - widthMargin;
  // Tested after the minimum, so the maximum wins when the limits are closer together than the
  // view. An unset limit is skipped.
  if (maxScrollX && scrollX > *maxScrollX + widthMargin - width) scrollX = *maxScrollX + widthMargin - width;
  scroll->set_x(scrollX);
  double scrollY = scroll->y;
  if (minScrollY && scrollY < *minScrollY - heightMargin) scrollY = *minScrollY - heightMargin;
  if (maxScrollY && scrollY > *maxScrollY + heightMargin - height) scrollY = *maxScrollY + heightMargin - height;
  scroll->set_y(scrollY);
}

void CvxCamera::updateFlash(double elapsed) {
  if (_fxFlashAlpha <= 0) return;
  // A duration of 0.5 with an elapsed time of 0.1 takes 0.2 off the strength. Once it is at or
  // below zero the first line returns, so the callback runs once per flash.
  _fxFlashAlpha -= elapsed / _fxFlashDuration;
  if (_fxFlashAlpha <= 0 && _fxFlashComplete) _fxFlashComplete();
}

// Fading in lowers the overlay to 0, fading out raises it to 1. The clamped value stays after
// completion, so drawFX keeps painting a finished fade-out.
void CvxCamera::updateFade(double elapsed) {
  if (_fxFadeCompleted) return;
  if (_fxFadeIn) {
    _fxFadeAlpha -= elapsed / _fxFadeDuration;
    if (_fxFadeAlpha <= 0) {
      _fxFadeAlpha = 0;
      completeFade();
    }
  } else {
    _fxFadeAlpha += elapsed / _fxFadeDuration;
    if (_fxFadeAlpha >= 1) {
      _fxFadeAlpha = 1;
      completeFade();
    }
  }
}

void CvxCamera::completeFade() {
  // Set before the callback, so that a callback which clears the flag for another fade is not
  // overruled on return.
  _fxFadeCompleted = true;
  if (_fxFadeComplete) _fxFadeComplete();
}

void CvxCamera::updateShake(double elapsed) {
  if (_fxShakeDuration <= 0) return;
  _fxShakeDuration -= elapsed;
  // The update that ends the shake adds no offset, leaving the sprite where
  // updateFlashSpritePosition put it.
  if (_fxShakeDuration <= 0) {
    if (_fxShakeComplete) _fxShakeComplete();
    return;
  }
  const math::CvxPoint& factor = modeScale();
  math::CvxRandom& random = need(CvxG::random);
  if (_fxShakeAxes != util::CvxAxes::Y) {
    // An intensity of 0.05 on a width of 640 reaches 32 either way, before zoom and the scale mode
    // factor.
    double reach = _fxShakeIntensity * width;
    flashSprite->set_x(flashSprite->get_x() + random.float_(-reach, reach) * zoom * factor.x);
  }
  if (_fxShakeAxes != util::CvxAxes::X) {
    double reach = _fxShakeIntensity * height;
    flashSprite->set_y(flashSprite->get_y() + random.float_(-reach, reach) * zoom * factor.y);
  }
}

// The flash is drawn first, so a fade running at the same time covers it.
void CvxCamera::drawFX() {
  if (_fxFlashAlpha > 0) drawOverlay(_fxFlashColor, _fxFlashAlpha);
  if (_fxFadeAlpha > 0) drawOverlay(_fxFadeColor, _fxFadeAlpha);
}

void CvxCamera::drawOverlay(uint32_t overlayColor, double strength) {
  // An alpha byte of 0 counts as opaque, which lets colours be written without one. The strength
  // then scales it: 0x80FF0000 at 0.5 gives an alpha of 64, put into the colour byte when blitting
  // and passed as 64 / 255 to the canvas.
  double alpha = overlayColor >> 24;
  if (alpha == 0) alpha = 255;
  if (CvxG::renderBlit)
    fill(withAlpha(runtime::toInt(alpha * strength), overlayColor));
  else
    fill(overlayColor & 0x00FFFFFFu, true, alpha * strength / 255, need(canvas).get_graphics());
}

// Drawing.

void CvxCamera::drawPixels(const Frame& frame, const Bitmap& pixels, const lumo::geom::Matrix& matrix,
                           const ColorTransform& transform, Blend blend, bool smoothing, const Shader& shader) {
  if (CvxG::renderBlit) {
    // Works on a copy, since the caller's matrix is const and the view still has to be added. The
    // colour transform and the shader are used by the batch path alone.
    math::CvxMatrix& drawMatrix = need(_helperMatrix);
    drawMatrix.copyFrom(matrix);
    if (_useBlitMatrix) {
      drawMatrix.concat(*_blitMatrix);
      need(buffer).draw(pixels, &drawMatrix, nullptr, std::nullopt, nullptr, smoothing || antialiasing);
    } else {
      drawMatrix.translate(-viewOffsetX, -viewOffsetY);
      need(buffer).draw(pixels, &drawMatrix, nullptr, blend, nullptr, smoothing || antialiasing);
    }
    return;
  }
  // These flags are part of what a batch must match; a null transform counts as neither.
  bool colored = transform && CvxColorTransformUtil::hasRGBMultipliers(transform);
  bool hasColorOffsets = transform && CvxColorTransformUtil::hasRGBAOffsets(transform);
  const graphics::frames::CvxFrame& drawn = need(frame);
  startFrameBatch(drawn, colored, hasColorOffsets, blend, smoothing, shader)->addQuad(drawn, matrix, transform.get());
}

void CvxCamera::copyPixels(const Frame& frame, const Bitmap& pixels, const lumo::geom::Rectangle& sourceRect,
                           const lumo::geom::Point& destPoint, const ColorTransform& transform, Blend blend,
                           bool smoothing, const Shader& shader) {
  if (CvxG::renderBlit) {
    if ((pixels || frame) && _useBlitMatrix) {
      // A frame without pixels of its own is painted out first, so that it
      // goes through the blit matrix as its pixels would.
      Bitmap source = pixels ? pixels : frame->paint();
      math::CvxMatrix& drawMatrix = need(_helperMatrix);
      drawMatrix.identity();
      drawMatrix.translate(destPoint.x, destPoint.y);
      drawMatrix.concat(*_blitMatrix);
      need(buffer).draw(source, &drawMatrix, nullptr, std::nullopt, nullptr, smoothing || antialiasing);
      // This bitmap was painted just for the call, so it is released here; pixels passed in stay
      // with the caller.
      if (!pixels) source->dispose();
    } else if (pixels || frame) {
      // A frame without pixels of its own lands where a copy of its pixels would.
      _helperPoint->x = destPoint.x - runtime::toInt(viewOffsetX);
      // The view offset is cut to a whole number first: 10.7 moves the copy by 10.
      _helperPoint->y = destPoint.y - runtime::toInt(viewOffsetY);
      if (pixels)
        need(buffer).copyPixels(pixels, sourceRect, *_helperPoint, nullptr, nullptr, true);
      else
        frame->paint(buffer, _helperPoint, true);
    }
    return;
  }
  const graphics::frames::CvxFrame& drawn = need(frame);
  math::CvxMatrix& placed = need(_helperMatrix);
  placed.identity();
  // Quads are placed by matrix, so the destination and the frame's own offset become one
  // translation.
  placed.translate(destPoint.x + drawn.offset->x, destPoint.y + drawn.offset->y);
  bool colored = transform && CvxColorTransformUtil::hasRGBMultipliers(transform);
  bool hasColorOffsets = transform && CvxColorTransformUtil::hasRGBAOffsets(transform);
  startFrameBatch(drawn, colored, hasColorOffsets, blend, smoothing, shader)->addQuad(drawn, placed, transform.get());
}

const CvxCamera::QuadsItem& CvxCamera::startQuadBatch(const std::shared_ptr<graphics::CvxGraphic>& graphic,
                                                      bool colored, bool hasColorOffsets, Blend blend, bool smooth,
                                                      const Shader& shader) {
  // The graphic is asked about last, once all other settings match. The result refers to
  // _headTiles itself, so it should be used before another batch is begun.
  if (headTilesMatch(colored, hasColorOffsets, blend, smooth, shader) && _headTiles->useGraphic(graphic))
    return _headTiles;
  return pushQuadBatch(graphic, colored, hasColorOffsets, blend, smooth, shader);
}

const CvxCamera::QuadsItem& CvxCamera::startFrameBatch(const graphics::frames::CvxFrame& frame, bool colored,
                                                       bool hasColorOffsets, Blend blend, bool smooth,
                                                       const Shader& shader) {
  if (headTilesMatch(colored, hasColorOffsets, blend, smooth, shader) && _headTiles->useGraphicOf(frame))
    return _headTiles;
  // The frame holds its graphic weakly, so the pointer is locked just when a new batch needs it.
  return pushQuadBatch(frame.parent.lock(), colored, hasColorOffsets, blend, smooth, shader);
}

bool CvxCamera::headTilesMatch(bool colored, bool hasColorOffsets, Blend blend, bool smooth,
                               const Shader& shader) const {
  // Only the newest draw item may grow. Adding to an older quad batch after triangles have been
  // started would paint the quad beneath them.
  return _currentDrawItem && _currentDrawItem->type == CvxDrawItemType::TILES && _headTiles &&
         _headTiles->colored == colored && _headTiles->hasColorOffsets == hasColorOffsets &&
         _headTiles->blending == CvxDrawBaseItem::blendToInt(blend) && _headTiles->blend == blend &&
         _headTiles->antialiasing == smooth && _headTiles->shader == shader;
}

const CvxCamera::QuadsItem& CvxCamera::pushQuadBatch(std::shared_ptr<graphics::CvxGraphic> graphic, bool colored,
                                                     bool hasColorOffsets, Blend blend, bool smooth,
                                                     const Shader& shader) {
  QuadsItem item;
  // Takes a stored batch when there is one, moving its link out so that the storage list continues
  // with the next.
  if (_storageTilesHead) {  // reset when it was stored
    item = std::move(_storageTilesHead);
    _storageTilesHead = std::static_pointer_cast<CvxDrawQuadsItem>(std::move(item->nextTyped));
  } else {
    item = runtime::make<CvxDrawQuadsItem>();
  }
  item->start(std::move(graphic));
  item->antialiasing = smooth;
  item->colored = colored;
  item->hasColorOffsets = hasColorOffsets;
  item->blending = CvxDrawBaseItem::blendToInt(blend);
  item->blend = blend;
  item->shader = shader;
  // Two chains run through the items: nextTyped owns them from newest to oldest, while next is a
  // raw pointer from oldest to newest for drawing. The raw chain stays valid as long as the owning
  // one does.
  item->nextTyped = _headTiles;
  _headTiles = item;
  if (!_headOfDrawStack) _headOfDrawStack = item;
  if (_currentDrawItem) _currentDrawItem->next = item.get();
  _currentDrawItem = std::move(item);
  return _headTiles;
}

void CvxCamera::clearDrawStack() {
  // Moves, not copies: every copy of a shared pointer is two atomic counts, per batch.
  QuadsItem tiles = std::move(_headTiles);
  while (tiles) {
    // Detached first, because nextTyped is about to be reused as the link of the storage list.
    QuadsItem following = std::static_pointer_cast<CvxDrawQuadsItem>(std::move(tiles->nextTyped));
    tiles->reset();
    tiles->nextTyped = std::move(_storageTilesHead);
    _storageTilesHead = std::move(tiles);
    tiles = std::move(following);
  }
  // Triangle batches have their own storage, so that each list can be cast back to its type.
  TrianglesItem triangles = std::move(_headTriangles);
  while (triangles) {
    TrianglesItem following = std::static_pointer_cast<CvxDrawTrianglesItem>(std::move(triangles->nextTyped));
    triangles->reset();
    triangles->nextTyped = std::move(_storageTrianglesHead);
    _storageTrianglesHead = std::move(triangles);
    triangles = std::move(following);
  }
  _currentDrawItem = nullptr;
  _headOfDrawStack = nullptr;
  _headTiles = nullptr;
  _headTriangles = nullptr;
}

// Leaves the stack as it is; clearDrawStack is what empties it.
void CvxCamera::render() {
  for (CvxDrawBaseItem* item = _headOfDrawStack.get(); item; item = item->next) item->render(*this);
}

// Geometry.

void CvxCamera::updateViewX() {
  // The unscaled distance that zooming cuts from the left side. Width 640 at scale 2 and initial
  // zoom 1 gives 160 and a viewWidth of 320; at scale 0.5 it gives -320 and 1280, so the view
  // reaches beyond the camera's own width.
  viewOffsetX = 0.5 * width * (scaleX - initialZoom) / scaleX;
  viewOffsetWidth = width - viewOffsetX;
  viewWidth = width - 2 * viewOffsetX;
}

void CvxCamera::updateViewY() {
  viewOffsetY = 0.5 * height * (scaleY - initialZoom) / scaleY;
  viewOffsetHeight = height - viewOffsetY;
  viewHeight = height - 2 * viewOffsetY;
}

void CvxCamera::rebuildBlitMatrix() {
  _blitMatrix->identity();
  // The shift comes before the scaling because the offsets are in unscaled units. At width 640,
  // initial zoom 1 and scale 0.5, x -320 maps to 0 and 960 maps to 640, so the wider view fits the
  // buffer.
  _blitMatrix->translate(-viewOffsetX, -viewOffsetY);
  _blitMatrix->scale(scaleX, scaleY);
  // One axis below the initial zoom is enough to send both through the matrix.
  _useBlitMatrix = initialZoom > scaleX || initialZoom > scaleY;
}

void CvxCamera::announceResize() {
  // sharedAs hands out an owning pointer, so the camera must already be held by one, even during
  // init, which gets here through setScale.
  need(CvxG::cameras).cameraResized->dispatch(sharedAs<CvxCamera>());
}

} // namespace corvexa
