#pragma once
// The layer for a vendor's game controllers, present without any: nothing
// connects one, and the callbacks that a manager stores are never called.
#include <cstdint>
#include <memory>

#include "runtime/Array.h"
#include "runtime/Callback.h"

namespace corvexa::input::actions {

class CvxSteamController {
public:
  CvxSteamController() = delete;

  static inline std::shared_ptr<runtime::Array<int32_t>> controllers;  // null until init; never filled
  static inline runtime::Callback<void()> onControllerConnect;
  static inline runtime::Callback<void()> onOriginUpdate;

  static void init() { controllers = std::make_shared<runtime::Array<int32_t>>(); }
  static int32_t getFirstActiveHandle() { return -1; }  // no controller is active
};

} // namespace corvexa::input::actions
