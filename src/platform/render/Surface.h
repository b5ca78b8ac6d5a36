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
  std::vector<uint32_t> release();
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint32_t* row(int32_t y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
  const uint32_t* row(int32_t y) const { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
  std::vector<uint32_t>& pixels() { return pixels_; }
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  uint32_t pixel(int32_t x, int32_t y) const;  // premultiplied RGBA8; 0 outside

private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint32_t> pixels_;
};

} // namespace render
