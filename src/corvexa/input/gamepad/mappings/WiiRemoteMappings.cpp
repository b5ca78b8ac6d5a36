/*
 * Turns logical gamepad ids into the raw ids of two Wii remote models, and picks the sticks that
 * fit what is plugged into the remote. Both models share one table of six columns, three for each
 * model, and remoteOf() hands out a model's set. getRawID() picks the column and set_attachment()
 * picks the sticks from the same attachment, so a change of attachment has to go through
 * set_attachment() for the two to agree.
 */
#include "corvexa/input/gamepad/mappings/WiiRemoteMappings.h"

#include <array>

#include "corvexa/input/gamepad/CvxGamepadInputID.h"
#include "corvexa/input/gamepad/mappings/MappingTable.h"

namespace corvexa::input::gamepad::mappings {

namespace {

using ID = CvxGamepadInputID;
using Row = TableRow<6>;

// The remotes' own numbering. Columns: Wii with nunchuk, classic controller, nothing; Mayflash
// with nunchuk, classic controller, nothing. The stick rows 34 to 41 read the raw-id records.
const std::initializer_list<Row> kRows = {
    {ID::A, 9, 10, 11, 10, 10, 10},
    {ID::B, 10, 9, 12, 11, 11, 11},
    {ID::X, 13, 11, 9, 8, 8, 8},
    {ID::Y, 14, 12, 10, 9, 9, 9},
    {ID::LEFT_SHOULDER, 11, 15, -1, 15, 14, -1},
    {ID::RIGHT_SHOULDER, -1, 16, -1, -1, 15, -1},
    {ID::BACK, 16, 18, 14, 12, 16, 12},
    {ID::START, 15, 17, 13, 13, 17, 13},
    {ID::GUIDE, 17, 19, 15, 19, 19, 19},
    {ID::DPAD_UP, 5, 5, 22, 4, 4, 22},  // alone, the pad is the REMOTE_DPAD record's directions
    {ID::DPAD_DOWN, 6, 6, 23, 5, 5, 23},
    {ID::DPAD_LEFT, 7, 7, 24, 6, 6, 24},
    {ID::DPAD_RIGHT, 8, 8, 25, 7, 7, 25},
    {ID::LEFT_TRIGGER, 12, 13, -1, 14, 12, -1},
    {ID::RIGHT_TRIGGER, -1, 14, -1, -1, 13, -1},
    {ID::TILT_PITCH, 3, -1, 2, -1, -1, -1},
    {ID::TILT_ROLL, 2, -1, 3, -1, -1, -1},
    {ID::POINTER_X, -1, -1, -1, 2, -1, -1},
    {ID::POINTER_Y, -1, -1, -1, 3, -1, -1},
    {ID::MODEL_EXTRA_1, -1, 20, -1, -1, -1, -1},
    {ID::MODEL_EXTRA_2, -1, 21, -1, -1, -1, -1},
};

struct RemoteTables {
  MappingColumn nunchuk, classic, alone;
  StickAccessor remoteDpad;
  bool supportsMotion;
  bool supportsPointer;
  int32_t flippedAxis;  // -1: none
};

// The model's columns start at first, in the order nunchuk, classic, alone. For example,
// LEFT_TRIGGER on the Mayflash model (first is 3) with a classic controller reads column 4,
// counted from 0 after the id, and gets 12.
template <class IDs>
RemoteTables remote(size_t first, bool motion, bool pointer, int32_t flippedAxis) {
  return RemoteTables{MappingColumn{fixedColumn<6>(kRows, first), &IDs::LEFT_ANALOG_STICK, nullptr},
                MappingColumn{fixedColumn<6>(kRows, first + 1), &IDs::LEFT_ANALOG_STICK, &IDs::RIGHT_ANALOG_STICK},
                MappingColumn{fixedColumn<6>(kRows, first + 2), nullptr, nullptr},
                &IDs::REMOTE_DPAD, motion, pointer, flippedAxis};
}

// The enum's value is the index, so the array must keep the order of Remote: Wii at 0, Mayflash at
// 1. The tables are built on the first call and shared by all mappings of a model.
const RemoteTables& remoteOf(WiiTablesMapping::Remote which) {
  static const std::array<RemoteTables, 2> remotes = {
      remote<id::WiiRemoteID>(0, true, false, 4),
      remote<id::MayflashWiiRemoteID>(3, false, true, -1),
  };
  return remotes[static_cast<size_t>(which)];
}

} // namespace

void WiiTablesMapping::initValues() {
  const RemoteTables& r = remoteOf(remote_);
  supportsMotion = r.supportsMotion;
  supportsPointer = r.supportsPointer;
}

int32_t WiiTablesMapping::getRawID(int32_t logicalID) const {
  switch (get_attachment()) {
  case CvxGamepadAttachment::WII_NUNCHUCK: return getRawNunchuk(logicalID);
  case CvxGamepadAttachment::WII_CLASSIC_CONTROLLER: return getRawClassicController(logicalID);
  case CvxGamepadAttachment::NONE: break;
  }
  return getRawDefault(logicalID);
}

bool WiiTablesMapping::isAxisFlipped(int32_t rawAxisID) const {
  const int32_t flipped = remoteOf(remote_).flippedAxis;
  // The first test keeps a raw axis of -1 from matching the -1 that stands for no flipped axis. On
  // the Wii model only axis 4 gives true.
  return flipped >= 0 && rawAxisID == flipped;
}

// The sticks are switched before the base class is given the attachment. rightStick is cleared
// where there is no second stick, so that none is left over from a classic controller.
CvxGamepadAttachment WiiTablesMapping::set_attachment(CvxGamepadAttachment attachment) {
  const RemoteTables& r = remoteOf(remote_);
  switch (attachment) {
  case CvxGamepadAttachment::WII_NUNCHUCK:
    leftStick = r.nunchuk.left();
    rightStick = nullptr;
    break;
  case CvxGamepadAttachment::WII_CLASSIC_CONTROLLER:
    leftStick = r.classic.left();
    rightStick = r.classic.right();
    break;
  case CvxGamepadAttachment::NONE:
    leftStick = r.remoteDpad();
    rightStick = nullptr;
    break;
  }
  return CvxGamepadMapping::set_attachment(attachment);
}

int32_t WiiTablesMapping::getRawNunchuk(int32_t logicalID) const {
  return rawIDFromColumn(remoteOf(remote_).nunchuk, logicalID);
}

int32_t WiiTablesMapping::getRawClassicController(int32_t logicalID) const {
  return rawIDFromColumn(remoteOf(remote_).classic, logicalID);
}

int32_t WiiTablesMapping::getRawDefault(int32_t logicalID) const {
  return rawIDFromColumn(remoteOf(remote_).alone, logicalID);
}

} // namespace corvexa::input::gamepad::mappings
