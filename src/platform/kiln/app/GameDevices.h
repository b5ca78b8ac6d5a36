#pragma once
// The process's one list of game controllers, by slot. A controller takes the first free slot
// and keeps it while connected; a removed one leaves a hole, so the others never move.
// Touches no SDL until an event arrives: it may be used before the window system starts.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/InputEvent.h"
#include "kiln/Signal.h"

namespace kiln::app {

// A connected controller's state; the loop's event pass keeps the values current.
struct GameDevice {
  static constexpr int32_t controlCount = input::controllerControlCount;  // six axes, then fifteen buttons
  int32_t instanceId = -1;
  std::optional<std::string> name;
  std::array<double, controlCount> values{};
  bool connected = true;  // false once removed; every value then reads 0
};

class GameDevices {
public:
  static GameDevices& instance();

  int32_t count() const { return static_cast<int32_t>(slots_.size()); }  // highest taken slot + 1
  std::shared_ptr<GameDevice> at(int32_t slot) const;                    // null for a hole

  Signal<int32_t> onAdded;    // the new device's slot
  Signal<int32_t> onRemoved;  // the slot just left; at(slot) is already null

  // State below is read by tests and friends; not part of the interface.
  // Controller events from the loop; others, and ones for unknown controllers, are ignored.
  void _dispatch(const input::Event& event);

private:
  int32_t slotOf(int32_t instanceId) const;  // −1 when not connected
  std::vector<std::shared_ptr<GameDevice>> slots_;
};

} // namespace kiln::app
