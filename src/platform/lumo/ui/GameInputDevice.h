#pragma once
// A game controller as GameInput lists it: 21 controls in a fixed order (six axes, then fifteen
// buttons). New devices start disabled; a disabled device's controls read 0.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace kiln::app {
struct GameDevice;
} // namespace kiln::app

namespace lumo::ui {

class GameInputControl;

class GameInputDevice : public runtime::Object {
  friend runtime::Access;

protected:
  GameInputDevice() = default;

public:
  static constexpr int32_t controlCount = 21;

  void init(const std::shared_ptr<kiln::app::GameDevice>& state);

  bool get_enabled() const { return enabled_; }
  bool set_enabled(bool value) { return enabled_ = value; }
  const std::optional<std::string>& get_name() const;  // the controller's name, or null
  int32_t get_numControls() const { return controlCount; }
  std::shared_ptr<GameInputControl> getControlAt(int32_t index) const;  // null outside 0…20

  // State below is read by tests and friends; not part of the interface.
  double _controlValue(int32_t index) const;

private:
  std::shared_ptr<kiln::app::GameDevice> state_;
  bool enabled_ = false;
  std::vector<std::shared_ptr<GameInputControl>> controls_;
};

} // namespace lumo::ui
