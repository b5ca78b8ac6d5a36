/*
 * Wraps the engine's controller state, sharing it rather than copying it, so that controls read
 * current values through _controlValue.
 */
#include "lumo/ui/GameInputDevice.h"

#include "kiln/app/GameDevices.h"
#include "lumo/ui/GameInputControl.h"
#include "runtime/Make.h"

namespace lumo::ui {

void GameInputDevice::init(const std::shared_ptr<kiln::app::GameDevice>& state) {
  Object::init();
  state_ = state;
  // Each control receives this pointer as its way back to the device.
  auto self = sharedAs<GameInputDevice>();
  for (int32_t index = 0; index < controlCount; ++index)
    controls_.push_back(runtime::make<GameInputControl>(self, index));
}

// The static empty value gives the returned reference something lasting to refer to when there is
// no state.
const std::optional<std::string>& GameInputDevice::get_name() const {
  static const std::optional<std::string> none;
  return state_ ? state_->name : none;
}

std::shared_ptr<GameInputControl> GameInputDevice::getControlAt(int32_t index) const {
  if (index < 0 || index >= controlCount) return nullptr;
  return controls_[static_cast<size_t>(index)];
}

double GameInputDevice::_controlValue(int32_t index) const {
  if (!enabled_ || !state_ || !state_->connected || index < 0 || index >= controlCount) return 0;
  return state_->values[static_cast<size_t>(index)];
}

} // namespace lumo::ui
