#include "resourcemaker/Cursor.h"

#include <vector>

namespace resourcemaker {

using media::Canvas;
using media::Shape;

Canvas cursorImage() {
  constexpr int kWidth = 24;
  constexpr int kHeight = 32;
  // The slope of the upper edge is just under 45 degrees, so pixel (0, 0) is inside.
  const Shape arrow = Shape::polygon(
      {{0, 0}, {17.6, 17}, {10.4, 17}, {14.6, 26.4}, {10.6, 28.2}, {6.5, 18.8}, {0, 25}});
  std::vector<bool> inside(kWidth * kHeight, false);
  auto isInside = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < kWidth && y < kHeight && inside[static_cast<size_t>(y * kWidth + x)];
  };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) inside[static_cast<size_t>(y * kWidth + x)] = arrow.contains(x + 0.5, y + 0.5);

  Canvas canvas(kWidth, kHeight);
  // Shadow first, one pixel down and right, where the arrow does not cover it.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (isInside(x - 1, y - 1) && !isInside(x, y)) canvas.blend(x, y, media::rgb(0x000000, 0.3));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!isInside(x, y)) continue;
      // Four neighbours only: a one-pixel staircase along the slanted edges.
      const bool edge = !isInside(x - 1, y) || !isInside(x + 1, y) || !isInside(x, y - 1) || !isInside(x, y + 1);
      canvas.blend(x, y, edge ? media::rgb(0x101418) : media::rgb(0xFAFAFA));
    }
  return canvas;
}

} // namespace resourcemaker
