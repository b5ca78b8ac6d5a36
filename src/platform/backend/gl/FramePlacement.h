#pragma once
// Where a frame sits in the framebuffer: at its top left, pixel for pixel. GL counts rows from the
// bottom, so the drawable's height places it. Every viewport the GL back end sets is this one.
#include <cstdint>

namespace backend::gl {

struct FramePlacement {
  int32_t x, y, width, height;  // GL window coordinates
};

inline FramePlacement placeFrame(int32_t frameWidth, int32_t frameHeight, int32_t drawableHeight) {
  return {0, drawableHeight - frameHeight, frameWidth, frameHeight};
}

} // namespace backend::gl
