#pragma once
// Where a bitmap's texels show, in cells of 8 × 8 that each keep the box of their texels that show
// (premultiplied: is not 0; straight: has alpha above 0). A rectangle of the bitmap trimmed to
// those boxes draws the same pixels as the whole rectangle under source-over (the texels left out
// add nothing), and a sprite's frame is mostly transparent around the figure: the driver then
// shades only the part that shows.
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
  // The part of box that holds every texel of it that shows, grown by margin texels on each side
  // within box (a smoothed sample reaches a texel beyond its own); empty when nothing shows. A
  // box reaching past the bitmap, or a cover not known, gives the box back whole.
  Box trim(const Box& box, int32_t margin) const;

private:
  int32_t width_ = 0, height_ = 0;
  int32_t columns_ = 0, rows_ = 0;  // of cells
  // A cell's box of texels that show, as its first and last column and row within the cell, three
  // bits each, with kMarked set; 0 when none shows. Row-major.
  std::vector<uint16_t> cells_;
  static constexpr uint16_t kMarked = 1u << 12;
};

} // namespace render
