/*
 * Looks up one of three mouse buttons by id and compares its current state with the trigger,
 * keeping nothing between checks. An unknown button id, an unknown trigger, a missing mouse or a
 * missing button gives false.
 */
#include "corvexa/input/actions/CvxActionInputDigitalMouse.h"

#include "corvexa/CvxG.h"
#include "corvexa/input/mouse/CvxMouse.h"
#include "corvexa/input/mouse/CvxMouseButton.h"

namespace corvexa::input::actions {

using mouse::CvxMouseButton;

void CvxActionInputDigitalMouse::init(int32_t buttonID, int32_t trigger) {
  CvxActionInputDigital::init(CvxInputDevice::MOUSE, buttonID, trigger, CvxInputDeviceID::FIRST_ACTIVE);
}

bool CvxActionInputDigitalMouse::check(CvxAction&) {
  // Holding the mouse through this shared pointer keeps the raw button pointer taken from it
  // usable until the method returns.
  std::shared_ptr<mouse::CvxMouse> mouse = CvxG::get_mouse();
  if (!mouse) return false;
  const CvxMouseButton* button = nullptr;
  switch (inputID) {
  case CvxMouseButton::LEFT: button = mouse->_leftButton.get(); break;
  case CvxMouseButton::MIDDLE: button = mouse->_middleButton.get(); break;
  case CvxMouseButton::RIGHT: button = mouse->_rightButton.get(); break;
  default: return false;
  }
  if (!button) return false;
  const int32_t state = button->current;
  switch (trigger) {
  case CvxInput::JUST_RELEASED: return state == CvxInput::JUST_RELEASED;
  // Everything but the two down states counts, so JUST_RELEASED fires here as well.
  case CvxInput::RELEASED: return state != CvxInput::PRESSED && state != CvxInput::JUST_PRESSED;
  case CvxInput::PRESSED: return state == CvxInput::PRESSED || state == CvxInput::JUST_PRESSED;
  case CvxInput::JUST_PRESSED: return state == CvxInput::JUST_PRESSED;
  default: return false;
  }
}

} // namespace corvexa::input::actions
