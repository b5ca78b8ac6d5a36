/*
 * Implements setting, copying and printing a coordinate pair; init and copyFrom both go through
 * setTo.
 */
#include "lumo/geom/Point.h"

#include "runtime/Number.h"

namespace lumo::geom {

void Point::init(double x, double y) { setTo(x, y); }

void Point::setTo(double x, double y) {
  this->x = x;
  this->y = y;
}

void Point::copyFrom(const Point& other) { setTo(other.x, other.y); }

std::string Point::toString() const {
  return "(x=" + runtime::formatFloat(x) + ", y=" + runtime::formatFloat(y) + ")";
}

} // namespace lumo::geom
