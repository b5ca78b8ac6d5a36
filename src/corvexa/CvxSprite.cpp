/*
 * Keeps a sprite's graphic, its frames and the frame it shows in step. Loading, making or
 * assigning pixels ends in set_frames, which takes over the graphic, selects the first frame
 * through set_frame and sizes the hitbox through resetHelpers. The frame field points into the
 * shared collection, while _frame is a private copy that may be clipped or redirected to painted
 * pixels. Changes of frame set dirty, and updateFramePixels repaints only then. The helper points
 * and rectangles made in initVars must exist before frames are set.
 */
#include "corvexa/CvxSprite.h"

#include <algorithm>
#include <cmath>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/animation/CvxAnimationController.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/graphics/frames/CvxFramesCollection.h"
#include "corvexa/graphics/frames/CvxImageFrame.h"
#include "corvexa/graphics/frames/CvxTileFrames.h"
#include "corvexa/system/frontEnds/BitmapFrontEnd.h"
#include "corvexa/util/CvxColorTransformUtil.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"
#include "runtime/Warning.h"
#include "runtime/Prefetch.h"

namespace corvexa {

using graphics::frames::CvxFrameType;
using util::CvxDestroyUtil;

namespace {
system::frontEnds::BitmapFrontEnd& cache() {
  if (!CvxG::bitmap) runtime::throwNullAccess();
  return *CvxG::bitmap;
}

double wholeFloor(double value) { return runtime::toInt(std::floor(value)); }
} // namespace

// CvxObject::init runs the overridden initVars, so the helpers exist by the time loadGraphic needs
// them. The size starts at 0 and is taken from the first frame once a graphic loads.
void CvxSprite::init(double x, double y, const graphics::CvxGraphicSource& simpleGraphic) {
  CvxObject::init(x, y, 0, 0);
  set_useFramePixels(CvxG::renderBlit);
  if (!std::holds_alternative<std::nullptr_t>(simpleGraphic)) loadGraphic(simpleGraphic);
}

void CvxSprite::initVars() {
  CvxObject::initVars();
  animation = runtime::make<animation::CvxAnimationController>(self());
  _flashPoint = runtime::make<lumo::geom::Point>();
  _flashRect = runtime::make<lumo::geom::Rectangle>();
  _flashRect2 = runtime::make<lumo::geom::Rectangle>();
  _flashPointZero = runtime::make<lumo::geom::Point>();
  offset = math::CvxPoint::get(0, 0);
  origin = math::CvxPoint::get(0, 0);
  scale = math::CvxPoint::get(1, 1);
  _halfSize = math::CvxPoint::get(0, 0);
  _matrix = runtime::make<math::CvxMatrix>();
  colorTransform = runtime::make<lumo::geom::ColorTransform>();
}

// The frameWidth and frameHeight parameters hide the fields of the same name, which set_frames
// updates later. When no graphic comes back, the sprite keeps what it had.
CvxSprite::Ptr CvxSprite::loadGraphic(const graphics::CvxGraphicSource& source, bool animated, int32_t frameWidth,
                                      int32_t frameHeight, bool unique, Key key) {
  Graphic loaded = graphics::addToCache(source, unique, std::move(key));
  if (!loaded) return self();
  int32_t w = frameWidth;
  int32_t h = frameHeight;
  // A size of 0 is derived: an animated sheet is cut into squares as high as the image. A 128 by
  // 32 sheet gives w = 32 and h = 32; a requested width of 200 is cut to 128. Without animation
  // the whole image is one frame and w and h are not used.
  if (w == 0) w = animated ? loaded->height : loaded->width;
  w = std::min(w, loaded->width);
  if (h == 0) h = animated ? w : loaded->height;
  h = std::min(h, loaded->height);
  Frames collection;
  if (animated) collection = graphics::frames::CvxTileFrames::fromGraphic(loaded, math::CvxPoint::get(w, h));
  else collection = loaded->get_imageFrame();
  set_frames(collection);
  return self();
}

CvxSprite::Ptr CvxSprite::makeGraphic(int32_t width, int32_t height, uint32_t color, bool unique, Key key) {
  Graphic made = cache().create(width, height, color, unique, std::move(key));
  set_frames(made->get_imageFrame());
  return self();
}

CvxSprite::Graphic CvxSprite::set_graphic(Graphic value) {
  // The new graphic is counted before the old one is released, and setting the same graphic again
  // changes no count. Going from A to B gives B one user more and A one less.
  if (value && value != graphic) value->set_useCount(value->get_useCount() + 1);
  if (graphic && graphic != value) graphic->set_useCount(graphic->get_useCount() - 1);
  graphic = std::move(value);
  return graphic;
}

CvxSprite::Frames CvxSprite::set_frames(Frames value) {
  if (animation) animation->destroyAnimations();
  if (value) {
    set_graphic(value->get_parent());
    // Must be stored before set_frame, which falls back to the first element of frames when it is
    // given null.
    frames = value;
    set_frame(value->frames ? value->frames->get(0) : nullptr);
    numFrames = value->numFrames();
    resetHelpers();
    bakedRotationAngle = 0;
    if (animation) animation->set_frameIndex(0);
    graphicLoaded();
  } else {
    // Cleared before set_frame(nullptr); otherwise the fallback there would select the first frame
    // of the old collection again.
    frames = nullptr;
    set_frame(nullptr);
    set_graphic(nullptr);
  }
  return value;
}

// Updates the frame size but not the hitbox or origin, so an animation with frames of different
// sizes keeps its hitbox. Those follow in resetHelpers or updateHitbox.
CvxSprite::Frame CvxSprite::set_frame(Frame value) {
  frame = value;
  if (value) {
    frameWidth = runtime::toInt(value->sourceSize->x);
    frameHeight = runtime::toInt(value->sourceSize->y);
    _halfSize->set(0.5 * frameWidth, 0.5 * frameHeight);
    _flashRect->setTo(0, 0, frameWidth, frameHeight);
    dirty = true;
  } else if (frames && frames->frames && numFrames >= 1) {
    frame = frames->frames->get(0);
    dirty = true;
  } else {
    return nullptr;
  }
  if (!frame) return nullptr;  // an empty frame list has nothing to copy
  // The painted graphic belongs to the previous frame. While it exists, updateFramePixels skips
  // painting in tile mode, so it has to go here.
  if (CvxG::renderTile) _frameGraphic = CvxDestroyUtil::destroy(_frameGraphic);
  // The old _frame is passed in as the target of the copy. The element in frames is left alone
  // because other sprites may show the same collection.
  _frame = clipRect ? frame->clipTo(clipRect, _frame) : frame->copyTo(_frame);
  return frame;
}

CvxSprite::Bitmap CvxSprite::get_pixels() { return graphic ? graphic->get_bitmap() : nullptr; }

CvxSprite::Bitmap CvxSprite::set_pixels(Bitmap pixels) {
  // A bitmap already in the cache reuses its entry; otherwise it is added under a new unique key.
  Key key = cache().findKeyForBitmap(pixels);
  if (!key) {
    key = cache().getUniqueKey();
    set_graphic(cache().add(pixels, false, key));
  } else {
    set_graphic(cache().get(*key));
  }
  if (!graphic) runtime::throwNullAccess();
  set_frames(graphic->get_imageFrame());
  return pixels;
}

math::CvxRect::Ptr CvxSprite::set_clipRect(math::CvxRect::Ptr rect) {
  if (rect) {
    // Rounds halves upward: 2.5 becomes 3 and -2.5 becomes -2.
    rect->x = wholeFloor(rect->x + 0.5);
    rect->y = wholeFloor(rect->y + 0.5);
    rect->width = wholeFloor(rect->width + 0.5);
    rect->height = wholeFloor(rect->height + 0.5);
  }
  clipRect = rect;
  // Setting the current frame again rebuilds _frame with the new clip. The rectangle itself is
  // kept, so later edits to it show only after another call or a frame change.
  if (frames && frames->frames && animation) set_frame(frames->frames->get(animation->get_frameIndex()));
  return rect;
}

// The hitbox becomes the full unscaled frame and the origin its centre; scale is ignored and
// offset is left as it was. A 32 by 48 frame gives that size and the origin (16, 24).
void CvxSprite::resetHelpers() {
  if (frame && frame->sourceSize) {
    frameWidth = runtime::toInt(frame->sourceSize->x);
    frameHeight = runtime::toInt(frame->sourceSize->y);
  }
  _halfSize->set(0.5 * frameWidth, 0.5 * frameHeight);
  _flashRect->setTo(0, 0, frameWidth, frameHeight);
  set_width(frameWidth);
  set_height(frameHeight);
  _flashRect2->x = 0;
  _flashRect2->y = 0;
  if (graphic) {
    _flashRect2->width = graphic->width;
    _flashRect2->height = graphic->height;
  }
  origin->set(0.5 * frameWidth, 0.5 * frameHeight);
  if (CvxG::renderBlit) {
    dirty = true;
    updateFramePixels();
  }
}

void CvxSprite::updateHitbox() {
  set_width(std::fabs(scale->x) * frameWidth);
  set_height(std::fabs(scale->y) * frameHeight);
  // Shifts the drawing so the scaled image covers the hitbox. A 20 pixel wide frame at scale 2
  // gives width 40, offset -10 and origin 10: the frame is placed at x + 10, and scaling about its
  // centre at x + 20 spans x to x + 40. The absolute scale keeps mirrored sprites at a positive
  // size.
  offset->set(-0.5 * (get_width() - frameWidth), -0.5 * (get_height() - frameHeight));
  origin->set(0.5 * frameWidth, 0.5 * frameHeight);
}

void CvxSprite::checkEmptyFrame() {
  // The failure flag is static, so one failed load stops the attempt, and the warning, for all
  // sprites.
  if (_frame || defaultImageFailed) return;
  loadGraphic(std::string(DEFAULT_IMAGE));
  if (!_frame) {
    defaultImageFailed = true;
    runtime::warn(runtime::WarningArea::Corvexa, "the default sprite image \"" + std::string(DEFAULT_IMAGE) + "\" cannot be loaded");
  }
}

CvxSprite::Bitmap CvxSprite::updateFramePixels() {
  if (!_frame || !dirty) return framePixels;
  // set_frame drops _frameGraphic in tile mode, so one that is still here was painted for the
  // current frame.
  if (CvxG::renderTile && _frameGraphic) {
    dirty = false;
    return framePixels;
  }
  bool fx = false;
  bool fy = false;
  // Flips cancel in pairs: a flipped frame on a flipped sprite is drawn unflipped, unless the
  // playing animation flips it once more.
  currentFlips(fx, fy);
  if (!fx && !fy && _frame->type == CvxFrameType::NORMAL)
    framePixels = _frame->paint(framePixels, _flashPointZero, false, true);
  else
    framePixels = _frame->paintRotatedAndFlipped(framePixels, _flashPointZero, 0, fx, fy, false, true);
  if (useColorTransform) framePixels->colorTransform(*_flashRect, *colorTransform);
  if (CvxG::renderTile && useFramePixels) {
    _frameGraphic = CvxDestroyUtil::destroy(_frameGraphic);
    _frameGraphic = graphics::CvxGraphic::fromBitmapData(framePixels, false, std::nullopt, false);
    // Points _frame at the painted pixels so that tile drawing shows them. The source frame
    // remains in frame, from which set_frame can restore it.
    _frame = _frameGraphic->get_imageFrame()->get_frame()->copyTo(_frame);
  }
  dirty = false;
  return framePixels;
}

bool CvxSprite::set_useFramePixels(bool value) {
  if (CvxG::renderBlit) {
    useFramePixels = true;
    return true;
  }
  if (value != useFramePixels) {
    useFramePixels = value;
    // Rebuilds _frame from the source frame, which undoes an earlier redirection to painted
    // pixels, and sets dirty so that the call below paints.
    set_frame(frame);
    if (value) updateFramePixels();
  }
  return value;
}

void CvxSprite::update(double elapsed) {
  CvxObject::update(elapsed);
  updateAnimation(elapsed);
}

void CvxSprite::prefetchForUpdate() const {
  CvxObject::prefetchForUpdate();
  runtime::prefetchObject(animation.get());
}

void CvxSprite::updateAnimation(double elapsed) {
  if (animation) animation->update(elapsed);
}

// The helpers are released before set_frames(nullptr), which works because its null branch touches
// none of them. That call also gives back the use count of the graphic. _frame is destroyed
// afterwards, once nothing can set it again.
void CvxSprite::destroy() {
  CvxObject::destroy();
  animation = CvxDestroyUtil::destroy(animation);
  offset = CvxDestroyUtil::put(offset);
  origin = CvxDestroyUtil::put(origin);
  scale = CvxDestroyUtil::put(scale);
  _halfSize = CvxDestroyUtil::put(_halfSize);
  framePixels = CvxDestroyUtil::dispose(framePixels);
  _flashPoint = nullptr;
  _flashRect = nullptr;
  _flashRect2 = nullptr;
  _flashPointZero = nullptr;
  _matrix = nullptr;
  colorTransform = nullptr;
  set_blend(std::nullopt);
  set_frames(nullptr);
  set_graphic(nullptr);
  _frame = CvxDestroyUtil::destroy(_frame);
  _frameGraphic = CvxDestroyUtil::destroy(_frameGraphic);
  shader = nullptr;
}

} // namespace corvexa
