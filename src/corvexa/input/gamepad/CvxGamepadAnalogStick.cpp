/*
 * Stores a stick's two axis ids and lets settings replace the defaults field by field, so giving
 * only up leaves the other directions at -1 and the threshold at 0.5.
 */
#include "corvexa/input/gamepad/CvxGamepadAnalogStick.h"

#include "runtime/Number.h"

namespace corvexa::input::gamepad {

void CvxGamepadAnalogStick::init(int32_t x, int32_t y, const std::optional<Settings>& settings) {
  runtime::Object::init();
  this->x = x;
  this->y = y;
  if (!settings) return;
  if (settings->mode) mode = *settings->mode;
  if (settings->up) rawUp = runtime::toInt(*settings->up);
  if (settings->down) rawDown = runtime::toInt(*settings->down);
  if (settings->left) rawLeft = runtime::toInt(*settings->left);
  if (settings->right) rawRight = runtime::toInt(*settings->right);
  if (settings->threshold) digitalThreshold = *settings->threshold;
}

} // namespace corvexa::input::gamepad
