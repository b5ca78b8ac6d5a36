#pragma once
// Owns action sets and which set is active for which device, updates the
// active sets once per step as an input manager, removes sets on state
// switches by its policy and relays gamepad connections.
#include <cstdint>
#include <memory>
#include <string>

#include "corvexa/input/ICvxInputManager.h"
#include "corvexa/input/actions/ActionSetRegister.h"
#include "corvexa/input/actions/CvxInputDevice.h"
#include "corvexa/input/actions/ResetPolicy.h"
#include "corvexa/util/CvxSignal.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

namespace corvexa::input::gamepad {
class CvxGamepad;
}

namespace corvexa::input::actions {

class CvxAction;
class CvxActionSet;

class CvxActionManager : public runtime::Object, public ICvxInputManager {
  friend runtime::Access;

protected:
  CvxActionManager() = default;

public:
  using DeviceSignal = util::CvxSignal3<CvxInputDevice, int32_t, std::string>;
  using Sets = std::shared_ptr<runtime::Array<std::shared_ptr<CvxActionSet>>>;

  Sets sets;  // a set's position is its number; null after destroy
  std::shared_ptr<ActionSetRegister> register_;  // null after destroy
  std::shared_ptr<CvxActionSet> defaultSet;      // the set addAction made
  std::shared_ptr<DeviceSignal> deviceDisconnected;
  std::shared_ptr<DeviceSignal> deviceConnected;
  std::shared_ptr<util::CvxSignal1<std::shared_ptr<CvxAction>>> inputsChanged;  // never dispatched yet
  ResetPolicy resetOnStateSwitch = ResetPolicy::DEFAULT_SET_ONLY;

  void init();

  // Into set number set; the first action of an empty manager makes the set "default",
  // active for the mouse, the keyboard and every gamepad.
  bool addAction(const std::shared_ptr<CvxAction>& action, int32_t set = 0);
  int32_t addSet(const std::shared_ptr<CvxActionSet>& set);  // its number, or -1 when listed already
  std::shared_ptr<CvxActionSet> getSet(int32_t set) const;
  bool removeSet(const std::shared_ptr<CvxActionSet>& set, bool destroy = true);
  void activateSet(int32_t set, CvxInputDevice device, int32_t deviceID);
  std::shared_ptr<CvxActionSet> getSetActivatedForDevice(CvxInputDevice device,
                                                         int32_t deviceID = CvxInputDeviceID::ALL) const;
  void onChange();  // every set's active flag from the register

  void update() override;
  void reset() override {}
  void onFocus() override {}
  void onFocusLost() override {}
  void destroy() override;  // also stops listening to the engine and the gamepads

  void onStateSwitched();
  void onDeviceConnected(const std::shared_ptr<gamepad::CvxGamepad>& gamepad);
  void onDeviceDisconnected(const std::shared_ptr<gamepad::CvxGamepad>& gamepad);
  void updateSteamControllers() {}
  void updateSteamOrigins() {}

private:
  void listen(bool add);
};

} // namespace corvexa::input::actions
