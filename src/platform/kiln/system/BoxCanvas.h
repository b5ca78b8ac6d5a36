#pragma once
// The pixels of a small window the program draws on the CPU (the fatal error's box): filled
// rectangles and text in a chain of fonts, every pixel drawn clipped to the canvas.
#include <cstdint>
#include <string_view>
#include <vector>

#include "render/FrameRows.h"
#include "render/RenderTypes.h"

namespace kiln::system {

class FontChain;

class BoxCanvas : public render::FrameRows {
public:
  BoxCanvas(FontChain& fonts, double sizePx) : fonts_(fonts), sizePx_(sizePx) {}

  // A new canvas of the size (at least 1 x 1), all of it the colour (0xAARRGGBB, opaque).
  void reset(int32_t width, int32_t height, uint32_t colour);
  void fill(const render::PixelClip& area, uint32_t colour);
  // The text's width at the canvas's font size, and the text drawn with its pen starting at x.
  double widthOf(std::u32string_view text) const;
  void drawText(std::u32string_view text, double x, int32_t baseline, uint32_t colour);
  // A line one pixel wide from one point to another, both included.
  void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour);

  int32_t frameWidth() const override { return width_; }
  int32_t frameHeight() const override { return height_; }
  void writeRow(int32_t x, int32_t y, int32_t count, uint32_t* out) const override;

private:
  double advance(char32_t c) const;
  void blend(int32_t x, int32_t y, uint32_t colour, uint32_t coverage);

  FontChain& fonts_;
  double sizePx_;
  int32_t width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
};

} // namespace kiln::system
