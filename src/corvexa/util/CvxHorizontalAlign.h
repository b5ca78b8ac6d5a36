#pragma once
#include <cstdint>

namespace corvexa::util {

// Where something narrower or wider than its room sits across it.
enum class CvxHorizontalAlign : int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };

} // namespace corvexa::util
