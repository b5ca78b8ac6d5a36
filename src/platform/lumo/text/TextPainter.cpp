/*
 * Walks a laid-out text line by line, fetches each glyph's coverage mask from its font face and
 * blends the character's colour into the bitmap's pixels. The formats must be the ones the layout
 * was built from, because glyph indices select into them. Whatever falls outside the bitmap is
 * clipped pixel by pixel.
 */
#include "lumo/text/TextPainter.h"

#include <cmath>

#include "backend/freetype/FontFace.h"
#include "runtime/Number.h"

namespace lumo::text {

namespace {

// Straight-alpha source-over of an opaque colour at coverage (0…255) onto one pixel.
uint32_t blend(uint32_t destination, uint32_t rgb, uint32_t coverage) {
  // Half coverage of white over opaque black: coverage 128 gives keep 255 * 127 = 32385 and total
  // 65025, so alpha stays 255 and each channel becomes 128.
  uint32_t destinationAlpha = destination >> 24;
  uint32_t keep = destinationAlpha * (255 - coverage);  // destination weight, × 255
  uint32_t total = coverage * 255 + keep;  // result alpha × 255
  // Happens only for zero coverage on a fully transparent pixel; the channel division below needs
  // a non-zero total.
  if (total == 0) return 0;
  uint32_t result = (total + 127) / 255 << 24;
  for (int shift = 16; shift >= 0; shift -= 8) {
    uint32_t source = rgb >> shift & 0xFF;
    uint32_t under = destination >> shift & 0xFF;
    uint32_t channel = (source * coverage * 255 + under * keep + total / 2) / total;
    result |= channel << shift;
  }
  return result;
}

} // namespace

void paintText(TextLayout& layout, const std::vector<CharFormat>& formats, display::BitmapData& target) {
  const int32_t width = target.get_width();
  const int32_t height = target.get_height();
  if (width <= 0 || height <= 0) return;
  uint32_t* pixels = target._pixelsForWrite();
  for (const LayoutLine& line : layout.lines()) {
    for (const LayoutGlyph& placed : line.glyphs) {
      // One format per UTF-16 unit, so the glyph's text index finds it directly.
      const CharFormat& format = formats[static_cast<size_t>(placed.index)];
      const backend::freetype::FontFace* face = layout.face(format.font);
      if (!face) continue;
      const backend::freetype::GlyphImage& glyph = face->glyph(placed.codePoint, format.size, format.bold, format.italic);
      // 64 bits: saturated baselines and far pens still subtract safely.
      const int64_t left = int64_t{runtime::toInt(std::round(placed.penX))} + glyph.left;
      // The glyph's top counts upwards from the baseline while rows count downwards, hence the
      // subtraction.
      const int64_t top = int64_t{line.baseline} - glyph.top;
      const uint32_t rgb = format.color & 0xFFFFFFu;
      for (int32_t row = 0; row < glyph.height; ++row) {
        int64_t y = top + row;
        if (y < 0 || y >= height) continue;
        for (int32_t column = 0; column < glyph.width; ++column) {
          int64_t x = left + column;
          if (x < 0 || x >= width) continue;
          uint32_t coverage = glyph.coverage[static_cast<size_t>(row) * static_cast<size_t>(glyph.width) +
                                             static_cast<size_t>(column)];
          if (coverage == 0) continue;
          uint32_t& pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
          pixel = blend(pixel, rgb, coverage);
        }
      }
    }
  }
}

} // namespace lumo::text
