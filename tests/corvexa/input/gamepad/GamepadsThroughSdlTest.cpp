/*
 * Runs the gamepad manager on SDL virtual controllers instead of hand-made events. The helpers
 * change a virtual device and then call settle(), which carries the change through SDL and the
 * application's loop into the manager's next update. Connect and disconnect signals are collected
 * in log, so a test can check their order as well as the resulting gamepads.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corvexa/input/CvxInput.h"
#include "corvexa/input/gamepad/CvxGamepad.h"
#include "corvexa/input/gamepad/CvxGamepadInputID.h"
#include "corvexa/input/gamepad/CvxGamepadManager.h"
#include "kiln/app/WindowAttributes.h"
#include "lumo/Lib.h"
#include "lumo/display/Application.h"
#include "lumo/ui/GameInput.h"
#include "lumo/ui/GameInputDevice.h"
#include "runtime/Make.h"

namespace {

using corvexa::input::CvxInput;
using namespace corvexa::input::gamepad;
using lumo::ui::GameInput;

// SDL's virtual controllers reach the manager through the application's loop.
class GamepadsThroughSdl : public testing::Test {
protected:
  void SetUp() override {
    // SDL drops joystick input by default while no window of the program has focus, and the window
    // made here is hidden.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    runtime::Dyn attributes = kiln::app::WindowAttributes::defaults();
    attributes.setField("hidden", true);
    app = runtime::make<lumo::display::Application>();
    app->createWindow(attributes);
    app->tick();
    manager = runtime::make<CvxGamepadManager>();
    manager->deviceConnected->add(CvxGamepadManager::DeviceSignal::Listener(
        [this](std::shared_ptr<CvxGamepad> pad) { log.push_back("+" + std::to_string(pad->id)); }));
    manager->deviceDisconnected->add(CvxGamepadManager::DeviceSignal::Listener(
        [this](std::shared_ptr<CvxGamepad> pad) { log.push_back("-" + std::to_string(pad->id)); }));
  }
  // Controllers are closed before their devices are detached, and the loop runs once more while
  // the manager still exists, so the removals are handled before it is destroyed.
  void TearDown() override {
    for (auto& [id, controller] : plugged) SDL_GameControllerClose(controller);
    while (SDL_NumJoysticks() > 0 && SDL_JoystickIsVirtual(0)) SDL_JoystickDetachVirtual(0);
    app->tick();
    manager->destroy();
    app->window->close();
    // This static outlives the fixture, so it is cleared to keep the application from staying
    // current in the next test.
    lumo::Lib::current = nullptr;
  }

  // Plugs a virtual controller in and answers the name SDL's controller layer gives it.
  std::string plug(const char* name, int axes = SDL_CONTROLLER_AXIS_MAX, int buttons = SDL_CONTROLLER_BUTTON_MAX) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.name = name;
    // Answers a device index, or a negative number on failure. The index can shift as devices come
    // and go, so the instance id is what gets stored further down.
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    const std::string controllerName = SDL_GameControllerNameForIndex(index);
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
    plugged.push_back({SDL_JoystickInstanceID(joystick), controller});
    // SDL may pick a layout by the name, while a new virtual pad rests its axes as if it had
    // SDL's own layout: everything at the middle, then the triggers at the bottom of their range.
    for (int a = 0; a < axes; ++a) SDL_JoystickSetVirtualAxis(joystick, a, 0);
    // A trigger bound to a full axis reads as about half pulled at 0, so it has to go to the
    // minimum to rest. The axis is looked up through the binding because its number depends on the
    // layout SDL chose; a pad without that control is skipped.
    for (SDL_GameControllerAxis trigger : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
      SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForAxis(controller, trigger);
      if (bind.bindType == SDL_CONTROLLER_BINDTYPE_AXIS)
        SDL_JoystickSetVirtualAxis(joystick, bind.value.axis, SDL_JOYSTICK_AXIS_MIN);
    }
    settle();
    return controllerName;
  }
  // The argument is a position in plugged, not a gamepad id, and erasing moves later entries down.
  // After unplug(0) the second pad is reached as 0 though its gamepad keeps id 1.
  void unplug(size_t which) {
    SDL_JoystickID id = plugged[which].first;
    SDL_GameControllerClose(plugged[which].second);
    plugged.erase(plugged.begin() + static_cast<long>(which));
    // Detaching needs the current device index, so the device is searched for by its instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    settle();
  }
  // Goes through the binding, since the virtual button number depends on the layout. The assertion
  // leaves only this helper, so the test itself carries on after a failure.
  void button(size_t which, SDL_GameControllerButton b, bool down) {
    SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(plugged[which].second, b);
    ASSERT_EQ(bind.bindType, SDL_CONTROLLER_BINDTYPE_BUTTON);
    SDL_JoystickSetVirtualButton(SDL_GameControllerGetJoystick(plugged[which].second), bind.value.button,
                                 down ? SDL_PRESSED : SDL_RELEASED);
    settle();
  }
  void axis(size_t which, SDL_GameControllerAxis a, Sint16 value) {
    SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForAxis(plugged[which].second, a);
    ASSERT_EQ(bind.bindType, SDL_CONTROLLER_BINDTYPE_AXIS);
    SDL_JoystickSetVirtualAxis(SDL_GameControllerGetJoystick(plugged[which].second), bind.value.axis, value);
    settle();
  }
  // The order matters: SDL turns the virtual values into events, the tick delivers them, and the
  // update then advances the button states. Each call is one step, so a JUST_PRESSED must be
  // checked before the next call.
  void settle() {
    SDL_JoystickUpdate();
    app->tick();
    manager->update();
  }
  // An empty slot shows as -1, so the result keeps the positions of the list.
  std::vector<int32_t> ids(const CvxGamepadManager::Gamepads& list) const {
    std::vector<int32_t> out;
    for (const auto& pad : *list) out.push_back(pad ? pad->id : -1);
    return out;
  }

  std::shared_ptr<lumo::display::Application> app;
  std::shared_ptr<CvxGamepadManager> manager;
  // Instance id and open handle of each controller. The handles are closed in unplug() or, for
  // those left, in TearDown().
  std::vector<std::pair<SDL_JoystickID, SDL_GameController*>> plugged;
  std::vector<std::string> log;
};

// Follows two pads through a removal and a replacement, checking that the pad that stays keeps its
// slot, its gamepad object and its device.
TEST_F(GamepadsThroughSdl, PluggedUnpluggedAndPluggedAgain) {
  EXPECT_EQ(plug("Xbox 360 Controller"), "Xbox 360 Controller");
  EXPECT_EQ(plug("PS4 Controller"), "PS4 Controller");
  ASSERT_EQ(ids(manager->_gamepads), (std::vector<int32_t>{0, 1}));
  auto ps4 = manager->_gamepads->get(1);
  EXPECT_EQ(manager->_gamepads->get(0)->get_model(), CvxGamepadModel::XINPUT);
  EXPECT_EQ(ps4->get_model(), CvxGamepadModel::PS4);

  button(1, SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_TRUE(manager->anyHasState(CvxGamepadInputID::START, CvxInput::JUST_PRESSED));
  EXPECT_EQ(manager->getFirstActiveGamepad(), ps4);
  button(1, SDL_CONTROLLER_BUTTON_START, false);
  EXPECT_EQ(manager->getFirstActiveGamepad(), nullptr);  // triggers rest at 0: no input left

  unplug(0);
  // The slot is emptied and not removed; closing the gap would change the position of pad 1.
  EXPECT_EQ(ids(manager->_gamepads), (std::vector<int32_t>{-1, 1}));
  EXPECT_EQ(ids(manager->_activeGamepads), (std::vector<int32_t>{-1, 1}));
  EXPECT_EQ(manager->firstActive, nullptr);

  plug("Nintendo Switch Pro Controller");
  // The new controller takes the free slot 0 and its id, with a model detected from its own name.
  EXPECT_EQ(ids(manager->_gamepads), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(manager->_gamepads->get(0)->get_model(), CvxGamepadModel::SWITCH_PRO);
  EXPECT_EQ(manager->_gamepads->get(1), ps4);  // the connected pad kept its gamepad
  EXPECT_EQ(ps4->_device, GameInput::getDeviceAt(1));
  axis(0, SDL_CONTROLLER_AXIS_LEFTX, 32767);  // the PS4 pad, first of those still plugged
  EXPECT_TRUE(manager->anyHasState(CvxGamepadInputID::LEFT_STICK_DIR_RIGHT, CvxInput::JUST_PRESSED));
  EXPECT_EQ(manager->getFirstActiveGamepadID(), 1);
  button(0, SDL_CONTROLLER_BUTTON_GUIDE, true);  // the PS4 table maps GUIDE, the XInput one does not
  EXPECT_TRUE(manager->anyHasState(CvxGamepadInputID::GUIDE, CvxInput::JUST_PRESSED));

  manager->addGamepad(GameInput::getDeviceAt(1));  // the same device again
  EXPECT_EQ(manager->_gamepads->get(1), ps4);
  // Adding the same device again signals a connection, hence the last +1, but no disconnection,
  // and the gamepad object stays the same.
  EXPECT_EQ(log, (std::vector<std::string>{"+0", "+1", "-0", "+0", "+1"}));
}

TEST_F(GamepadsThroughSdl, APadWithFewControlsOrAnOddNameNeverPresses) {
  // The name is not valid UTF-8, and with two axes and one button most controls have nothing
  // behind them.
  plug("\xff\xfe odd \xc3\x28", 2, 1);
  plug("", 0, 0);
  ASSERT_EQ(ids(manager->_gamepads), (std::vector<int32_t>{0, 1}));
  for (int i = 0; i < 3; ++i) settle();
  EXPECT_FALSE(manager->anyHasState(CvxGamepadInputID::ANY, CvxInput::PRESSED));
  EXPECT_EQ(manager->getFirstActiveGamepad(), nullptr);
  EXPECT_EQ(manager->_gamepads->get(0)->get_model(), CvxGamepadModel::UNKNOWN);
  // The silence so far does not come from a dead pad: its single button still arrives as A.
  button(0, SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(manager->anyHasState(CvxGamepadInputID::A, CvxInput::JUST_PRESSED));
}

} // namespace
