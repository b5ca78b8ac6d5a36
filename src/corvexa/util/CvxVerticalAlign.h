#pragma once
#include <cstdint>

namespace corvexa::util {

// Where something lower or higher than its room sits within it.
enum class CvxVerticalAlign : int32_t { TOP = 0, CENTER = 1, BOTTOM = 2 };

} // namespace corvexa::util
