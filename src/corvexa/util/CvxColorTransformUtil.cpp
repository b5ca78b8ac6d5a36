/*
 * Overwrites the four multipliers of a colour transform in place, leaves its offsets alone and
 * hands the same object back.
 */
#include "corvexa/util/CvxColorTransformUtil.h"

namespace corvexa::util {

CvxColorTransformUtil::Transform CvxColorTransformUtil::setMultipliers(const Transform& transform, double red,
                                                                      double green, double blue, double alpha) {
  // Throws on null before any field is written.
  checked(transform);
  transform->redMultiplier = red;
  transform->greenMultiplier = green;
  transform->blueMultiplier = blue;
  transform->alphaMultiplier = alpha;
  return transform;
}

} // namespace corvexa::util
