#pragma once
// Plane regions for the drawing programs: a bounding box and an inside test,
// combined freely; the canvas samples them to get smooth edges.
#include <functional>
#include <vector>

namespace media {

struct Point {
  double x;
  double y;
};

struct Box {
  double left;
  double top;
  double right;
  double bottom;
};

class Shape {
public:
  using Test = std::function<bool(double x, double y)>;

  Shape(Box bounds, Test test);

  // Non-zero winding over all contours, so a contour turning the other way cuts a hole.
  static Shape polygon(std::vector<Point> points);
  static Shape polygons(std::vector<std::vector<Point>> contours);
  static Shape rect(double x, double y, double width, double height);
  static Shape roundedRect(double x, double y, double width, double height, double radius);
  static Shape circle(Point centre, double radius);
  static Shape ring(Point centre, double outerRadius, double innerRadius);
  // A straight stroke with round ends.
  static Shape capsule(Point from, Point to, double width);
  // Round-jointed strokes along the points.
  static Shape polyline(const std::vector<Point>& points, double width);

  Shape operator|(const Shape& other) const; // union
  Shape operator&(const Shape& other) const; // intersection
  Shape operator-(const Shape& other) const; // difference

  bool contains(double x, double y) const { return test_(x, y); }
  const Box& bounds() const { return bounds_; }

private:
  Box bounds_;
  Test test_;
};

// Points along a circular arc, angles in radians, y downwards (clockwise on screen for growing angles).
std::vector<Point> arcPoints(Point centre, double radius, double fromAngle, double toAngle, int steps);
// The points scaled about the origin, then moved by the offset.
std::vector<Point> transformed(const std::vector<Point>& points, double scale, Point offset);

} // namespace media
