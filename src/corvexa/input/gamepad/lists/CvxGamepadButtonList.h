#pragma once
// Views of a gamepad's buttons in one input state; they read the gamepad when asked.
#include <cstdint>
#include <memory>

#include "runtime/Object.h"

namespace corvexa::input::gamepad {
class CvxGamepad;
}

namespace corvexa::input::gamepad::lists {

class CvxBaseGamepadList : public runtime::Object {
  friend runtime::Access;

protected:
  CvxBaseGamepadList() = default;

public:
  int32_t status = 0;  // the input state checked

  void init(int32_t status, const std::shared_ptr<CvxGamepad>& gamepad);

  std::shared_ptr<CvxGamepad> get_gamepad() const { return gamepad_.lock(); }
  bool get_ANY() const;  // some existing button is in the state

private:
  std::weak_ptr<CvxGamepad> gamepad_;  // the gamepad owns its lists
};

class CvxGamepadButtonList : public CvxBaseGamepadList {
  friend runtime::Access;

protected:
  CvxGamepadButtonList() = default;
};

} // namespace corvexa::input::gamepad::lists
