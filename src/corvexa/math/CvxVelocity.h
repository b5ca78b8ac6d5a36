#pragma once
// The one-axis velocity rule of the motion model.
namespace corvexa::math {

class CvxVelocity {
public:
  CvxVelocity() = delete;

  // Acceleration wins over drag; drag never turns the motion round; the result
  // is capped by |max| unless max is 0. NaN counts as non-zero in every test.
  static double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed);
};

} // namespace corvexa::math
