/*
 * Computes where a region of a graphic lands in its source-size box, and paints, clips and copies
 * it on that basis. set_frame stores the region and its texture coordinates, then cacheFrameMatrix
 * derives the stored matrices from region, offset and angle, so it has to run after those are set.
 * The prepare methods start from a stored matrix and add the requested turn and flips. Painting
 * and clipping share the scratch matrix, rectangle and points of the frame, so their contents last
 * only until the next such call.
 */
#include "corvexa/graphics/frames/CvxFrame.h"

#include <algorithm>

#include "corvexa/CvxG.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa::graphics::frames {

using util::CvxDestroyUtil;

namespace {
// Dereferences or throws a null access, so a missing parent, rectangle or cached matrix stops the
// operation instead of being read.
template <class T> T& need(const std::shared_ptr<T>& object) {
  if (!object) runtime::throwNullAccess();
  return *object;
}
template <class T> const T& need(const std::optional<T>& value) {
  if (!value) runtime::throwNullAccess();
  return *value;
}
} // namespace

// Turns the result of the existing transform, translation included: a matrix that only moves by
// (5, 3) ends up with the translation (-3, 5).
void rotateBy90(lumo::geom::Matrix& m) { m.setTo(-m.b, m.a, -m.d, m.c, -m.ty, m.tx); }

void rotateByNeg90(lumo::geom::Matrix& m) { m.setTo(m.b, -m.a, m.d, -m.c, m.ty, -m.tx); }

void copyMatrix6(lumo::geom::Matrix& mat, const CvxFrame::Matrix6& v) { mat.setTo(v[0], v[1], v[2], v[3], v[4], v[5]); }

