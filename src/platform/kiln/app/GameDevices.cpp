/*
 * Keeps a table of controllers current from the events handed to _dispatch(), which looks each
 * controller up by instance id and tells listeners the slot that was filled or left. Devices are
 * shared pointers, so a caller may keep one after its slot is emptied.
 */
#include "kiln/app/GameDevices.h"

#include "backend/sdl/SdlControllers.h"
#include "backend/sdl/SdlEvents.h"

namespace kiln::app {

GameDevices& GameDevices::instance() {
  static GameDevices devices;
  return devices;
}

std::shared_ptr<GameDevice> GameDevices::at(int32_t slot) const {
  if (slot < 0 || slot >= count()) return nullptr;
  return slots_[static_cast<size_t>(slot)];
}

int32_t GameDevices::slotOf(int32_t instanceId) const {
  for (size_t slot = 0; slot < slots_.size(); ++slot)
    if (slots_[slot] && slots_[slot]->instanceId == instanceId) return static_cast<int32_t>(slot);
  return -1;
}

void GameDevices::_dispatch(const input::Event& event) {
  using Kind = input::Event::Kind;
  switch (event.kind) {
  case Kind::ControllerAdded: {
    // SDL reports controllers present at start once more when the subsystem starts.
    if (slotOf(event.controller) >= 0) return;
    auto device = std::make_shared<GameDevice>();
    device->instanceId = event.controller;
    device->name = event.name;
    device->values = event.values;
    // The first hole is filled before the table grows: with slots 0 and 2 taken, a new device gets
    // slot 1.
    size_t slot = 0;
    while (slot < slots_.size() && slots_[slot]) ++slot;
    if (slot == slots_.size()) slots_.push_back(device);
    else slots_[slot] = device;
    onAdded.dispatch(static_cast<int32_t>(slot));
    return;
  }
  case Kind::ControllerRemoved: {
    const int32_t slot = slotOf(event.controller);
    if (slot < 0) return;
    auto device = slots_[static_cast<size_t>(slot)];
    // Changed before the table lets go, since holders of the shared pointer would otherwise go on
    // reading the last values.
    device->connected = false;
    device->values.fill(0);
    slots_[static_cast<size_t>(slot)] = nullptr;
    while (!slots_.empty() && !slots_.back()) slots_.pop_back();
    // The slot may already lie past count() here, as holes at the end were just trimmed; at()
    // answers null for it either way.
    onRemoved.dispatch(slot);
    backend::sdl::closeController(event.controller);
    return;
  }
  case Kind::ControllerControl: {
    const int32_t slot = slotOf(event.controller);
    if (slot < 0 || event.control < 0 || event.control >= GameDevice::controlCount) return;
    slots_[static_cast<size_t>(slot)]->values[static_cast<size_t>(event.control)] = event.value;
    return;
  }
  default: return;
  }
}

} // namespace kiln::app
