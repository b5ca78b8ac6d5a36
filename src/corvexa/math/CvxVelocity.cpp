/*
 * Advances one axis's velocity by a time step, then caps it.
 */
#include "corvexa/math/CvxVelocity.h"

namespace corvexa::math {

double CvxVelocity::computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed) {
  if (acceleration != 0) {
    velocity += acceleration * elapsed;
  } else if (drag != 0) {
    double dragStep = drag * elapsed;
    // At velocity 5 with a step of 10, 5 - 10 is not above 0 and 5 + 10 not below it, so the
    // motion stops.
    if (velocity - dragStep > 0) {
      velocity -= dragStep;
    } else if (velocity + dragStep < 0) {
      velocity += dragStep;
    } else {
      velocity = 0;
    }
  }
  if (velocity != 0 && max != 0) {
    if (velocity > max) {
      velocity = max;
    } else if (velocity < -max) {
      velocity = -max;
    }
  }
  return velocity;
}

} // namespace corvexa::math
