/*
 * Turns a device kind into the spelling of its enumerator, for text output.
 */
#include "corvexa/input/actions/CvxInputDevice.h"

namespace corvexa::input::actions {

std::string toString(CvxInputDevice device) {
  switch (device) {
  case CvxInputDevice::UNKNOWN: return "UNKNOWN";
  case CvxInputDevice::MOUSE: return "MOUSE";
  case CvxInputDevice::MOUSE_WHEEL: return "MOUSE_WHEEL";
  case CvxInputDevice::KEYBOARD: return "KEYBOARD";
  case CvxInputDevice::GAMEPAD: return "GAMEPAD";
  case CvxInputDevice::STEAM_CONTROLLER: return "STEAM_CONTROLLER";
  case CvxInputDevice::ICVXINPUT_OBJECT: return "ICVXINPUT_OBJECT";
  case CvxInputDevice::OTHER: return "OTHER";
  case CvxInputDevice::ALL: return "ALL";
  case CvxInputDevice::NONE: return "NONE";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer, which then
  // reads the same as UNKNOWN.
  return "UNKNOWN";
}

} // namespace corvexa::input::actions
