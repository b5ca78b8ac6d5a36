#pragma once
// A text's horizontal alignment, held as its name; none means no alignment is given.
#include <cstdint>
#include <optional>
#include <string>

namespace corvexa::text {

using CvxTextAlign = std::optional<std::string>;

struct CvxTextAlign_Impl_ {
  static constexpr const char* LEFT = "left";
  static constexpr const char* CENTER = "center";
  static constexpr const char* RIGHT = "right";
  static constexpr const char* JUSTIFY = "justify";

  // The platform's alignment code; an exact, case-sensitive match, anything else aligns left.
  static int32_t toLumo(const CvxTextAlign& alignment);
};

} // namespace corvexa::text
