/*
 * Stores the state and a weak gamepad reference, then passes each question on to the gamepad; a
 * gamepad that is gone gives false.
 */
#include "corvexa/input/gamepad/lists/CvxGamepadButtonList.h"

#include "corvexa/input/gamepad/CvxGamepad.h"

namespace corvexa::input::gamepad::lists {

void CvxBaseGamepadList::init(int32_t status, const std::shared_ptr<CvxGamepad>& gamepad) {
  runtime::Object::init();
  this->status = status;
  gamepad_ = gamepad;
}

bool CvxBaseGamepadList::get_ANY() const {
  std::shared_ptr<CvxGamepad> gamepad = get_gamepad();
  return gamepad && gamepad->anyButton(status);
}

} // namespace corvexa::input::gamepad::lists
