#include "corvexa/util/CvxColorTransformUtil.h"

#include "runtime/Exception.h"

namespace corvexa::util {

namespace {
const lumo::geom::ColorTransform& checked(const CvxColorTransformUtil::Transform& transform) {
  if (!transform) runtime::throwNullAccess();
  return *transform;
}
} // namespace

CvxColorTransformUtil::Transform CvxColorTransformUtil::setMultipliers(const Transform& transform, double red,
                                                                      double green, double blue, double alpha) {
  checked(transform);
  transform->redMultiplier = red;
  transform->greenMultiplier = green;
  transform->blueMultiplier = blue;
  transform->alphaMultiplier = alpha;
  return transform;
}

// Inequality, so a NaN field counts as differing.
bool CvxColorTransformUtil::hasRGBMultipliers(const Transform& transform) {
  const auto& t = checked(transform);
  return t.redMultiplier != 1 || t.greenMultiplier != 1 || t.blueMultiplier != 1;
}

bool CvxColorTransformUtil::hasRGBOffsets(const Transform& transform) {
  const auto& t = checked(transform);
  return t.redOffset != 0 || t.greenOffset != 0 || t.blueOffset != 0;
}

bool CvxColorTransformUtil::hasRGBAOffsets(const Transform& transform) {
  const auto& t = checked(transform);
  return t.redOffset != 0 || t.greenOffset != 0 || t.blueOffset != 0 || t.alphaOffset != 0;
}

} // namespace corvexa::util