CvxFrame::Matrix6 matrix6Of(const lumo::geom::Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

void CvxFrame::init(const std::shared_ptr<CvxGraphic>& parent, CvxFrameRotation angle, bool flipX, bool flipY) {
  Object::init();
  matrix = runtime::make<math::CvxMatrix>();
  rect = runtime::make<lumo::geom::Rectangle>();
  point2 = runtime::make<lumo::geom::Point>();
  point1 = runtime::make<lumo::geom::Point>();
  this->parent = parent;
  this->angle = angle;
  this->flipX = flipX;
  this->flipY = flipY;
  sourceSize = math::CvxPoint::get(0, 0);
  offset = math::CvxPoint::get(0, 0);
  blitMatrix = Matrix6{};
  // Outside tile mode this stays empty, and prepareMatrix would throw on it if the mode were
  // switched on before cacheFrameMatrix ran again.
  if (CvxG::renderTile) tileMatrix = Matrix6{};
}

// Takes over the given rectangle without copying it, so later changes to that object change the
// frame but not uv. A non-null value needs a living parent; null only clears the frame and leaves
// uv as it was.
math::CvxRect::Ptr CvxFrame::set_frame(math::CvxRect::Ptr value) {
  if (value) {
    if (!uv) uv = math::CvxRect::get();
    const CvxGraphic& graphic = need(parent.lock());
    const double w = graphic.width;
    const double h = graphic.height;
    uv->x = value->x / w;
    uv->y = value->y / h;
    // Here width and height hold the right and bottom edges. A region at (32, 0) of 32 by 32 in a
    // 128 by 64 graphic gives 0.25, 0, 0.5, 0.5.
    uv->width = (value->x + value->width) / w;
    uv->height = (value->y + value->height) / h;
  }
  frame = std::move(value);
  return frame;
}

// Builds both matrices with the same turn and offset. Only the blit matrix first moves the
// region's corner to the origin, because it starts from graphic pixels while the tile matrix
// starts from region pixels.
void CvxFrame::cacheFrameMatrix() {
  const math::CvxRect& region = need(frame);
  auto turnAndPlace = [&] {
    if (angle == CvxFrameAngle::ROTATE_90) {
      rotateBy90(*matrix);
      // The turn leaves x between -height and 0, so moving by the stored height brings the region
      // back to the origin. A 30 by 40 region becomes 40 wide and 30 high.
      matrix->translate(region.height, 0);
    } else if (angle == CvxFrameAngle::ROTATE_NEG_90) {
      rotateByNeg90(*matrix);
      matrix->translate(0, region.width);
    }
    // The offset is measured in the upright source image, so it must be added after the turn.
    matrix->translate(offset->x, offset->y);
  };
  matrix->identity();
  matrix->translate(-region.x, -region.y);
  turnAndPlace();
  blitMatrix = matrix6Of(*matrix);
  if (CvxG::renderTile) {
    matrix->identity();
    turnAndPlace();
    tileMatrix = matrix6Of(*matrix);
  }
}

// Each turn or mirror pushes the source-size box to negative coordinates, and the translation
// after it brings the box back to the origin. The flips come after the turn and so mirror along
// the axes of the turned image.
void CvxFrame::rotateAndFlip(math::CvxMatrix& mat, CvxFrameRotation rotation, bool doFlipX, bool doFlipY) {
  const int32_t w = runtime::toInt(sourceSize->x);
  const int32_t h = runtime::toInt(sourceSize->y);
  if (rotation == CvxFrameAngle::ROTATE_90) {
    rotateBy90(mat);
    mat.translate(sourceSize->y, 0);
  } else if (rotation == CvxFrameAngle::ROTATE_NEG_90) {
    rotateByNeg90(mat);
    mat.translate(0, sourceSize->x);
  }
  // A turned box has its sides swapped: a 30 by 20 source is 20 wide after a quarter turn, so a
  // horizontal flip sends x to 20 - x.
  const int32_t flipWidth = rotation == CvxFrameAngle::NONE ? w : h;
  const int32_t flipHeight = rotation == CvxFrameAngle::NONE ? h : w;
  if (doFlipX) {
    mat.scale(-1, 1);
    mat.translate(flipWidth, 0);
  }
  if (doFlipY) {
    mat.scale(1, -1);
    mat.translate(0, flipHeight);
  }
}

math::CvxMatrix& CvxFrame::prepareMatrix(math::CvxMatrix& mat, CvxFrameRotation rotation, bool flipX, bool flipY) {
  if (CvxG::renderBlit) {
    mat.identity();
    return mat;
  }
  copyMatrix6(mat, need(tileMatrix));
  // A requested flip equal to the stored one cancels out: a region stored mirrored and asked for
  // mirrored needs no further flip.
  const bool doFlipX = flipX != this->flipX;
  const bool doFlipY = flipY != this->flipY;
  if (rotation == CvxFrameAngle::NONE && !doFlipX && !doFlipY) return mat;
  rotateAndFlip(mat, rotation, doFlipX, doFlipY);
  return mat;
}

// Unlike prepareMatrix, this applies the flips exactly as given and ignores the stored ones, so
// the caller has to combine them first, as paintRotatedAndFlipped does.
math::CvxMatrix& CvxFrame::prepareTransformedBlitMatrix(math::CvxMatrix& mat, CvxFrameRotation rotation, bool flipX,
                                                        bool flipY) {
  copyMatrix6(mat, need(blitMatrix));
  rotateAndFlip(mat, rotation, flipX, flipY);
  return mat;
}

// Expects the scratch matrix to be fully prepared, destination point included, and overwrites the
// scratch rectangle.
void CvxFrame::drawThroughMatrix(const Bitmap& bmd) {
  const math::CvxRect& region = need(frame);
  const lumo::geom::Point p1 = matrix->transformPoint(lumo::geom::Point(region.x, region.y));
  const lumo::geom::Point p2 =
      matrix->transformPoint(lumo::geom::Point(region.x + region.width, region.y + region.height));
  // A turn or flip can swap the corners, so the clip is rebuilt from their minima and maxima.
  // Corners landing at (40, 0) and (0, 30) give a clip at (0, 0) of 40 by 30. Without the clip,
  // neighbouring parts of the graphic would be drawn too.
  const double left = std::min(p1.x, p2.x);
  const double top = std::min(p1.y, p2.y);
  rect->setTo(left, top, std::max(p1.x, p2.x) - left, std::max(p1.y, p2.y) - top);
  bmd->draw(need(parent.lock()).get_bitmap(), matrix.get(), nullptr, std::nullopt, rect.get(), false);
}

// Callers must go on with the returned bitmap, since the one passed in may be replaced when
// disposeIfBigger is set.
CvxFrame::Bitmap CvxFrame::paint(Bitmap bmd, const std::shared_ptr<lumo::geom::Point>& point, bool mergeAlpha,
                                 bool disposeIfBigger) {
  std::shared_ptr<lumo::geom::Point> at = point;
  if (!at) {
    point1->setTo(0, 0);
    at = point1;
  }
  const int32_t w = runtime::toInt(sourceSize->x);
  const int32_t h = runtime::toInt(sourceSize->y);
  if (bmd && disposeIfBigger) bmd = CvxDestroyUtil::disposeIfNotEqual(bmd, w, h);
  if (!bmd) {
    // A new bitmap starts out transparent, so only an existing one needs its target area cleared,
    // and only when the old pixels are not to be blended with.
    bmd = runtime::make<lumo::display::BitmapData>(w, h, true, 0u);
  } else if (!mergeAlpha) {
    rect->setTo(at->x, at->y, w, h);
    bmd->fillRect(*rect, 0);
  }
  // Placed after the clearing, so a blank frame still yields a bitmap with an emptied box.
  if (type == CvxFrameType::BLANK) return bmd;
  // An unturned region is copied pixel for pixel; a turned one has to be drawn through the blit
  // matrix, moved to the destination.
  if (angle == CvxFrameAngle::NONE) {
    const math::CvxRect& region = need(frame);
    point2->setTo(offset->x + at->x, offset->y + at->y);
    rect->setTo(region.x, region.y, region.width, region.height);
    bmd->copyPixels(need(parent.lock()).get_bitmap(), *rect, *point2, nullptr, nullptr, mergeAlpha);
  } else {
    copyMatrix6(*matrix, need(blitMatrix));
    matrix->translate(at->x, at->y);
    drawThroughMatrix(bmd);
  }
  return bmd;
}

CvxFrame::Bitmap CvxFrame::paintRotatedAndFlipped(Bitmap bmd, const std::shared_ptr<lumo::geom::Point>& point,
                                                  CvxFrameRotation rotation, bool flipX, bool flipY, bool mergeAlpha,
                                                  bool disposeIfBigger) {
  if (type == CvxFrameType::BLANK && rotation == CvxFrameAngle::NONE)
    return paint(std::move(bmd), point, mergeAlpha, disposeIfBigger);
  std::shared_ptr<lumo::geom::Point> at = point;
  if (!at) {
    point2->setTo(0, 0);
    at = point2;
  }
  const int32_t w = runtime::toInt(sourceSize->x);
  const int32_t h = runtime::toInt(sourceSize->y);
  const int32_t targetWidth = rotation == CvxFrameAngle::NONE ? w : h;
  const int32_t targetHeight = rotation == CvxFrameAngle::NONE ? h : w;
  if (bmd && disposeIfBigger) bmd = CvxDestroyUtil::disposeIfNotEqual(bmd, targetWidth, targetHeight);
  if (!bmd) {
    bmd = runtime::make<lumo::display::BitmapData>(targetWidth, targetHeight, true, 0u);
  } else if (!mergeAlpha) {
    rect->setTo(at->x, at->y, targetWidth, targetHeight);
    bmd->fillRect(*rect, 0);
  }
  if (type == CvxFrameType::BLANK) return bmd;
  // The stored flips are combined with the requested ones here. The destination is added
  // afterwards so that it is neither turned nor mirrored.
  prepareTransformedBlitMatrix(*matrix, rotation, flipX != this->flipX, flipY != this->flipY);
  matrix->translate(at->x, at->y);
  drawThroughMatrix(bmd);
  return bmd;
}

CvxFrame::Ptr CvxFrame::prepareTarget(Ptr target) {
  if (target) {
    target->parent = parent;
    target->angle = angle;
    CvxDestroyUtil::put(target->frame);
    target->frame = nullptr;
  } else {
    target = runtime::make<CvxFrame>(parent.lock(), angle);
  }
  return target;
}

// Intersects in the upright space of the region, then turns the result back into the graphic's
// stored orientation. The target keeps the full source size, so the visible part stays at its old
// place.
CvxFrame::Ptr CvxFrame::clipTo(const math::CvxRect::Ptr& rect, Ptr target) {
  target = prepareTarget(std::move(target));
  target->sourceSize->set(sourceSize->x, sourceSize->y);
  target->name = name;
  if (type == CvxFrameType::BLANK) {
    target->type = CvxFrameType::BLANK;
    target->offset->set(0, 0);
    return target;
  }
  math::CvxRect& clip = need(rect);
  const math::CvxRect& region = need(frame);
  // The box is the region as seen upright, so a turned region has its width and height swapped.
  math::CvxRect::Ptr box = angle == CvxFrameAngle::NONE ? math::CvxRect::get(0, 0, region.width, region.height)
                                                         : math::CvxRect::get(0, 0, region.height, region.width);
  // Moves the caller's rectangle from source-image to region coordinates in place; the same
  // amounts are added back before returning.
  clip.x -= offset->x;
  clip.y -= offset->y;
  math::CvxRect::Ptr clipped = box->intersection(rect, math::CvxRect::get());
  box->put();
  if (clipped->width == 0 || clipped->height == 0) {
    target->type = CvxFrameType::BLANK;
    clipped->x = clipped->y = clipped->width = clipped->height = 0;
    target->set_frame(clipped);
    target->offset->set(0, 0);
  } else {
    target->type = CvxFrameType::NORMAL;
    // Read while clipped is still upright, before it is overwritten with stored coordinates. With
    // offset (5, 5), a clip at (10, 10) becomes (5, 5) in the region and the target's offset is
    // (10, 10) again.
    target->offset->set(clipped->x + offset->x, clipped->y + offset->y);
    math::CvxPoint::Ptr p1 = math::CvxPoint::getWeak(clipped->x, clipped->y);
    math::CvxPoint::Ptr p2 = math::CvxPoint::getWeak(clipped->x + clipped->width, clipped->y + clipped->height);
    matrix->identity();
    // Applies the inverse of the turn used in cacheFrameMatrix. For ROTATE_NEG_90 and a 30 by 40
    // region, the upright part from (0, 0) to (10, 10) maps to (30, 0) and (20, 10), which is a 10
    // by 10 rectangle at (20, 0) in the stored region.
    if (angle == CvxFrameAngle::ROTATE_NEG_90) {
      rotateBy90(*matrix);
      matrix->translate(region.width, 0);
    } else if (angle == CvxFrameAngle::ROTATE_90) {
      rotateByNeg90(*matrix);
      matrix->translate(0, region.height);
    }
    if (angle != CvxFrameAngle::NONE) {
      const lumo::geom::Point t1 = matrix->transformPoint(lumo::geom::Point(p1->x, p1->y));
      const lumo::geom::Point t2 = matrix->transformPoint(lumo::geom::Point(p2->x, p2->y));
      p1->set(t1.x, t1.y);
      p2->set(t2.x, t2.y);
    }
    const double left = std::min(p1->x, p2->x);
    const double top = std::min(p1->y, p2->y);
    clipped->x = left;
    clipped->y = top;
    clipped->width = std::max(p1->x, p2->x) - left;
    clipped->height = std::max(p1->y, p2->y) - top;
    p1->put();
    p2->put();
    // Region coordinates become graphic coordinates, which set_frame and uv expect.
    clipped->x += region.x;
    clipped->y += region.y;
    target->set_frame(clipped);
    target->cacheFrameMatrix();
  }
  clip.x += offset->x;
  clip.y += offset->y;
  return target;
}

CvxFrame::Ptr CvxFrame::copyTo(Ptr target) {
  target = prepareTarget(std::move(target));
  target->offset->set(offset->x, offset->y);
  target->flipX = flipX;
  target->flipY = flipY;
  target->sourceSize->set(sourceSize->x, sourceSize->y);
  const math::CvxRect& region = need(frame);
  // The copy gets a rectangle of its own, because each frame hands its rectangle back when it is
  // destroyed.
  target->set_frame(math::CvxRect::get(region.x, region.y, region.width, region.height));
  target->type = type;
  target->name = name;
  target->cacheFrameMatrix();
  return target;
}

void CvxFrame::destroy() {
  name = std::nullopt;
  parent.reset();
  sourceSize = CvxDestroyUtil::put(sourceSize);
  offset = CvxDestroyUtil::put(offset);
  uv = CvxDestroyUtil::put(uv);
  CvxDestroyUtil::put(frame);
  // Works although the parent is already reset, since a null value skips the texture coordinates.
  set_frame(nullptr);
  blitMatrix = std::nullopt;
  tileMatrix = std::nullopt;
}

} // namespace corvexa::graphics::frames
