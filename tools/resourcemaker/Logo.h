#pragma once
// The engine's five-coloured logo on its 100 × 100 grid, and pictures made from it.
#include <cstdint>
#include <vector>

#include "media/Canvas.h"

namespace resourcemaker {

struct LogoPart {
  uint32_t color; // 0xRRGGBB
  std::vector<media::Point> points;
};

// In drawing order: the green centre square, then the yellow, red, blue and cyan corners.
const std::vector<LogoPart>& logoParts();

// Paints the logo scaled by scale from the grid origin, moved by offset; clip limits it when given.
void paintLogo(media::Canvas& canvas, double scale, media::Point offset, const media::Shape* clip = nullptr);

media::Canvas defaultSpriteImage(); // 16 × 16
media::Canvas logoImage();          // 100 × 100
media::Canvas logoLightImage();     // 64 × 64 glow
media::Canvas logoCornersImage();   // 64 × 64 vignette

} // namespace resourcemaker
