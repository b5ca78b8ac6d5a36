#pragma once
// For sheets holding one picture turned in equal steps: the frame follows the sprite's angle
// instead of the time.
#include <cstdint>
#include <memory>

#include "corvexa/animation/CvxBaseAnimation.h"

namespace corvexa::animation {

class CvxPrerotatedAnimation : public CvxBaseAnimation {
  friend runtime::Access;

protected:
  CvxPrerotatedAnimation() = default;

public:
  int32_t rotations = 0;  // pre-turned frames in a full turn
  double baked = 0;       // degrees between two of them

  void init(const std::shared_ptr<CvxAnimationController>& parent, double baked);

  double get_angle() const { return angle; }
  // Shows the frame nearest the angle; NaN is refused. Without a whole turn of frames (a step
  // of 0, below 0 or above 720 degrees) only the angle is kept.
  double set_angle(double value);
  // Always hands the index on: this animation is never the controller's current one.
  int32_t set_curIndex(int32_t value) override;

private:
  double angle = 0;
};

} // namespace corvexa::animation
