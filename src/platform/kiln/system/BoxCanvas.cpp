/*
 * Keeps a canvas of opaque 32-bit pixels, row after row, and draws rectangles, text and lines into
 * it. Rectangles are clipped once and written straight; glyphs and lines pass through blend(),
 * which clips pixel by pixel. Measuring and drawing text share advance(), so a text takes the
 * width that widthOf() reports. reset() must come first, as the canvas starts without pixels.
 */
#include "kiln/system/BoxCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "backend/freetype/FontFace.h"
#include "kiln/system/FontChain.h"

namespace kiln::system {

namespace {
// Mixes the three colour channels and keeps alpha at 0xFF. Adding 127 rounds to nearest: 242 under
// 30 at coverage 128 gives (242 * 127 + 30 * 128 + 127) / 255 = 136.
uint32_t mixed(uint32_t under, uint32_t over, uint32_t coverage) {
  uint32_t out = 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
    out |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
  }
  return out;
}
} // namespace

void BoxCanvas::reset(int32_t width, int32_t height, uint32_t colour) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  pixels_.assign(size_t(width_) * size_t(height_), colour);
}

void BoxCanvas::fill(const render::PixelClip& area, uint32_t colour) {
  const render::PixelClip inside = area.intersect({0, 0, width_, height_});
  for (int32_t y = inside.top; y < inside.bottom; ++y)
    std::fill_n(pixels_.begin() + ptrdiff_t(size_t(y) * size_t(width_) + size_t(inside.left)),
                inside.right - inside.left, colour);
}

double BoxCanvas::advance(char32_t c) const {
  const FontChain::Glyph& glyph = fonts_.glyphFor(c);
  // Scaled by the units per em of the face that has the glyph, as faces in the chain may differ:
  // 1000 units of 2000 at 15 px are 7.5 px.
  return glyph.face->advanceUnits(glyph.shown) * sizePx_ / glyph.face->metrics().unitsPerEm;
}

double BoxCanvas::widthOf(std::u32string_view text) const {
  double sum = 0;
  for (char32_t c : text) sum += advance(c);
  return sum;
}

void BoxCanvas::blend(int32_t x, int32_t y, uint32_t colour, uint32_t coverage) {
  if (x < 0 || x >= width_ || y < 0 || y >= height_ || coverage == 0) return;
  uint32_t& pixel = pixels_[size_t(y) * size_t(width_) + size_t(x)];
  pixel = mixed(pixel, colour, coverage);
}

void BoxCanvas::drawText(std::u32string_view text, double x, int32_t baseline, uint32_t colour) {
  // The pen keeps its fraction and only each glyph's place is rounded, so errors do not add up:
  // advances of 7.4 put glyphs at 0, 7 and 15, not 14.
  double pen = x;
  for (char32_t c : text) {
    const FontChain::Glyph& chosen = fonts_.glyphFor(c);
    const backend::freetype::GlyphImage& glyph = chosen.face->glyph(chosen.shown, sizePx_, false, false);
    const int32_t left = int32_t(std::lround(pen)) + glyph.left, top = baseline - glyph.top;
    for (int32_t row = 0; row < glyph.height; ++row)
      for (int32_t column = 0; column < glyph.width; ++column)
        blend(left + column, top + row, colour, glyph.coverage[size_t(row) * size_t(glyph.width) + size_t(column)]);
    pen += advance(c);
  }
}

void BoxCanvas::drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
  // One step per pixel of the longer axis leaves no gaps: (0,0) to (4,2) takes 4 steps. Equal ends
  // give 0 steps, and t is then set to 0 instead of dividing by it.
  const int32_t steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int32_t i = 0; i <= steps; ++i) {
    const double t = steps ? double(i) / steps : 0;
    blend(int32_t(std::lround(x0 + (x1 - x0) * t)), int32_t(std::lround(y0 + (y1 - y0) * t)), colour, 255);
  }
}

// Nothing is clipped here: the caller must ask for a run that lies within one row of the canvas.
void BoxCanvas::writeRow(int32_t x, int32_t y, int32_t count, uint32_t* out) const {
  std::copy_n(pixels_.begin() + ptrdiff_t(size_t(y) * size_t(width_) + size_t(x)), count, out);
}

} // namespace kiln::system
