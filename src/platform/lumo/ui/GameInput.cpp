/*
 * Keeps one shared, slot-indexed list of device objects in step with the engine's controller
 * registry and passes arrivals and departures on as events to the live GameInput objects. The list
 * is built on first use from the controllers already present, then follows the registry's
 * callbacks. Inputs are held weakly, so being listed does not keep them alive.
 */
#include "lumo/ui/GameInput.h"

#include <vector>

#include "kiln/app/GameDevices.h"
#include "lumo/ui/GameInputDevice.h"
#include "lumo/ui/GameInputEvent.h"
#include "runtime/Make.h"

namespace lumo::ui {

namespace {

// Mirrors kiln's slots with one device object per connected controller.
class DeviceList {
public:
  static DeviceList& instance() {
    static DeviceList list;
    return list;
  }

  std::vector<std::shared_ptr<GameInputDevice>> devices;
  std::vector<std::weak_ptr<GameInput>> inputs;

  void announce(const char* type, const std::shared_ptr<GameInputDevice>& device) {
    // Iterates over a copy, because a handler may create a GameInput, whose init appends to inputs
    // and could invalidate the iteration.
    const std::vector<std::weak_ptr<GameInput>> listeners = inputs;
    for (const auto& weak : listeners)
      if (auto input = weak.lock()) input->dispatchEvent(runtime::make<GameInputEvent>(type, false, false, device));
    std::erase_if(inputs, [](const std::weak_ptr<GameInput>& weak) { return weak.expired(); });
  }

private:
  // Controllers present at this point are placed without an announcement.
  DeviceList() {
    auto& registry = kiln::app::GameDevices::instance();
    for (int32_t slot = 0; slot < registry.count(); ++slot) place(slot);
    registry.onAdded.add(&DeviceList::added);
    registry.onRemoved.add(&DeviceList::removed);
  }

  void place(int32_t slot) {
    auto state = kiln::app::GameDevices::instance().at(slot);
    // Slots may arrive out of order: slot 3 in a list of one grows it to four, with null in
    // between.
    if (devices.size() <= static_cast<size_t>(slot)) devices.resize(static_cast<size_t>(slot) + 1);
    devices[static_cast<size_t>(slot)] = state ? runtime::make<GameInputDevice>(state) : nullptr;
  }

  static void added(int32_t slot) {
    auto& list = instance();
    list.place(slot);
    list.announce(GameInputEvent::DEVICE_ADDED, list.devices[static_cast<size_t>(slot)]);
  }

  static void removed(int32_t slot) {
    auto& list = instance();
    if (static_cast<size_t>(slot) >= list.devices.size()) return;
    // This copy keeps the device alive for the event after its slot is cleared. Trailing holes are
    // trimmed before announcing, so handlers see the new count: removing slot 2 from device, hole,
    // device leaves one entry.
    auto device = list.devices[static_cast<size_t>(slot)];
    list.devices[static_cast<size_t>(slot)] = nullptr;
    while (!list.devices.empty() && !list.devices.back()) list.devices.pop_back();
    if (device) list.announce(GameInputEvent::DEVICE_REMOVED, device);
  }
};

} // namespace

void GameInput::init() {
  EventDispatcher::init();
  DeviceList::instance().inputs.push_back(sharedAs<GameInput>());
}

int32_t GameInput::get_numDevices() { return static_cast<int32_t>(DeviceList::instance().devices.size()); }

std::shared_ptr<GameInputDevice> GameInput::getDeviceAt(int32_t index) {
  auto& devices = DeviceList::instance().devices;
  if (index < 0 || static_cast<size_t>(index) >= devices.size()) return nullptr;
  return devices[static_cast<size_t>(index)];
}

} // namespace lumo::ui
