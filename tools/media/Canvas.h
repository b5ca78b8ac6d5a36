#pragma once
// An RGBA picture in straight (not premultiplied) alpha, painted with
// smooth-edged shapes, per-pixel functions or pixel maps.
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "media/Shape.h"

namespace media {

// Channels from 0 to 1.
struct Color {
  double r;
  double g;
  double b;
  double a;
};

Color rgb(uint32_t rgb, double alpha = 1.0);
// Straight mix of two colours, alpha included; t = 0 gives from.
Color mix(Color from, Color to, double t);

using Paint = std::function<Color(double x, double y)>;

class Canvas {
public:
  Canvas(int width, int height); // fully transparent

  int width() const { return width_; }
  int height() const { return height_; }
  Color at(int x, int y) const { return pixels_[index(x, y)]; }

  // Source-over of the colour where the shape covers a pixel (16 × 16 samples a pixel).
  void fill(const Shape& shape, Color color);
  void fill(const Shape& shape, const Paint& paint); // paint sampled at the pixel centre
  // Replaces every pixel by the paint at its centre.
  void paintEach(const Paint& paint);
  // Source-over of one pixel; outside the canvas nothing happens.
  void blend(int x, int y, Color color, double coverage = 1.0);
  // Rows of characters from (left, top); a character missing from the palette leaves its pixel.
  void plot(const std::vector<std::string_view>& rows, const std::map<char, Color>& palette, int left = 0,
            int top = 0);

  // 8 bits a channel, rounded to the nearest step, row by row from the top.
  std::vector<uint8_t> rgba8() const;

private:
  size_t index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x); }
  void cover(const Shape& shape, const std::function<void(int x, int y, double coverage)>& apply);

  int width_;
  int height_;
  std::vector<Color> pixels_;
};

} // namespace media
