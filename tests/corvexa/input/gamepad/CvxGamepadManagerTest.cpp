/*
 * Checks how the gamepad manager recognises models by device name and keeps connected gamepads in
 * slots. FakeControllers plugs and unplugs controllers under numbers of its own, and the manager
 * gives each one a slot in _gamepads whose index becomes the gamepad's id. The fixture logs the
 * manager's signals as "+id" and "-id", so the order of connections can be compared as a whole.
 * Button values set on a fake controller reach the manager's answers when update() is called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corvexa/input/CvxInput.h"
#include "corvexa/input/gamepad/CvxGamepad.h"
#include "corvexa/input/gamepad/CvxGamepadInputID.h"
#include "corvexa/input/gamepad/CvxGamepadManager.h"
#include "corvexa/input/gamepad/FakeControllers.h"
#include "lumo/ui/GameInput.h"
#include "lumo/ui/GameInputDevice.h"
#include "runtime/Make.h"

namespace {

using corvexa::input::CvxInput;
using corvexa::test::FakeControllers;
using namespace corvexa::input::gamepad;
using lumo::ui::GameInput;
using Model = CvxGamepadModel;

TEST(CvxGamepadManagerModels, RecognisedFromTheDeviceName) {
  // The order of the tests behind these answers matters: "Xbox 360 Controller" is XINPUT, but
  // "Xbox 360 Wireless Controller" holds "Wireless Controller" and comes out as PS4. A missing or
  // empty name is UNKNOWN. The name with raw bytes needs its length of 11, as it has a zero byte
  // inside, and its literal is split because the digits 360 would otherwise be read as part of the
  // hex escape.
  const std::vector<std::pair<std::optional<std::string>, Model>> names = {
      {"Wireless Controller", Model::PS4},
      {"Xbox 360 Controller", Model::XINPUT},
      {"Xbox One Controller", Model::UNKNOWN},
      {"XInput Controller", Model::XINPUT},
      {"Nintendo RVL-CNT-01-TR", Model::WII_REMOTE},
      {"Nintendo RVL-CNT-01", Model::WII_REMOTE},
      {"Joy-Con L+R", Model::SWITCH_PRO},
      {"Joy-Con (L)", Model::SWITCH_JOYCON_LEFT},
      {"Joy-Con (R)", Model::SWITCH_JOYCON_RIGHT},
      {"PS4 Controller (MFi)", Model::PS4},  // the first test that holds wins
      {"Generic MFi Controller", Model::MFI},
      {"OUYA Game Controller", Model::OUYA},
      {"Mayflash Wiimote PC Adapter", Model::MAYFLASH_WII_REMOTE},
      {std::nullopt, Model::UNKNOWN},
      // Names SDL's controller layer gives common pads.
      {"PS4 Controller", Model::PS4},
      {"PS5 Controller", Model::UNKNOWN},
      {"DualSense Edge Wireless Controller", Model::PS4},
      {"Xbox Series X Controller", Model::UNKNOWN},
      {"Xbox 360 Wireless Controller", Model::PS4},
      {"Microsoft X-Box 360 pad", Model::XINPUT},
      {"Microsoft X-Box One pad", Model::UNKNOWN},
      {"Nintendo Switch Pro Controller", Model::SWITCH_PRO},
      {"Nintendo Switch Joy-Con (L)", Model::SWITCH_JOYCON_LEFT},
      {"Nintendo Switch Joy-Con (R)", Model::SWITCH_JOYCON_RIGHT},
      {"Nintendo Switch Joy-Con (L/R)", Model::UNKNOWN},
      {"Nintendo Wii Remote", Model::UNKNOWN},
      {"Logitech F310 Gamepad (XInput)", Model::LOGITECH},
      {"Logitech Dual Action", Model::LOGITECH},
      {"Steam Virtual Gamepad", Model::UNKNOWN},
      // Bytes of any value.
      {std::string("\xff\xfe\x00XBOX\x80" "360", 11), Model::XINPUT},
      {std::string("\xc3\x28\x9f"), Model::UNKNOWN},
      {std::string(), Model::UNKNOWN},
  };
  for (const auto& [name, model] : names)
    EXPECT_EQ(CvxGamepadManager::getModelFromDeviceName(name), model) << name.value_or("(null)");
}

class CvxGamepadManagerTest : public testing::Test {
protected:
  // The listeners are added once the manager is made, so gamepads it finds while being built would
  // not be logged.
  void SetUp() override {
    manager = runtime::make<CvxGamepadManager>();
    manager->deviceConnected->add(CvxGamepadManager::DeviceSignal::Listener(
        [this](std::shared_ptr<CvxGamepad> pad) { log.push_back("+" + std::to_string(pad->id)); }));
    manager->deviceDisconnected->add(CvxGamepadManager::DeviceSignal::Listener(
        [this](std::shared_ptr<CvxGamepad> pad) { log.push_back("-" + std::to_string(pad->id)); }));
  }
  // Runs before the members are destroyed, so the manager takes itself off the device events while
  // the fake controllers still exist.
  void TearDown() override { manager->destroy(); }

  // An empty slot is written as -1, which keeps holes visible at their place.
  std::vector<int32_t> ids(const CvxGamepadManager::Gamepads& list) const {
    std::vector<int32_t> out;
    for (const auto& pad : *list) out.push_back(pad ? pad->id : -1);
    return out;
  }

  FakeControllers pads;
  std::shared_ptr<CvxGamepadManager> manager;
  std::vector<std::string> log;
};

TEST_F(CvxGamepadManagerTest, GamepadsKeepTheirSlotsAndFillHoles) {
  // Controllers 1 and 2 land in slots 0 and 1; the numbers given to plug are not gamepad ids.
  pads.plug(1);
  pads.plug(2, "PS4 Controller");
  auto first = manager->_gamepads->get(0);
  auto second = manager->_gamepads->get(1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->get_model(), Model::PS4);
  EXPECT_TRUE(second->_device->get_enabled());
  EXPECT_EQ(manager->firstActive, first);
  EXPECT_EQ(manager->lastActive, second);

  pads.unplug(1);
  // The slot is emptied, not closed up, so the second gamepad keeps its place and its id 1.
  EXPECT_EQ(ids(manager->_gamepads), (std::vector<int32_t>{-1, 1}));
  EXPECT_EQ(ids(manager->_activeGamepads), (std::vector<int32_t>{-1, 1}));
  EXPECT_FALSE(first->connected);
  EXPECT_EQ(manager->firstActive, nullptr);  // cleared, not handed on
  EXPECT_EQ(manager->lastActive, second);

  pads.plug(3, "Nintendo Switch Pro Controller");  // takes the free slot, not the connected pad's
  auto third = manager->_gamepads->get(0);
  EXPECT_NE(third, first);
  EXPECT_EQ(third->get_model(), Model::SWITCH_PRO);
  EXPECT_EQ(manager->_gamepads->get(1), second);
  // A gamepad's slot matches the index of its device in GameInput, and filling slot 0 must not
  // change that for slot 1.
  EXPECT_EQ(second->_device, GameInput::getDeviceAt(1));
  EXPECT_EQ(ids(manager->_activeGamepads), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(manager->firstActive, third);

  pads.unplug(2);
  pads.unplug(3);
  // Ids are slots, so "+0" stands for the first controller and later for the third. The last two
  // entries follow the order of unplugging: controller 2 in slot 1, then controller 3 in slot 0.
  EXPECT_EQ(log, (std::vector<std::string>{"+0", "+1", "-0", "+0", "-1", "-0"}));
  EXPECT_EQ(manager->firstActive, nullptr);
  EXPECT_EQ(manager->lastActive, nullptr);
  EXPECT_EQ(manager->getFirstActiveGamepad(), nullptr);
  EXPECT_EQ(manager->getFirstActiveGamepadID(), -1);
}

TEST_F(CvxGamepadManagerTest, TheSameDeviceTwiceIsOneGamepadAnnouncedTwice) {
  pads.plug(1);
  auto pad = manager->_gamepads->get(0);
  // The device is found in its slot, so the same gamepad object stays and no second active entry
  // appears, but the signal is sent again.
  manager->addGamepad(GameInput::getDeviceAt(0));
  EXPECT_EQ(manager->_gamepads->get(0), pad);
  EXPECT_EQ(manager->_activeGamepads->length(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"+0", "+0"}));
  // A device the platform does not list, and none at all, are ignored.
  manager->addGamepad(nullptr);
  manager->removeGamepad(nullptr);
  manager->removeByID(-1);
  // Ids below the list and past its end are both passed over without a signal.
  manager->removeByID(7);
  EXPECT_EQ(manager->findGamepadIndex(nullptr), -1);
  EXPECT_EQ(log.size(), 2u);
}

// A gamepad whose device left its slot unheard never passes to the device now there.
TEST_F(CvxGamepadManagerTest, AStaleGamepadInASlotMakesWayForTheNewDevice) {
  pads.plug(1);
  auto stale = manager->_gamepads->get(0);
  // Stands for a disconnection that was never heard: the gamepad in slot 0 now holds a device that
  // GameInput does not list. Adding the listed device has to disconnect this gamepad first, hence
  // "-0" before the second "+0".
  stale->_device = runtime::make<lumo::ui::GameInputDevice>(std::make_shared<kiln::app::GameDevice>());
  manager->addGamepad(GameInput::getDeviceAt(0));
  auto fresh = manager->_gamepads->get(0);
  EXPECT_NE(fresh, stale);
  EXPECT_FALSE(stale->connected);
  EXPECT_EQ(fresh->_device, GameInput::getDeviceAt(0));
  EXPECT_EQ(log, (std::vector<std::string>{"+0", "-0", "+0"}));
}

TEST_F(CvxGamepadManagerTest, DevicesAlreadyThereAreAddedAtStart) {
  pads.plug(1);
  pads.plug(2);
  // Built after both controllers were plugged in, so it heard no connection and has to collect the
  // devices itself.
  auto late = runtime::make<CvxGamepadManager>();
  EXPECT_EQ(ids(late->_gamepads), (std::vector<int32_t>{0, 1}));
  late->destroy();
  EXPECT_EQ(late->_gamepads, nullptr);
  // Both managers listened to the same devices. The destroyed one has a null list, so the event
  // must reach just the other, which empties its slot 0.
  pads.unplug(1);  // a destroyed manager no longer listens
  EXPECT_EQ(ids(manager->_gamepads), (std::vector<int32_t>{-1, 1}));
}

TEST_F(CvxGamepadManagerTest, QuestionsAcrossAllGamepads) {
  // With no gamepad there is none to answer, so even NONE is false.
  EXPECT_FALSE(manager->anyHasState(CvxGamepadInputID::NONE, CvxInput::PRESSED));
  pads.plug(1);
  pads.plug(2);
  pads.set(2, 6, 1);  // A on the second
  // The press on the second controller becomes a button state here, not when the value is set.
  manager->update();
  EXPECT_TRUE(manager->anyHasState(CvxGamepadInputID::ANY, CvxInput::JUST_PRESSED));
  EXPECT_TRUE(manager->anyHasState(CvxGamepadInputID::A, CvxInput::PRESSED));
  EXPECT_FALSE(manager->anyHasState(CvxGamepadInputID::B, CvxInput::PRESSED));
  EXPECT_FALSE(manager->anyHasState(CvxGamepadInputID::GUIDE, CvxInput::RELEASED));  // unmapped on XInput
  EXPECT_TRUE(manager->anyHasState(CvxGamepadInputID::NONE, CvxInput::PRESSED));     // the first has none
  // Active here means having input, not being connected: the idle gamepad 0 is passed over and the
  // id is 1.
  EXPECT_EQ(manager->getFirstActiveGamepadID(), 1);
  // Releases the buttons at once although the controller still reports A as down. The next update
  // reads that value again, and the second gamepad is active once more.
  manager->onFocusLost();
  EXPECT_FALSE(manager->anyHasState(CvxGamepadInputID::ANY, CvxInput::PRESSED));
  EXPECT_EQ(manager->getFirstActiveGamepad(), nullptr);
  manager->update();
  EXPECT_EQ(manager->getFirstActiveGamepad(), manager->_gamepads->get(1));
}

} // namespace
