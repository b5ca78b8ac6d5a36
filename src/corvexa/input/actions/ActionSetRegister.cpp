/*
 * Keeps a set number for each device and turns those numbers into the sets' active flags.
 * setActivate writes just the numbers; the flags follow when markActiveSets runs, so a caller that
 * changes an entry has to call it afterwards. Numbers are list positions, hence onSetRemoved must
 * run when a set leaves the list, before the flags are computed again. update passes the step on
 * to the sets without looking at the numbers.
 */
#include "corvexa/input/actions/ActionSetRegister.h"

#include "corvexa/CvxG.h"
#include "corvexa/input/actions/CvxActionSet.h"
#include "corvexa/input/actions/CvxSteamController.h"
#include "corvexa/input/gamepad/CvxGamepadManager.h"

namespace corvexa::input::actions {

namespace {
using ID = CvxInputDeviceID;

// Numbers outside the list, -1 among them, and empty slots are passed over, so such an entry marks
// nothing.
void markIfValid(const ActionSetRegister::Sets& sets, int32_t set) {
  if (set >= 0 && set < sets.length() && sets[set]) sets[set]->active = true;
}

// A valid allSet decides alone: with allSet 1 and entries [0, 2] just set 1 is marked. With allSet
// -1 the entries count, and sets 0 and 2 are marked.
void syncAllOrEach(const ActionSetRegister::Sets& sets, int32_t allSet, const ActionSetRegister::Entries& entries) {
  if (allSet >= 0 && allSet < sets.length()) {
    markIfValid(sets, allSet);
    return;
  }
  if (!entries) return;
  const int32_t count = entries->length();
  for (int32_t i = 0; i < count; i++) markIfValid(sets, entries->get(i));
}

// Removing set 1 turns the entries 0, 1, 2 into 0, -1, 1. An entry of -1 stays -1, being below any
// valid position.
int32_t renumbered(int32_t entry, int32_t removed) {
  if (entry == removed) return -1;
  return entry > removed ? entry - 1 : entry;
}
} // namespace

void ActionSetRegister::init() {
  runtime::Object::init();
  gamepadSets = std::make_shared<runtime::Array<int32_t>>();
  steamControllerSets = std::make_shared<runtime::Array<int32_t>>();
  CvxSteamController::init();
}

// For id 3 on an empty array the loop pushes -1 at 0, 1 and 2 before the value goes to position 3.
// A negative id changes nothing.
void ActionSetRegister::setEntry(runtime::Array<int32_t>& entries, int32_t id, int32_t value) {
  if (id < 0) return;
  // Entries passed over name no set.
  for (int32_t i = entries.length(); i < id; i++) entries.push(-1);
  entries.set(id, value);
}

void ActionSetRegister::setActivate(int32_t set, CvxInputDevice device, int32_t deviceID, bool doActivate) {
  if (!gamepadSets || !steamControllerSets) return;  // destroyed
  const int32_t value = doActivate ? set : -1;
  switch (device) {
  case CvxInputDevice::MOUSE: mouseSet = value; break;
  case CvxInputDevice::KEYBOARD: keyboardSet = value; break;
  case CvxInputDevice::GAMEPAD:
    // NONE takes this set away from each gamepad entry that names it, whatever doActivate says;
    // gamepadAllSet is not touched.
    if (deviceID == ID::NONE) {
      clearSetFromArray(set, *gamepadSets);
    } else if (deviceID == ID::FIRST_ACTIVE) {
      const int32_t first = CvxG::gamepads ? CvxG::gamepads->getFirstActiveGamepadID() : -1;
      if (first >= 0) setEntry(*gamepadSets, first, value);
    } else if (deviceID == ID::ALL) {
      clearSetFromArray(-1, *gamepadSets);
      gamepadAllSet = value;
    } else {
      setEntry(*gamepadSets, deviceID, value);
    }
    break;
  case CvxInputDevice::STEAM_CONTROLLER:
    if (deviceID == ID::NONE) {
      clearSetFromArray(set, *steamControllerSets);
    } else if (deviceID == ID::FIRST_ACTIVE) {
      setEntry(*steamControllerSets, CvxSteamController::getFirstActiveHandle(), value);
    } else if (deviceID == ID::ALL) {
      steamControllerAllSet = value;
      clearSetFromArray(-1, *steamControllerSets);
    } else {
      setEntry(*steamControllerSets, deviceID, value);
    }
    break;
  // deviceID matters just to the gamepad call, as mouse and keyboard have one entry each. Steam
  // controller entries stay as they are.
  case CvxInputDevice::ALL:
    setActivate(set, CvxInputDevice::MOUSE, deviceID, doActivate);
    setActivate(set, CvxInputDevice::KEYBOARD, deviceID, doActivate);
    setActivate(set, CvxInputDevice::GAMEPAD, deviceID, doActivate);
    break;
  case CvxInputDevice::NONE: setActivate(set, CvxInputDevice::ALL, deviceID, false); break;
  default: break;
  }
}

void ActionSetRegister::clearSetFromArray(int32_t set, runtime::Array<int32_t>& entries) {
  const int32_t count = entries.length();
  for (int32_t i = 0; i < count; i++)
    if (set == -1 || entries[i] == set) entries[i] = -1;
}

// The flags are all cleared before the first device is synced: two devices may name the same set,
// and clearing per device would wipe the mark made for the one before.
void ActionSetRegister::markActiveSets(const Sets& sets) {
  for (int32_t i = 0; i < sets.length(); i++)
    if (sets[i]) sets[i]->active = false;
  syncDevice(CvxInputDevice::MOUSE, sets);
  syncDevice(CvxInputDevice::KEYBOARD, sets);
  syncDevice(CvxInputDevice::GAMEPAD, sets);
  syncDevice(CvxInputDevice::STEAM_CONTROLLER, sets);
}

void ActionSetRegister::syncDevice(CvxInputDevice device, const Sets& sets) {
  switch (device) {
  case CvxInputDevice::MOUSE: markIfValid(sets, mouseSet); break;
  case CvxInputDevice::KEYBOARD: markIfValid(sets, keyboardSet); break;
  case CvxInputDevice::GAMEPAD: syncAllOrEach(sets, gamepadAllSet, gamepadSets); break;
  case CvxInputDevice::STEAM_CONTROLLER: syncAllOrEach(sets, steamControllerAllSet, steamControllerSets); break;
  default: break;
  }
}

void ActionSetRegister::update(const Sets& sets) {
  // Only as many sets as there were at the start; one removed meanwhile is not touched.
  const int32_t count = sets.length();
  // The local copy keeps the set alive if its own update takes it out of the list.
  for (int32_t i = 0; i < count && i < sets.length(); i++)
    if (std::shared_ptr<CvxActionSet> set = sets[i]) set->update();
}

void ActionSetRegister::onSetRemoved(int32_t removed) {
  mouseSet = renumbered(mouseSet, removed);
  keyboardSet = renumbered(keyboardSet, removed);
  gamepadAllSet = renumbered(gamepadAllSet, removed);
  steamControllerAllSet = renumbered(steamControllerAllSet, removed);
  for (const Entries& entries : {gamepadSets, steamControllerSets})
    if (entries)
      for (int32_t& entry : *entries) entry = renumbered(entry, removed);
}

void ActionSetRegister::destroy() {
  // The null arrays are what setActivate, syncAllOrEach and onSetRemoved test for after
  // destruction.
  gamepadSets = nullptr;
  steamControllerSets = nullptr;
}

} // namespace corvexa::input::actions
