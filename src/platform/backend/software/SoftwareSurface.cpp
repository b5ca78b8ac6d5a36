/*
 * Keeps a frame's pixels in one vector whose length resize and adopt hold at width times height,
 * with negative sides taken as 0. adopt and release move the vector in and out, so a frame changes
 * owner without a copy.
 */
#include "backend/software/SoftwareSurface.h"

#include <algorithm>

#include "backend/software/PixelMath.h"
#include "lumo/display/BitmapData.h"
#include "runtime/Make.h"

namespace backend::software {

void SoftwareSurface::resize(int32_t width, int32_t height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

void SoftwareSurface::adopt(int32_t width, int32_t height, std::vector<uint32_t>&& pixels) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_ = std::move(pixels);
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

// Leaves an empty surface: with both sides 0, pixel answers 0 for every point until resize or
// adopt.
std::vector<uint32_t> SoftwareSurface::release() {
  width_ = 0;
  height_ = 0;
  return std::move(pixels_);
}

void SoftwareSurface::clear(uint32_t rgba) { std::fill(pixels_.begin(), pixels_.end(), rgba); }

uint32_t SoftwareSurface::pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return row(y)[x];
}

std::shared_ptr<lumo::display::BitmapData> SoftwareSurface::toBitmapData() const {
  auto bitmap = runtime::make<lumo::display::BitmapData>(width_, height_, true, 0u);
  uint32_t* out = bitmap->__pixelsForWrite();
  // Surface pixels are premultiplied, so each is converted on its way out.
  for (size_t i = 0; i < pixels_.size(); ++i) out[i] = unpremultiply(pixels_[i]);
  return bitmap;
}

} // namespace backend::software
