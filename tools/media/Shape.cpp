/*
 * Describes plane regions as a bounding box plus a point test. The factory functions build the
 * test as a lambda over copied parameters, and the operators wrap two shapes into a new one, so a
 * composite is a tree of tests that contains walks down for a sample point. The box must enclose
 * the region, because the canvas looks only inside it; a box that is too large merely costs time.
 */
#include "media/Shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace media {

namespace {

Box boundsOf(const std::vector<std::vector<Point>>& contours) {
  // Starts inside out so that the first point sets all four sides; without points it stays that
  // way.
  Box box{1e300, 1e300, -1e300, -1e300};
  for (const auto& contour : contours)
    for (const Point& p : contour) {
      box.left = std::min(box.left, p.x);
      box.top = std::min(box.top, p.y);
      box.right = std::max(box.right, p.x);
      box.bottom = std::max(box.bottom, p.y);
    }
  return box;
}

// Counts, with sign, the edges that pass to the right of the point. In the square (0,0), (4,0),
// (4,4), (0,4), the point (1,1) has side = 12 for the edge at x = 4, which gives +1; the edge at x
// = 0 lies to its left and adds nothing.
int windingAt(const std::vector<Point>& contour, double x, double y) {
  int winding = 0;
  const size_t count = contour.size();
  for (size_t i = 0; i < count; ++i) {
    const Point& a = contour[i];
    const Point& b = contour[(i + 1) % count];
    const double side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
    // An end exactly on the level y is treated like one above it on the screen, so an edge chain
    // crossing at a vertex counts once and horizontal edges drop out.
    if (a.y <= y) {
      if (b.y > y && side > 0) ++winding;
    } else if (b.y <= y && side < 0) {
      --winding;
    }
  }
  return winding;
}

double distanceToSegment(Point a, Point b, double x, double y) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  double t = 0;
  // Equal ends leave t at 0, so the result is the distance to a; polyline relies on this for its
  // first dot.
  if (lengthSquared > 0) t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / lengthSquared, 0.0, 1.0);
  const double px = a.x + t * dx - x;
  const double py = a.y + t * dy - y;
  return std::sqrt(px * px + py * py);
}

} // namespace

Shape::Shape(Box bounds, Test test) : bounds_(bounds), test_(std::move(test)) {}

Shape Shape::polygon(std::vector<Point> points) { return polygons({std::move(points)}); }

Shape Shape::polygons(std::vector<std::vector<Point>> contours) {
  // Taken before the contours move into the lambda.
  const Box box = boundsOf(contours);
  return Shape(box, [contours = std::move(contours)](double x, double y) {
    int winding = 0;
    for (const auto& contour : contours) winding += windingAt(contour, x, y);
    return winding != 0;
  });
}

Shape Shape::rect(double x, double y, double width, double height) {
  return Shape({x, y, x + width, y + height},
               [=](double px, double py) { return px >= x && px < x + width && py >= y && py < y + height; });
}

Shape Shape::roundedRect(double x, double y, double width, double height, double radius) {
  return Shape({x, y, x + width, y + height}, [=](double px, double py) {
    if (px < x || px >= x + width || py < y || py >= y + height) return false;
    // The nearest point of the rectangle inset by radius. With radius 12 at (0, 0), the point (1,
    // 1) is 11 away from (12, 12) on both axes, and 242 > 144 leaves it out. The radius must not
    // exceed half the shorter side, or clamp gets reversed limits.
    const double cx = std::clamp(px, x + radius, x + width - radius);
    const double cy = std::clamp(py, y + radius, y + height - radius);
    const double dx = px - cx;
    const double dy = py - cy;
    return dx * dx + dy * dy <= radius * radius;
  });
}

Shape Shape::circle(Point centre, double radius) {
  return Shape({centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}, [=](double x, double y) {
    const double dx = x - centre.x;
    const double dy = y - centre.y;
    return dx * dx + dy * dy <= radius * radius;
  });
}

Shape Shape::ring(Point centre, double outerRadius, double innerRadius) {
  return circle(centre, outerRadius) - circle(centre, innerRadius);
}

Shape Shape::capsule(Point from, Point to, double width) {
  const double half = width / 2;
  const Box box{std::min(from.x, to.x) - half, std::min(from.y, to.y) - half, std::max(from.x, to.x) + half,
                std::max(from.y, to.y) + half};
  return Shape(box, [=](double x, double y) { return distanceToSegment(from, to, x, y) <= half; });
}

Shape Shape::polyline(const std::vector<Point>& points, double width) {
  // Needs at least one point; a single one gives a round dot.
  Shape shape = capsule(points.front(), points.front(), width);
  // Each step wraps the previous union, so the tests nest one level deeper per point.
  for (size_t i = 1; i < points.size(); ++i) shape = shape | capsule(points[i - 1], points[i], width);
  return shape;
}

Shape Shape::operator|(const Shape& other) const {
  const Box box{std::min(bounds_.left, other.bounds_.left), std::min(bounds_.top, other.bounds_.top),
                std::max(bounds_.right, other.bounds_.right), std::max(bounds_.bottom, other.bounds_.bottom)};
  return Shape(box, [a = *this, b = other](double x, double y) { return a.contains(x, y) || b.contains(x, y); });
}

Shape Shape::operator&(const Shape& other) const {
  // Disjoint boxes give an inverted box, over which the canvas loops do not run.
  const Box box{std::max(bounds_.left, other.bounds_.left), std::max(bounds_.top, other.bounds_.top),
                std::min(bounds_.right, other.bounds_.right), std::min(bounds_.bottom, other.bounds_.bottom)};
  return Shape(box, [a = *this, b = other](double x, double y) { return a.contains(x, y) && b.contains(x, y); });
}

Shape Shape::operator-(const Shape& other) const {
  return Shape(bounds_, [a = *this, b = other](double x, double y) { return a.contains(x, y) && !b.contains(x, y); });
}

std::vector<Point> arcPoints(Point centre, double radius, double fromAngle, double toAngle, int steps) {
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    // Gives steps + 1 points with both ends included; steps must be at least 1 for the division.
    const double angle = fromAngle + (toAngle - fromAngle) * i / steps;
    points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return points;
}

std::vector<Point> transformed(const std::vector<Point>& points, double scale, Point offset) {
  std::vector<Point> out;
  for (const Point& p : points) out.push_back({p.x * scale + offset.x, p.y * scale + offset.y});
  return out;
}

} // namespace media
