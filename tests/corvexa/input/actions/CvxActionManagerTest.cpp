/*
 * Checks how an action manager keeps its list of action sets in step with a register that names,
 * by index, the set in force for the mouse, the keyboard, all gamepads together and single
 * gamepads. The fixture's tests call addAction, addSet, activateSet and removeSet on a manager
 * that is never added to CvxG::inputs, then read the register and the sets' active flags. State
 * switches are played by filling _requestedState and stepping the game, and gamepad news by
 * dispatching on the signals of CvxG::gamepads. The test outside the fixture adds its manager to
 * CvxG::inputs, and there the game steps alone run the actions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/CvxState.h"
#include "corvexa/input/CvxInput.h"
#include "corvexa/input/InputGame.h"
#include "corvexa/input/actions/CvxActionDigital.h"
#include "corvexa/input/actions/CvxActionManager.h"
#include "corvexa/input/actions/CvxActionSet.h"
#include "corvexa/input/gamepad/CvxGamepadManager.h"
#include "corvexa/input/keyboard/CvxKey.h"
#include "corvexa/system/frontEnds/InputFrontEnd.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Make.h"
#include "support/TurkishLetters.h"

namespace {

using corvexa::CvxG;
using corvexa::input::CvxInput;
using corvexa::input::keyboard::CvxKey;
using namespace corvexa::input::actions;
using ID = CvxInputDeviceID;

// Members are built in the order they are declared, so the game stands before the manager, whose
// listeners hang on the signals of CvxG::gamepads.
class ActionManagerTest : public testing::Test {
protected:
  corvexa::test::InputGame game;
  std::shared_ptr<CvxActionManager> manager = runtime::make<CvxActionManager>();

  std::shared_ptr<CvxActionDigital> action(const std::string& name = "a") {
    return runtime::make<CvxActionDigital>(name);
  }
  std::shared_ptr<CvxActionSet> set(const std::string& name) { return runtime::make<CvxActionSet>(name); }
  // The position in the result is the gamepad's id and the value a set's index, with -1 for no
  // set. Copied to a plain vector so that a test compares the length and the filler entries too.
  std::vector<int32_t> gamepadEntries() {
    return std::vector<int32_t>(manager->register_->gamepadSets->begin(), manager->register_->gamepadSets->end());
  }
  // In list order, so a flag's position is the index that activateSet takes.
  std::vector<bool> activeFlags() {
    std::vector<bool> flags;
    for (const auto& s : *manager->sets) flags.push_back(s->active);
    return flags;
  }
};

TEST_F(ActionManagerTest, TheFirstActionMakesTheDefaultSetForEveryDevice) {
  auto jump = action("jump");
  EXPECT_FALSE(manager->addAction(jump, 5));  // no set 5, but the default set is made all the same
  EXPECT_TRUE(manager->addAction(jump));
  ASSERT_EQ(manager->sets->length(), 1);
  EXPECT_EQ(manager->defaultSet, manager->getSet(0));
  EXPECT_EQ(manager->defaultSet->name, "default");
  // These entries hold the default set's index in the list, which is 0, so 0 means a set and not
  // the lack of one.
  EXPECT_EQ(manager->register_->mouseSet, 0);
  EXPECT_EQ(manager->register_->keyboardSet, 0);
  EXPECT_EQ(manager->register_->gamepadAllSet, 0);
  EXPECT_TRUE(manager->defaultSet->active);
  EXPECT_TRUE(manager->defaultSet->digitalActions->contains(jump));
  // The default set already holds the action, so the second add is refused.
  EXPECT_FALSE(manager->addAction(jump));
  EXPECT_EQ(manager->getSetActivatedForDevice(CvxInputDevice::ALL), manager->defaultSet);
  EXPECT_EQ(manager->getSetActivatedForDevice(CvxInputDevice::ALL, 0), nullptr);
  // An index below or past the list gives null; with one set, 1 is the first one past the end.
  EXPECT_EQ(manager->getSet(-1), nullptr);
  EXPECT_EQ(manager->getSet(1), nullptr);
}

TEST_F(ActionManagerTest, SetsAreActiveWhileSomeDeviceNamesThem) {
  manager->addAction(action());
  auto second = set("menu");
  // The result is the index the set was given, or -1 when it is already listed. The default set
  // holds 0, so this one gets 1.
  EXPECT_EQ(manager->addSet(second), 1);
  EXPECT_EQ(manager->addSet(second), -1);
  EXPECT_EQ(activeFlags(), (std::vector<bool>{true, false}));
  manager->activateSet(1, CvxInputDevice::KEYBOARD, ID::ALL);
  EXPECT_EQ(activeFlags(), (std::vector<bool>{true, true}));  // the default set keeps mouse and gamepads
  manager->activateSet(1, CvxInputDevice::NONE, ID::ALL);     // deactivation writes none, whatever the number
  EXPECT_EQ(manager->register_->mouseSet, -1);
  EXPECT_EQ(manager->register_->keyboardSet, -1);
  EXPECT_EQ(manager->register_->gamepadAllSet, -1);
  EXPECT_EQ(activeFlags(), (std::vector<bool>{false, false}));
}

TEST_F(ActionManagerTest, SingleGamepadsBesideTheAllGamepadsSet) {
  manager->addAction(action());
  manager->addSet(set("pad"));
  // The list of single gamepads grows to reach id 2, which gives three entries. The all-gamepads
  // entry still names set 0.
  manager->activateSet(1, CvxInputDevice::GAMEPAD, 2);
  EXPECT_EQ(gamepadEntries(), (std::vector<int32_t>{-1, -1, 1}));  // passed over: none
  EXPECT_EQ(activeFlags(), (std::vector<bool>{true, false}));  // the all-gamepads set is asked alone
  // Gamepad 2 has its own entry, 1, but the all-gamepads entry wins as long as it names a set.
  EXPECT_EQ(manager->getSetActivatedForDevice(CvxInputDevice::GAMEPAD, 2), manager->getSet(0));
  // NONE clears the single entries along with the device-wide ones. From here on a gamepad's own
  // entry decides, since the all-gamepads entry is -1.
  manager->activateSet(0, CvxInputDevice::NONE, ID::ALL);
  EXPECT_EQ(gamepadEntries(), (std::vector<int32_t>{-1, -1, -1}));
  manager->activateSet(1, CvxInputDevice::GAMEPAD, 1);
  EXPECT_EQ(manager->getSetActivatedForDevice(CvxInputDevice::GAMEPAD, 1), manager->getSet(1));
  EXPECT_EQ(manager->getSetActivatedForDevice(CvxInputDevice::GAMEPAD, 0), nullptr);
  EXPECT_EQ(manager->getSetActivatedForDevice(CvxInputDevice::GAMEPAD, ID::NONE), nullptr);
  manager->activateSet(1, CvxInputDevice::GAMEPAD, ID::FIRST_ACTIVE);  // no gamepad has input: no change
  EXPECT_EQ(gamepadEntries(), (std::vector<int32_t>{-1, 1, -1}));
  // With the id NONE the set number does not count: the single entries are cleared, gamepad 1's
  // among them.
  manager->activateSet(1, CvxInputDevice::GAMEPAD, ID::NONE);
  EXPECT_EQ(gamepadEntries(), (std::vector<int32_t>{-1, -1, -1}));
}

TEST_F(ActionManagerTest, RemovingASetKeepsEveryEntryOnItsOwnSet) {
  // No action is added in this test, so no default set takes the first place: A, B and C get the
  // indexes 0, 1 and 2.
  auto a = set("A"), b = set("B"), c = set("C");
  manager->addSet(a);
  manager->addSet(b);
  manager->addSet(c);
  manager->activateSet(0, CvxInputDevice::KEYBOARD, ID::ALL);
  manager->activateSet(2, CvxInputDevice::MOUSE, ID::ALL);
  manager->activateSet(1, CvxInputDevice::GAMEPAD, 0);
  manager->activateSet(2, CvxInputDevice::GAMEPAD, 1);
  // The register stores indexes, so removing index 0 has to lower the entries above it by one: the
  // mouse goes from 2 to 1, gamepad 0 from 1 to 0 and gamepad 1 from 2 to 1. Left as it was, the
  // mouse's 2 would point past a list of two sets. An entry equal to the removed index becomes -1.
  EXPECT_TRUE(manager->removeSet(a));
  EXPECT_EQ(a->digitalActions, nullptr);  // destroyed
  EXPECT_EQ(manager->register_->keyboardSet, -1);  // its set is gone: none, not B
  EXPECT_EQ(manager->getSetActivatedForDevice(CvxInputDevice::MOUSE), c);
  EXPECT_EQ(manager->getSetActivatedForDevice(CvxInputDevice::GAMEPAD, 0), b);
  EXPECT_EQ(manager->getSetActivatedForDevice(CvxInputDevice::GAMEPAD, 1), c);
  EXPECT_EQ(activeFlags(), (std::vector<bool>{true, true}));
  EXPECT_FALSE(manager->removeSet(a));
  // The second argument false takes the set off the list without destroying it. C moves down once
  // more, from 1 to 0, and gamepad 1's entry follows.
  EXPECT_TRUE(manager->removeSet(b, false));
  EXPECT_TRUE(b->digitalActions);  // kept when asked
  EXPECT_EQ(manager->getSetActivatedForDevice(CvxInputDevice::GAMEPAD, 0), nullptr);
  EXPECT_EQ(manager->getSetActivatedForDevice(CvxInputDevice::GAMEPAD, 1), c);
}

TEST_F(ActionManagerTest, AStateSwitchDestroysTheDefaultSetByDefault) {
  auto jump = action("jump");
  // The binding gives the action an inputs list to lose, so the null further down shows that
  // destroying a set reaches its actions as well.
  jump->addKey(CvxKey::ANY, CvxInput::JUST_PRESSED);
  manager->addAction(jump);
  auto kept = set("kept");
  manager->addSet(kept);
  // Held apart from the manager, whose own pointer is null after the switch; the destroyed set
  // could not be looked at otherwise.
  auto oldDefault = manager->defaultSet;
  game.harness.game->_requestedState = runtime::make<corvexa::CvxState>();
  game.step();
  EXPECT_EQ(manager->defaultSet, nullptr);
  EXPECT_EQ(oldDefault->digitalActions, nullptr);
  EXPECT_EQ(jump->inputs, nullptr);
  ASSERT_EQ(manager->sets->length(), 1);
  EXPECT_EQ(manager->getSet(0), kept);
  // With the list empty again, the next action has to make a new default set rather than find the
  // old one.
  manager->removeSet(kept);
  manager->addAction(action("again"));
  ASSERT_TRUE(manager->defaultSet);
  EXPECT_NE(manager->defaultSet, oldDefault);

  manager->resetOnStateSwitch = ResetPolicy::NONE;
  game.harness.game->_requestedState = runtime::make<corvexa::CvxState>();
  game.step();
  EXPECT_TRUE(manager->defaultSet);
  // The default set that outlived the last switch and the set added next are both listed, so a
  // length of 0 shows that the policy spares neither.
  manager->resetOnStateSwitch = ResetPolicy::ALL_SETS;
  manager->addSet(set("other"));
  game.harness.game->_requestedState = runtime::make<corvexa::CvxState>();
  game.step();
  EXPECT_EQ(manager->sets->length(), 0);
  EXPECT_EQ(manager->defaultSet, nullptr);
}

// Two update steps in every frame: the second reuses the first one's answer.
TEST(ActionManagerInTheGame, RunsTheActionsInEveryStepOfAFrame) {
  corvexa::test::InputGame game(100);
  auto manager = runtime::make<CvxActionManager>();
  int32_t jumps = 0;
  auto jump = runtime::make<CvxActionDigital>("jump", CvxActionDigital::Callback([&](const auto&) { jumps++; }));
  jump->addKey(CvxKey::ANY, CvxInput::JUST_PRESSED)->addMouse(-1, CvxInput::JUST_PRESSED);
  manager->addAction(jump);
  EXPECT_EQ(CvxG::inputs->add(manager), manager);
  // A frame without input comes first. It adds nothing, as the total after the next frame shows.
  game.step();
  game.keyDown(CvxKey::SPACE, 32);
  game.step();
  // One key press counts twice, because the callback runs in both update steps of the frame, also
  // when the answer is the remembered one.
  EXPECT_EQ(jumps, 2);
  game.step();
  // The key is still down but no longer just pressed, so neither step of this frame fires.
  EXPECT_EQ(jumps, 2);
  // A second manager of the class is handed back unlisted, so never updated.
  EXPECT_EQ(CvxG::inputs->add(runtime::make<CvxActionManager>()), manager);
}

TEST_F(ActionManagerTest, GamepadAnnouncementsAreRelayed) {
  std::vector<std::string> relayed;
  // Makes a listener that writes a signal as one line, such as "connected GAMEPAD 1 xinput". The
  // word is captured by value, since the parameter is gone by the time the signal fires.
  auto record = [&](const char* what) {
    return CvxActionManager::DeviceSignal::Listener([&relayed, what](CvxInputDevice device, int32_t id, std::string model) {
      relayed.push_back(std::string(what) + " " + toString(device) + " " + std::to_string(id) + " " + model);
    });
  };
  manager->deviceConnected->add(record("connected"));
  manager->deviceDisconnected->add(record("disconnected"));
  auto pad = runtime::make<corvexa::input::gamepad::CvxGamepad>(1, nullptr, corvexa::input::gamepad::CvxGamepadModel::XINPUT);
  // A connection is relayed even though no set is in force for gamepads yet; a disconnection is
  // not.
  CvxG::gamepads->deviceConnected->dispatch(pad);
  CvxG::gamepads->deviceDisconnected->dispatch(pad);  // no set active for gamepads: not relayed
  // The first action makes the default set and puts it in force for gamepads too, which lets the
  // next disconnection through.
  manager->addAction(action());
  CvxG::gamepads->deviceDisconnected->dispatch(pad);
  // A null gamepad is passed over: the expected list has no third line.
  CvxG::gamepads->deviceDisconnected->dispatch(nullptr);
  EXPECT_EQ(relayed, (std::vector<std::string>{"connected GAMEPAD 1 xinput", "disconnected GAMEPAD 1 xinput"}));
}

// A model's name is lowered by ASCII's letters, not by the C library's, which follow the player's
// locale: a Turkish one leaves the 'I' of "XINPUT" as it is.
TEST_F(ActionManagerTest, AModelsNameIsLoweredAlikeInATurkishLocale) {
  const testsupport::TurkishLetters turkish;
  // Skipped rather than passed: under another locale the C library would lower the 'I' as well,
  // and the test would prove nothing.
  if (!turkish.active()) GTEST_SKIP() << "no Turkish locale can be made (the package locales has its sources)";
  std::vector<std::string> models;
  manager->deviceConnected->add(CvxActionManager::DeviceSignal::Listener(
      [&models](CvxInputDevice, int32_t, std::string model) { models.push_back(model); }));
  CvxG::gamepads->deviceConnected->dispatch(
      runtime::make<corvexa::input::gamepad::CvxGamepad>(1, nullptr, corvexa::input::gamepad::CvxGamepadModel::XINPUT));
  EXPECT_EQ(models, std::vector<std::string>{"xinput"});
}

TEST_F(ActionManagerTest, ADestroyedManagerNoLongerListens) {
  // Gives the manager a default set and filled register entries, so that destroy has something to
  // give up.
  manager->addAction(action());
  manager->destroy();
  EXPECT_EQ(manager->sets, nullptr);
  EXPECT_EQ(manager->register_, nullptr);
  // The gamepad signals belong to CvxG::gamepads and outlive the manager, so it has to take its
  // own handlers off them.
  EXPECT_EQ(CvxG::gamepads->deviceConnected->handlers->length(), 0);
  EXPECT_EQ(CvxG::gamepads->deviceDisconnected->handlers->length(), 0);
  game.harness.game->_requestedState = runtime::make<corvexa::CvxState>();
  game.step();  // the state switch reaches nothing of it
  // The sets are null by now, so update has to return without walking them.
  manager->update();
}

} // namespace
