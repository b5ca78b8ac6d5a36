/*
 * Keeps one gamepad per connected device, in the slot that matches the device's position in
 * GameInput's list. Device events and the scan in init both lead to addGamepad, which guesses the
 * model from the name, creates the gamepad, attaches the device and then signals. Removal empties
 * the slot, signals and destroys the gamepad. The owner drives update and reset, which pass
 * through every occupied slot. Once destroy has nulled _gamepads, these paths return early.
 */
#include "corvexa/input/gamepad/CvxGamepadManager.h"

#include <algorithm>

#include "lumo/ui/GameInput.h"
#include "lumo/ui/GameInputDevice.h"
#include "lumo/ui/GameInputEvent.h"
#include "runtime/AsciiCase.h"
#include "runtime/Make.h"

namespace corvexa::input::gamepad {

namespace {

using lumo::ui::GameInput;
using lumo::ui::GameInputEvent;
using Listener = runtime::Callback<void(lumo::events::Event&)>;

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Bytes of any value pass; only ASCII letters change case.
std::string normalised(std::string name) {
  // Patterns compared with the result must be lower case and free of hyphens and underscores,
  // while spaces and brackets stay: "Joy-Con (L)" becomes "joycon (l)".
  name = runtime::asciiLowerCase(name);
  std::erase(name, '-');
  std::erase(name, '_');
  return name;
}

} // namespace

// Created on the first call and shared by all managers, so listen(false) reaches the same object
// that listen(true) registered with.
std::shared_ptr<GameInput>& CvxGamepadManager::_gameInput() {
  static std::shared_ptr<GameInput> input = runtime::make<GameInput>();
  return input;
}

void CvxGamepadManager::init() {
  runtime::Object::init();
  _activeGamepads = std::make_shared<runtime::Array<std::shared_ptr<CvxGamepad>>>();
  _gamepads = std::make_shared<runtime::Array<std::shared_ptr<CvxGamepad>>>();
  deviceConnected = runtime::make<DeviceSignal>();
  deviceDisconnected = runtime::make<DeviceSignal>();
  listen(true);
  const int32_t count = GameInput::get_numDevices();
  // The lists and signals above must exist by now, since addGamepad uses them. Nobody can have
  // subscribed to deviceConnected yet, so owners find these gamepads through the list.
  for (int32_t i = 0; i < count; ++i) addGamepad(GameInput::getDeviceAt(i));
}

void CvxGamepadManager::listen(bool add) {
  std::shared_ptr<CvxGamepadManager> self = sharedAs<CvxGamepadManager>();
  // Each call binds afresh, so removal relies on callbacks with the same object and method
  // comparing equal.
  Listener added = Listener::bind(self, &CvxGamepadManager::onDeviceAdded);
  Listener removed = Listener::bind(self, &CvxGamepadManager::onDeviceRemoved);
  if (add) {
    _gameInput()->addEventListener(GameInputEvent::DEVICE_ADDED, added);
    _gameInput()->addEventListener(GameInputEvent::DEVICE_REMOVED, removed);
  } else {
    _gameInput()->removeEventListener(GameInputEvent::DEVICE_ADDED, added);
    _gameInput()->removeEventListener(GameInputEvent::DEVICE_REMOVED, removed);
  }
}

void CvxGamepadManager::addGamepad(const Device& device) {
  if (!device || !_gamepads) return;
  device->set_enabled(true);
  const int32_t id = findGamepadIndex(device);
  if (id < 0) return;
  // The slot stays with its device while it is connected, so a gamepad there that reads another
  // device belongs to one that has left: it goes before the new device gets a gamepad.
  std::shared_ptr<CvxGamepad> holder = _gamepads->get(id);
  if (holder && holder->_device && holder->_device != device) removeByID(id);
  std::shared_ptr<CvxGamepad> gamepad = createByID(id, getModelFromDeviceName(device->get_name()));
  // Attached before the signal, so that listeners can already read the device through the gamepad.
  gamepad->_device = device;
  deviceConnected->dispatch(gamepad);
}

void CvxGamepadManager::removeGamepad(const Device& device) {
  if (!device || !_gamepads) return;
  const int32_t count = _gamepads->length();
  for (int32_t i = 0; i < count; ++i) {
    std::shared_ptr<CvxGamepad> gamepad = _gamepads->get(i);
    // Matched by device pointer, not by findGamepadIndex, so the device need not still be listed
    // by GameInput. The slot is nulled rather than erased, which keeps the count and the remaining
    // indices valid.
    if (gamepad && gamepad->_device == device) removeByID(i);
  }
}

int32_t CvxGamepadManager::findGamepadIndex(const Device& device) const {
  if (!device) return -1;
  const int32_t count = GameInput::get_numDevices();
  for (int32_t i = 0; i < count; ++i)
    if (GameInput::getDeviceAt(i) == device) return i;
  return -1;
}

std::shared_ptr<CvxGamepad> CvxGamepadManager::createByID(int32_t id, CvxGamepadModel model) {
  // A gamepad already in the slot is reused and the model argument ignored, so adding the same
  // device again keeps a model that was set by hand.
  std::shared_ptr<CvxGamepad> gamepad = _gamepads->get(id);
  if (!gamepad) {
    gamepad = runtime::make<CvxGamepad>(id, sharedAs<CvxGamepadManager>(), model);
    _gamepads->set(id, gamepad);
    // The earliest hole is filled first, so a position here need not equal the gamepad's id: with
    // slots 0 and 1 emptied, a device arriving at id 1 takes position 0.
    const int32_t hole = _activeGamepads->indexOf(nullptr);
    if (hole >= 0) {
      (*_activeGamepads)[hole] = gamepad;
    } else {
      _activeGamepads->push(gamepad);
    }
  }
  // These two follow the order of adding, not input; getFirstActiveGamepad is the one that looks
  // at input.
  lastActive = gamepad;
  if (!firstActive) firstActive = gamepad;
  return gamepad;
}

void CvxGamepadManager::removeByID(int32_t id) {
  std::shared_ptr<CvxGamepad> gamepad = _gamepads ? _gamepads->get(id) : nullptr;
  if (!gamepad) return;
  (*_gamepads)[id] = nullptr;
  const int32_t position = _activeGamepads->indexOf(gamepad);
  if (position >= 0) {
    (*_activeGamepads)[position] = nullptr;
    // Sent before destroy, while the gamepad still has its buttons and axis array for listeners to
    // inspect, though its slot is already empty.
    deviceDisconnected->dispatch(gamepad);
  }
  gamepad->destroy();
  if (lastActive == gamepad) lastActive = nullptr;
  if (firstActive == gamepad) firstActive = nullptr;
}

CvxGamepadModel CvxGamepadManager::getModelFromDeviceName(const std::optional<std::string>& name) {
  using Model = CvxGamepadModel;
  if (!name) return Model::UNKNOWN;
  const std::string n = normalised(*name);
  // The first match wins, so order matters: a name holding both "logitech" and "xinput" gives
  // LOGITECH. New patterns belong ahead of any broader one that would also match.
  if (contains(n, "ouya")) return Model::OUYA;
  if (contains(n, "wireless controller")) return Model::PS4;
  if (contains(n, "ps4")) return Model::PS4;
  if (contains(n, "logitech")) return Model::LOGITECH;
  if (contains(n, "xbox") && contains(n, "360")) return Model::XINPUT;
  if (contains(n, "xinput")) return Model::XINPUT;
  if (contains(n, "nintendo rvlcnt01tr")) return Model::WII_REMOTE;
  if (contains(n, "nintendo rvlcnt01")) return Model::WII_REMOTE;
  if (contains(n, "mayflash wiimote pc adapter")) return Model::MAYFLASH_WII_REMOTE;
  if (contains(n, "pro controller") || contains(n, "joycon l+r")) return Model::SWITCH_PRO;
  if (contains(n, "joycon (l)")) return Model::SWITCH_JOYCON_LEFT;
  if (contains(n, "joycon (r)")) return Model::SWITCH_JOYCON_RIGHT;
  if (contains(n, "mfi")) return Model::MFI;
  return Model::UNKNOWN;
}

bool CvxGamepadManager::anyHasState(int32_t buttonID, int32_t state) const {
  if (!_gamepads) return false;
  // With the logical id NONE, a single gamepad without a button in that state is enough, even if
  // another has one.
  for (const std::shared_ptr<CvxGamepad>& gamepad : *_gamepads)
    if (gamepad && gamepad->hasButtonState(buttonID, state)) return true;
  return false;
}

std::shared_ptr<CvxGamepad> CvxGamepadManager::getFirstActiveGamepad() const {
  if (!_gamepads) return nullptr;
  // Goes by slot, so the lowest id wins when several gamepads have input, whichever moved first.
  for (const std::shared_ptr<CvxGamepad>& gamepad : *_gamepads)
    if (gamepad && gamepad->anyInput()) return gamepad;
  return nullptr;
}

int32_t CvxGamepadManager::getFirstActiveGamepadID() const {
  std::shared_ptr<CvxGamepad> gamepad = getFirstActiveGamepad();
  return gamepad ? gamepad->id : -1;
}

void CvxGamepadManager::onDeviceAdded(lumo::events::Event& event) {
  // The unchecked cast depends on listen registering this handler for GameInput's device events
  // alone.
  addGamepad(static_cast<GameInputEvent&>(event).get_device());
}

void CvxGamepadManager::onDeviceRemoved(lumo::events::Event& event) {
  removeGamepad(static_cast<GameInputEvent&>(event).get_device());
}

void CvxGamepadManager::update() {
  if (!_gamepads) return;
  for (int32_t i = 0; i < _gamepads->length(); ++i)
    if (std::shared_ptr<CvxGamepad> gamepad = _gamepads->get(i)) gamepad->update();
}

void CvxGamepadManager::reset() {
  if (!_gamepads) return;
  for (int32_t i = 0; i < _gamepads->length(); ++i)
    if (std::shared_ptr<CvxGamepad> gamepad = _gamepads->get(i)) gamepad->reset();
}

void CvxGamepadManager::destroy() {
  if (_gamepads)
    for (const std::shared_ptr<CvxGamepad>& gamepad : *_gamepads)
      if (gamepad) gamepad->destroy();
  firstActive = nullptr;
  lastActive = nullptr;
  _gamepads = nullptr;
  // No deviceDisconnected is sent for gamepads destroyed here. Since _gamepads is already null, a
  // device event arriving before the listeners are removed has no effect.
  listen(false);
}

} // namespace corvexa::input::gamepad
