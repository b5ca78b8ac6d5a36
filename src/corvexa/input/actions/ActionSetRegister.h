#pragma once
// Which action set is active for which device, by set number (a position in
// the manager's list; -1 none).
#include <cstdint>
#include <memory>

#include "corvexa/input/actions/CvxInputDevice.h"
#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

namespace corvexa::input::actions {

class CvxActionSet;

class ActionSetRegister : public runtime::Object, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  ActionSetRegister() = default;

public:
  using Sets = runtime::Array<std::shared_ptr<CvxActionSet>>;
  using Entries = std::shared_ptr<runtime::Array<int32_t>>;

  int32_t mouseSet = -1;
  int32_t keyboardSet = -1;
  int32_t gamepadAllSet = -1;  // while valid, the single gamepads' entries are not consulted
  int32_t steamControllerAllSet = -1;
  Entries gamepadSets;          // per gamepad id; null after destroy
  Entries steamControllerSets;  // per controller handle

  void init();

  void setActivate(int32_t set, CvxInputDevice device, int32_t deviceID = CvxInputDeviceID::FIRST_ACTIVE,
                   bool doActivate = true);
  void activate(int32_t set, CvxInputDevice device, int32_t deviceID = CvxInputDeviceID::FIRST_ACTIVE) {
    setActivate(set, device, deviceID, true);
  }
  void clearSetFromArray(int32_t set, runtime::Array<int32_t>& entries);  // set -1: every entry
  void markActiveSets(const Sets& sets);
  void syncDevice(CvxInputDevice device, const Sets& sets);
  void update(const Sets& sets);
  void updateSteamInputs(const Sets& sets) {}
  // The set at position removed has left the list: its entries become -1 and
  // those after it move down by one, so every entry names the same set.
  void onSetRemoved(int32_t removed);
  void destroy() override;

private:
  static void setEntry(runtime::Array<int32_t>& entries, int32_t id, int32_t value);
};

} // namespace corvexa::input::actions
