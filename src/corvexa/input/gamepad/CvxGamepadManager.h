#pragma once
// The gamepad manager (CvxG::gamepads), third in the input list. So far no
// gamepad is ever connected, so its passes have nothing to do.
#include "corvexa/input/ICvxInputManager.h"
#include "runtime/Object.h"

namespace corvexa::input::gamepad {

class CvxGamepadManager : public runtime::Object, public ICvxInputManager {
public:
  void reset() override {}
  void update() override {}
  void onFocus() override {}
  void onFocusLost() override {}
  void destroy() override {}
};

} // namespace corvexa::input::gamepad
