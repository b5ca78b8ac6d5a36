/*
 * Turns a logical id into a raw id, from the fixed array or from a stick record's directions.
 */
#include "corvexa/input/gamepad/mappings/MappingTable.h"

namespace corvexa::input::gamepad::mappings {

namespace {

// Up, right, down, left, as the logical ids order them.
int32_t direction(StickAccessor record, int32_t step) {
  // The accessor is called at each lookup, so the record's present direction ids are used.
  const id::StickRecord stick = record ? record() : nullptr;
  if (!stick) return -1;
  switch (step) {
  case 0: return stick->rawUp;
  case 1: return stick->rawRight;
  case 2: return stick->rawDown;
  default: return stick->rawLeft;
  }
}

} // namespace

// Ids 34 to 37 are the left stick and 38 to 41 the right: 39 becomes step 1, the right stick's
// rawRight. Negative ids, 32, 33 and anything above 41 give -1.
int32_t rawIDFromColumn(const MappingColumn& column, int32_t logicalID) {
  if (logicalID >= 0 && logicalID < static_cast<int32_t>(column.fixed.size()))
    return column.fixed[static_cast<size_t>(logicalID)];
  if (logicalID >= 34 && logicalID <= 37) return direction(column.left, logicalID - 34);
  if (logicalID >= 38 && logicalID <= 41) return direction(column.right, logicalID - 38);
  return -1;
}

} // namespace corvexa::input::gamepad::mappings
