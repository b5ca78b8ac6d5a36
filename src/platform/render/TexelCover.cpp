#include "render/TexelCover.h"

#include <algorithm>

namespace render {

TexelCover::TexelCover(const uint32_t* texels, int32_t width, int32_t height, uint32_t shows) {
  if (!texels || width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  columns_ = (width + kCell - 1) / kCell;
  rows_ = (height + kCell - 1) / kCell;
  marked_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* row = texels + static_cast<size_t>(y) * static_cast<size_t>(width);
    uint8_t* cells = marked_.data() + static_cast<size_t>(y / kCell) * static_cast<size_t>(columns_);
    for (int32_t x = 0; x < width; ++x)
      if ((row[x] & shows) != 0) cells[x / kCell] = 1;
  }
}

TexelCover::Box TexelCover::trim(const Box& box, int32_t margin) const {
  // Past the bitmap's edge a clamped sample repeats the edge texels: such a box stays whole.
  if (!known() || box.x < 0 || box.y < 0 || box.width > width_ - box.x || box.height > height_ - box.y) return box;
  if (box.empty()) return {};
  const int32_t left = box.x, top = box.y, right = box.x + box.width, bottom = box.y + box.height;
  int32_t firstColumn = columns_, lastColumn = -1, firstRow = rows_, lastRow = -1;
  const int32_t column0 = left / kCell, column1 = (right - 1) / kCell;
  for (int32_t row = top / kCell; row <= (bottom - 1) / kCell; ++row) {
    const uint8_t* cells = marked_.data() + static_cast<size_t>(row) * static_cast<size_t>(columns_);
    for (int32_t column = column0; column <= column1; ++column) {
      if (!cells[column]) continue;
      firstColumn = std::min(firstColumn, column);
      lastColumn = std::max(lastColumn, column);
      firstRow = std::min(firstRow, row);
      lastRow = row;
    }
  }
  if (lastRow < 0) return {};
  const int32_t x0 = std::max(box.x, firstColumn * kCell - margin);
  const int32_t y0 = std::max(box.y, firstRow * kCell - margin);
  const int32_t x1 = std::min(box.x + box.width, (lastColumn + 1) * kCell + margin);
  const int32_t y1 = std::min(box.y + box.height, (lastRow + 1) * kCell + margin);
  return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace render
