/*
 * Gives each gamepad model its enumerator's spelling as text; the switch has no default label, so
 * compilers that check enum switches can report a model added without a case.
 */
#include "corvexa/input/gamepad/CvxGamepadEnums.h"

namespace corvexa::input::gamepad {

std::string toString(CvxGamepadModel model) {
  switch (model) {
  case CvxGamepadModel::LOGITECH: return "LOGITECH";
  case CvxGamepadModel::OUYA: return "OUYA";
  case CvxGamepadModel::PS4: return "PS4";
  case CvxGamepadModel::PSVITA: return "PSVITA";
  case CvxGamepadModel::XINPUT: return "XINPUT";
  case CvxGamepadModel::MAYFLASH_WII_REMOTE: return "MAYFLASH_WII_REMOTE";
  case CvxGamepadModel::WII_REMOTE: return "WII_REMOTE";
  case CvxGamepadModel::MFI: return "MFI";
  case CvxGamepadModel::SWITCH_PRO: return "SWITCH_PRO";
  case CvxGamepadModel::SWITCH_JOYCON_LEFT: return "SWITCH_JOYCON_LEFT";
  case CvxGamepadModel::SWITCH_JOYCON_RIGHT: return "SWITCH_JOYCON_RIGHT";
  case CvxGamepadModel::UNKNOWN: return "UNKNOWN";
  }
  // Covers values outside the enumerators, which thus cannot be told from UNKNOWN.
  return "UNKNOWN";
}

} // namespace corvexa::input::gamepad
