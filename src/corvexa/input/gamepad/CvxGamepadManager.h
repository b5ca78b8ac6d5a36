#pragma once
// The gamepad manager (CvxG::gamepads), third in the input list. So far no
// gamepad is ever connected, so its passes have nothing to do, no gamepad
// is active and its signals are never dispatched.
#include <cstdint>
#include <memory>

#include "corvexa/input/ICvxInputManager.h"
#include "corvexa/input/gamepad/CvxGamepad.h"
#include "corvexa/util/CvxSignal.h"
#include "runtime/Make.h"
#include "runtime/Object.h"

namespace corvexa::input::gamepad {

class CvxGamepadManager : public runtime::Object, public ICvxInputManager {
public:
  using DeviceSignal = util::CvxSignal1<std::shared_ptr<CvxGamepad>>;

  std::shared_ptr<DeviceSignal> deviceConnected;
  std::shared_ptr<DeviceSignal> deviceDisconnected;

  void init() {
    runtime::Object::init();
    deviceConnected = runtime::make<DeviceSignal>();
    deviceDisconnected = runtime::make<DeviceSignal>();
  }

  int32_t getFirstActiveGamepadID() const { return -1; }  // none has input

  void reset() override {}
  void update() override {}
  void onFocus() override {}
  void onFocusLost() override {}
  void destroy() override {}
};

} // namespace corvexa::input::gamepad
