/*
 * Draws the on-screen gamepad into one atlas and writes the text that locates each picture in it.
 * Both outputs walk the same frame table, so moving a frame there moves the drawing and its
 * description together. The frame's name selects the painter: the stick base and thumb have their
 * own, and everything else is a button face with a label on top. Painters take their geometry from
 * the frame and stay one pixel inside it.
 */
#include "resourcemaker/VirtualInput.h"

#include <cmath>
#include <numbers>
#include <string_view>

namespace resourcemaker {

using media::Canvas;
using media::Point;
using media::Shape;

namespace {

constexpr uint32_t kFace = 0x2B3140;
constexpr uint32_t kFaceLight = 0x444C60;
constexpr uint32_t kRim = 0x9AA3B8;
constexpr uint32_t kLabel = 0xFFFFFF;

// Letters as strokes in a unit box (x to the right, y down), scaled into place.
Shape letter(char name, Point origin, double size, double weight) {
  auto at = [&](double x, double y) { return Point{origin.x + x * size, origin.y + y * size}; };
  // Takes its points by value, so they can be moved from the unit box to canvas coordinates in
  // place.
  auto stroke = [&](std::vector<Point> unit) {
    for (Point& p : unit) p = at(p.x, p.y);
    return Shape::polyline(unit, weight);
  };
  auto arc = [&](double cx, double cy, double r, double from, double to) {
    return stroke(media::arcPoints({cx, cy}, r, from, to, 24));
  };
  constexpr double pi = std::numbers::pi;
  switch (name) {
  case 'A':
    return stroke({{0.1, 1}, {0.5, 0}, {0.9, 1}}) | stroke({{0.26, 0.64}, {0.74, 0.64}});
  case 'B':
    // The two bowls meet at the middle bar: the upper arc spans 0.245 ± 0.245, so 0 to 0.49, and
    // the lower 0.745 ± 0.255, so 0.49 to 1.
    return stroke({{0.15, 0}, {0.15, 1}}) | stroke({{0.15, 0}, {0.55, 0}}) | arc(0.55, 0.245, 0.245, -pi / 2, pi / 2) |
           stroke({{0.15, 0.49}, {0.6, 0.49}}) | arc(0.6, 0.745, 0.255, -pi / 2, pi / 2) |
           stroke({{0.6, 1}, {0.15, 1}});
  case 'C':
    // Sweeps from 45 to 315 degrees, leaving the gap on the right.
    return arc(0.55, 0.5, 0.5, pi / 4, 7 * pi / 4);
  case 'X':
    return stroke({{0.12, 0}, {0.88, 1}}) | stroke({{0.88, 0}, {0.12, 1}});
  default: // 'Y'
    return stroke({{0.1, 0}, {0.5, 0.5}, {0.9, 0}}) | stroke({{0.5, 0.5}, {0.5, 1}});
  }
}

// A solid arrow head pointing in the direction (dx, dy), centred on the point.
Shape arrowHead(Point centre, double size, int dx, int dy) {
  const std::vector<Point> unit = {{0.5, 0}, {-0.4, -0.55}, {-0.4, 0.55}};
  std::vector<Point> points;
  for (const Point& p : unit) {
    // Rotate (1, 0) onto (dx, dy).
    points.push_back({centre.x + (p.x * dx - p.y * dy) * size, centre.y + (p.x * dy + p.y * dx) * size});
  }
  return Shape::polygon(points);
}

void paintButtonFace(Canvas& canvas, const AtlasFrame& frame) {
  const double x = frame.x + 1;
  const double y = frame.y + 1;
  const double w = frame.width - 2;
  const double h = frame.height - 2;
  const double top = y;
  canvas.fill(Shape::roundedRect(x, y, w, h, 11), media::rgb(kRim, 0.9));
  // The rim is the part of the larger rectangle this one leaves uncovered, two pixels wide. The
  // gradient is measured over the full face height, light at the top.
  canvas.fill(Shape::roundedRect(x + 2, y + 2, w - 4, h - 4, 9), [top, h](double, double py) {
    return media::mix(media::rgb(kFaceLight, 0.92), media::rgb(kFace, 0.92), (py - top) / h);
  });
}

void paintLabel(Canvas& canvas, const AtlasFrame& frame) {
  const Point centre{frame.x + frame.width / 2.0, frame.y + frame.height / 2.0};
  const std::string_view name = frame.name;
  const media::Color white = media::rgb(kLabel);
  // One-letter names are lettered buttons; longer ones are directions.
  if (name.size() == 1) {
    const double size = 23;
    const char upper = static_cast<char>(name[0] - 'a' + 'A');
    canvas.fill(letter(upper, {centre.x - size / 2, centre.y - size / 2}, size, 3.6), white);
    return;
  }
  // A name that is no direction would give (0, 0) and shrink the arrow to a single point.
  const int dx = name == "left" ? -1 : name == "right" ? 1 : 0;
  const int dy = name == "up" ? -1 : name == "down" ? 1 : 0;
  canvas.fill(arrowHead(centre, 22, dx, dy), white);
}

void paintStickBase(Canvas& canvas, const AtlasFrame& frame) {
  const Point centre{frame.x + frame.width / 2.0, frame.y + frame.height / 2.0};
  const double radius = frame.width / 2.0 - 1;
  canvas.fill(Shape::circle(centre, radius), media::rgb(kRim, 0.9));
  canvas.fill(Shape::circle(centre, radius - 2.5), media::rgb(kFace, 0.8));
  // Small notches towards the four directions the stick can be pushed.
  for (int i = 0; i < 4; ++i) {
    const double angle = i * std::numbers::pi / 2;
    // For the 84-pixel base the radius is 41, so a notch sits 34 from the centre and its point
    // reaches 34 + 4.5 = 38.5, just the edge of the inner disc.
    const Point tip{centre.x + std::cos(angle) * (radius - 7), centre.y + std::sin(angle) * (radius - 7)};
    // The direction is spelled out in integers because the cosine and sine of these angles are not
    // exactly 0 in floating point. With y down, i = 1 points down and i = 3 up.
    canvas.fill(arrowHead(tip, 9, i == 0 ? 1 : i == 2 ? -1 : 0, i == 1 ? 1 : i == 3 ? -1 : 0),
                media::rgb(kRim, 0.9));
  }
}

void paintStickThumb(Canvas& canvas, const AtlasFrame& frame) {
  const Point centre{frame.x + frame.width / 2.0, frame.y + frame.height / 2.0};
  const double radius = frame.width / 2.0 - 1;
  const double top = centre.y - radius;
  canvas.fill(Shape::circle(centre, radius), media::rgb(kRim));
  canvas.fill(Shape::circle(centre, radius - 2.5), [top, radius](double, double py) {
    return media::mix(media::rgb(0x5A6378), media::rgb(kFaceLight), (py - top) / (2 * radius));
  });
  canvas.fill(Shape::ring(centre, radius - 9, radius - 11), media::rgb(kRim, 0.6));
}

} // namespace

// Frames must not overlap and must fit the canvas of virtualInputImage. Neighbours are one pixel
// apart: columns start at 0, 133 and 266 for a width of 132.
const std::vector<AtlasFrame>& virtualInputFrames() {
  static const std::vector<AtlasFrame> frames = {
      {"base", 266, 46, 84, 84},   {"thumb", 266, 131, 52, 52}, {"a", 0, 0, 132, 45},     {"b", 0, 46, 132, 45},
      {"c", 0, 92, 132, 45},       {"down", 0, 138, 132, 45},   {"left", 133, 0, 132, 45}, {"right", 133, 46, 132, 45},
      {"up", 133, 92, 132, 45},    {"x", 266, 0, 132, 45},      {"y", 133, 138, 132, 45},
  };
  return frames;
}

// The first line is "base = 266 46 84 84".
std::string virtualInputData() {
  std::string text;
  for (const AtlasFrame& f : virtualInputFrames())
    text += std::string(f.name) + " = " + std::to_string(f.x) + " " + std::to_string(f.y) + " " +
            std::to_string(f.width) + " " + std::to_string(f.height) + "\n";
  return text;
}

Canvas virtualInputImage() {
  // Just holds the table: the lowest frames end at 138 + 45 = 183, the rightmost at 266 + 132 =
  // 398.
  Canvas canvas(399, 183);
  for (const AtlasFrame& frame : virtualInputFrames()) {
    const std::string_view name = frame.name;
    if (name == "base") {
      paintStickBase(canvas, frame);
    } else if (name == "thumb") {
      paintStickThumb(canvas, frame);
    } else {
      paintButtonFace(canvas, frame);
      paintLabel(canvas, frame);
    }
  }
  return canvas;
}

} // namespace resourcemaker
