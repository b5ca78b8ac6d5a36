/*
 * Turns shapes into smooth-edged pixels. Both fills go through cover, which measures how much of
 * each pixel a shape takes up and passes that fraction to blend; blend lays the colour over what
 * is there, and plot uses it for pixel maps. Colours stay doubles until rgba8 rounds them once at
 * the end.
 */
#include "media/Canvas.h"

#include <algorithm>
#include <cmath>

#include "runtime/Number.h"

namespace media {

namespace {
constexpr int kSamples = 16; // per axis and pixel

// Clamping first keeps the result within 0 to 255; 0.5 gives 127.5 + 0.5 = 128.
uint8_t channel8(double value) { return static_cast<uint8_t>(runtime::toInt(std::floor(std::clamp(value, 0.0, 1.0) * 255 + 0.5))); }
} // namespace

Color rgb(uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// t is not clamped, so values outside 0 to 1 run past the two colours.
Color mix(Color from, Color to, double t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), Color{0, 0, 0, 0}) {}

void Canvas::cover(const Shape& shape, const std::function<void(int x, int y, double coverage)>& apply) {
  const Box& box = shape.bounds();
  // Rounding outwards keeps pixels the shape only touches: a box from 1.5 to 6.5 visits pixels 1
  // to 6. Parts of a shape outside its own bounds would be cut off here.
  const int left = std::max(0, runtime::toInt(std::floor(box.left)));
  const int top = std::max(0, runtime::toInt(std::floor(box.top)));
  const int right = std::min(width_, runtime::toInt(std::ceil(box.right)));
  const int bottom = std::min(height_, runtime::toInt(std::ceil(box.bottom)));
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      int inside = 0;
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i)
          if (shape.contains(x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples)) ++inside;
      if (inside > 0) apply(x, y, static_cast<double>(inside) / (kSamples * kSamples));
    }
}

void Canvas::fill(const Shape& shape, Color color) {
  cover(shape, [&](int x, int y, double coverage) { blend(x, y, color, coverage); });
}

void Canvas::fill(const Shape& shape, const Paint& paint) {
  cover(shape, [&](int x, int y, double coverage) { blend(x, y, paint(x + 0.5, y + 0.5), coverage); });
}

void Canvas::paintEach(const Paint& paint) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) pixels_[index(x, y)] = paint(x + 0.5, y + 0.5);
}

void Canvas::blend(int x, int y, Color color, double coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Color& under = pixels_[index(x, y)];
  // Colours are weighted by alpha and divided by the new alpha, so half-transparent white on an
  // empty pixel stays white at 0.5. Two separate opaque fills that each cover half a pixel give
  // 0.75, not 1; joining the shapes with | first counts their samples together.
  const double top = color.a * coverage;
  const double rest = under.a * (1 - top);
  const double alpha = top + rest;
  // The division below needs a positive alpha.
  if (alpha <= 0) return;
  under = {(color.r * top + under.r * rest) / alpha, (color.g * top + under.g * rest) / alpha,
           (color.b * top + under.b * rest) / alpha, alpha};
}

void Canvas::plot(const std::vector<std::string_view>& rows, const std::map<char, Color>& palette, int left, int top) {
  for (size_t row = 0; row < rows.size(); ++row)
    for (size_t column = 0; column < rows[row].size(); ++column) {
      const auto found = palette.find(rows[row][column]);
      if (found != palette.end())
        blend(left + static_cast<int>(column), top + static_cast<int>(row), found->second);
    }
}

std::vector<uint8_t> Canvas::rgba8() const {
  std::vector<uint8_t> out;
  out.reserve(pixels_.size() * 4);
  for (const Color& c : pixels_) {
    out.push_back(channel8(c.r));
    out.push_back(channel8(c.g));
    out.push_back(channel8(c.b));
    out.push_back(channel8(c.a));
  }
  return out;
}

} // namespace media
