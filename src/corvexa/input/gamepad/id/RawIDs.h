#pragma once
// The stick records of each model's raw controls: which raw axes form a stick
// and which raw button ids its digital directions press. Made on first use and
// shared by every mapping and gamepad of the model.
#include <memory>

#include "corvexa/input/gamepad/CvxGamepadAnalogStick.h"

namespace corvexa::input::gamepad::id {

using StickRecord = std::shared_ptr<CvxGamepadAnalogStick>;

struct XInputID {
  static StickRecord& LEFT_ANALOG_STICK();
  static StickRecord& RIGHT_ANALOG_STICK();
};

struct PS4ID {
  static StickRecord& LEFT_ANALOG_STICK();
  static StickRecord& RIGHT_ANALOG_STICK();
};

struct PSVitaID {
  static StickRecord& LEFT_ANALOG_STICK();
  static StickRecord& RIGHT_ANALOG_STICK();
};

struct LogitechID {
  static StickRecord& LEFT_ANALOG_STICK();
  static StickRecord& RIGHT_ANALOG_STICK();
};

struct OUYAID {
  static StickRecord& LEFT_ANALOG_STICK();
  static StickRecord& RIGHT_ANALOG_STICK();
};

struct MFiID {
  static StickRecord& LEFT_ANALOG_STICK();
  static StickRecord& RIGHT_ANALOG_STICK();
};

struct SwitchProID {
  static StickRecord& LEFT_ANALOG_STICK();
  static StickRecord& RIGHT_ANALOG_STICK();
};

struct SwitchJoyconLeftID {
  static StickRecord& LEFT_ANALOG_STICK();
};

// The right Joy-Con's only stick is its left one.
struct SwitchJoyconRightID {
  static StickRecord& LEFT_ANALOG_STICK();
};

// REMOTE_DPAD: a remote held on its own, its pad read through axes 0 and 1 as four directions.
struct WiiRemoteID {
  static StickRecord& REMOTE_DPAD();
  static StickRecord& LEFT_ANALOG_STICK();
  static StickRecord& RIGHT_ANALOG_STICK();
};

struct MayflashWiiRemoteID {
  static StickRecord& REMOTE_DPAD();
  static StickRecord& LEFT_ANALOG_STICK();
  static StickRecord& RIGHT_ANALOG_STICK();
};

} // namespace corvexa::input::gamepad::id
