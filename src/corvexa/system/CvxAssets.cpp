/*
 * Draws the logo from a constant table of coloured polygons, filling them one after another on the
 * caller's surface.
 */
#include "corvexa/system/CvxAssets.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace corvexa::system {

namespace {
struct Polygon {
  uint32_t color;
  std::initializer_list<std::pair<double, double>> vertices;  // closed: the last repeats the first
};
} // namespace

void CvxAssets::drawLogo(lumo::display::Graphics& graphics) {
  // Static, so the table is built once and the arrays behind its initializer lists live as long as
  // it does.
  static const Polygon polygons[] = {
      {0x00B922, {{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87}, {50, 87}, {13, 51}, {13, 50}, {50, 13}}},
      {0xFFC132, {{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}, {0, 0}}},
      {0xF5274E, {{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}, {100, 0}}},
      {0x3641FF, {{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}, {0, 100}}},
      {0x04CDFB, {{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}, {100, 100}}},
  };
  for (const Polygon& polygon : polygons) {
    graphics.beginFill(polygon.color);
    bool first = true;
    for (const auto& [x, y] : polygon.vertices) {
      // Moving to the first vertex keeps a polygon from being joined to the end of the one before.
      if (first) graphics.moveTo(x, y);
      else graphics.lineTo(x, y);
      first = false;
    }
    graphics.endFill();
  }
}

} // namespace corvexa::system
