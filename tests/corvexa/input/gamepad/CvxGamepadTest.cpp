#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "corvexa/input/CvxInput.h"
#include "corvexa/input/gamepad/CvxGamepad.h"
#include "corvexa/input/gamepad/CvxGamepadInputID.h"
#include "corvexa/input/gamepad/CvxGamepadManager.h"
#include "corvexa/input/gamepad/lists/CvxGamepadAnalogList.h"
#include "corvexa/input/gamepad/lists/CvxGamepadButtonList.h"
#include "corvexa/input/gamepad/lists/CvxGamepadMotionValueList.h"
#include "corvexa/input/gamepad/mappings/CvxGamepadMapping.h"
#include "corvexa/input/gamepad/PadDevice.h"
#include "runtime/Make.h"

namespace {

using corvexa::input::CvxInput;
using corvexa::test::PadDevice;
using namespace corvexa::input::gamepad;
using ID = CvxGamepadInputID;
using Mode = CvxGamepadDeadZoneMode;

constexpr int32_t JR = CvxInput::JUST_RELEASED, R = CvxInput::RELEASED, P = CvxInput::PRESSED,
                  JP = CvxInput::JUST_PRESSED;

TEST(CvxGamepad, AControlPressesOutsideTheDeadZoneAndKeepsItsStateOnIt) {
  PadDevice d;
  d.stepWith(6, 0.16);
  EXPECT_EQ(d.state_of(6), JP);
  d.step();
  EXPECT_EQ(d.state_of(6), P);
  d.stepWith(6, 0.15);  // on the dead zone: as it was
  EXPECT_EQ(d.state_of(6), P);
  d.stepWith(6, 0.14);
  EXPECT_EQ(d.state_of(6), JR);
  d.step();
  EXPECT_EQ(d.state_of(6), R);
  EXPECT_EQ(d.pad->buttons->get(6)->value, 0.14);
  EXPECT_EQ(d.pad->buttons->length(), 21);  // a button per control, none for directions yet
}

TEST(CvxGamepad, IndependentAgainstCircularDeadZones) {
  struct Case {
    double x, y;
    Mode mode;
    double wantX, wantY;
  };
  const Case cases[] = {
      {0.1, 0.12, Mode::INDEPENDENT_AXES, 0, 0},
      {0.1, 0.12, Mode::CIRCULAR, 0.1, 0.12},  // the length 0.156 is out
      {0.1, 0.05, Mode::INDEPENDENT_AXES, 0, 0},
      {0.1, 0.05, Mode::CIRCULAR, 0, 0},
      {0.9, 0.05, Mode::CIRCULAR, 0.9, 0.05},
      {0.9, 0.05, Mode::INDEPENDENT_AXES, 0.9, 0},
  };
  for (const Case& c : cases) {
    PadDevice d;
    d.pad->deadZoneMode = c.mode;
    d.set(0, c.x);
    d.set(1, c.y);
    EXPECT_EQ(d.pad->analog->value->get_LEFT_STICK_X(), c.wantX);
    EXPECT_EQ(d.pad->analog->value->get_LEFT_STICK_Y(), c.wantY);
  }
}

TEST(CvxGamepad, StickDirectionsPressWhenTheThresholdIsCrossed) {
  PadDevice d;  // XInput: left stick right 24, left 23, up 21
  d.stepWith(0, 0.3);
  EXPECT_EQ(d.state_of(24), -99);
  d.stepWith(0, 0.6);
  EXPECT_EQ(d.state_of(24), JP);
  d.stepWith(0, 0.5);  // back to the threshold
  EXPECT_EQ(d.state_of(24), JR);
  d.stepWith(0, 0);
  d.stepWith(0, -0.6);
  EXPECT_EQ(d.state_of(23), JP);
  // The whole way across in one step: right goes down, left comes up.
  d.stepWith(0, 0.6);
  EXPECT_EQ(d.state_of(24), JP);
  EXPECT_EQ(d.state_of(23), JR);
  EXPECT_TRUE(d.pad->hasButtonState(ID::LEFT_STICK_DIR_RIGHT, P));
  EXPECT_TRUE(d.pad->justReleased->get_ANY());

  // A vertical axis the mapping flips: pushed down, it reads and presses up.
  PadDevice vita(CvxGamepadModel::PSVITA);
  vita.stepWith(1, 0.3);
  vita.stepWith(1, 0.6);
  EXPECT_EQ(vita.state_of(21), JP);
  EXPECT_EQ(vita.state_of(22), -99);
  EXPECT_EQ(vita.pad->analog->value->get_LEFT_STICK_Y(), -0.6);

  // An analog-only stick presses no direction and still reads.
  PadDevice analog;
  CvxGamepadAnalogStick::Settings settings;
  settings.right = 24;
  settings.mode = CvxAnalogToDigitalMode::ONLY_ANALOG;
  analog.pad->mapping->leftStick = runtime::make<CvxGamepadAnalogStick>(0, 1, settings);
  analog.stepWith(0, 0.9);
  EXPECT_EQ(analog.state_of(24), -99);
  EXPECT_EQ(analog.pad->analog->value->get_LEFT_STICK_X(), 0.9);
}

TEST(CvxGamepad, ResetWhileHeldReleasesAtOnceAndOnlyTheControlComesBack) {
  PadDevice d;
  d.stepWith(0, 0.8);
  d.step();
  ASSERT_EQ(d.state_of(24), P);
  d.pad->reset();
  EXPECT_EQ(d.state_of(0), R);
  EXPECT_EQ(d.state_of(24), R);
  EXPECT_FALSE(d.pad->anyInput());
  d.step();
  EXPECT_EQ(d.state_of(0), JP);   // the control itself, pressed again
  EXPECT_EQ(d.state_of(24), R);   // the direction waits for a new crossing
  d.stepWith(0, 0.2);
  d.stepWith(0, 0.8);
  EXPECT_EQ(d.state_of(24), JP);
}

TEST(CvxGamepad, TheManagersGlobalDeadZoneWins) {
  auto manager = runtime::make<CvxGamepadManager>();
  PadDevice d;
  d.pad->manager = manager;
  d.stepWith(4, 0.3);
  EXPECT_EQ(d.state_of(4), JP);
  EXPECT_EQ(d.pad->analog->value->get_LEFT_TRIGGER(), 0.3);
  manager->globalDeadZone = 0.5;
  EXPECT_EQ(d.pad->get_deadZone(), 0.5);
  d.step();
  EXPECT_EQ(d.state_of(4), JR);
  EXPECT_EQ(d.pad->analog->value->get_LEFT_TRIGGER(), 0);
  manager->destroy();
}

TEST(CvxGamepad, ButtonsAreMadeOnFirstUse) {
  PadDevice d;
  EXPECT_EQ(d.pad->getButton(-1), nullptr);
  EXPECT_EQ(d.pad->buttons->length(), 0);
  d.pad->getButton(19);
  auto far = d.pad->getButton(40);
  EXPECT_EQ(d.pad->buttons->length(), 41);
  EXPECT_EQ(d.pad->buttons->get(30), nullptr);
  EXPECT_EQ(d.pad->getButton(40), far);
  EXPECT_EQ(far->ID, 40);
}

TEST(CvxGamepadLists, ViewsOfButtonsAndSticks) {
  PadDevice d;
  for (auto& list : {d.pad->pressed, d.pad->released, d.pad->justPressed, d.pad->justReleased})
    EXPECT_FALSE(list->get_ANY());  // no button exists yet, not even a released one
  auto moved = d.pad->analog->justMoved;
  EXPECT_FALSE(moved->checkRaw(-1, R));
  EXPECT_FALSE(moved->checkRaw(99, R));

  d.set(0, 0.3);
  d.set(1, 0.05);
  d.step();
  EXPECT_TRUE(moved->get_LEFT_STICK());
  EXPECT_TRUE(moved->get_LEFT_STICK_X());
  EXPECT_FALSE(moved->get_LEFT_STICK_Y());
  EXPECT_TRUE(d.pad->released->get_ANY());
  d.step();
  EXPECT_FALSE(moved->get_LEFT_STICK() || moved->get_LEFT_STICK_X() || moved->get_LEFT_STICK_Y());
  d.stepWith(1, 0.3);  // x already out: the stick as a whole did not just move
  EXPECT_TRUE(moved->get_LEFT_STICK_Y());
  EXPECT_FALSE(moved->get_LEFT_STICK());
  d.set(0, 0);
  d.set(1, 0);
  d.step();
  EXPECT_TRUE(d.pad->analog->justReleased->get_LEFT_STICK());

  // No right stick on a Joy-Con: false and 0, whatever the device says.
  PadDevice joycon(CvxGamepadModel::SWITCH_JOYCON_LEFT);
  joycon.set(2, 0.9);
  joycon.step();
  EXPECT_FALSE(joycon.pad->analog->justMoved->get_RIGHT_STICK() || joycon.pad->analog->justMoved->get_RIGHT_STICK_X());
  EXPECT_EQ(joycon.pad->analog->value->get_RIGHT_STICK_X(), 0);
  // It reports motion but maps no tilt.
  EXPECT_TRUE(joycon.pad->motion->get_isSupported());
  EXPECT_EQ(joycon.pad->motion->get_TILT_PITCH(), 0);
}

TEST(CvxGamepadLists, MotionAndPointerReadOnlyWhereTheMappingSupportsThem) {
  PadDevice wii(CvxGamepadModel::WII_REMOTE);  // alone: tilt pitch on raw 2, roll on raw 3
  wii.set(2, 0.4);
  wii.set(3, -0.7);
  EXPECT_EQ(wii.pad->motion->get_TILT_PITCH(), 0.4);
  EXPECT_EQ(wii.pad->motion->get_TILT_ROLL(), -0.7);
  EXPECT_EQ(wii.pad->pointer->get_X(), 0);
  wii.pad->mapping->set_attachment(CvxGamepadAttachment::WII_CLASSIC_CONTROLLER);
  EXPECT_EQ(wii.pad->motion->get_TILT_PITCH(), 0);  // supported, but not mapped with a classic controller

  PadDevice mayflash(CvxGamepadModel::MAYFLASH_WII_REMOTE);
  mayflash.pad->mapping->set_attachment(CvxGamepadAttachment::WII_NUNCHUCK);
  mayflash.set(2, 0.25);
  mayflash.set(3, 0.5);
  EXPECT_FALSE(mayflash.pad->motion->get_isSupported());
  EXPECT_TRUE(mayflash.pad->pointer->get_isSupported());
  EXPECT_EQ(mayflash.pad->pointer->get_X(), 0.25);
  EXPECT_EQ(mayflash.pad->analog->value->get_POINTER_Y(), 0.5);

  PadDevice xinput;
  xinput.set(2, 0.9);
  EXPECT_EQ(xinput.pad->motion->get_TILT_PITCH(), 0);
}

TEST(CvxGamepad, WiiRemoteDirections) {
  // Alone, the remote's pad arrives on axes 0 and 1 and reaches DPAD_UP through its directions.
  PadDevice wii(CvxGamepadModel::WII_REMOTE);
  wii.stepWith(1, -0.6);
  EXPECT_EQ(wii.state_of(22), JP);
  EXPECT_TRUE(wii.pad->hasButtonState(ID::DPAD_UP, JP));

  // Mayflash with a classic controller: the right stick presses its own up, never the left's.
  PadDevice mayflash(CvxGamepadModel::MAYFLASH_WII_REMOTE);
  mayflash.pad->mapping->set_attachment(CvxGamepadAttachment::WII_CLASSIC_CONTROLLER);
  mayflash.stepWith(3, -0.8);
  EXPECT_EQ(mayflash.state_of(30), JP);
  EXPECT_EQ(mayflash.state_of(26), -99);
  EXPECT_TRUE(mayflash.pad->hasButtonState(ID::RIGHT_STICK_DIR_UP, P));
  EXPECT_FALSE(mayflash.pad->hasButtonState(ID::LEFT_STICK_DIR_UP, P));
}

TEST(CvxGamepad, ANaNValueOrAMissingDeviceNeverPresses) {
  PadDevice d;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  d.stepWith(0, nan);
  d.stepWith(6, nan);
  d.step();
  EXPECT_EQ(d.state_of(0), R);
  EXPECT_EQ(d.state_of(6), R);
  EXPECT_EQ(d.state_of(24), -99);
  EXPECT_FALSE(d.pad->anyInput());
  EXPECT_EQ(d.pad->analog->value->get_LEFT_STICK_X(), 0);
  d.pad->deadZoneMode = Mode::CIRCULAR;
  EXPECT_EQ(d.pad->analog->value->get_LEFT_STICK_Y(), 0);
  d.stepWith(0, 0.9);  // from NaN: no crossing seen, only the control presses
  EXPECT_EQ(d.state_of(0), JP);
  EXPECT_EQ(d.state_of(24), -99);

  d.device->set_enabled(false);  // a disabled device reads 0
  EXPECT_EQ(d.pad->getAxisValue(0), 0);
  d.pad->_device = nullptr;
  d.pad->update();
  EXPECT_EQ(d.pad->getAxisValue(0), 0);
  d.pad->destroy();
  EXPECT_FALSE(d.pad->connected);
  d.pad->update();
  d.pad->reset();
  EXPECT_FALSE(d.pad->anyButton());
}

} // namespace
