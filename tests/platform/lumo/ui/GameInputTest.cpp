/*
 * Checks how controller events become the devices that GameInput lists, first with events built by
 * hand and dispatched straight to GameDevices, then with a virtual SDL controller that the
 * application's tick has to notice. The fixture listens for arrivals and removals and records them
 * in order, while its helpers send the events of a controller coming, going or changing one
 * control. The device list is reached through static calls and outlives a test, so devices have to
 * be removed again for the next test to start at slot 0.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/sdl/SdlEvents.h"
#include "kiln/app/GameDevices.h"
#include "kiln/app/WindowAttributes.h"
#include "lumo/Lib.h"
#include "lumo/display/Application.h"
#include "lumo/ui/GameInput.h"
#include "lumo/ui/GameInputControl.h"
#include "lumo/ui/GameInputDevice.h"
#include "lumo/ui/GameInputEvent.h"
#include "runtime/Make.h"

namespace {

using input::Event;
using kiln::app::GameDevices;
using lumo::ui::GameInput;
using lumo::ui::GameInputDevice;

// Feeds the device list controller events as the loop would, without real controllers.
class GameInputList : public testing::Test {
protected:
  void SetUp() override {
    input = runtime::make<GameInput>();
    for (const char* type : {lumo::ui::GameInputEvent::DEVICE_ADDED, lumo::ui::GameInputEvent::DEVICE_REMOVED})
      input->addEventListener(type, [this](lumo::events::Event& event) {
        auto& gameEvent = static_cast<lumo::ui::GameInputEvent&>(event);
        seen.push_back(event.get_type() + " " + (gameEvent.get_device() ? *gameEvent.get_device()->get_name() : "-"));
        seenDevices.push_back(gameEvent.get_device());
      });
  }
  void TearDown() override {
    for (int32_t id : connected) remove(id);
  }

  // The event carries the state of all controls at arrival, so a button already held is known
  // without a later change. Left out, all 21 values are 0.
  void add(int32_t instanceId, const std::string& name, std::array<double, 21> values = {}) {
    Event event;
    event.kind = Event::Kind::ControllerAdded;
    event.controller = instanceId;
    event.name = name;
    event.values = values;
    GameDevices::instance()._dispatch(event);
    connected.push_back(instanceId);
  }
  void remove(int32_t instanceId) {
    Event event;
    event.kind = Event::Kind::ControllerRemoved;
    event.controller = instanceId;
    GameDevices::instance()._dispatch(event);
    std::erase(connected, instanceId);
  }
  // The control number is the index that getControlAt takes, so 5 moves TRIGGER_RIGHT and 6 moves
  // A.
  void set(int32_t instanceId, int32_t control, double value) {
    Event event;
    event.kind = Event::Kind::ControllerControl;
    event.controller = instanceId;
    event.control = control;
    event.value = value;
    GameDevices::instance()._dispatch(event);
  }
  // Walks the slots from 0 up and writes "-" for an empty one, so that one comparison covers both
  // which devices are there and where they sit.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < GameInput::get_numDevices(); ++i) {
      auto device = GameInput::getDeviceAt(i);
      out.push_back(device ? *device->get_name() : "-");
    }
    return out;
  }

  std::shared_ptr<GameInput> input;
  std::vector<std::string> seen;
  // Runs parallel to seen: entry i is the device that came with event i. Holding the pointer keeps
  // a removed device alive, so its identity can still be compared.
  std::vector<std::shared_ptr<GameInputDevice>> seenDevices;
  std::vector<int32_t> connected;
};

TEST_F(GameInputList, ADeviceHasTwentyOneNamedControlsWithTriggersAtRest) {
  std::array<double, 21> values{};
  values[1] = 0.5;   // left stick pushed half down
  values[6] = 1;     // A held when it was plugged in
  add(101, "Xbox 360 Controller", values);
  ASSERT_EQ(GameInput::get_numDevices(), 1);
  auto device = GameInput::getDeviceAt(0);
  ASSERT_TRUE(device);
  EXPECT_EQ(device, GameInput::getDeviceAt(0));  // the same object every time
  EXPECT_EQ(device->get_name(), std::optional<std::string>("Xbox 360 Controller"));
  ASSERT_EQ(device->get_numControls(), 21);
  // The position in this list is the control number that events carry, and the index into the
  // values sent at arrival.
  const std::vector<std::string> ids = {"LEFT_X", "LEFT_Y", "RIGHT_X", "RIGHT_Y", "TRIGGER_LEFT", "TRIGGER_RIGHT",
                                        "A", "B", "X", "Y", "BACK", "GUIDE", "START", "LEFT_STICK", "RIGHT_STICK",
                                        "LEFT_SHOULDER", "RIGHT_SHOULDER", "DPAD_UP", "DPAD_DOWN", "DPAD_LEFT",
                                        "DPAD_RIGHT"};
  for (int32_t i = 0; i < 21; ++i) EXPECT_EQ(device->getControlAt(i)->get_id(), ids[static_cast<size_t>(i)]);
  EXPECT_FALSE(device->getControlAt(21));
  EXPECT_FALSE(device->getControlAt(-1));

  // New devices start disabled and read 0 everywhere.
  EXPECT_FALSE(device->get_enabled());
  // The arrival event gave 0.5 for control 1, but a disabled device hides it. The value is kept,
  // not dropped, and shows as soon as the device is enabled.
  EXPECT_EQ(device->getControlAt(1)->get_value(), 0);
  device->set_enabled(true);
  EXPECT_EQ(device->getControlAt(1)->get_value(), 0.5);
  EXPECT_EQ(device->getControlAt(6)->get_value(), 1);
  EXPECT_EQ(device->getControlAt(4)->get_value(), 0);
  EXPECT_EQ(device->getControlAt(5)->get_value(), 0);

  set(101, 5, 0.75);
  set(101, 6, 0);
  set(101, 21, 1);   // no such control
  set(999, 5, 1);    // no such controller
  // Neither control 21, one past the last, nor the unknown controller 999 has disturbed these
  // values.
  EXPECT_EQ(device->getControlAt(5)->get_value(), 0.75);
  EXPECT_EQ(device->getControlAt(6)->get_value(), 0);

  // The control is held across the removal: it must stay usable without its device, and its last
  // value of 0.75 must not linger.
  auto trigger = device->getControlAt(5);
  remove(101);
  EXPECT_EQ(trigger->get_value(), 0);  // a removed device reads 0
  EXPECT_EQ(GameInput::get_numDevices(), 0);
}

// A removal empties a slot, the next arrival fills the first empty one, and empty slots at the end
// are cut off. With C, B, D in place, removing B leaves C, -, D; removing D then drops two slots
// at once and leaves C alone.
TEST_F(GameInputList, SlotsStayPutWhenDevicesGoAndCome) {
  add(201, "A");
  add(202, "B");
  auto b = GameInput::getDeviceAt(1);
  remove(201);
  EXPECT_EQ(names(), (std::vector<std::string>{"-", "B"}));  // a hole, not a shift
  EXPECT_EQ(GameInput::get_numDevices(), 2);
  EXPECT_FALSE(GameInput::getDeviceAt(0));
  add(203, "C");
  EXPECT_EQ(names(), (std::vector<std::string>{"C", "B"}));
  EXPECT_EQ(GameInput::getDeviceAt(1), b);
  add(204, "D");
  remove(202);
  EXPECT_EQ(names(), (std::vector<std::string>{"C", "-", "D"}));
  remove(204);
  EXPECT_EQ(names(), (std::vector<std::string>{"C"}));  // no trailing holes
  EXPECT_EQ(seen, (std::vector<std::string>{"deviceAdded A", "deviceAdded B", "deviceRemoved A", "deviceAdded C",
                                            "deviceAdded D", "deviceRemoved B", "deviceRemoved D"}));
  // Entry 1 is B's arrival and entry 5 its removal, counted in the list above.
  EXPECT_EQ(seenDevices[1], b);
  EXPECT_EQ(seenDevices[5], b);  // removal hands over the very object that was added
}

TEST_F(GameInputList, DuplicateAndUnknownControllerEventsChangeNothing) {
  add(301, "Pad");
  add(301, "Pad");  // SDL announces present controllers again when its subsystem starts
  // The helper noted 301 twice, but the list holds one device, so one entry is kept.
  connected = {301};
  EXPECT_EQ(names(), (std::vector<std::string>{"Pad"}));
  // No device has this id, so no removal event may follow.
  remove(777);
  EXPECT_EQ(seen, (std::vector<std::string>{"deviceAdded Pad"}));

  // The add helper sets a name each time, so an event without one is built by hand here.
  Event nameless;
  nameless.kind = Event::Kind::ControllerAdded;
  nameless.controller = 302;
  GameDevices::instance()._dispatch(nameless);
  connected.push_back(302);
  ASSERT_TRUE(GameInput::getDeviceAt(1));
  EXPECT_EQ(GameInput::getDeviceAt(1)->get_name(), std::nullopt);
}

// One arrival is told to both objects, and the fixture's own still hears the removal after the
// second has gone.
TEST_F(GameInputList, EveryGameInputHearsTheDeviceEvents) {
  auto second = runtime::make<GameInput>();
  int heard = 0;
  second->addEventListener(lumo::ui::GameInputEvent::DEVICE_ADDED, [&heard](lumo::events::Event&) { ++heard; });
  add(401, "Pad");
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(seen.size(), 1u);
  second = nullptr;  // a dropped GameInput is simply no longer told
  remove(401);
  EXPECT_EQ(seen.size(), 2u);
}

// A virtual SDL controller through the application's loop: opened on arrival, live values, closed on removal.
TEST(GameInputThroughTheLoop, AVirtualControllerArrivesReportsAndLeaves) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // the test window has no focus
  runtime::Dyn attributes = kiln::app::WindowAttributes::defaults();
  attributes.setField("hidden", true);
  auto app = runtime::make<lumo::display::Application>();
  app->createWindow(attributes);
  // A tick before the listeners exist takes in what is already pending, so that seen holds only
  // what this test causes.
  app->tick();

  auto input = runtime::make<GameInput>();
  std::vector<std::string> seen;
  for (const char* type : {lumo::ui::GameInputEvent::DEVICE_ADDED, lumo::ui::GameInputEvent::DEVICE_REMOVED})
    input->addEventListener(type, [&seen](lumo::events::Event& event) { seen.push_back(event.get_type()); });

  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // One axis and one button for each controller enumerator, which lets the SDL_CONTROLLER values
  // below serve as raw indices too.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Ozmira Test Pad";
  const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(deviceIndex, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
  ASSERT_TRUE(joystick);
  // A real trigger rests at the bottom of its raw range; a virtual axis starts in the middle.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
  // The virtual setters only store their values; this update applies them to the joystick, and the
  // tick after it passes them on.
  SDL_JoystickUpdate();
  app->tick();
  ASSERT_EQ(seen, (std::vector<std::string>{"deviceAdded"}));
  // In a list without holes a new device takes the last slot. The index is kept because the
  // removal is checked at the same place.
  const int32_t slot = GameInput::get_numDevices() - 1;
  auto device = GameInput::getDeviceAt(slot);
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->get_name().has_value());
  device->set_enabled(true);
  EXPECT_EQ(device->getControlAt(4)->get_value(), 0);  // triggers at rest read 0
  EXPECT_EQ(device->getControlAt(5)->get_value(), 0);
  EXPECT_EQ(device->getControlAt(0)->get_value(), 0);

  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // The trigger goes from the bottom of its raw range to the top and must read 0, then 1. The
  // stick starts in the middle, so the upper half of its range alone covers 0 to 1.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
  SDL_JoystickUpdate();
  app->tick();
  EXPECT_EQ(device->getControlAt(0)->get_value(), 1);
  EXPECT_EQ(device->getControlAt(5)->get_value(), 1);
  // Control 7 is B, the button pressed above.
  EXPECT_EQ(device->getControlAt(7)->get_value(), 1);
  // Gives up the test's own handle before the virtual controller is detached.
  SDL_JoystickClose(joystick);

  SDL_JoystickDetachVirtual(deviceIndex);
  app->tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"deviceAdded", "deviceRemoved"}));
  EXPECT_FALSE(GameInput::getDeviceAt(slot));
  // The device is still enabled and its stick last read 1, so this 0 comes from the removal.
  EXPECT_EQ(device->getControlAt(0)->get_value(), 0);
  app->window->close();
  // This pointer is static and would otherwise stay set for the tests that run afterwards.
  lumo::Lib::current = nullptr;
}

} // namespace
