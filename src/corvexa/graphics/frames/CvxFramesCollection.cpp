/*
 * Keeps the ordered frames of a graphic and registers the collection with that graphic. A region
 * passes through checkFrame, becomes a frame in addSpriteSheetFrame and enters the list through
 * pushFrame, which also caches its matrices. The list gives the frame number, while the hash finds
 * named frames and keeps a name from being added twice.
 */
#include "corvexa/graphics/frames/CvxFramesCollection.h"

#include <cmath>

#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"

namespace corvexa::graphics::frames {

using util::CvxDestroyUtil;

std::shared_ptr<runtime::Array<std::shared_ptr<CvxFramesCollection>>> collectionsOfType(
    CvxGraphic& graphic, const CvxFrameCollectionType& type) {
  if (!graphic.frameCollections) runtime::throwNullAccess();
  // Indexing inserts an empty entry for an unknown type, which is then filled, so the caller gets
  // the very list the graphic holds and not a copy.
  auto& list = (*graphic.frameCollections)[type];
  if (!list) list = std::make_shared<CvxGraphic::CollectionList>();
  return list;
}

// The tolerance is absolute, so 0.1 + 0.2 matches 0.3.
bool approximatelyEqual(double a, double b) { return std::fabs(a - b) <= 0.0000001; }

bool approximatelyEqual(const math::CvxRect& a, const math::CvxRect& b) {
  return approximatelyEqual(a.x, b.x) && approximatelyEqual(a.y, b.y) && approximatelyEqual(a.width, b.width) &&
         approximatelyEqual(a.height, b.height);
}

bool approximatelyEqual(const math::CvxPoint& a, const math::CvxPoint& b) {
  return approximatelyEqual(a.x, b.x) && approximatelyEqual(a.y, b.y);
}

void CvxFramesCollection::init(const std::shared_ptr<CvxGraphic>& parent, std::optional<CvxFrameCollectionType> type,
                               math::CvxPoint::Ptr border) {
  Object::init();
  this->parent = parent;
  this->type = std::move(type);
  this->border = border ? std::move(border) : math::CvxPoint::get(0, 0);
  frames = std::make_shared<FrameList>();
  framesHash = std::make_shared<std::map<std::string, CvxFrame::Ptr>>();
  // Comes last so that the graphic receives a collection whose type, border and lists are already
  // set.
  if (parent) parent->addFrameCollection(sharedAs<CvxFramesCollection>());
}

// Clamps the edges rather than the size. In a graphic 100 wide, x -10 with width 30 becomes x 0
// with width 20, and a rectangle wholly outside ends up with zero width or height.
math::CvxRect::Ptr CvxFramesCollection::checkFrame(const math::CvxRect::Ptr& rect) {
  std::shared_ptr<CvxGraphic> graphic = parent.lock();
  if (!graphic || !rect) runtime::throwNullAccess();
  auto bound = [](double value, double max) { return value < 0 ? 0 : value > max ? max : value; };
  const double w = graphic->width;
  const double h = graphic->height;
  const double left = bound(rect->x, w);
  const double top = bound(rect->y, h);
  const double right = bound(rect->x + rect->width, w);
  const double bottom = bound(rect->y + rect->height, h);
  rect->x = left;
  rect->y = top;
  rect->width = right - left;
  rect->height = bottom - top;
  return rect;
}

CvxFrame::Ptr CvxFramesCollection::addSpriteSheetFrame(const math::CvxRect::Ptr& region) {
  auto frame = runtime::make<CvxFrame>(parent.lock());
  frame->set_frame(checkFrame(region));
  // Reads the region after checkFrame has clamped it, so the source size matches what is really
  // cut. The frame keeps this same rectangle, so the caller should not reuse it.
  frame->sourceSize->set(region->width, region->height);
  frame->offset->set(0, 0);
  return pushFrame(frame);
}

// Use the returned frame: on a name clash it is the stored one, and the frame passed in is neither
// added nor given matrices. Rectangle, offset and angle must be set beforehand because the
// matrices are computed here.
CvxFrame::Ptr CvxFramesCollection::pushFrame(const CvxFrame::Ptr& frame) {
  if (!frame || !frames) runtime::throwNullAccess();
  if (frame->name && framesHash) {
    auto stored = framesHash->find(*frame->name);
    if (stored != framesHash->end()) return stored->second;
  }
  frames->push(frame);
  frame->cacheFrameMatrix();
  if (frame->name && framesHash) (*framesHash)[*frame->name] = frame;
  return frame;
}

void CvxFramesCollection::destroy() {
  CvxDestroyUtil::destroyArray(frames);
  frames = nullptr;
  border = CvxDestroyUtil::put(border);
  framesHash = nullptr;
  parent.reset();
  type = std::nullopt;
}

} // namespace corvexa::graphics::frames
