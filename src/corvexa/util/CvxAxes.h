#pragma once
// Which axes an effect works on; the camera's shake picks its axes with it.
#include <cstdint>
#include <string>

namespace corvexa::util {

enum class CvxAxes : int32_t { X = 0, Y = 1, XY = 2 };

// The value named by its constructor ("X", "Y", "XY"); an unknown name, or
// any argument (the constructors take none), throws.
CvxAxes cvxAxesFromName(const std::string& name, int32_t argumentCount = 0);
std::string cvxAxesName(CvxAxes axes);

} // namespace corvexa::util
