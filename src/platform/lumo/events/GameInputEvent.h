/*
 * Pairs an event with a shared pointer to the device it concerns.
 */
#pragma once
// "deviceAdded" / "deviceRemoved" on every GameInput.
#include <memory>

#include "lumo/events/Event.h"

namespace lumo::ui {
// A forward declaration is enough, since this header only holds and returns a shared_ptr to the
// type.
class GameInputDevice;
} // namespace lumo::ui

namespace lumo::events {

class GameInputEvent : public Event {
  friend runtime::Access;

protected:
  GameInputEvent() = default;

public:
  static constexpr const char* DEVICE_ADDED = "deviceAdded";
  static constexpr const char* DEVICE_REMOVED = "deviceRemoved";

  void init(std::string type, bool bubbles = false, bool cancelable = false,
            std::shared_ptr<ui::GameInputDevice> device = nullptr);

  const std::shared_ptr<ui::GameInputDevice>& get_device() const { return device_; }

private:
  // Shares ownership, so the device lives at least as long as the event; null when init got none.
  std::shared_ptr<ui::GameInputDevice> device_;
};

} // namespace lumo::events
