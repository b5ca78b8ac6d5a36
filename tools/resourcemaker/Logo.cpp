/*
 * Holds the logo as five polygons and derives four small pictures from its colours and proportions
 * or from plain radial gradients. The two logo pictures share one painter and differ only in
 * canvas size and scale, while the glow and vignette compute each pixel from its distance to the
 * centre.
 */
#include "resourcemaker/Logo.h"

#include <algorithm>
#include <cmath>

namespace resourcemaker {

using media::Canvas;
using media::Point;
using media::Shape;

const std::vector<LogoPart>& logoParts() {
  static const std::vector<LogoPart> parts = {
      {0x00B922, {{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87}, {50, 87}, {13, 51}, {13, 50}}},
      {0xFFC132, {{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}}},
      {0xF5274E, {{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}}},
      {0x3641FF, {{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}}},
      {0x04CDFB, {{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}}},
  };
  return parts;
}

// With a clip, each part is cut to the intersection before filling, so nothing lands outside it.
void paintLogo(Canvas& canvas, double scale, Point offset, const Shape* clip) {
  for (const LogoPart& part : logoParts()) {
    Shape shape = Shape::polygon(media::transformed(part.points, scale, offset));
    if (clip != nullptr) shape = shape & *clip;
    canvas.fill(shape, media::rgb(part.color));
  }
}

Canvas defaultSpriteImage() {
  Canvas canvas(16, 16);
  // The 100-unit grid times 0.16 exactly fills 16 pixels.
  paintLogo(canvas, 0.16, {0, 0});
  return canvas;
}

Canvas logoImage() {
  Canvas canvas(100, 100);
  paintLogo(canvas, 1.0, {0, 0});
  return canvas;
}

Canvas logoLightImage() {
  Canvas canvas(64, 64);
  canvas.paintEach([](double x, double y) {
    const double distance = std::hypot(x - 32, y - 32) / 32;
    const double t = std::clamp(1 - distance, 0.0, 1.0);
    // Smooth at both ends: full at the centre, no visible rim at the edge.
    return media::rgb(0x006EA1, t * t * (3 - 2 * t));
  });
  return canvas;
}

Canvas logoCornersImage() {
  Canvas canvas(64, 64);
  // Distance from the centre to (0.5, 0.5), where the darkening peaks at 224/255; within radius 16
  // it stays fully transparent.
  const double corner = std::hypot(31.5, 31.5);
  canvas.paintEach([corner](double x, double y) {
    const double distance = std::hypot(x - 32, y - 32);
    const double t = std::clamp((distance - 16) / (corner - 16), 0.0, 1.0);
    return media::rgb(0x000000, 224.0 / 255.0 * t * t);
  });
  return canvas;
}

} // namespace resourcemaker
