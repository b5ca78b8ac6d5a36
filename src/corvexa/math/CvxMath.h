#pragma once
#include "corvexa/math/CvxRect.h"

namespace corvexa::math {

class CvxMath {
public:
  // Every edge counts as inside; a NaN coordinate is outside. The rectangle stays with its owner, weak or not.
  static bool pointInCvxRect(double pointX, double pointY, const CvxRect::Ptr& rect);
};

} // namespace corvexa::math
