#pragma once
// Easing functions: they map a run fraction (0 at the start, 1 at the end) to
// the shaped progress a tween reports.
namespace corvexa::tweens {

class CvxEase {
public:
  CvxEase() = delete;

  static double quadOut(double t);  // fast at the start, slowing towards the end
};

} // namespace corvexa::tweens
