#pragma once
// The vocabulary of the gamepad classes: device models, Wii remote
// attachments, dead-zone modes and how a stick turns into digital presses.
#include <string>

namespace corvexa::input::gamepad {

enum class CvxGamepadModel {
  LOGITECH,
  OUYA,
  PS4,
  PSVITA,  // never recognised from a name; only set by hand
  XINPUT,
  MAYFLASH_WII_REMOTE,
  WII_REMOTE,
  MFI,
  SWITCH_PRO,
  SWITCH_JOYCON_LEFT,
  SWITCH_JOYCON_RIGHT,
  UNKNOWN,
};

std::string toString(CvxGamepadModel model);  // the constant's name, "XINPUT"

// What is plugged into a Wii remote.
enum class CvxGamepadAttachment {
  WII_NUNCHUCK,
  WII_CLASSIC_CONTROLLER,
  NONE,
};

enum class CvxGamepadDeadZoneMode {
  INDEPENDENT_AXES,  // each axis against the dead zone alone
  CIRCULAR,          // a stick's axes pass together once its vector leaves the dead zone
};

enum class CvxAnalogToDigitalMode {
  BOTH,          // analog values and direction presses
  ONLY_DIGITAL,  // direction presses
  ONLY_ANALOG,   // no direction presses
};

} // namespace corvexa::input::gamepad
