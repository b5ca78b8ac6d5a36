#pragma once
// Tests over colour transforms that decide whether a quad needs one.
#include <memory>

#include "lumo/geom/ColorTransform.h"
#include "runtime/Exception.h"

namespace corvexa::util {

class CvxColorTransformUtil {
public:
  using Transform = std::shared_ptr<lumo::geom::ColorTransform>;

  static Transform setMultipliers(const Transform& transform, double red, double green, double blue, double alpha);
  // Inequality, so a NaN field counts as differing. Inline: every tile-mode draw asks.
  static bool hasRGBMultipliers(const Transform& transform) {  // the alpha multiplier is not looked at
    const auto& t = checked(transform);
    return t.redMultiplier != 1 || t.greenMultiplier != 1 || t.blueMultiplier != 1;
  }
  static bool hasRGBOffsets(const Transform& transform) {
    const auto& t = checked(transform);
    return t.redOffset != 0 || t.greenOffset != 0 || t.blueOffset != 0;
  }
  static bool hasRGBAOffsets(const Transform& transform) {
    const auto& t = checked(transform);
    return t.redOffset != 0 || t.greenOffset != 0 || t.blueOffset != 0 || t.alphaOffset != 0;
  }

private:
  static const lumo::geom::ColorTransform& checked(const Transform& transform) {
    if (!transform) runtime::throwNullAccess();
    return *transform;
  }
};

} // namespace corvexa::util
