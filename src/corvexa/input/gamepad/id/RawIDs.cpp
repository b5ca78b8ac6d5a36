/*
 * Builds the analog stick record for each stick of each model and hands it out by reference. Every
 * accessor keeps its record in a function-local static, so the first call makes it and later calls
 * return the same one. The mappings take these accessors to learn a stick's two axes and the raw
 * ids of its four directions.
 */
#include "corvexa/input/gamepad/id/RawIDs.h"

#include "runtime/Make.h"

namespace corvexa::input::gamepad::id {

namespace {

// Filled by position, so the order of the six numbers matters: {0, 1, 21, 22, 23, 24} means x on
// axis 0, y on axis 1, up 21, down 22, left 23 and right 24. The logical direction ids run up,
// right, down, left instead.
struct Row {
  int32_t x, y, up, down, left, right;
};

// Sets only the four direction ids; the other settings keep their defaults unless the caller
// changes them.
CvxGamepadAnalogStick::Settings directions(const Row& row) {
  CvxGamepadAnalogStick::Settings settings;
  settings.up = row.up;
  settings.down = row.down;
  settings.left = row.left;
  settings.right = row.right;
  return settings;
}

StickRecord stick(const Row& row) { return runtime::make<CvxGamepadAnalogStick>(row.x, row.y, directions(row)); }

// Starts from the same directions as stick(), then changes the threshold and mode before the
// record is constructed from them.
StickRecord remotePad(const Row& row) {
  CvxGamepadAnalogStick::Settings settings = directions(row);
  settings.threshold = 0.5;
  settings.mode = CvxAnalogToDigitalMode::ONLY_DIGITAL;
  return runtime::make<CvxGamepadAnalogStick>(row.x, row.y, settings);
}

} // namespace

// x, y, then the raw ids of up, down, left and right.
StickRecord& XInputID::LEFT_ANALOG_STICK() { static StickRecord r = stick({0, 1, 21, 22, 23, 24}); return r; }
StickRecord& XInputID::RIGHT_ANALOG_STICK() { static StickRecord r = stick({2, 3, 25, 26, 27, 28}); return r; }
StickRecord& PS4ID::LEFT_ANALOG_STICK() { static StickRecord r = stick({0, 1, 22, 23, 24, 25}); return r; }
StickRecord& PS4ID::RIGHT_ANALOG_STICK() { static StickRecord r = stick({2, 3, 26, 27, 28, 29}); return r; }
StickRecord& PSVitaID::LEFT_ANALOG_STICK() { static StickRecord r = stick({0, 1, 21, 22, 23, 24}); return r; }
StickRecord& PSVitaID::RIGHT_ANALOG_STICK() { static StickRecord r = stick({2, 3, 25, 26, 27, 28}); return r; }
StickRecord& LogitechID::LEFT_ANALOG_STICK() { static StickRecord r = stick({0, 1, 24, 25, 26, 27}); return r; }
StickRecord& LogitechID::RIGHT_ANALOG_STICK() { static StickRecord r = stick({2, 3, 28, 29, 30, 31}); return r; }
StickRecord& OUYAID::LEFT_ANALOG_STICK() { static StickRecord r = stick({0, 1, 23, 24, 25, 26}); return r; }
StickRecord& OUYAID::RIGHT_ANALOG_STICK() { static StickRecord r = stick({2, 3, 27, 28, 29, 30}); return r; }
StickRecord& MFiID::LEFT_ANALOG_STICK() { static StickRecord r = stick({0, 1, 21, 22, 23, 24}); return r; }
StickRecord& MFiID::RIGHT_ANALOG_STICK() { static StickRecord r = stick({2, 3, 25, 26, 27, 28}); return r; }
// Directions begin at 22 because raw 21 is already the model's MODEL_EXTRA_1 in the fixed table.
StickRecord& SwitchProID::LEFT_ANALOG_STICK() { static StickRecord r = stick({0, 1, 22, 23, 24, 25}); return r; }
StickRecord& SwitchProID::RIGHT_ANALOG_STICK() { static StickRecord r = stick({2, 3, 26, 27, 28, 29}); return r; }
StickRecord& SwitchJoyconLeftID::LEFT_ANALOG_STICK() { static StickRecord r = stick({0, 1, 22, 23, 24, 25}); return r; }
StickRecord& SwitchJoyconRightID::LEFT_ANALOG_STICK() { static StickRecord r = stick({0, 1, 22, 23, 24, 25}); return r; }
// Shares axes 0 and 1 with the left stick below, but presses 22 to 25 where that stick presses 28
// to 31, so the two stay distinguishable by raw id.
StickRecord& WiiRemoteID::REMOTE_DPAD() { static StickRecord r = remotePad({0, 1, 22, 23, 24, 25}); return r; }
StickRecord& WiiRemoteID::LEFT_ANALOG_STICK() { static StickRecord r = stick({0, 1, 28, 29, 30, 31}); return r; }
StickRecord& WiiRemoteID::RIGHT_ANALOG_STICK() { static StickRecord r = stick({2, 3, 32, 33, 34, 35}); return r; }
StickRecord& MayflashWiiRemoteID::REMOTE_DPAD() { static StickRecord r = remotePad({0, 1, 22, 23, 24, 25}); return r; }
StickRecord& MayflashWiiRemoteID::LEFT_ANALOG_STICK() { static StickRecord r = stick({0, 1, 26, 27, 28, 29}); return r; }
// Directions of its own, so the right stick never presses the left one's.
StickRecord& MayflashWiiRemoteID::RIGHT_ANALOG_STICK() { static StickRecord r = stick({2, 3, 30, 31, 32, 33}); return r; }

} // namespace corvexa::input::gamepad::id
