/*
 * Hands out rectangles from one shared pool, takes them back and computes overlaps. The _inPool
 * flag guards against storing a rectangle twice, and _weak marks one that intersection() returns
 * to the pool once it has read it.
 */
#include "corvexa/math/CvxRect.h"

#include "runtime/Exception.h"
#include "runtime/Make.h"

namespace corvexa::math {

const std::shared_ptr<util::CvxPool<CvxRect>>& CvxRect::_pool() {
  static const auto pool =
      runtime::make<util::CvxPool<CvxRect>>(runtime::ClassRegistry::add<CvxRect>("corvexa.math.CvxRect"));
  return pool;
}

void CvxRect::init(double x, double y, double width, double height) {
  this->x = x;
  this->y = y;
  this->width = width;
  this->height = height;
}

CvxRect::Ptr CvxRect::get(double x, double y, double width, double height) {
  Ptr rect = _pool()->get();
  rect->x = x;
  rect->y = y;
  rect->width = width;
  rect->height = height;
  // Without this the next put() would take the rectangle for a stored one and return at once.
  rect->_inPool = false;
  return rect;
}

CvxRect::Ptr CvxRect::getWeak(double x, double y, double width, double height) {
  Ptr rect = get(x, y, width, height);
  rect->_weak = true;
  return rect;
}

void CvxRect::put() {
  if (_inPool) return;
  auto me = std::static_pointer_cast<CvxRect>(weak_from_this().lock());
  if (!me) return;  // not shared, so not poolable
  _weak = false;
  _inPool = true;
  _pool()->putUnsafe(me);
}

void CvxRect::putIfWeak() {
  if (_weak) put();
}

CvxRect::Ptr CvxRect::intersection(const Ptr& rect, Ptr result) {
  if (!rect) runtime::throwNullAccess();
  // A fresh result starts as 0, 0, 0, 0, which is also the answer when nothing overlaps.
  if (!result) result = get();
  double x0 = rect->x > x ? rect->x : x;
  double x1 = x + width > rect->x + rect->width ? rect->x + rect->width : x + width;
  if (x0 >= x1) {
    rect->putIfWeak();
    return result;
  }
  double y0 = rect->y > y ? rect->y : y;
  double y1 = y + height > rect->y + rect->height ? rect->y + rect->height : y + height;
  if (y0 >= y1) {
    rect->putIfWeak();
    return result;
  }
  // Only after the last read of rect, since the pool may hand it out again. For 0, 0, 10, 10 and
  // 6, 4, 10, 3 the overlap is 6, 4, 4, 3.
  rect->putIfWeak();
  result->x = x0;
  result->y = y0;
  result->width = x1 - x0;
  result->height = y1 - y0;
  return result;
}

} // namespace corvexa::math
