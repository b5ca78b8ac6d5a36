#pragma once
// The digital state of one raw control of a gamepad, with the control's last value.
#include <cstdint>

#include "corvexa/input/CvxInput.h"

namespace corvexa::input::gamepad {

class CvxGamepadButton : public CvxInput {
  friend runtime::Access;

protected:
  CvxGamepadButton() = default;

public:
  double value = 0;  // as last read from the device; reset leaves it

  void init(int32_t rawID) { CvxInput::init(rawID); }
};

} // namespace corvexa::input::gamepad
