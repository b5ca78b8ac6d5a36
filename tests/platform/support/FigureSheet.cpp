/*
 * Paints nine figures into one texel array, opaque inside and at the caller's alpha on their rims,
 * then makes a bitmap of it.
 */
#include "platform/support/FigureSheet.h"

#include <vector>

#include "platform/support/RenderScenes.h"

namespace support {

std::shared_ptr<lumo::display::BitmapData> figureSheet(uint32_t fringe, int32_t padding) {
  struct Box {
    int32_t x0, y0, x1, y1;
  } figures[9] = {{0, 0, 16, 16}, {8, 0, 16, 8},  {2, 3, 14, 14}, {8, 4, 16, 12}, {0, 0, 0, 0},
                  {0, 4, 6, 12},  {0, 15, 1, 16}, {3, 0, 11, 3},  {7, 7, 9, 9}};
  const int32_t width = 48 + padding;
  std::vector<uint32_t> texels(size_t(width) * 48, 0);
  for (int32_t frame = 0; frame < 9; ++frame) {
    const Box& f = figures[frame];
    const bool round = frame == 2;
    for (int32_t y = f.y0; y < f.y1; ++y)
      for (int32_t x = f.x0; x < f.x1; ++x) {
        // Doubled distances from the centre (7.5, 8.5) keep the circle in integers: 144 is a
        // radius of 6, and texels beyond 80 join the ring.
        const int32_t dx = 2 * x - 15, dy = 2 * y - 17;
        if (round && dx * dx + dy * dy > 144) continue;
        const bool ring = x == f.x0 || y == f.y0 || x == f.x1 - 1 || y == f.y1 - 1 || (round && dx * dx + dy * dy > 80);
        const uint32_t colour = uint32_t(0x40A0E0 + 0x0B0507 * uint32_t(x + 3 * y + 11 * frame)) & 0xFFFFFFu;
        // Frame 5 starts at column 32, row 16, so its texel (0, 4) lands at (32, 20).
        texels[size_t(frame / 3 * 16 + y) * size_t(width) + size_t(frame % 3 * 16 + x)] =
            (ring ? fringe << 24 : 0xFF000000u) | colour;
      }
  }
  return bitmapOf(width, 48, texels);
}

} // namespace support
