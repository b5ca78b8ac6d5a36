#pragma once
// A premultiplied RGBA8 image that a CPU renderer draws into (a window's frame, a bitmap being
// drawn into, a headless test frame), or that a GPU frame is read back into.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

class Surface {
public:
  Surface() = default;
  Surface(int32_t width, int32_t height) { resize(width, height); }

  void resize(int32_t width, int32_t height);  // the pixels become transparent black
  void clear(uint32_t rgba);
  // Takes over a buffer of width × height premultiplied pixels; release() hands it back.
  void adopt(int32_t width, int32_t height, std::vector<uint32_t>&& pixels);
  // The same for rows top … bottom − 1 of a width × height image alone, the rest not held: a
  // bitmap drawn into where one sprite can reach holds only those rows while it is drawn.
  void adoptRows(int32_t width, int32_t height, int32_t top, int32_t bottom, std::vector<uint32_t>&& rows);
  std::vector<uint32_t> release();
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // The rows held: all of them but after adoptRows.
  int32_t top() const { return top_; }
  int32_t bottom() const { return bottom_; }
  // Row y, which must be held.
  uint32_t* row(int32_t y) { return pixels_.data() + rowOffset(y); }
  const uint32_t* row(int32_t y) const { return pixels_.data() + rowOffset(y); }
  // The held rows, from top().
  std::vector<uint32_t>& pixels() { return pixels_; }
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  uint32_t pixel(int32_t x, int32_t y) const;  // premultiplied RGBA8; 0 outside or not held

private:
  size_t rowOffset(int32_t y) const { return static_cast<size_t>(y - top_) * static_cast<size_t>(width_); }

  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t top_ = 0;
  int32_t bottom_ = 0;
  std::vector<uint32_t> pixels_;
};

} // namespace render
