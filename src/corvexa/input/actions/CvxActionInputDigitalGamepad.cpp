/*
 * Copies the state of a pad button into an input owned by the binding, then answers from that
 * copy. CvxAction calls update before check, so the answer reflects the pad as of the same
 * evaluation. update picks the source by deviceID and reduces it to press or release.
 */
#include "corvexa/input/actions/CvxActionInputDigitalGamepad.h"

#include "corvexa/CvxG.h"
#include "corvexa/input/gamepad/CvxGamepad.h"
#include "corvexa/input/gamepad/CvxGamepadInputID.h"
#include "corvexa/input/gamepad/CvxGamepadManager.h"
#include "corvexa/input/gamepad/lists/CvxGamepadButtonList.h"
#include "runtime/Make.h"

namespace corvexa::input::actions {

using gamepad::CvxGamepad;
using gamepad::CvxGamepadInputID;

void CvxActionInputDigitalGamepad::init(int32_t buttonID, int32_t trigger, int32_t gamepadID) {
  CvxActionInputDigital::init(CvxInputDevice::GAMEPAD, buttonID, trigger, gamepadID);
  input = runtime::make<CvxInput>(buttonID);
}

void CvxActionInputDigitalGamepad::press() {
  input->press();
  input->settle();
}

void CvxActionInputDigitalGamepad::release() { input->release(); }

void CvxActionInputDigitalGamepad::update() {
  const std::shared_ptr<gamepad::CvxGamepadManager>& gamepads = CvxG::gamepads;
  if (deviceID == CvxInputDeviceID::ALL) {
    // A button that has just gone down counts as down too, so both states are asked for.
    const bool down = gamepads && (gamepads->anyHasState(inputID, CvxInput::PRESSED) ||
                                   gamepads->anyHasState(inputID, CvxInput::JUST_PRESSED));
    down ? press() : release();
    return;
  }
  std::shared_ptr<CvxGamepad> pad;
  if (gamepads && deviceID == CvxInputDeviceID::FIRST_ACTIVE) {
    pad = gamepads->getFirstActiveGamepad();
  } else if (gamepads && deviceID >= 0 && gamepads->_activeGamepads) {
    pad = gamepads->_activeGamepads->get(deviceID);
  }
  if (!pad) {
    // With no active pad, nothing holds the button down.
    if (deviceID == CvxInputDeviceID::FIRST_ACTIVE) release();
    return;
  }
  // The pad's released list decides here, since one button may be up while another is held, and
  // the down test below would see just the held one.
  if (inputID == CvxGamepadInputID::ANY && trigger == CvxInput::RELEASED) {
    pad->released->get_ANY() ? release() : press();
    return;
  }
  const bool down = pad->hasButtonState(inputID, CvxInput::PRESSED) || pad->hasButtonState(inputID, CvxInput::JUST_PRESSED);
  down ? press() : release();
}

bool CvxActionInputDigitalGamepad::check(CvxAction&) { return input->hasState(trigger); }

} // namespace corvexa::input::actions
