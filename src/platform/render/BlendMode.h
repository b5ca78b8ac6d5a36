#pragma once
// Blend modes by number; the engine stores NORMAL as 10. Only NORMAL, ADD, MULTIPLY and SCREEN
// are drawn as such, every other mode draws as NORMAL.
#include <cstdint>
#include <optional>

namespace render {

enum class BlendMode : int32_t {
  ADD = 0,
  ALPHA = 1,
  DARKEN = 2,
  DIFFERENCE = 3,
  ERASE = 4,
  HARDLIGHT = 5,
  INVERT = 6,
  LAYER = 7,
  LIGHTEN = 8,
  MULTIPLY = 9,
  NORMAL = 10,
  OVERLAY = 11,
  SCREEN = 12,
  SHADER = 13,
  SUBTRACT = 14,
};

// Null, or a number outside the list, is NORMAL.
inline BlendMode blendModeOrNormal(std::optional<BlendMode> mode) {
  if (!mode) return BlendMode::NORMAL;
  auto value = static_cast<int32_t>(*mode);
  return value >= 0 && value <= 14 ? *mode : BlendMode::NORMAL;
}

// The mode a renderer actually draws.
inline BlendMode drawnBlendMode(BlendMode mode) {
  switch (mode) {
  case BlendMode::ADD:
  case BlendMode::MULTIPLY:
  case BlendMode::SCREEN: return mode;
  default: return BlendMode::NORMAL;
  }
}

} // namespace render
