#include "corvexa/tweens/CvxEase.h"

namespace corvexa::tweens {

// In this order of operations: results are compared exactly.
double CvxEase::quadOut(double t) { return -((t - 2) * t); }

} // namespace corvexa::tweens
