/*
 * Implements a colour change made of one multiplier and one offset per channel: setting,
 * combining, comparing and printing it. The eight values are public and independent, so no method
 * needs an earlier call. Assigning all of them goes through copyFrom, which init reaches by way of
 * a temporary.
 */
#include "lumo/geom/ColorTransform.h"

#include "runtime/Number.h"

namespace lumo::geom {

ColorTransform::ColorTransform(double redMultiplier, double greenMultiplier, double blueMultiplier,
                               double alphaMultiplier, double redOffset, double greenOffset, double blueOffset,
                               double alphaOffset)
    : redMultiplier(redMultiplier), greenMultiplier(greenMultiplier), blueMultiplier(blueMultiplier),
      alphaMultiplier(alphaMultiplier), redOffset(redOffset), greenOffset(greenOffset), blueOffset(blueOffset),
      alphaOffset(alphaOffset) {}

void ColorTransform::init(double redMultiplier, double greenMultiplier, double blueMultiplier, double alphaMultiplier,
                          double redOffset, double greenOffset, double blueOffset, double alphaOffset) {
  copyFrom(ColorTransform(redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier, redOffset, greenOffset,
                          blueOffset, alphaOffset));
}

void ColorTransform::concat(const ColorTransform& inner) {
  // Offsets come first because they need this transform's old multipliers; after the updates below
  // they would be scaled by the product. For red with this at ×2 +10 and inner at ×3 +5, the
  // offset becomes 5·2 + 10 = 20 and the multiplier 6, so a channel of 1 gives 26, the same as
  // (1·3 + 5)·2 + 10.
  redOffset = inner.redOffset * redMultiplier + redOffset;
  greenOffset = inner.greenOffset * greenMultiplier + greenOffset;
  blueOffset = inner.blueOffset * blueMultiplier + blueOffset;
  alphaOffset = inner.alphaOffset * alphaMultiplier + alphaOffset;
  redMultiplier *= inner.redMultiplier;
  greenMultiplier *= inner.greenMultiplier;
  blueMultiplier *= inner.blueMultiplier;
  alphaMultiplier *= inner.alphaMultiplier;
}

void ColorTransform::copyFrom(const ColorTransform& other) {
  redMultiplier = other.redMultiplier;
  greenMultiplier = other.greenMultiplier;
  blueMultiplier = other.blueMultiplier;
  alphaMultiplier = other.alphaMultiplier;
  redOffset = other.redOffset;
  greenOffset = other.greenOffset;
  blueOffset = other.blueOffset;
  alphaOffset = other.alphaOffset;
}

bool ColorTransform::isIdentity() const {
  // Compares exactly, without a tolerance: a multiplier of 0.999999 already counts as a change,
  // and a NaN in any field gives false.
  return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
         redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
}

std::string ColorTransform::toString() const {
  using runtime::formatFloat;
  return "(redMultiplier=" + formatFloat(redMultiplier) + ", greenMultiplier=" + formatFloat(greenMultiplier) +
         ", blueMultiplier=" + formatFloat(blueMultiplier) + ", alphaMultiplier=" + formatFloat(alphaMultiplier) +
         ", redOffset=" + formatFloat(redOffset) + ", greenOffset=" + formatFloat(greenOffset) +
         ", blueOffset=" + formatFloat(blueOffset) + ", alphaOffset=" + formatFloat(alphaOffset) + ")";
}

} // namespace lumo::geom
