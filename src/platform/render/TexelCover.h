#pragma once
// Where a bitmap's texels show, in cells of 8 × 8 that each keep the box of their texels that show
// (premultiplied: is not 0; straight: has alpha above 0). A sprite's frame is mostly transparent
// around the figure, and what leaves those texels out draws less: a copy of texels one for one
// cut to the box where they show writes the same pixels under source-over; a drawing that
// samples them must grow the box by all that its sampling and rasterising can reach (the GL
// renderer's QuadCut).
#include <cstdint>
#include <vector>

namespace render {

class TexelCover {
public:
  static constexpr int32_t kCell = 8;

  struct Box {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
  };

  TexelCover() = default;
  // Texels, row-major, width × height; a texel shows where any of the bits of shows is set.
  static constexpr uint32_t kPremultiplied = 0xFFFFFFFFu, kStraight = 0xFF000000u;
  TexelCover(const uint32_t* texels, int32_t width, int32_t height, uint32_t shows = kPremultiplied);

  bool known() const { return columns_ > 0; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // A box within `within` (cut to the bitmap) that holds every texel there that shows: their own
  // box, or a little more where a cell's box reaches past `within`; empty when none shows there.
  // A cover not known gives `within` back whole.
  Box shown(const Box& within) const;

private:
  int32_t width_ = 0, height_ = 0;
  int32_t columns_ = 0, rows_ = 0;  // of cells
  // A cell's box of texels that show, as its first and last column and row within the cell, three
  // bits each, with kMarked set; 0 when none shows. Row-major.
  std::vector<uint16_t> cells_;
  static constexpr uint16_t kMarked = 1u << 12;
};

} // namespace render
