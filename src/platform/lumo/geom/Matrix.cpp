/*
 * Implements building, combining, inverting and applying 2-D affine transforms. Translating,
 * scaling, rotating and concatenating act after what the matrix already does, so the order of
 * calls matters. Where new values depend on several old ones, they are computed in full as
 * arguments to setTo before a field changes.
 */
#include "lumo/geom/Matrix.h"

#include <cmath>

#include "runtime/Number.h"

namespace lumo::geom {

void Matrix::init(double a, double b, double c, double d, double tx, double ty) { setTo(a, b, c, d, tx, ty); }

void Matrix::identity() { setTo(1, 0, 0, 1, 0, 0); }

void Matrix::translate(double dx, double dy) {
  tx += dx;
  ty += dy;
}

void Matrix::scale(double sx, double sy) {
  a *= sx;
  b *= sy;
  c *= sx;
  d *= sy;
  tx *= sx;
  ty *= sy;
}

void Matrix::rotate(double radians) {
  double cos = std::cos(radians);
  double sin = std::sin(radians);
  // All six arguments are computed from the old fields before setTo overwrites one. From the
  // identity, a quarter turn takes (1, 0) to about (0, 1).
  setTo(a * cos - b * sin, a * sin + b * cos, c * cos - d * sin, c * sin + d * cos, tx * cos - ty * sin,
        tx * sin + ty * cos);
}

void Matrix::concat(const Matrix& m) {
  // Also works when m is this matrix, as reading ends before writing starts. Scale 2, then an m
  // that moves x by 5, gives a = 2 and tx = 5, so x = 3 maps to 11.
  setTo(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx,
        tx * m.b + ty * m.d + m.ty);
}

void Matrix::copyFrom(const Matrix& other) { setTo(other.a, other.b, other.c, other.d, other.tx, other.ty); }

void Matrix::setTo(double a, double b, double c, double d, double tx, double ty) {
  this->a = a;
  this->b = b;
  this->c = c;
  this->d = d;
  this->tx = tx;
  this->ty = ty;
}

void Matrix::invert() {
  double determinant = a * d - b * c;
  // Zero cannot be divided by, and a non-finite determinant takes the same way out.
  if (determinant == 0 || !std::isfinite(determinant)) {
    setTo(0, 0, 0, 0, 0, 0);
    return;
  }
  double ia = d / determinant;
  double ib = -b / determinant;
  double ic = -c / determinant;
  double id = a / determinant;
  // The old translation goes through the inverted linear part and is negated: scale 2 with tx 10
  // gives ia 0.5 and tx -5, so 16 maps back to 3.
  setTo(ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty));
}

Point Matrix::transformPoint(const Point& point) const {
  return Point(a * point.x + c * point.y + tx, b * point.x + d * point.y + ty);
}

Point Matrix::deltaTransformPoint(const Point& point) const {
  return Point(a * point.x + c * point.y, b * point.x + d * point.y);
}

std::string Matrix::toString() const {
  using runtime::formatFloat;
  return "(a=" + formatFloat(a) + ", b=" + formatFloat(b) + ", c=" + formatFloat(c) + ", d=" + formatFloat(d) +
         ", tx=" + formatFloat(tx) + ", ty=" + formatFloat(ty) + ")";
}

} // namespace lumo::geom
