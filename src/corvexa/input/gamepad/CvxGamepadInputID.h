#pragma once
// Logical gamepad ids: the same control on every model. A model's mapping
// turns them into raw ids; ids without a meaning map to -1 everywhere.
#include <cstdint>

namespace corvexa::input::gamepad {

struct CvxGamepadInputID {
  static constexpr int32_t ANY = -2;   // any button; answered by the gamepad, never by a mapping
  static constexpr int32_t NONE = -1;  // no button
  static constexpr int32_t A = 0;
  static constexpr int32_t B = 1;
  static constexpr int32_t X = 2;
  static constexpr int32_t Y = 3;
  static constexpr int32_t LEFT_SHOULDER = 4;
  static constexpr int32_t RIGHT_SHOULDER = 5;
  static constexpr int32_t BACK = 6;
  static constexpr int32_t START = 7;
  static constexpr int32_t LEFT_STICK_PRESS = 8;
  static constexpr int32_t RIGHT_STICK_PRESS = 9;
  static constexpr int32_t GUIDE = 10;
  static constexpr int32_t DPAD_UP = 11;
  static constexpr int32_t DPAD_DOWN = 12;
  static constexpr int32_t DPAD_LEFT = 13;
  static constexpr int32_t DPAD_RIGHT = 14;
  static constexpr int32_t LEFT_TRIGGER = 17;  // read as an axis
  static constexpr int32_t RIGHT_TRIGGER = 18;
  static constexpr int32_t LEFT_ANALOG_STICK = 19;  // the whole stick; no raw id
  static constexpr int32_t RIGHT_ANALOG_STICK = 20;
  static constexpr int32_t TILT_PITCH = 26;
  static constexpr int32_t TILT_ROLL = 27;
  static constexpr int32_t POINTER_X = 28;
  static constexpr int32_t POINTER_Y = 29;
  static constexpr int32_t MODEL_EXTRA_1 = 30;
  static constexpr int32_t MODEL_EXTRA_2 = 31;
  // A stick pushed in a direction, as a digital button: up, right, down, left.
  static constexpr int32_t LEFT_STICK_DIR_UP = 34;
  static constexpr int32_t LEFT_STICK_DIR_RIGHT = 35;
  static constexpr int32_t LEFT_STICK_DIR_DOWN = 36;
  static constexpr int32_t LEFT_STICK_DIR_LEFT = 37;
  static constexpr int32_t RIGHT_STICK_DIR_UP = 38;
  static constexpr int32_t RIGHT_STICK_DIR_RIGHT = 39;
  static constexpr int32_t RIGHT_STICK_DIR_DOWN = 40;
  static constexpr int32_t RIGHT_STICK_DIR_LEFT = 41;
};

} // namespace corvexa::input::gamepad
