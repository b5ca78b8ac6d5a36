/*
 * Puts a flip of the stored state between Button's click and toggleCallback.
 */
#include "game/ui/ToggleButton.h"

#include "corvexa/animation/CvxAnimationController.h"

namespace game::ui {

void ToggleButton::init(const std::shared_ptr<corvexa::CvxSprite>& spr, const ToggleCallback& toggleCallback,
                        bool border) {
  Button::init(spr, Callback::bind(sharedAs<ToggleButton>(), &ToggleButton::toggle), border);
  this->toggleCallback = toggleCallback;
}

void ToggleButton::toggle() {
  // Stored before the callback runs, so a callback that reads get_checked sees the new value.
  set_checked(!checked_);
  toggleCallback(checked_);
}

bool ToggleButton::set_checked(bool value) {
  spr->animation->set_frameIndex(value ? 1 : 0);
  checked_ = value;
  return value;
}

} // namespace game::ui
