#pragma once
// How a camera follows its target. Only SCREEN_BY_SCREEN changes the
// behaviour; every other style takes the dead-zone rule.
#include <cstdint>

namespace corvexa {

enum class CvxCameraFollowStyle : int32_t {
  LOCKON = 0,
  PLATFORMER = 1,
  TOPDOWN = 2,
  TOPDOWN_TIGHT = 3,
  SCREEN_BY_SCREEN = 4,
  NO_DEAD_ZONE = 5,
};

} // namespace corvexa
