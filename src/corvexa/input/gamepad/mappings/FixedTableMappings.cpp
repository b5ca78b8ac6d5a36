/*
 * Serves nine models from one table of raw ids, one column per model. The first lookup builds all
 * nine model entries, each joining its column to its stick accessors and flags, and they are kept
 * for the rest of the run. A mapping holds only its table number: initValues copies the sticks and
 * flags into the base's fields, while raw id and flip queries go back to the shared entry each
 * time.
 */
#include "corvexa/input/gamepad/mappings/FixedTableMappings.h"

#include <array>

#include "corvexa/input/gamepad/CvxGamepadInputID.h"
#include "corvexa/input/gamepad/mappings/MappingTable.h"

namespace corvexa::input::gamepad::mappings {

namespace {

using ID = CvxGamepadInputID;
using Row = TableRow<9>;

// Columns: XInput, PS4, PSVita, Logitech, OUYA, MFi, SwitchPro, Joy-Con left, Joy-Con right.
// The rows 34 to 41 are not here: they read the stick records of the model's raw-id class.
const std::initializer_list<Row> kRows = {
    {ID::A, 6, 6, 6, 1, 6, 6, 6, 6, 6},
    {ID::B, 7, 7, 7, 2, 7, 7, 7, 7, 7},
    {ID::X, 8, 8, 8, 0, 8, 8, 8, 8, 8},
    {ID::Y, 9, 9, 9, 3, 9, 9, 9, 9, 9},
    {ID::LEFT_SHOULDER, 15, 15, 15, 4, 15, 15, 15, 15, 15},
    {ID::RIGHT_SHOULDER, 16, 16, 16, 5, 16, 16, 16, 16, 16},
    {ID::BACK, 10, 10, 10, 8, -1, 10, 10, -1, -1},
    {ID::START, 12, 12, 12, 9, -1, 12, 12, 12, 12},
    {ID::LEFT_STICK_PRESS, 13, 13, -1, 10, 13, 13, 13, 13, 13},
    {ID::RIGHT_STICK_PRESS, 14, 14, -1, 11, 14, 14, 14, -1, -1},
    {ID::GUIDE, -1, 11, -1, -5, 16777234, 11, 11, -1, 11},  // -5 and 16777234 name no control
    {ID::DPAD_UP, 17, 17, 17, 16, 17, 17, 17, -1, -1},
    {ID::DPAD_DOWN, 18, 18, 18, 17, 18, 18, 18, -1, -1},
    {ID::DPAD_LEFT, 19, 19, 19, 18, 19, 19, 19, -1, -1},
    {ID::DPAD_RIGHT, 20, 20, 20, 19, 20, 20, 20, -1, -1},
    {ID::LEFT_TRIGGER, 4, 4, -1, 6, 4, 4, 4, 4, -1},
    {ID::RIGHT_TRIGGER, 5, 5, -1, 7, 5, 5, 5, -1, 5},
    {ID::MODEL_EXTRA_1, -1, -1, -1, -1, -1, -1, 21, 10, 10},
};

// One entry per table, shared by all mappings of that model.
struct Model {
  MappingColumn column;
  bool supportsMotion;
  bool supportsPointer;
  bool flipsStickY;  // the vertical axes of both sticks read inverted
};

// The column is counted from 0 without the leading logical id, so fixedColumn reads row[column +
// 1]: for Logitech, column 3, the A row gives row[4], which is 1. A row needs all nine raw ids,
// since a missing one would become 0, not -1.
Model model(size_t column, StickAccessor left, StickAccessor right, bool motion, bool pointer, bool flips = false) {
  return Model{MappingColumn{fixedColumn<9>(kRows, column), left, right}, motion, pointer, flips};
}

// The enum value is used directly as an index, without a range check, so the Table order, the
// entries here and their column numbers must stay in step.
const Model& modelOf(FixedTableMapping::Table table) {
  static const std::array<Model, 9> models = {
      model(0, &id::XInputID::LEFT_ANALOG_STICK, &id::XInputID::RIGHT_ANALOG_STICK, false, false),
      model(1, &id::PS4ID::LEFT_ANALOG_STICK, &id::PS4ID::RIGHT_ANALOG_STICK, true, true),
      model(2, &id::PSVitaID::LEFT_ANALOG_STICK, &id::PSVitaID::RIGHT_ANALOG_STICK, false, false, true),
      model(3, &id::LogitechID::LEFT_ANALOG_STICK, &id::LogitechID::RIGHT_ANALOG_STICK, false, false),
      model(4, &id::OUYAID::LEFT_ANALOG_STICK, &id::OUYAID::RIGHT_ANALOG_STICK, false, false),
      model(5, &id::MFiID::LEFT_ANALOG_STICK, &id::MFiID::RIGHT_ANALOG_STICK, false, false),
      model(6, &id::SwitchProID::LEFT_ANALOG_STICK, &id::SwitchProID::RIGHT_ANALOG_STICK, true, false),
      model(7, &id::SwitchJoyconLeftID::LEFT_ANALOG_STICK, nullptr, true, false),
      model(8, &id::SwitchJoyconRightID::LEFT_ANALOG_STICK, nullptr, true, false),
  };
  return models[static_cast<size_t>(table)];
}

} // namespace

void FixedTableMapping::initValues() {
  const Model& m = modelOf(table_);
  leftStick = m.column.left ? m.column.left() : nullptr;
  // Both Joy-Cons have no right accessor, so their right stick stays null and the logical ids 38
  // to 41 give -1.
  rightStick = m.column.right ? m.column.right() : nullptr;
  supportsMotion = m.supportsMotion;
  supportsPointer = m.supportsPointer;
}

int32_t FixedTableMapping::getRawID(int32_t logicalID) const { return rawIDFromColumn(modelOf(table_).column, logicalID); }

// Compares with the y axis of each stick record. For the PSVita those are 1 and 3, so raw axes 1
// and 3 are flipped and 0 and 2 are not; the other models return early.
bool FixedTableMapping::isAxisFlipped(int32_t rawAxisID) const {
  const Model& m = modelOf(table_);
  if (!m.flipsStickY) return false;
  for (StickAccessor record : {m.column.left, m.column.right})
    if (record && record() && record()->y == rawAxisID) return true;
  return false;
}

} // namespace corvexa::input::gamepad::mappings
