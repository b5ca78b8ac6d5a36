#pragma once
// Stage settings by number (the engine writes NO_SCALE = 2, TOP_LEFT = 6, NORMAL = 2).
#include <cstdint>

namespace lumo::display {

enum class StageScaleMode : int32_t { EXACT_FIT = 0, NO_BORDER = 1, NO_SCALE = 2, SHOW_ALL = 3 };
enum class StageAlign : int32_t {
  BOTTOM = 0,
  BOTTOM_LEFT = 1,
  BOTTOM_RIGHT = 2,
  LEFT = 3,
  RIGHT = 4,
  TOP = 5,
  TOP_LEFT = 6,
  TOP_RIGHT = 7
};
enum class StageDisplayState : int32_t { FULL_SCREEN = 0, FULL_SCREEN_INTERACTIVE = 1, NORMAL = 2 };
enum class PixelSnapping : int32_t { ALWAYS = 0, AUTO = 1, NEVER = 2 };

} // namespace lumo::display
