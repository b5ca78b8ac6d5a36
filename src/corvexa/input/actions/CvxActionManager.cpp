/*
 * Connects game code, the register and the engine's signals. Adding, removing or activating a set
 * goes through onChange, which rewrites the active flags; a direct change to register_ needs the
 * same call. update then passes each step to the sets through the register. State switches and
 * gamepad events arrive through listeners that init adds and destroy removes.
 */
#include "corvexa/input/actions/CvxActionManager.h"

#include <algorithm>

#include "corvexa/CvxG.h"
#include "corvexa/input/actions/CvxAction.h"
#include "corvexa/input/actions/CvxActionSet.h"
#include "corvexa/input/actions/CvxSteamController.h"
#include "corvexa/input/gamepad/CvxGamepad.h"
#include "corvexa/input/gamepad/CvxGamepadManager.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "runtime/AsciiCase.h"
#include "runtime/Make.h"

namespace corvexa::input::actions {

namespace {
using ID = CvxInputDeviceID;
using GamepadListener = gamepad::CvxGamepadManager::DeviceSignal::Listener;

// A null array, a negative id or an id past the end gives -1, so devices that were given no set
// need no entry.
int32_t entryAt(const ActionSetRegister::Entries& entries, int32_t id) {
  return entries && id >= 0 && id < entries->length() ? (*entries)[id] : -1;
}
} // namespace

void CvxActionManager::init() {
  runtime::Object::init();
  sets = std::make_shared<runtime::Array<std::shared_ptr<CvxActionSet>>>();
  register_ = runtime::make<ActionSetRegister>();
  deviceConnected = runtime::make<DeviceSignal>();
  deviceDisconnected = runtime::make<DeviceSignal>();
  inputsChanged = runtime::make<util::CvxSignal1<std::shared_ptr<CvxAction>>>();
  // Comes last, so that the signals the handlers dispatch through already exist.
  listen(true);
}

// Adding and removing each build the bindings afresh, so removal relies on two listeners comparing
// equal when object and method match.
void CvxActionManager::listen(bool add) {
  std::shared_ptr<CvxActionManager> self = sharedAs<CvxActionManager>();
  GamepadListener connected = GamepadListener::bind(self, &CvxActionManager::onDeviceConnected);
  GamepadListener disconnected = GamepadListener::bind(self, &CvxActionManager::onDeviceDisconnected);
  util::CvxSignal0::Listener switched = util::CvxSignal0::Listener::bind(self, &CvxActionManager::onStateSwitched);
  runtime::Callback<void()> controllers = runtime::Callback<void()>::bind(self, &CvxActionManager::updateSteamControllers);
  runtime::Callback<void()> origins = runtime::Callback<void()>::bind(self, &CvxActionManager::updateSteamOrigins);
  if (add) {
    if (CvxG::gamepads) {
      CvxG::gamepads->deviceConnected->add(connected);
      CvxG::gamepads->deviceDisconnected->add(disconnected);
    }
    CvxSteamController::onControllerConnect = controllers;  // the last manager made wins
    CvxSteamController::onOriginUpdate = origins;
    CvxG::signals->preStateSwitch->add(switched);
    return;
  }
  if (CvxG::gamepads) {
    CvxG::gamepads->deviceConnected->remove(connected);
    CvxG::gamepads->deviceDisconnected->remove(disconnected);
  }
  // Cleared just while it is still this manager's: if a second manager was made later, destroying
  // the first leaves the second's callbacks in place.
  if (CvxSteamController::onControllerConnect == controllers) CvxSteamController::onControllerConnect = nullptr;
  if (CvxSteamController::onOriginUpdate == origins) CvxSteamController::onOriginUpdate = nullptr;
  CvxG::signals->preStateSwitch->remove(switched);
}

bool CvxActionManager::addAction(const std::shared_ptr<CvxAction>& action, int32_t set) {
  if (!sets) sets = std::make_shared<runtime::Array<std::shared_ptr<CvxActionSet>>>();
  if (sets->empty()) {
    defaultSet = runtime::make<CvxActionSet>("default");
    int32_t number = addSet(defaultSet);
    if (register_) register_->activate(number, CvxInputDevice::ALL, ID::ALL);
    // addSet computed the flags before the register named the new set, so they are computed again
    // here.
    onChange();
  }
  // On an empty manager, set 2 still makes "default" at position 0, but the answer is false
  // because the list then has length 1.
  const bool added = set >= 0 && set < sets->length() && (*sets)[set]->add(action);
  onChange();
  return added;
}

int32_t CvxActionManager::addSet(const std::shared_ptr<CvxActionSet>& set) {
  if (!sets || sets->contains(set)) return -1;
  sets->push(set);
  onChange();
  return sets->length() - 1;
}

std::shared_ptr<CvxActionSet> CvxActionManager::getSet(int32_t set) const { return sets ? sets->get(set) : nullptr; }

bool CvxActionManager::removeSet(const std::shared_ptr<CvxActionSet>& set, bool destroy) {
  const std::shared_ptr<CvxActionSet> removed = set;  // set may be the very list entry that goes
  const int32_t index = sets ? sets->indexOf(removed) : -1;
  if (index < 0) return false;
  // The order matters. With sets A, B, C and the mouse on 2, removing B moves C to 1, and
  // onSetRemoved changes the mouse entry to 1. Were onChange to run in between, it would find 2
  // outside a list of two and leave C unmarked.
  sets->splice(index, 1);
  if (register_) register_->onSetRemoved(index);
  if (destroy) util::CvxDestroyUtil::destroy(removed);
  onChange();
  return true;
}

void CvxActionManager::activateSet(int32_t set, CvxInputDevice device, int32_t deviceID) {
  if (register_) register_->activate(set, device, deviceID);
  onChange();
}

std::shared_ptr<CvxActionSet> CvxActionManager::getSetActivatedForDevice(CvxInputDevice device, int32_t id) const {
  if (!register_) return nullptr;
  const ActionSetRegister& r = *register_;
  int32_t n = -1;
  switch (device) {
  case CvxInputDevice::MOUSE: n = r.mouseSet; break;
  case CvxInputDevice::KEYBOARD: n = r.keyboardSet; break;
  case CvxInputDevice::GAMEPAD:
    if (id == ID::FIRST_ACTIVE) {
      n = entryAt(r.gamepadSets, CvxG::gamepads ? CvxG::gamepads->getFirstActiveGamepadID() : -1);
    } else if (id == ID::ALL) {
      n = r.gamepadAllSet;
    } else if (id != ID::NONE) {
      // The set for all gamepads wins over a single entry: gamepadAllSet 2 and entry 1 for this
      // pad give set 2.
      n = r.gamepadAllSet != -1 ? r.gamepadAllSet : entryAt(r.gamepadSets, id);
    }
    break;
  case CvxInputDevice::STEAM_CONTROLLER:
    if (id == ID::ALL) {
      n = r.steamControllerAllSet;
    } else if (id != ID::NONE) {
      n = r.steamControllerAllSet != -1 ? r.steamControllerAllSet : entryAt(r.steamControllerSets, id);
    }
    break;
  case CvxInputDevice::ALL:
    if (id == ID::ALL) n = r.gamepadAllSet;
    break;
  default: break;
  }
  return getSet(n);
}

void CvxActionManager::onChange() {
  if (register_ && sets) register_->markActiveSets(*sets);
}

void CvxActionManager::update() {
  if (register_ && sets) register_->update(*sets);
}

void CvxActionManager::destroy() {
  // Listening stops first, so no state switch or gamepad event reaches the manager while its sets
  // are being destroyed.
  listen(false);
  util::CvxDestroyUtil::destroyArray(sets);
  sets = nullptr;
  register_ = util::CvxDestroyUtil::destroy(register_);
  defaultSet = nullptr;
}

void CvxActionManager::onStateSwitched() {
  if (!sets) return;
  switch (resetOnStateSwitch) {
  // Returns before the reset at the end, so defaultSet still names the set that was kept.
  case ResetPolicy::NONE: return;
  // Takes position 0 each time, as the later sets move down after a removal.
  case ResetPolicy::ALL_SETS:
    while (sets && !sets->empty()) removeSet((*sets)[0], true);
    break;
  case ResetPolicy::DEFAULT_SET_ONLY:
    if (defaultSet) removeSet(defaultSet, true);
    break;
  }
  // addAction makes a new default set just when the list is empty; if other sets remain, they have
  // moved down and the next action goes to them by number.
  defaultSet = nullptr;
}

void CvxActionManager::onDeviceConnected(const std::shared_ptr<gamepad::CvxGamepad>& gamepad) {
  if (!gamepad) return;
  deviceConnected->dispatch(CvxInputDevice::GAMEPAD, gamepad->id, runtime::asciiLowerCase(gamepad::toString(gamepad->get_model())));
}

void CvxActionManager::onDeviceDisconnected(const std::shared_ptr<gamepad::CvxGamepad>& gamepad) {
  if (!gamepad) return;
  std::shared_ptr<CvxActionSet> set = getSetActivatedForDevice(CvxInputDevice::GAMEPAD, gamepad->id);
  // Connections are relayed for each gamepad, disconnections just for one whose assigned set is
  // active.
  if (set && set->active)
    deviceDisconnected->dispatch(CvxInputDevice::GAMEPAD, gamepad->id, runtime::asciiLowerCase(gamepad::toString(gamepad->get_model())));
}

} // namespace corvexa::input::actions
