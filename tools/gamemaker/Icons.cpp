/*
 * Draws two small icons by filling shapes onto a canvas, later fills painting over earlier ones.
 * Parts sharing a colour are joined with | first, while - and & cut shapes down.
 */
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
  // The arcs open 50 degrees either side of straight right, and the outer one ends before x 80,
  // where the second frame starts.
  for (double radius : {14.0, 26.0})
    canvas.fill(Shape::polyline(media::arcPoints({42, 40}, radius, -kPi / 3.6, kPi / 3.6, 16), 6), white);
  canvas.fill(speaker(80), white);
  canvas.fill(Shape::capsule({128, 28}, {150, 52}, 7) | Shape::capsule({150, 28}, {128, 52}, 7), white);
  return canvas;
}

media::Canvas webIcon() {
  media::Canvas canvas(48, 48);
  const Point centre{24, 24};
  canvas.fill(Shape::circle(centre, 22), media::rgb(0x2E9E83));
  // The globe's rim, a meridian seen from the side and one face on, the equator and two parallels.
  constexpr double r = 16, w = 2.6;
  const Shape lines = Shape::ring(centre, r, r - w) | (ellipse(centre, 7, r) - ellipse(centre, 7 - w, r - w)) |
                      Shape::rect(24 - w / 2, 24 - r, w, 2 * r) | Shape::rect(24 - r, 24 - w / 2, 2 * r, w) |
                      Shape::rect(24 - r, 16 - w / 2, 2 * r, w) | Shape::rect(24 - r, 32 - w / 2, 2 * r, w);
  // The parallels are drawn 32 wide, but 8 pixels off centre the disc reaches only about 13.9 to
  // each side, so this intersection trims their ends to the rim.
  canvas.fill(lines & Shape::circle(centre, r), media::rgb(0xFFFFFF));
  return canvas;
}

} // namespace gamemaker
