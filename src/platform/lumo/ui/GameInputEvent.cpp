/*
 * Hands type and flags to the base event and keeps the device for listeners.
 */
#include "lumo/ui/GameInputEvent.h"

#include "lumo/ui/GameInputDevice.h"

namespace lumo::ui {

void GameInputEvent::init(std::string type, bool bubbles, bool cancelable,
                          std::shared_ptr<GameInputDevice> device) {
  Event::init(std::move(type), bubbles, cancelable);
  device_ = std::move(device);
}

} // namespace lumo::ui
