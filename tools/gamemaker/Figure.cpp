/*
 * Builds parts in two layers, a fill and the same form grown by the ink width, and paints them.
 * The makers only combine geometry; pixels change in draw, which lays the ink first so that a rim
 * of it stays visible round the fill, and in paste. Radii grow by ink, full widths by twice that.
 */
#include "gamemaker/Figure.h"

#include <algorithm>
#include <cmath>

namespace gamemaker {

using media::Point;
using media::Shape;

Shape ellipse(Point centre, double rx, double ry, double angle) {
  // A square of the longer radius holds the ellipse at every angle. Both radii must be nonzero, as
  // the test divides by them.
  const double reach = std::max(rx, ry);
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return Shape({centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach}, [=](double x, double y) {
    const double dx = x - centre.x;
    const double dy = y - centre.y;
    const double u = (dx * c + dy * s) / rx;
    const double v = (-dx * s + dy * c) / ry;
    return u * u + v * v <= 1;
  });
}

Part limb(Point from, Point to, double width, double ink) {
  return {Shape::capsule(from, to, width), Shape::capsule(from, to, width + 2 * ink)};
}

Part ball(Point centre, double radius, double ink) {
  return {Shape::circle(centre, radius), Shape::circle(centre, radius + ink)};
}

Part oval(Point centre, double rx, double ry, double angle, double ink) {
  return {ellipse(centre, rx, ry, angle), ellipse(centre, rx + ink, ry + ink, angle)};
}

Part outlined(const Shape& shape, const std::vector<Point>& contour, double ink) {
  std::vector<Point> closed = contour;
  // Repeating the first point closes the line, so contour must not be empty.
  closed.push_back(contour.front());
  return {shape, shape | Shape::polyline(closed, 2 * ink)};
}

Part tapered(const std::vector<Point>& points, double fromWidth, double toWidth, double ink) {
  Shape fill = Shape::circle(points.front(), fromWidth / 2);
  Shape outline = Shape::circle(points.front(), fromWidth / 2 + ink);
  // Zero for a single point, but then the loop never divides by it and only the starting circle
  // remains.
  const double steps = static_cast<double>(points.size() - 1);
  for (size_t i = 1; i < points.size(); ++i) {
    const double width = fromWidth + (toWidth - fromWidth) * static_cast<double>(i) / steps;
    const double before = fromWidth + (toWidth - fromWidth) * static_cast<double>(i - 1) / steps;
    // Each segment has one width, the mean of its ends: 10 to 4 over three points gives 8.5, then
    // 5.5.
    const double mean = (width + before) / 2;
    fill = fill | Shape::capsule(points[i - 1], points[i], mean);
    outline = outline | Shape::capsule(points[i - 1], points[i], mean + 2 * ink);
  }
  return {fill, outline};
}

void draw(media::Canvas& canvas, const Part& part, media::Color fill, media::Color ink) {
  canvas.fill(part.outline, ink);
  canvas.fill(part.fill, fill);
}

void paste(media::Canvas& target, const media::Canvas& source, int left, int top) {
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) target.blend(left + x, top + y, source.at(x, y));
}

} // namespace gamemaker
