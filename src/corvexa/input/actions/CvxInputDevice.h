#pragma once
// The kind of device a binding reads or an action set is activated for, and
// the ids that pick gamepads among several.
#include <cstdint>
#include <string>

namespace corvexa::input::actions {

enum class CvxInputDevice {
  UNKNOWN,
  MOUSE,
  MOUSE_WHEEL,
  KEYBOARD,
  GAMEPAD,
  STEAM_CONTROLLER,
  ICVXINPUT_OBJECT,
  OTHER,
  ALL,   // set activation: mouse, keyboard and gamepads at once
  NONE,  // set activation: none of those
};

std::string toString(CvxInputDevice device);  // the constructor's name, "GAMEPAD"

// Device ids; 0 and above name one gamepad.
struct CvxInputDeviceID {
  static constexpr int32_t ALL = -1;
  static constexpr int32_t FIRST_ACTIVE = -2;  // the first gamepad with any input
  static constexpr int32_t NONE = -3;
};

} // namespace corvexa::input::actions
