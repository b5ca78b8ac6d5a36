#pragma once
// The gamepad manager (CvxG::gamepads), third in the input list: one gamepad
// per platform device, numbered by the device's stable slot, its model
// recognised from the device name, questions across all gamepads, and
// signals as devices come and go.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "corvexa/input/ICvxInputManager.h"
#include "corvexa/input/gamepad/CvxGamepad.h"
#include "corvexa/util/CvxSignal.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

namespace lumo::events {
class Event;
}

namespace lumo::ui {
class GameInput;
class GameInputDevice;
} // namespace lumo::ui

namespace corvexa::input::gamepad {

class CvxGamepadManager : public runtime::Object, public ICvxInputManager {
  friend runtime::Access;

protected:
  CvxGamepadManager() = default;

public:
  using DeviceSignal = util::CvxSignal1<std::shared_ptr<CvxGamepad>>;
  using Device = std::shared_ptr<lumo::ui::GameInputDevice>;
  using Gamepads = std::shared_ptr<runtime::Array<std::shared_ptr<CvxGamepad>>>;

  std::shared_ptr<CvxGamepad> firstActive;  // the first made while none was; cleared on its removal
  std::shared_ptr<CvxGamepad> lastActive;   // the last made or found by createByID
  std::optional<double> globalDeadZone;     // when set, every gamepad's dead zone
  std::shared_ptr<DeviceSignal> deviceConnected;
  std::shared_ptr<DeviceSignal> deviceDisconnected;

  void init();  // listens to the platform and adds the devices already there

  // Devices
  void addGamepad(const Device& device);
  void removeGamepad(const Device& device);
  int32_t findGamepadIndex(const Device& device) const;  // its slot; -1 when null or not listed
  std::shared_ptr<CvxGamepad> createByID(int32_t id, CvxGamepadModel model);
  void removeByID(int32_t id);
  static CvxGamepadModel getModelFromDeviceName(const std::optional<std::string>& name);

  // Questions across all gamepads
  bool anyHasState(int32_t buttonID, int32_t state) const;  // ANY -2, NONE -1, else a logical id
  std::shared_ptr<CvxGamepad> getFirstActiveGamepad() const;  // the first with any input
  int32_t getFirstActiveGamepadID() const;                    // its id, or -1

  void onDeviceAdded(lumo::events::Event& event);
  void onDeviceRemoved(lumo::events::Event& event);

  void update() override;
  void reset() override;
  void onFocus() override {}
  void onFocusLost() override { reset(); }
  void destroy() override;

  // State below is read by tests and friends; not part of the interface.
  Gamepads _gamepads;        // by id, the device's slot; null where none; null after destroy
  Gamepads _activeGamepads;  // in order of making; a removal leaves a hole the next one fills

  static std::shared_ptr<lumo::ui::GameInput>& _gameInput();  // the platform's, made on first use

private:
  void listen(bool add);
};

} // namespace corvexa::input::gamepad
