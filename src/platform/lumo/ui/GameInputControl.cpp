/*
 * Ties an index to its id and asks the device for the value on each read, so no value is stored
 * here.
 */
#include "lumo/ui/GameInputControl.h"

#include <array>

#include "lumo/ui/GameInputDevice.h"

namespace lumo::ui {

namespace {
// Positions match the device's value indices, from 0 for "LEFT_X" to 20 for "DPAD_RIGHT".
constexpr std::array<const char*, GameInputDevice::controlCount> controlIds = {
    "LEFT_X", "LEFT_Y", "RIGHT_X", "RIGHT_Y", "TRIGGER_LEFT", "TRIGGER_RIGHT", "A", "B", "X", "Y", "BACK",
    "GUIDE", "START", "LEFT_STICK", "RIGHT_STICK", "LEFT_SHOULDER", "RIGHT_SHOULDER", "DPAD_UP", "DPAD_DOWN",
    "DPAD_LEFT", "DPAD_RIGHT"};
} // namespace

// The index must be within 0…20. The device owns its controls, so the link back is weak to avoid
// an ownership cycle.
void GameInputControl::init(const std::shared_ptr<GameInputDevice>& device, int32_t index) {
  Object::init();
  device_ = device;
  index_ = index;
  id_ = controlIds[static_cast<size_t>(index)];
}

double GameInputControl::get_value() const {
  auto device = device_.lock();
  return device ? device->_controlValue(index_) : 0;
}

} // namespace lumo::ui
