/*
 * Sets up the base event, then moves the caller's device pointer into the event.
 */
#include "lumo/events/GameInputEvent.h"

#include "lumo/ui/GameInputDevice.h"

namespace lumo::events {

void GameInputEvent::init(std::string type, bool bubbles, bool cancelable,
                          std::shared_ptr<ui::GameInputDevice> device) {
  Event::init(std::move(type), bubbles, cancelable);
  device_ = std::move(device);
}

} // namespace lumo::events
