#pragma once
// The one-axis velocity rule of the motion model.
namespace corvexa::math {

class CvxVelocity {
public:
  CvxVelocity() = delete;

  // Acceleration wins over drag; drag never turns the motion round; the result
  // is capped by |max| unless max is 0. NaN counts as non-zero in every test. Inline: three
  // calls per moving object and step.
  static double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed) {
    if (acceleration != 0) {
      velocity += acceleration * elapsed;
    } else if (drag != 0) {
      double dragStep = drag * elapsed;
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
};

} // namespace corvexa::math
