/*
 * Tests gamepad button bindings for digital actions against fake controllers in a running game. A
 * table of cases lists control values to set before each frame and whether the binding should fire
 * after it. The values go from the fake controllers through the game's frame into the gamepads,
 * and the binding then reads them in its own update before check is asked. The last test leaves
 * those calls to an action manager registered with the game and counts the callbacks instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/input/CvxInput.h"
#include "corvexa/input/InputGame.h"
#include "corvexa/input/actions/CvxActionDigital.h"
#include "corvexa/input/actions/CvxActionInputDigitalGamepad.h"
#include "corvexa/input/actions/CvxActionManager.h"
#include "corvexa/input/gamepad/CvxGamepadInputID.h"
#include "corvexa/input/gamepad/CvxGamepadManager.h"
#include "corvexa/input/gamepad/FakeControllers.h"
#include "corvexa/input/keyboard/CvxKey.h"
#include "corvexa/system/frontEnds/InputFrontEnd.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::input::CvxInput;
using corvexa::input::actions::CvxActionDigital;
using corvexa::input::actions::CvxActionInputDigitalGamepad;
using corvexa::input::actions::CvxActionManager;
using corvexa::input::actions::CvxInputDeviceID;
using corvexa::input::gamepad::CvxGamepadInputID;

constexpr int32_t A = 6, B = 7;  // the controls of the buttons A and B

// One frame of a case. Values stay as set until a later step changes them, so an empty list means
// that held buttons are still held.
struct Step {
  std::vector<std::tuple<int32_t, int32_t, double>> set;  // gamepad slot, control, value
  bool fires;
};

struct Case {
  std::string name;
  int32_t button, trigger, deviceID, gamepads;
  std::vector<Step> steps;
};

// The first active gamepad can change between steps. In the first case B on gamepad 1 is already
// down when gamepad 0 lets go, so "any button" stays down without a gap and nothing fires until B
// is pressed anew. In the case for A on the first active only, gamepad 0 has just B down; once
// that is released, gamepad 1 with A held takes over, and the change from up to down counts as a
// press.
const std::vector<Case> kCases = {
    {"any button, just pressed, first active: once per first press", CvxGamepadInputID::ANY, CvxInput::JUST_PRESSED,
     CvxInputDeviceID::FIRST_ACTIVE, 2,
     {{{}, false}, {{{0, A, 1}}, true}, {{}, false}, {{{1, B, 1}}, false}, {{{0, A, 0}}, false},
      {{{1, B, 0}}, false}, {{{1, B, 1}}, true}}},
    {"any button, just pressed, first active, nothing plugged", CvxGamepadInputID::ANY, CvxInput::JUST_PRESSED,
     CvxInputDeviceID::FIRST_ACTIVE, 0, {{{}, false}, {{}, false}}},
    {"any button, released, first active", CvxGamepadInputID::ANY, CvxInput::RELEASED, CvxInputDeviceID::FIRST_ACTIVE, 1,
     {{{}, true}, {{{0, A, 1}}, true}, {{{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {0, 5, 1}, {0, 7, 1},
                    {0, 8, 1}, {0, 9, 1}, {0, 10, 1}, {0, 11, 1}, {0, 12, 1}, {0, 13, 1}, {0, 14, 1}, {0, 15, 1},
                    {0, 16, 1}, {0, 17, 1}, {0, 18, 1}, {0, 19, 1}, {0, 20, 1}},
                   false}}},
    {"any button, just released, first active", CvxGamepadInputID::ANY, CvxInput::JUST_RELEASED,
     CvxInputDeviceID::FIRST_ACTIVE, 1, {{{{0, A, 1}}, false}, {{{0, A, 0}}, true}, {{}, false}}},
    {"no button, pressed, gamepad 0: all but a just-pressed step", CvxGamepadInputID::NONE, CvxInput::PRESSED, 0, 1,
     {{{}, true}, {{{0, A, 1}}, false}, {{}, true}, {{{0, A, 0}}, true}}},
    {"A on all gamepads, just pressed", CvxGamepadInputID::A, CvxInput::JUST_PRESSED, CvxInputDeviceID::ALL, 2,
     {{{{0, A, 1}}, true}, {{{1, A, 1}}, false}, {{{0, A, 0}}, false}, {{{1, A, 0}}, false}, {{{1, A, 1}}, true}}},
    {"A on the first active only", CvxGamepadInputID::A, CvxInput::JUST_PRESSED, CvxInputDeviceID::FIRST_ACTIVE, 2,
     {{{{0, B, 1}}, false}, {{{1, A, 1}}, false}, {{{0, B, 0}}, true}}},
    {"gamepad 3 of two never changes", CvxGamepadInputID::ANY, CvxInput::JUST_PRESSED, 3, 2,
     {{{{0, A, 1}, {1, A, 1}}, false}, {{}, false}}},
    {"device NONE stays released", CvxGamepadInputID::ANY, CvxInput::RELEASED, CvxInputDeviceID::NONE, 1,
     {{{}, true}, {{{0, A, 1}}, true}}},
    {"an unmapped button never fires", CvxGamepadInputID::GUIDE, CvxInput::PRESSED, CvxInputDeviceID::ALL, 1,
     {{{{0, 11, 1}}, false}}},
};

TEST(CvxActionInputDigitalGamepad, BindingCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The game and the controllers are rebuilt for each case, so no button state carries over.
    corvexa::test::InputGame game;
    corvexa::test::FakeControllers pads;
    // The ids start at 100 and follow plug order, so the controller with id 100 + i is the gamepad
    // in slot i.
    for (int32_t i = 0; i < c.gamepads; ++i) pads.plug(100 + i);
    auto action = runtime::make<CvxActionDigital>("a");
    auto binding = runtime::make<CvxActionInputDigitalGamepad>(c.button, c.trigger, c.deviceID);
    for (size_t s = 0; s < c.steps.size(); ++s) {
      for (const auto& [slot, control, value] : c.steps[s].set) pads.set(100 + slot, control, value);
      // The order is fixed: the frame has to take in the new values before the binding updates,
      // and check reports what that update found. Checking earlier would answer for the step
      // before.
      game.step();
      binding->update();
      EXPECT_EQ(binding->check(*action), c.steps[s].fires) << "step " << s;
    }
  }
}

TEST(CvxActionInputDigitalGamepad, TheJumpFiresOnceForAPressOnTheFirstActiveGamepad) {
  corvexa::test::InputGame game;
  corvexa::test::FakeControllers pads;
  auto manager = runtime::make<CvxActionManager>();
  int32_t jumps = 0;
  auto jump = runtime::make<CvxActionDigital>("jump", CvxActionDigital::Callback([&](const auto&) { jumps++; }));
  jump->addKey(corvexa::input::keyboard::CvxKey::ANY, CvxInput::JUST_PRESSED)
      ->addGamepad(CvxGamepadInputID::ANY, CvxInput::JUST_PRESSED);
  // Bindings are stored in the order they were added, so the key is at 0 and the gamepad at 1. The
  // cast does not check the type and relies on that order.
  auto binding = std::static_pointer_cast<CvxActionInputDigitalGamepad>(jump->inputs->get(1));
  ASSERT_TRUE(binding);
  // No device was passed to addGamepad, so this is its default.
  EXPECT_EQ(binding->deviceID, CvxInputDeviceID::FIRST_ACTIVE);
  EXPECT_EQ(binding->input->ID, CvxGamepadInputID::ANY);
  manager->addAction(jump);
  // From here on the game's frames update the manager and with it the action, so the test calls
  // neither update nor check.
  CvxG::inputs->add(manager);
  game.step();
  // The controller arrives after the action was registered, which must not stop the binding from
  // finding it.
  pads.plug(1, "PS4 Controller");
  game.step();
  pads.set(1, A, 1);
  game.step();
  // A is still held in this second frame and must not count as another press.
  game.step();
  pads.set(1, A, 0);
  game.step();
  pads.set(1, 4, 0.9);  // a trigger is a button too
  game.step();
  // One jump comes from A and one from the trigger; the held frame and the release add none.
  EXPECT_EQ(jumps, 2);
}

} // namespace
