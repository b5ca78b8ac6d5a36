#pragma once
// A frame drawn on the CPU as a window takes it: rows of 0xAARRGGBB pixels, written straight into
// the window's own memory, so that a frame is converted once, where it is shown.
#include <cstdint>

namespace render {

class FrameRows {
public:
  virtual ~FrameRows() = default;
  virtual int32_t frameWidth() const = 0;
  virtual int32_t frameHeight() const = 0;
  // count pixels of row y from column x on (inside the frame) into out.
  virtual void writeRow(int32_t x, int32_t y, int32_t count, uint32_t* out) const = 0;
};

} // namespace render
