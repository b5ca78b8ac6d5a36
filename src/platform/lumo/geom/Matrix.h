#pragma once
// 2-D affine matrix: (x, y) -> (a·x + c·y + tx, b·x + d·y + ty).
#include "lumo/geom/Point.h"
#include "runtime/Object.h"

namespace lumo::geom {

class Matrix : public runtime::Object {
public:
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double tx = 0;
  double ty = 0;

  Matrix() = default;
  Matrix(double a, double b, double c, double d, double tx, double ty) : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}
  void init(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0);

  void identity();
  void translate(double dx, double dy);  // adds to tx, ty
  void scale(double sx, double sy);  // scales the translation too
  void rotate(double radians);  // rotates the translation too
  void concat(const Matrix& m);  // this becomes "this, then m"
  void copyFrom(const Matrix& other);
  void setTo(double a, double b, double c, double d, double tx, double ty);
  void invert();  // a singular matrix becomes all zeros
  Point transformPoint(const Point& point) const;
  Point deltaTransformPoint(const Point& point) const;  // without the translation
  std::string toString() const override;
};

} // namespace lumo::geom
