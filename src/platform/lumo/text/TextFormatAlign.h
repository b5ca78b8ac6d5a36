#pragma once
// Paragraph alignment codes; any other code aligns left.
#include <cstdint>

namespace lumo::text {

struct TextFormatAlign {
  static constexpr int32_t CENTER = 0;
  static constexpr int32_t END = 1;
  static constexpr int32_t JUSTIFY = 2;
  static constexpr int32_t LEFT = 3;
  static constexpr int32_t RIGHT = 4;
  static constexpr int32_t START = 5;
};

} // namespace lumo::text
