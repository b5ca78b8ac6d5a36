#pragma once
// Per-channel colour change: channel × multiplier + offset (offsets on 0…255).
#include "runtime/Object.h"

namespace lumo::geom {

class ColorTransform : public runtime::Object {
public:
  double redMultiplier = 1;
  double greenMultiplier = 1;
  double blueMultiplier = 1;
  double alphaMultiplier = 1;
  double redOffset = 0;
  double greenOffset = 0;
  double blueOffset = 0;
  double alphaOffset = 0;

  ColorTransform() = default;
  ColorTransform(double redMultiplier, double greenMultiplier, double blueMultiplier, double alphaMultiplier,
                 double redOffset, double greenOffset, double blueOffset, double alphaOffset);
  void init(double redMultiplier = 1, double greenMultiplier = 1, double blueMultiplier = 1,
            double alphaMultiplier = 1, double redOffset = 0, double greenOffset = 0, double blueOffset = 0,
            double alphaOffset = 0);

  // this becomes "inner, then this": multipliers multiply, offset = inner offset × this multiplier + this offset.
  void concat(const ColorTransform& inner);
  void copyFrom(const ColorTransform& other);
  bool isIdentity() const;
  std::string toString() const override;
};

} // namespace lumo::geom
