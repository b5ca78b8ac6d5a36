/*
 * Implements a pooled 2D point with in-place arithmetic, rotation and angles. Points come from
 * get() or getWeak() and go back through put(). A method that takes a weak point returns it to the
 * pool after its last read, so the caller must not use that point again.
 */
#include "corvexa/math/CvxPoint.h"

#include <cmath>
#include <numbers>

#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa::math {

namespace {

const CvxPoint& checked(const CvxPoint::Ptr& point) {
  if (!point) runtime::throwNullAccess();
  return *point;
}

// A polynomial sine, good to about 1e-3, in the exact operation order the
// rotation results depend on.
double fastSin(double v) {
  // n is v divided by pi. Whole turns, which are even values of n, are removed to bring it within
  // -1 to 1: 2.5 has a ceiling of 3, made even as 2, which leaves 0.5 and a result of 1.
  double n = v * 0.3183098862;
  if (n > 1) {
    n -= static_cast<double>(runtime::toInt(std::ceil(n)) & ~1);
  } else if (n < -1) {
    n += static_cast<double>(runtime::toInt(std::ceil(-n)) & ~1);
  }
  if (n > 0) return ((((n * 3.6) - 7.2) * n + 0.5) * n + 3.1) * n;
  return (3.1 - (((n * 3.6) + 7.2) * n + 0.5) * n) * n;
}

} // namespace

const std::shared_ptr<util::CvxPool<CvxPoint>>& CvxPoint::_pool() {
  static const auto pool =
      runtime::make<util::CvxPool<CvxPoint>>(runtime::ClassRegistry::add<CvxPoint>("corvexa.math.CvxPoint"));
  return pool;
}

void CvxPoint::init(double x, double y) {
  set(x, y);
}

CvxPoint::Ptr CvxPoint::get(double x, double y) {
  Ptr point = _pool()->get();
  point->set(x, y);
  point->_inPool = false;
  return point;
}

CvxPoint::Ptr CvxPoint::getWeak(double x, double y) {
  Ptr point = get(x, y);
  point->_weak = true;
  return point;
}

void CvxPoint::put() {
  // Stops a second put() from placing the same point in the pool twice.
  if (_inPool) return;
  Ptr me = self();
  if (!me) return;  // not shared, so not poolable
  _weak = false;
  _inPool = true;
  _pool()->putUnsafe(me);
}

void CvxPoint::putIfWeak() {
  if (_weak) put();
}

CvxPoint& CvxPoint::set(double x, double y) {
  set_x(x);
  set_y(y);
  return *this;
}

double CvxPoint::set_x(double value) {
  x = value;
  return value;
}

double CvxPoint::set_y(double value) {
  y = value;
  return value;
}

// A null argument throws before either coordinate changes.
CvxPoint& CvxPoint::addPoint(const Ptr& point) {
  set_x(x + checked(point).x);
  set_y(y + point->y);
  point->putIfWeak();
  return *this;
}

CvxPoint& CvxPoint::subtractPoint(const Ptr& point) {
  set_x(x - checked(point).x);
  set_y(y - point->y);
  point->putIfWeak();
  return *this;
}

double CvxPoint::distanceTo(const Ptr& point) {
  double dx = x - checked(point).x;
  double dy = y - point->y;
  point->putIfWeak();
  return std::sqrt(dy * dy + dx * dx);
}

// The offsets are taken before set_x() changes x. Cosine is the sine shifted by a quarter turn, so
// (1, 0) turned 90 degrees about the origin lands near (0, 1).
CvxPoint& CvxPoint::rotate(const Ptr& pivot, double angle) {
  checked(pivot);
  double radians = (std::numbers::pi / 180) * angle;
  double sine = fastSin(radians);
  double cosine = fastSin(radians + 1.570796327);
  double dx = x - pivot->x;
  double dy = y - pivot->y;
  set_x((cosine * dx - sine * dy) + pivot->x);
  set_y((cosine * dy + sine * dx) + pivot->y);
  pivot->putIfWeak();
  return *this;
}

double CvxPoint::angleBetween(const Ptr& point) {
  double dx = checked(point).x - x;
  double dy = point->y - y;
  double angle = 0;
  if (dx != 0 || dy != 0) {
    // A rational arctangent: exact on the axes and the diagonals only.
    double c1 = std::numbers::pi * 0.25;
    double c2 = c1 * 3;
    double ay = dy < 0 ? -dy : dy;
    double a = dx >= 0 ? c1 - c1 * ((dx - ay) / (ay + dx)) : c2 - c1 * ((ay + dx) / (ay - dx));
    if (dy < 0) a = -a;
    angle = (180 / std::numbers::pi) * a;
    // Shifts the result so that up is 0, right 90, down 180 and left -90, with y growing
    // downwards. Left starts as 180, and 180 - 270 is -90. Equal points give 0.
    if (angle > 90) {
      angle = angle - 270;
    } else {
      angle = angle + 90;
    }
  }
  point->putIfWeak();
  return angle;
}

// Null when no shared_ptr owns the point.
CvxPoint::Ptr CvxPoint::self() { return std::static_pointer_cast<CvxPoint>(weak_from_this().lock()); }

} // namespace corvexa::math
