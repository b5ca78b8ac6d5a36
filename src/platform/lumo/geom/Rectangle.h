#pragma once
// An axis-aligned rectangle; left/top move the edge and keep the opposite one.
#include "runtime/Object.h"

namespace lumo::geom {

class Rectangle : public runtime::Object {
public:
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  Rectangle() = default;
  Rectangle(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}
  void init(double x = 0, double y = 0, double width = 0, double height = 0);

  double get_left() const { return x; }
  double set_left(double value);
  double get_right() const { return x + width; }
  double set_right(double value);
  double get_top() const { return y; }
  double set_top(double value);
  double get_bottom() const { return y + height; }
  double set_bottom(double value);

  void setTo(double x, double y, double width, double height);
  void copyFrom(const Rectangle& other);
  bool isEmpty() const;  // width or height not above 0
  bool contains(double px, double py) const;  // half-open: left/top inside, right/bottom outside
  Rectangle intersection(const Rectangle& other) const;  // (0, 0, 0, 0) when they do not overlap
  Rectangle unionWith(const Rectangle& other) const;  // an empty side is ignored
  std::string toString() const override;
};

} // namespace lumo::geom
