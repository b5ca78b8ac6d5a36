#pragma once
// Which two raw axes form a stick and which raw button ids its four digital
// directions press once the stick is pushed past the threshold.
#include <cstdint>
#include <optional>

#include "corvexa/input/gamepad/CvxGamepadEnums.h"
#include "runtime/Object.h"

namespace corvexa::input::gamepad {

class CvxGamepadAnalogStick : public runtime::Object {
  friend runtime::Access;

protected:
  CvxGamepadAnalogStick() = default;

public:
  // Absent fields keep the defaults.
  struct Settings {
    std::optional<double> up, down, left, right;  // raw button ids, truncated to Int
    std::optional<double> threshold;
    std::optional<CvxAnalogToDigitalMode> mode;
  };

  int32_t x = 0;  // raw id of the horizontal axis
  int32_t y = 0;  // raw id of the vertical axis
  int32_t rawUp = -1;  // -1: the direction presses nothing
  int32_t rawDown = -1;
  int32_t rawLeft = -1;
  int32_t rawRight = -1;
  double digitalThreshold = 0.5;
  CvxAnalogToDigitalMode mode = CvxAnalogToDigitalMode::BOTH;

  void init(int32_t x, int32_t y, const std::optional<Settings>& settings = std::nullopt);
};

} // namespace corvexa::input::gamepad
