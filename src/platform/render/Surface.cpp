/*
 * Keeps a row-major buffer for rows top_ to bottom_ − 1 of an image, so row y starts (y − top_) ×
 * width_ pixels in.
 */
#include "render/Surface.h"

#include <algorithm>

#include "render/OpaqueRuns.h"

namespace render {

void Surface::resize(int32_t width, int32_t height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  top_ = 0;
  bottom_ = height_;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

void Surface::adopt(int32_t width, int32_t height, std::vector<uint32_t>&& pixels) {
  adoptRows(width, height, 0, height, std::move(pixels));
}

void Surface::adoptRows(int32_t width, int32_t height, int32_t top, int32_t bottom, std::vector<uint32_t>&& rows) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  top_ = std::clamp(top, 0, height_);
  // Clamped from top_ up, so the row count cannot go negative: top 5 and bottom 3 in a height of
  // 10 hold no rows.
  bottom_ = std::clamp(bottom, top_, height_);
  pixels_ = std::move(rows);
  // A short buffer is filled up with transparent black and a long one loses its tail, so each held
  // row lies inside it.
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(bottom_ - top_), 0);
}

std::vector<uint32_t> Surface::release() {
  // With no rows held, pixel() answers 0 everywhere instead of reading the buffer given away.
  width_ = height_ = top_ = bottom_ = 0;
  return std::move(pixels_);
}

// 16 bytes a store: std::fill stores the frame's half a million pixels one by one.
void Surface::clear(uint32_t rgba) { fillRun(pixels_.data(), rgba, pixels_.size()); }

uint32_t Surface::pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < top_ || x >= width_ || y >= bottom_) return 0;
  return row(y)[x];
}

} // namespace render
