/*
 * Implements a rectangle stored as a corner and a size, with the right and bottom edges derived
 * from them. Edge setters therefore rewrite the size, which may become zero or negative; isEmpty
 * counts both as empty. Intersection and union work on edges and convert back to a size at the
 * end.
 */
#include "lumo/geom/Rectangle.h"

#include "runtime/Math.h"
#include "runtime/Number.h"

namespace lumo::geom {

void Rectangle::init(double x, double y, double width, double height) { setTo(x, y, width, height); }

double Rectangle::set_left(double value) {
  // The width changes while x still holds the old edge; after the assignment the difference would
  // be 0. With x 10 and width 20, a left of 15 gives width 15, and the right edge stays at 30.
  width += x - value;
  x = value;
  return value;
}

double Rectangle::set_right(double value) {
  width = value - x;
  return value;
}

double Rectangle::set_top(double value) {
  height += y - value;
  y = value;
  return value;
}

double Rectangle::set_bottom(double value) {
  height = value - y;
  return value;
}

void Rectangle::setTo(double x, double y, double width, double height) {
  this->x = x;
  this->y = y;
  this->width = width;
  this->height = height;
}

void Rectangle::copyFrom(const Rectangle& other) { setTo(other.x, other.y, other.width, other.height); }

// The negated comparisons make a NaN size count as empty, which width <= 0 would not.
bool Rectangle::isEmpty() const { return !(width > 0) || !(height > 0); }

bool Rectangle::contains(double px, double py) const {
  // With a width or height of 0 or less, no point can meet both bounds.
  return px >= x && py >= y && px < x + width && py < y + height;
}

Rectangle Rectangle::intersection(const Rectangle& other) const {
  double left = runtime::Math::max(x, other.x);
  double top = runtime::Math::max(y, other.y);
  double right = runtime::Math::min(get_right(), other.get_right());
  double bottom = runtime::Math::min(get_bottom(), other.get_bottom());
  // Rectangles that merely touch have right equal to left and count as not overlapping.
  if (!(right > left) || !(bottom > top)) return Rectangle();
  return Rectangle(left, top, right - left, bottom - top);
}

Rectangle Rectangle::unionWith(const Rectangle& other) const {
  // Without this, an empty rectangle at (0, 0) would stretch one at (50, 50) back to the origin.
  // When both are empty, the other one's values are returned.
  if (isEmpty()) return Rectangle(other.x, other.y, other.width, other.height);
  if (other.isEmpty()) return Rectangle(x, y, width, height);
  double left = runtime::Math::min(x, other.x);
  double top = runtime::Math::min(y, other.y);
  double right = runtime::Math::max(get_right(), other.get_right());
  double bottom = runtime::Math::max(get_bottom(), other.get_bottom());
  return Rectangle(left, top, right - left, bottom - top);
}

std::string Rectangle::toString() const {
  return "(x=" + runtime::formatFloat(x) + ", y=" + runtime::formatFloat(y) + ", w=" + runtime::formatFloat(width) +
         ", h=" + runtime::formatFloat(height) + ")";
}

} // namespace lumo::geom
