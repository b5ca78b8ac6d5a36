#pragma once
// The pixels of a small window the program draws on the CPU (the fatal error's box), drawn by
// cairo: filled rectangles, lines and laid-out text, every pixel clipped to the canvas and opaque.
#include <cstdint>

#include "render/BoxText.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace backend::pango {

class BoxCanvas final : public render::BoxTextCanvas {
public:
  BoxCanvas() = default;
  ~BoxCanvas() override;
  BoxCanvas(const BoxCanvas&) = delete;
  BoxCanvas& operator=(const BoxCanvas&) = delete;

  // What render::BoxTextCanvas says of each; the text drawn is a TextLayout.
  void reset(int32_t width, int32_t height, uint32_t colour) override;
  void fill(const render::PixelClip& area, uint32_t colour) override;
  void drawLine(double x0, double y0, double x1, double y1, double thickness, uint32_t colour) override;
  void drawText(const render::BoxTextLayout& text, double x, double y, uint32_t colour) override;

  int32_t frameWidth() const override { return width_; }
  int32_t frameHeight() const override { return height_; }
  void writeRow(int32_t x, int32_t y, int32_t count, uint32_t* out) const override;

private:
  void release();

  cairo_surface_t* surface_ = nullptr;
  cairo_t* cairo_ = nullptr;
  int32_t width_ = 0, height_ = 0;
};

} // namespace backend::pango
