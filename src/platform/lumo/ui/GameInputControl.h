#pragma once
// One control of a game device: an axis or a button.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace lumo::ui {

class GameInputDevice;

class GameInputControl : public runtime::Object {
  friend runtime::Access;

protected:
  GameInputControl() = default;

public:
  void init(const std::shared_ptr<GameInputDevice>& device, int32_t index);

  // Sticks −1…1 (y positive down), triggers 0…1 (0 at rest), buttons 0 or 1; 0 while the
  // device is disabled or gone.
  double get_value() const;
  const std::string& get_id() const { return id_; }  // "LEFT_X" … "DPAD_RIGHT"
  std::shared_ptr<GameInputDevice> get_device() const { return device_.lock(); }

private:
  std::weak_ptr<GameInputDevice> device_;
  int32_t index_ = 0;
  std::string id_;
};

} // namespace lumo::ui
