/*
 * Paints two fixed pictures in code: a 100 × 100 loudspeaker box and the 433 × 121 frame of a
 * level bar. Both functions work back to front, since a fill lies over what is already on the
 * canvas, so the order of the calls is part of the picture. Gradients are lambdas that receive the
 * pixel centre in canvas coordinates.
 */
#include "gamemaker/Scenery.h"

#include <cmath>

#include "gamemaker/Figure.h"

namespace gamemaker {

using media::Point;
using media::Shape;

media::Canvas blockImage() {
  media::Canvas canvas(100, 100);
  const media::Color ink = media::rgb(0x1E1533);
  canvas.fill(Shape::roundedRect(0, 0, 100, 100, 12), media::rgb(0xB9ADE8));
  canvas.fill(Shape::roundedRect(3, 3, 94, 94, 10), ink);
  canvas.fill(Shape::roundedRect(5, 5, 90, 90, 8), [](double, double y) {
    return media::mix(media::rgb(0x6B5CA5), media::rgb(0x3E3468), y / 100);
  });
  // The top strip with two knobs and a light.
  canvas.fill(Shape::roundedRect(10, 9, 80, 14, 5), media::rgb(0x1E1533));
  for (double x : {24.0, 40.0}) {
    canvas.fill(Shape::circle({x, 16}, 5), media::rgb(0xF7F7FF));
    canvas.fill(Shape::capsule({x, 16}, {x + 2.5, 13}, 2), media::rgb(0x1E1533));
  }
  canvas.fill(Shape::circle({78, 16}, 4), media::rgb(0xFF5A6E));
  canvas.fill(Shape::circle({77, 15}, 1.5), media::rgb(0xFFFFFF, 0.8));
  // The speaker: rim, cone and dust cap.
  const Point centre{50, 61};
  canvas.fill(Shape::circle(centre, 31), media::rgb(0x1E1533));
  canvas.fill(Shape::ring(centre, 29, 25), media::rgb(0x8C7FB8));
  canvas.fill(Shape::circle(centre, 25), [&](double x, double y) {
    // 0 at the centre and 1 at the cone's rim; the divisor has to follow the circle's radius of
    // 25.
    const double d = std::hypot(x - centre.x, y - centre.y) / 25;
    return media::mix(media::rgb(0x15102A), media::rgb(0x3A3160), d);
  });
  canvas.fill(Shape::circle(centre, 10), media::rgb(0x2CC9B5));
  canvas.fill(Shape::circle({centre.x - 3, centre.y - 3}, 3.5), media::rgb(0xFFFFFF, 0.7));
  // Angles 3.6 to 4.4 point to the upper left, and radius 27 is the middle of the 25 to 29 ring,
  // so this is a glint on the rim.
  canvas.fill(Shape::polyline(media::arcPoints(centre, 27, 3.6, 4.4, 8), 2), media::rgb(0xFFFFFF, 0.5));
  // Screws in the corners.
  for (Point p : {Point{11, 89}, Point{89, 89}}) canvas.fill(Shape::circle(p, 3), media::rgb(0x8C7FB8));
  // A light edge along the top.
  canvas.fill(Shape::roundedRect(8, 5, 84, 2, 1), media::rgb(0xFFFFFF, 0.25));
  return canvas;
}

media::Canvas barBackImage() {
  media::Canvas canvas(433, 121);
  const media::Color ink = media::rgb(0x1E1533);
  // Insets of 3 and then 2 pixels, with radii 20, 17 and 15 shrinking by the same amounts, keep
  // the corners concentric and the rim evenly wide.
  canvas.fill(Shape::roundedRect(18, 22, 397, 78, 20), media::rgb(0xB9ADE8));
  canvas.fill(Shape::roundedRect(21, 25, 391, 72, 17), ink);
  canvas.fill(Shape::roundedRect(23, 27, 387, 68, 15), [](double, double y) {
    return media::mix(media::rgb(0x6B5CA5), media::rgb(0x3E3468), (y - 27) / 68);
  });
  canvas.fill(Shape::roundedRect(28, 29, 377, 3, 1.5), media::rgb(0xFFFFFF, 0.18));
  // The track under the fill, a pixel wider on each side.
  canvas.fill(Shape::roundedRect(44, 44, 345, 33, 6), ink);
  canvas.fill(Shape::rect(47, 47, 339, 27), media::rgb(0x15102A));
  // One notch for each thirteenth the fill can step to.
  for (int i = 0; i <= 14; ++i) {
    // A step is about 24.08 pixels: notch 13 lands on 361 and notch 14 on about 385, where a fill
    // 337 wide from x 48 ends.
    const double x = 48 + 313.0 / 13 * i;
    const bool major = i == 0 || i == 13 || i == 14;
    canvas.fill(Shape::rect(x - 1, 80, 2, major ? 10 : 6), media::rgb(0xF7F7FF, major ? 0.9 : 0.55));
  }
  canvas.fill(Shape::circle({34, 60}, 5), media::rgb(0x2CC9B5));
  canvas.fill(Shape::circle({399, 60}, 5), media::rgb(0xFF5A6E));
  return canvas;
}

} // namespace gamemaker
