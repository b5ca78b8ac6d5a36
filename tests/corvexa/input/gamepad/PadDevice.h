/*
 * Values written into state reach the pad through device when step() updates it, so state_of()
 * shows a change only after a step. No window, event loop or SDL device is needed.
 */
#pragma once
// A gamepad reading a platform device whose control values the test sets by hand.
#include <cstdint>
#include <memory>

#include "corvexa/input/gamepad/CvxGamepad.h"
#include "kiln/app/GameDevices.h"
#include "lumo/ui/GameInputDevice.h"
#include "runtime/Make.h"

namespace corvexa::test {

struct PadDevice {
  std::shared_ptr<kiln::app::GameDevice> state = std::make_shared<kiln::app::GameDevice>();
  std::shared_ptr<lumo::ui::GameInputDevice> device = runtime::make<lumo::ui::GameInputDevice>(state);
  std::shared_ptr<input::gamepad::CvxGamepad> pad;

  explicit PadDevice(input::gamepad::CvxGamepadModel model = input::gamepad::CvxGamepadModel::XINPUT) {
    device->set_enabled(true);
    pad = runtime::make<input::gamepad::CvxGamepad>(0, nullptr, model);
    // Assigned directly, so neither a manager nor the device list takes part in connecting the
    // pad.
    pad->_device = device;
  }

  void set(int32_t control, double value) { state->values[static_cast<size_t>(control)] = value; }
  void step() { pad->update(); }
  void stepWith(int32_t control, double value) {
    set(control, value);
    step();
  }
  int32_t state_of(int32_t rawID) const {
    auto button = pad->buttons->get(rawID);
    return button ? button->current : -99;  // -99: no such button yet
  }
};

} // namespace corvexa::test
