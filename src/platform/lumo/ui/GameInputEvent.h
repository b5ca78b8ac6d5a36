/*
 * An event that carries the affected device to GameInput listeners; it shares ownership, so a
 * removed device can still be examined while the event exists.
 */
#pragma once
// "deviceAdded" / "deviceRemoved" on every GameInput.
#include <memory>

#include "lumo/events/Event.h"

namespace lumo::ui {

class GameInputDevice;

class GameInputEvent : public events::Event {
  friend runtime::Access;

protected:
  GameInputEvent() = default;

public:
  static constexpr const char* DEVICE_ADDED = "deviceAdded";
  static constexpr const char* DEVICE_REMOVED = "deviceRemoved";

  // Without a device argument, get_device returns null.
  void init(std::string type, bool bubbles = false, bool cancelable = false,
            std::shared_ptr<GameInputDevice> device = nullptr);

  const std::shared_ptr<GameInputDevice>& get_device() const { return device_; }

private:
  std::shared_ptr<GameInputDevice> device_;
};

} // namespace lumo::ui
