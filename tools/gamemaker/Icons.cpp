#include "gamemaker/Icons.h"

#include <numbers>

#include "gamemaker/Figure.h"

namespace gamemaker {

using media::Point;
using media::Shape;

namespace {

constexpr double kPi = std::numbers::pi;

Shape speaker(double left) {
  return Shape::roundedRect(left + 10, 28, 16, 24, 3) |
         Shape::polygon({{left + 20, 28}, {left + 40, 12}, {left + 40, 68}, {left + 20, 52}});
}

} // namespace

media::Canvas volumeImage() {
  media::Canvas canvas(160, 80);
  const media::Color white = media::rgb(0xFFFFFF);
  canvas.fill(speaker(0), white);
  for (double radius : {14.0, 26.0})
    canvas.fill(Shape::polyline(media::arcPoints({42, 40}, radius, -kPi / 3.6, kPi / 3.6, 16), 6), white);
  canvas.fill(speaker(80), white);
  canvas.fill(Shape::capsule({128, 28}, {150, 52}, 7) | Shape::capsule({150, 28}, {128, 52}, 7), white);
  return canvas;
}

media::Canvas videoIcon() {
  media::Canvas canvas(64, 48);
  canvas.fill(Shape::roundedRect(2, 4, 60, 40, 12), media::rgb(0xF0445A));
  canvas.fill(Shape::roundedRect(6, 6, 52, 3, 1.5), media::rgb(0xFFFFFF, 0.25));
  canvas.fill(Shape::polygon({{25, 14}, {43, 24}, {25, 34}}) | Shape::circle({27, 16}, 2) | Shape::circle({27, 32}, 2),
              media::rgb(0xFFFFFF));
  return canvas;
}

media::Canvas socialIcon() {
  media::Canvas canvas(48, 48);
  canvas.fill(Shape::circle({24, 24}, 22), media::rgb(0x3A9BEF));
  const media::Color white = media::rgb(0xFFFFFF);
  // Body and head, a wing lifted over the back, a beak and a tail.
  canvas.fill(ellipse({23, 27}, 11, 8, -0.35) | Shape::circle({31, 19}, 6) |
                  Shape::polygon({{36, 17}, {42, 18}, {36, 21}}) | Shape::polygon({{14, 30}, {6, 26}, {10, 34}}),
              white);
  canvas.fill(ellipse({20, 22}, 7, 4, -0.9), white);
  canvas.fill(Shape::circle({32, 18}, 1.4), media::rgb(0x3A9BEF));
  return canvas;
}

} // namespace gamemaker
