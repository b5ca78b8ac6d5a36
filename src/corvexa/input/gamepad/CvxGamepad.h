#pragma once
// A connected game controller, as far as the action manager's relays read
// it. So far the gamepad manager connects none.
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Object.h"

namespace corvexa::input::gamepad {

class CvxGamepad : public runtime::Object {
public:
  int32_t id = 0;  // the manager's number for it
  std::optional<std::string> model;  // the model's name ("XINPUT"); none when unknown
};

} // namespace corvexa::input::gamepad
