#include "render/TexelCover.h"

#include <algorithm>
#include <climits>

namespace render {

namespace {

constexpr int32_t kBits = 3;  // a place within a cell
constexpr uint16_t kPlace = (1u << kBits) - 1;

uint16_t packed(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return static_cast<uint16_t>(x0 | y0 << kBits | x1 << 2 * kBits | y1 << 3 * kBits);
}

} // namespace

TexelCover::TexelCover(const uint32_t* texels, int32_t width, int32_t height, uint32_t shows) {
  if (!texels || width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  columns_ = (width + kCell - 1) / kCell;
  rows_ = (height + kCell - 1) / kCell;
  cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* row = texels + static_cast<size_t>(y) * static_cast<size_t>(width);
    uint16_t* cells = cells_.data() + static_cast<size_t>(y / kCell) * static_cast<size_t>(columns_);
    const int32_t inY = y % kCell;
    for (int32_t x = 0; x < width; ++x) {
      if ((row[x] & shows) == 0) continue;
      uint16_t& cell = cells[x / kCell];
      const int32_t inX = x % kCell;
      if (!cell) {
        cell = kMarked | packed(inX, inY, inX, inY);
        continue;
      }
      // Rows come in order: the first row stays, the last is this one.
      const int32_t x0 = std::min<int32_t>(cell & kPlace, inX), x1 = std::max<int32_t>(cell >> 2 * kBits & kPlace, inX);
      cell = kMarked | packed(x0, cell >> kBits & kPlace, x1, inY);
    }
  }
}

TexelCover::Box TexelCover::shown(const Box& within) const {
  if (!known()) return within;
  const int32_t left = std::max(within.x, 0), top = std::max(within.y, 0);
  const auto right = static_cast<int32_t>(std::min<int64_t>(width_, int64_t(within.x) + within.width));
  const auto bottom = static_cast<int32_t>(std::min<int64_t>(height_, int64_t(within.y) + within.height));
  if (right <= left || bottom <= top) return {};
  // The texels that show in the cells the box meets; those of a cell it only partly covers may
  // lie outside it, and the box limits them below.
  int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  const int32_t column0 = left / kCell, column1 = (right - 1) / kCell;
  for (int32_t row = top / kCell; row <= (bottom - 1) / kCell; ++row) {
    const uint16_t* cells = cells_.data() + static_cast<size_t>(row) * static_cast<size_t>(columns_);
    for (int32_t column = column0; column <= column1; ++column) {
      const uint16_t cell = cells[column];
      if (!cell) continue;
      x0 = std::min(x0, column * kCell + (cell & kPlace));
      y0 = std::min(y0, row * kCell + (cell >> kBits & kPlace));
      x1 = std::max(x1, column * kCell + (cell >> 2 * kBits & kPlace) + 1);
      y1 = std::max(y1, row * kCell + (cell >> 3 * kBits & kPlace) + 1);
    }
  }
  if (x1 < 0) return {};
  x0 = std::max(left, x0);
  y0 = std::max(top, y0);
  x1 = std::min(right, x1);
  y1 = std::min(bottom, y1);
  if (x1 <= x0 || y1 <= y0) return {};  // what shows in those cells lies outside the box
  return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace render
