#pragma once
// Tests over colour transforms that decide whether a quad needs one.
#include <memory>

#include "lumo/geom/ColorTransform.h"

namespace corvexa::util {

class CvxColorTransformUtil {
public:
  using Transform = std::shared_ptr<lumo::geom::ColorTransform>;

  static Transform setMultipliers(const Transform& transform, double red, double green, double blue, double alpha);
  static bool hasRGBMultipliers(const Transform& transform);  // the alpha multiplier is not looked at
  static bool hasRGBOffsets(const Transform& transform);
  static bool hasRGBAOffsets(const Transform& transform);
};

} // namespace corvexa::util
