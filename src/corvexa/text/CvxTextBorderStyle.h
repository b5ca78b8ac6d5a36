#pragma once
// How a text sprite draws a border around its glyphs.
#include <cstdint>

namespace corvexa::text {

enum class CvxTextBorderStyle : int32_t {
  NONE = 0,          // no border
  SHADOW = 1,        // copies shifted down and right, beneath the text
  OUTLINE = 2,       // copies shifted in eight directions
  OUTLINE_FAST = 3,  // copies shifted in the four diagonal directions only
};

} // namespace corvexa::text
