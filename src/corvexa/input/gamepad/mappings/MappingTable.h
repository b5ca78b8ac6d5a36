#pragma once
// One column of a model's table: fixed raw ids for the logical ids 0 to 31,
// and the stick records whose directions the rows 34 to 41 read at each call.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "corvexa/input/gamepad/id/RawIDs.h"

namespace corvexa::input::gamepad::mappings {

using StickAccessor = id::StickRecord& (*)();

struct MappingColumn {
  std::array<int32_t, 32> fixed{};  // by logical id; -1 where the table has nothing
  StickAccessor left = nullptr;     // null: the rows 34 to 37 give -1
  StickAccessor right = nullptr;    // null: the rows 38 to 41 give -1
};

// A table written as the rows read: the logical id, then one raw id per column.
template <size_t Columns>
using TableRow = std::array<int32_t, Columns + 1>;

template <size_t Columns>
std::array<int32_t, 32> fixedColumn(std::initializer_list<TableRow<Columns>> rows, size_t column) {
  std::array<int32_t, 32> out;
  out.fill(-1);
  for (const TableRow<Columns>& row : rows) out[static_cast<size_t>(row[0])] = row[column + 1];
  return out;
}

int32_t rawIDFromColumn(const MappingColumn& column, int32_t logicalID);

} // namespace corvexa::input::gamepad::mappings
