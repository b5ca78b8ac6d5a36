#pragma once
// The game controllers: a device list by stable slot (a removed device leaves a null hole that
// the next new device fills) and "deviceAdded" / "deviceRemoved" on every GameInput, sent from
// the loop's event pass between frames. Safe to create before the window system starts.
#include <cstdint>
#include <memory>

#include "lumo/events/EventDispatcher.h"

namespace lumo::ui {

class GameInputDevice;

class GameInput : public events::EventDispatcher {
  friend runtime::Access;

protected:
  GameInput() = default;

public:
  void init();

  // Highest taken slot + 1; holes inside count.
  static int32_t get_numDevices();
  // The same object for as long as the device stays; null for a hole or outside the list.
  static std::shared_ptr<GameInputDevice> getDeviceAt(int32_t index);
};

} // namespace lumo::ui
