/*
 * Answers straight from the keyboard's key states and keeps none of its own, so update stays the
 * empty base version. Without a keyboard, or with a trigger outside the four input states, the
 * answer is false.
 */
#include "corvexa/input/actions/CvxActionInputDigitalKeyboard.h"

#include "corvexa/CvxG.h"
#include "corvexa/input/CvxInput.h"
#include "corvexa/input/keyboard/CvxKeyboard.h"

namespace corvexa::input::actions {

void CvxActionInputDigitalKeyboard::init(int32_t keyCode, int32_t trigger) {
  CvxActionInputDigital::init(CvxInputDevice::KEYBOARD, keyCode, trigger, CvxInputDeviceID::FIRST_ACTIVE);
}

bool CvxActionInputDigitalKeyboard::check(CvxAction&) {
  const std::shared_ptr<keyboard::CvxKeyboard>& keys = CvxG::keys;
  if (!keys) return false;
  switch (trigger) {
  case CvxInput::JUST_RELEASED: return keys->checkStatus(inputID, CvxInput::JUST_RELEASED);
  case CvxInput::RELEASED:
    return keys->checkStatus(inputID, CvxInput::RELEASED) || keys->checkStatus(inputID, CvxInput::JUST_RELEASED);
  // JUST_PRESSED counts as well, so a binding for a held key fires from the first step of the
  // press.
  case CvxInput::PRESSED:
    return keys->checkStatus(inputID, CvxInput::PRESSED) || keys->checkStatus(inputID, CvxInput::JUST_PRESSED);
  case CvxInput::JUST_PRESSED: return keys->checkStatus(inputID, CvxInput::JUST_PRESSED);
  default: return false;
  }
}

} // namespace corvexa::input::actions
