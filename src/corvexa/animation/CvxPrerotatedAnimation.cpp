/*
 * Maps an angle to one of the evenly turned frames and forwards the index when it changes.
 */
#include "corvexa/animation/CvxPrerotatedAnimation.h"

#include <cmath>

#include "corvexa/animation/CvxAnimationController.h"
#include "runtime/Exception.h"
#include "runtime/Number.h"

namespace corvexa::animation {

void CvxPrerotatedAnimation::init(const std::shared_ptr<CvxAnimationController>& parent, double baked) {
  CvxBaseAnimation::init(parent, "prerotated_animation");
  this->baked = baked;
  // Rounded to the nearest whole count: a step of 45 gives 8.
  rotations = runtime::toInt(std::floor(360 / baked + 0.5));
}

double CvxPrerotatedAnimation::set_angle(double value) {
  if (std::isnan(value)) throw runtime::Exception(runtime::Dyn("angle must not be NaN"));
  const int32_t previous = curIndex;
  // fmod keeps the sign, so -90 is lifted to 270 below.
  int32_t a = runtime::toInt(std::floor(std::fmod(value, 360)));
  while (a < 0) a += 360;
  if (rotations >= 1) {
    // Rounds to the nearest frame and wraps: with a step of 45, 350 degrees gives 8, then 0.
    const int32_t index = runtime::imod(runtime::toInt(std::floor(a / baked + 0.5)), rotations);
    if (index != previous) set_curIndex(index);
  }
  angle = value;
  return value;
}

int32_t CvxPrerotatedAnimation::set_curIndex(int32_t value) {
  curIndex = value;
  if (auto controller = parent.lock()) controller->set_frameIndex(value);
  return value;
}

} // namespace corvexa::animation
