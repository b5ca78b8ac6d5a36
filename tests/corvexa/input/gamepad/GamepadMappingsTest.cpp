/*
 * Checks every controller mapping against one hand-written table. kExpected holds the raw ids by
 * logical id, columns() holds a factory and the other expected traits of each model, and the two
 * are joined only by column position, which expected() reads. The first two tests walk these
 * columns, one through getRawID and one through the separate Wii tables. The later tests cover the
 * base mapping, the stick direction ids, the optional stick settings, and which mapping class a
 * CvxGamepad takes for its model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "corvexa/input/gamepad/CvxGamepad.h"
#include "corvexa/input/gamepad/id/RawIDs.h"
#include "corvexa/input/gamepad/mappings/CvxGamepadMapping.h"
#include "corvexa/input/gamepad/mappings/FixedTableMappings.h"
#include "corvexa/input/gamepad/mappings/WiiRemoteMappings.h"
#include "runtime/Make.h"

namespace {

using namespace corvexa::input::gamepad;
using namespace corvexa::input::gamepad::mappings;
using Attachment = CvxGamepadAttachment;
using runtime::make;
using Mapping = std::shared_ptr<CvxGamepadMapping>;

// Width of each kExpected row and length of the columns() list. A new model needs a value in every
// row as well as an entry at the same position in columns().
constexpr size_t kColumns = 15;

// Every model's raw id per logical id; ids that are not rows map to -1 everywhere.
// Columns: XInput, PS4, PSVita, Logitech, OUYA, MFi, Switch Pro, Joy-Con L, Joy-Con R,
// Wii with nunchuk / classic / nothing, Mayflash with nunchuk / classic / nothing.
const std::map<int32_t, std::array<int32_t, kColumns>> kExpected = {
    {0, {6, 6, 6, 1, 6, 6, 6, 6, 6, 9, 10, 11, 10, 10, 10}},
    {1, {7, 7, 7, 2, 7, 7, 7, 7, 7, 10, 9, 12, 11, 11, 11}},
    {2, {8, 8, 8, 0, 8, 8, 8, 8, 8, 13, 11, 9, 8, 8, 8}},
    {3, {9, 9, 9, 3, 9, 9, 9, 9, 9, 14, 12, 10, 9, 9, 9}},
    {4, {15, 15, 15, 4, 15, 15, 15, 15, 15, 11, 15, -1, 15, 14, -1}},
    {5, {16, 16, 16, 5, 16, 16, 16, 16, 16, -1, 16, -1, -1, 15, -1}},
    {6, {10, 10, 10, 8, -1, 10, 10, -1, -1, 16, 18, 14, 12, 16, 12}},
    {7, {12, 12, 12, 9, -1, 12, 12, 12, 12, 15, 17, 13, 13, 17, 13}},
    {8, {13, 13, -1, 10, 13, 13, 13, 13, 13, -1, -1, -1, -1, -1, -1}},
    {9, {14, 14, -1, 11, 14, 14, 14, -1, -1, -1, -1, -1, -1, -1, -1}},
    {10, {-1, 11, -1, -5, 16777234, 11, 11, -1, 11, 17, 19, 15, 19, 19, 19}},
    {11, {17, 17, 17, 16, 17, 17, 17, -1, -1, 5, 5, 22, 4, 4, 22}},
    {12, {18, 18, 18, 17, 18, 18, 18, -1, -1, 6, 6, 23, 5, 5, 23}},
    {13, {19, 19, 19, 18, 19, 19, 19, -1, -1, 7, 7, 24, 6, 6, 24}},
    {14, {20, 20, 20, 19, 20, 20, 20, -1, -1, 8, 8, 25, 7, 7, 25}},
    {17, {4, 4, -1, 6, 4, 4, 4, 4, -1, 12, 13, -1, 14, 12, -1}},
    {18, {5, 5, -1, 7, 5, 5, 5, -1, 5, -1, 14, -1, -1, 13, -1}},
    {26, {-1, -1, -1, -1, -1, -1, -1, -1, -1, 3, -1, 2, -1, -1, -1}},
    {27, {-1, -1, -1, -1, -1, -1, -1, -1, -1, 2, -1, 3, -1, -1, -1}},
    {28, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, -1, -1}},
    {29, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 3, -1, -1}},
    {30, {-1, -1, -1, -1, -1, -1, 21, 10, 10, -1, 20, -1, -1, -1, -1}},
    {31, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 21, -1, -1, -1, -1}},
    {34, {21, 22, 21, 24, 23, 21, 22, 22, 22, 28, 28, -1, 26, 26, -1}},
    {35, {24, 25, 24, 27, 26, 24, 25, 25, 25, 31, 31, -1, 29, 29, -1}},
    {36, {22, 23, 22, 25, 24, 22, 23, 23, 23, 29, 29, -1, 27, 27, -1}},
    {37, {23, 24, 23, 26, 25, 23, 24, 24, 24, 30, 30, -1, 28, 28, -1}},
    // The Mayflash classic controller's right stick has directions of its own (30 to 33).
    {38, {25, 26, 25, 28, 27, 25, 26, -1, -1, -1, 32, -1, -1, 30, -1}},
    {39, {28, 29, 28, 31, 30, 28, 29, -1, -1, -1, 35, -1, -1, 33, -1}},
    {40, {26, 27, 26, 29, 28, 26, 27, -1, -1, -1, 33, -1, -1, 31, -1}},
    {41, {27, 28, 27, 30, 29, 27, 28, -1, -1, -1, 34, -1, -1, 32, -1}},
};

// What one column of kExpected belongs to, with the traits that are not raw ids. A null left or
// right means that getAnalogStick is expected to answer null for that side.
struct Column {
  std::string name;
  // A factory and not an instance, so building the list creates no mappings and the test makes one
  // as it reaches each column.
  std::function<Mapping()> make;
  id::StickRecord left, right;
  bool motion, pointer;
  // Axes for which isAxisFlipped must answer true; the test expects false for every other axis it
  // tries.
  std::vector<int32_t> flippedAxes;
};

// The order must match the column order of kExpected: an entry's index here is the only thing that
// picks its expected values.
std::vector<Column> columns() {
  using namespace id;
  // Returns a factory that holds the attachment by value, so it stays valid after columns() has
  // returned.
  auto wii = [](Attachment a) { return [a] { return Mapping(make<WiiRemoteMapping>(a)); }; };
  auto mayflash = [](Attachment a) { return [a] { return Mapping(make<MayflashWiiRemoteMapping>(a)); }; };
  return {
      {"XInput", [] { return make<XInputMapping>(); }, XInputID::LEFT_ANALOG_STICK(), XInputID::RIGHT_ANALOG_STICK(), false, false, {}},
      {"PS4", [] { return make<PS4Mapping>(); }, PS4ID::LEFT_ANALOG_STICK(), PS4ID::RIGHT_ANALOG_STICK(), true, true, {}},
      {"PSVita", [] { return make<PSVitaMapping>(); }, PSVitaID::LEFT_ANALOG_STICK(), PSVitaID::RIGHT_ANALOG_STICK(), false, false, {1, 3}},
      {"Logitech", [] { return make<LogitechMapping>(); }, LogitechID::LEFT_ANALOG_STICK(), LogitechID::RIGHT_ANALOG_STICK(), false, false, {}},
      {"OUYA", [] { return make<OUYAMapping>(); }, OUYAID::LEFT_ANALOG_STICK(), OUYAID::RIGHT_ANALOG_STICK(), false, false, {}},
      {"MFi", [] { return make<MFiMapping>(); }, MFiID::LEFT_ANALOG_STICK(), MFiID::RIGHT_ANALOG_STICK(), false, false, {}},
      {"SwitchPro", [] { return make<SwitchProMapping>(); }, SwitchProID::LEFT_ANALOG_STICK(), SwitchProID::RIGHT_ANALOG_STICK(), true, false, {}},
      {"JoyconLeft", [] { return make<SwitchJoyconLeftMapping>(); }, SwitchJoyconLeftID::LEFT_ANALOG_STICK(), nullptr, true, false, {}},
      {"JoyconRight", [] { return make<SwitchJoyconRightMapping>(); }, SwitchJoyconRightID::LEFT_ANALOG_STICK(), nullptr, true, false, {}},
      {"Wii nunchuk", wii(Attachment::WII_NUNCHUCK), WiiRemoteID::LEFT_ANALOG_STICK(), nullptr, true, false, {4}},
      {"Wii classic", wii(Attachment::WII_CLASSIC_CONTROLLER), WiiRemoteID::LEFT_ANALOG_STICK(), WiiRemoteID::RIGHT_ANALOG_STICK(), true, false, {4}},
      {"Wii alone", wii(Attachment::NONE), WiiRemoteID::REMOTE_DPAD(), nullptr, true, false, {4}},
      {"Mayflash nunchuk", mayflash(Attachment::WII_NUNCHUCK), MayflashWiiRemoteID::LEFT_ANALOG_STICK(), nullptr, false, true, {}},
      {"Mayflash classic", mayflash(Attachment::WII_CLASSIC_CONTROLLER), MayflashWiiRemoteID::LEFT_ANALOG_STICK(), MayflashWiiRemoteID::RIGHT_ANALOG_STICK(), false, true, {}},
      {"Mayflash alone", mayflash(Attachment::NONE), MayflashWiiRemoteID::REMOTE_DPAD(), nullptr, false, true, {}},
  };
}

// A missing row and a stored -1 both mean unmapped. For example expected(10, 4) finds row 10 and
// gives OUYA's 16777234, while expected(15, 4) finds no row and gives -1.
int32_t expected(int32_t logicalID, size_t column) {
  auto row = kExpected.find(logicalID);
  return row == kExpected.end() ? -1 : row->second[column];
}

// Goes through the columns one by one, making a fresh mapping for each and checking its raw ids,
// sticks, feature flags and axis flips.
TEST(GamepadMappings, EveryMappingOverEveryLogicalID) {
  const std::vector<Column> all = columns();
  // Has to stop the test on a mismatch, since the loop indexes the list up to kColumns and would
  // run past the end of a shorter one.
  ASSERT_EQ(all.size(), kColumns);
  for (size_t c = 0; c < kColumns; ++c) {
    // Adds the model's name to each failure below, which would otherwise show only numbers.
    SCOPED_TRACE(all[c].name);
    Mapping mapping = all[c].make();
    // The range goes beyond the rows on both sides and over the gaps between them, so ids such as
    // -3, 15 and 45 are checked to give -1.
    for (int32_t logical = -3; logical <= 45; ++logical)
      EXPECT_EQ(mapping->getRawID(logical), expected(logical, c)) << "logical id " << logical;
    // Here 19 asks for the left stick and 20 for the right one. 18 has a row in kExpected but is
    // no stick, so it must answer null.
    EXPECT_EQ(mapping->getAnalogStick(19), all[c].left);
    EXPECT_EQ(mapping->getAnalogStick(20), all[c].right);
    EXPECT_EQ(mapping->getAnalogStick(18), nullptr);
    EXPECT_EQ(mapping->supportsMotion, all[c].motion);
    EXPECT_EQ(mapping->supportsPointer, all[c].pointer);
    // Also tries axes outside the listed ones: PSVita flips 1 and 3, so -1, 0, 2, 4, 5 and 6 must
    // all answer false.
    for (int32_t axis = -1; axis <= 6; ++axis) {
      const bool flipped = std::find(all[c].flippedAxes.begin(), all[c].flippedAxes.end(), axis) != all[c].flippedAxes.end();
      EXPECT_EQ(mapping->isAxisFlipped(axis), flipped) << "axis " << axis;
    }
  }
}

// Reads all three tables of a mapping while nothing is attached, then changes the attachment on
// the same object and checks that getRawID and the sticks follow it.
TEST(GamepadMappings, WiiTablesAnswerWhateverIsAttachedAndSwitchWithTheAttachment) {
  for (bool mayflash : {false, true}) {
    // Both branches are cast to the shared base because the conditional operator needs one common
    // type, and the table getters are called through that base.
    auto mapping = mayflash ? std::static_pointer_cast<WiiTablesMapping>(make<MayflashWiiRemoteMapping>(Attachment::NONE))
                            : std::static_pointer_cast<WiiTablesMapping>(make<WiiRemoteMapping>(Attachment::NONE));
    // Column of the nunchuk table. The classic controller and the bare remote come right after it,
    // so the Wii Remote uses columns 9, 10 and 11 and the Mayflash 12, 13 and 14.
    const size_t first = mayflash ? 12 : 9;
    for (int32_t logical = -3; logical <= 45; ++logical) {
      EXPECT_EQ(mapping->getRawNunchuk(logical), expected(logical, first));
      EXPECT_EQ(mapping->getRawClassicController(logical), expected(logical, first + 1));
      EXPECT_EQ(mapping->getRawDefault(logical), expected(logical, first + 2));
    }
    EXPECT_EQ(mapping->set_attachment(Attachment::WII_CLASSIC_CONTROLLER), Attachment::WII_CLASSIC_CONTROLLER);
    // For the Wii Remote 10 differs from the 9 and 11 of its other tables. The Mayflash has 10 in
    // all three, so there it is the right stick below that shows the change.
    EXPECT_EQ(mapping->getRawID(0), 10);
    EXPECT_EQ(mapping->getAnalogStick(20), mayflash ? id::MayflashWiiRemoteID::RIGHT_ANALOG_STICK() : id::WiiRemoteID::RIGHT_ANALOG_STICK());
    mapping->set_attachment(Attachment::WII_NUNCHUCK);
    EXPECT_EQ(mapping->getAnalogStick(20), nullptr);
    // Id 38 is mapped only while the classic controller is attached (32 on the Wii Remote, 30 on
    // the Mayflash), so -1 shows that the classic table is no longer in use.
    EXPECT_EQ(mapping->getRawID(38), -1);
  }
  // Made without an attachment: NONE, and no sticks until one is set.
  auto bare = make<WiiRemoteMapping>();
  EXPECT_EQ(bare->get_attachment(), Attachment::NONE);
  EXPECT_EQ(bare->leftStick, nullptr);
  // Buttons resolve even without sticks: 11 is the value of row 0 in the column for a Wii Remote
  // with nothing attached.
  EXPECT_EQ(bare->getRawID(0), 11);
  EXPECT_TRUE(bare->supportsMotion);
}

// The base class keeps the attachment it is given but answers -1, null or false to everything
// asked here. A fixed table keeps it too, without letting it change an answer.
TEST(GamepadMappings, TheBaseMapsNothingAndFixedTablesIgnoreTheAttachment) {
  auto base = make<CvxGamepadMapping>(Attachment::WII_NUNCHUCK);
  EXPECT_EQ(base->get_attachment(), Attachment::WII_NUNCHUCK);
  for (int32_t logical = -3; logical <= 45; ++logical) EXPECT_EQ(base->getRawID(logical), -1);
  EXPECT_FALSE(base->isAxisFlipped(1));
  EXPECT_FALSE(base->supportsMotion || base->supportsPointer);
  EXPECT_EQ(base->getAnalogStick(19), nullptr);
  auto xinput = make<XInputMapping>(Attachment::WII_CLASSIC_CONTROLLER);
  EXPECT_EQ(xinput->get_attachment(), Attachment::WII_CLASSIC_CONTROLLER);
  // The same 6 as in the XInput column, which is made without an attachment.
  EXPECT_EQ(xinput->getRawID(0), 6);
}

// Direction ids never share an id with the 21 controls, nor between two sticks of one model.
TEST(GamepadRawIDs, StickDirectionsAreTheirOwnButtons) {
  using namespace id;
  // Models with a stick on both sides. The Joy-Cons are left out because columns() expects no
  // right stick of them, which leaves no pair to compare.
  const std::vector<std::pair<StickRecord, StickRecord>> models = {
      {XInputID::LEFT_ANALOG_STICK(), XInputID::RIGHT_ANALOG_STICK()},
      {PS4ID::LEFT_ANALOG_STICK(), PS4ID::RIGHT_ANALOG_STICK()},
      {PSVitaID::LEFT_ANALOG_STICK(), PSVitaID::RIGHT_ANALOG_STICK()},
      {LogitechID::LEFT_ANALOG_STICK(), LogitechID::RIGHT_ANALOG_STICK()},
      {OUYAID::LEFT_ANALOG_STICK(), OUYAID::RIGHT_ANALOG_STICK()},
      {MFiID::LEFT_ANALOG_STICK(), MFiID::RIGHT_ANALOG_STICK()},
      {SwitchProID::LEFT_ANALOG_STICK(), SwitchProID::RIGHT_ANALOG_STICK()},
      {WiiRemoteID::LEFT_ANALOG_STICK(), WiiRemoteID::RIGHT_ANALOG_STICK()},
      {MayflashWiiRemoteID::LEFT_ANALOG_STICK(), MayflashWiiRemoteID::RIGHT_ANALOG_STICK()},
  };
  for (const auto& [left, right] : models) {
    for (int32_t a : {left->rawUp, left->rawDown, left->rawLeft, left->rawRight}) {
      // 21 is the first id after the controls, which take 0 to 20. A lower direction id would make
      // a stick movement read as a real button.
      EXPECT_GE(a, 21);
      for (int32_t b : {right->rawUp, right->rawDown, right->rawLeft, right->rawRight}) EXPECT_NE(a, b);
    }
    EXPECT_EQ(left->mode, CvxAnalogToDigitalMode::BOTH);
    EXPECT_EQ(left->digitalThreshold, 0.5);
  }
  // The remote's d-pad is described by a stick record too, but one that yields digital directions
  // only, unlike the real sticks above.
  EXPECT_EQ(WiiRemoteID::REMOTE_DPAD()->mode, CvxAnalogToDigitalMode::ONLY_DIGITAL);
  // The same 22 that kExpected gives for logical id 11 on a Mayflash with nothing attached, so the
  // record and the table agree on the up direction.
  EXPECT_EQ(MayflashWiiRemoteID::REMOTE_DPAD()->rawUp, 22);
}

TEST(GamepadAnalogStick, SettingsFillOnlyWhatTheyGive) {
  auto bare = make<CvxGamepadAnalogStick>(2, 3);
  // Compared as two lists so that one check covers both axes and the four directions, which stay
  // -1 without settings.
  EXPECT_EQ(std::vector<int32_t>({bare->x, bare->y, bare->rawUp, bare->rawDown, bare->rawLeft, bare->rawRight}),
            std::vector<int32_t>({2, 3, -1, -1, -1, -1}));
  CvxGamepadAnalogStick::Settings settings;
  settings.up = 30.9;  // truncated
  // Truncation goes toward zero, so -7.5 becomes -7 and not -8. The negative value also shows that
  // a given setting is kept even below zero.
  settings.right = -7.5;
  auto some = make<CvxGamepadAnalogStick>(0, 1, settings);
  EXPECT_EQ(some->rawUp, 30);
  EXPECT_EQ(some->rawRight, -7);
  EXPECT_EQ(some->rawDown, -1);
  EXPECT_EQ(some->digitalThreshold, 0.5);
  EXPECT_EQ(some->mode, CvxAnalogToDigitalMode::BOTH);
}

// Compares the dynamic class of each pad's mapping with the expected one. UNKNOWN and LOGITECH
// expect XInputMapping, though a LogitechMapping exists and has its own column above.
TEST(GamepadModels, EachModelGetsItsMappingAndUnknownAndLogitechReadTheControllerLayout) {
  const std::vector<std::pair<CvxGamepadModel, std::type_index>> models = {
      {CvxGamepadModel::OUYA, typeid(OUYAMapping)}, {CvxGamepadModel::PS4, typeid(PS4Mapping)},
      {CvxGamepadModel::PSVITA, typeid(PSVitaMapping)}, {CvxGamepadModel::XINPUT, typeid(XInputMapping)},
      {CvxGamepadModel::MAYFLASH_WII_REMOTE, typeid(MayflashWiiRemoteMapping)},
      {CvxGamepadModel::WII_REMOTE, typeid(WiiRemoteMapping)}, {CvxGamepadModel::MFI, typeid(MFiMapping)},
      {CvxGamepadModel::SWITCH_PRO, typeid(SwitchProMapping)},
      {CvxGamepadModel::SWITCH_JOYCON_LEFT, typeid(SwitchJoyconLeftMapping)},
      {CvxGamepadModel::SWITCH_JOYCON_RIGHT, typeid(SwitchJoyconRightMapping)},
      {CvxGamepadModel::UNKNOWN, typeid(XInputMapping)}, {CvxGamepadModel::LOGITECH, typeid(XInputMapping)},
  };
  for (const auto& [model, mappingClass] : models) {
    auto pad = make<CvxGamepad>(0, nullptr, model);
    // typeid gives the dynamic class only for an expression of the polymorphic type itself;
    // applied to the smart pointer it would name the pointer type.
    const CvxGamepadMapping& mapping = *pad->mapping;
    EXPECT_EQ(std::type_index(typeid(mapping)), mappingClass) << toString(model);
    EXPECT_EQ(pad->get_model(), model);
    EXPECT_EQ(pad->detectedModel, model);
  }
  auto pad = make<CvxGamepad>(0);
  EXPECT_EQ(pad->get_model(), CvxGamepadModel::XINPUT);
  pad->set_model(CvxGamepadModel::PS4);
  // PS4 maps logical id 10 to 11 where XInput has -1, so this shows that set_model replaced the
  // mapping. The detected model below must stay what it was at construction.
  EXPECT_EQ(pad->mapping->getRawID(10), 11);
  EXPECT_EQ(pad->detectedModel, CvxGamepadModel::XINPUT);
}

} // namespace
