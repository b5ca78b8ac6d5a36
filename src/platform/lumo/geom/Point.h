#pragma once
// A position or a size in two dimensions.
#include "runtime/Object.h"

namespace lumo::geom {

class Point : public runtime::Object {
public:
  double x = 0;
  double y = 0;

  Point() = default;
  Point(double x, double y) : x(x), y(y) {}
  void init(double x = 0, double y = 0);

  void setTo(double x, double y);
  void copyFrom(const Point& other);
  std::string toString() const override;
};

} // namespace lumo::geom
