#include "kiln/system/ErrorBoxPicture.h"

#include <algorithm>
#include <cmath>

#include "backend/freetype/FontFace.h"
#include "kiln/system/WrappedLines.h"
#include "runtime/Resource.h"
#include "runtime/Utf16.h"

namespace kiln::system {

namespace {
constexpr char kFont[] = "KILN_font___ASSET__corvexa_fonts_roundsans_ttf";
constexpr double kFontPx = 15;
constexpr int32_t kMargin = 20, kGap = 16, kButtonWidth = 88, kButtonHeight = 30;
constexpr uint32_t kBackground = 0xFFF2F2F2, kText = 0xFF1E1E1E;
struct ButtonColours {
  uint32_t border, fill;
};
constexpr ButtonColours kNormal{0xFF0067C0, 0xFFE1E1E1}, kHovered{0xFF0067C0, 0xFFE5F1FB},
    kPressed{0xFF004E92, 0xFFCCE4F7};

// The message as code points, a tab as a blank and no carriage returns.
std::u32string codePointsOf(const std::string& text) {
  std::u32string points;
  for (const char32_t c : runtime::utf16::codePoints(text))
    if (c != U'\r') points += c == U'\t' ? U' ' : c;
  return points;
}

uint32_t mixed(uint32_t under, uint32_t over, uint32_t coverage) {
  uint32_t out = 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
    out |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
  }
  return out;
}
} // namespace

std::unique_ptr<ErrorBoxPicture> ErrorBoxPicture::make(const std::string& message) {
  std::shared_ptr<const runtime::Bytes> bytes = runtime::Resource::getBytes(kFont);
  if (!bytes) return nullptr;
  std::string reason;
  std::shared_ptr<backend::freetype::FontFace> face = backend::freetype::FontFace::fromBytes(std::move(bytes), &reason);
  if (!face || face->metrics().unitsPerEm <= 0) return nullptr;
  std::unique_ptr<ErrorBoxPicture> picture(new ErrorBoxPicture());
  picture->face_ = std::move(face);
  picture->message_ = codePointsOf(message);
  return picture;
}

ErrorBoxPicture::~ErrorBoxPicture() = default;

double ErrorBoxPicture::advance(char32_t c) const {
  return face_->advanceUnits(c) * kFontPx / face_->metrics().unitsPerEm;
}

int32_t ErrorBoxPicture::lineHeight() const {
  const backend::freetype::FaceMetrics& m = face_->metrics();
  const int32_t units = std::max(m.ascender - m.descender, m.height);
  return std::max(1, int32_t(std::ceil(units * kFontPx / m.unitsPerEm)));
}

std::vector<std::u32string> ErrorBoxPicture::linesAt(int32_t width) const {
  return wrapLines(message_, std::max(1, width - 2 * kMargin), [this](char32_t c) { return advance(c); });
}

std::vector<std::u32string> ErrorBoxPicture::linesThatFit(int32_t width, int32_t height) const {
  std::vector<std::u32string> lines = linesAt(width);
  const int32_t room = std::max(1, (height - 2 * kMargin - kGap - kButtonHeight) / lineHeight());
  if (int32_t(lines.size()) <= room) return lines;
  lines.resize(size_t(room));
  std::u32string& last = lines.back();
  const auto widthOf = [this](std::u32string_view text) {
    double sum = 0;
    for (char32_t c : text) sum += advance(c);
    return sum;
  };
  while (!last.empty() && widthOf(last + U"...") > width - 2 * kMargin) last.pop_back();
  last += U"...";
  return lines;
}

void ErrorBoxPicture::preferredSize(int32_t& width, int32_t& height) const {
  width = kPreferredWidth;
  const int32_t lines = int32_t(linesAt(width).size());
  height = std::min(kMaxHeight, 2 * kMargin + lines * lineHeight() + kGap + kButtonHeight);
}

void ErrorBoxPicture::draw(int32_t width, int32_t height, ButtonLook look) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  pixels_.assign(size_t(width_) * size_t(height_), kBackground);
  shown_ = linesThatFit(width_, height_);
  const backend::freetype::FaceMetrics& m = face_->metrics();
  const int32_t ascent = int32_t(std::ceil(m.ascender * kFontPx / m.unitsPerEm));
  for (size_t i = 0; i < shown_.size(); ++i)
    drawText(shown_[i], kMargin, kMargin + ascent + int32_t(i) * lineHeight(), kText);
  button_ = {width_ - kMargin - kButtonWidth, height_ - kMargin - kButtonHeight, width_ - kMargin, height_ - kMargin};
  drawButton(look);
}

bool ErrorBoxPicture::onButton(double x, double y) const {
  return x >= button_.left && x < button_.right && y >= button_.top && y < button_.bottom;
}

void ErrorBoxPicture::writeRow(int32_t x, int32_t y, int32_t count, uint32_t* out) const {
  std::copy_n(pixels_.begin() + ptrdiff_t(size_t(y) * size_t(width_) + size_t(x)), count, out);
}

void ErrorBoxPicture::fill(const render::PixelClip& area, uint32_t colour) {
  const render::PixelClip inside = area.intersect({0, 0, width_, height_});
  for (int32_t y = inside.top; y < inside.bottom; ++y)
    std::fill_n(pixels_.begin() + ptrdiff_t(size_t(y) * size_t(width_) + size_t(inside.left)),
                inside.right - inside.left, colour);
}

void ErrorBoxPicture::drawText(std::u32string_view text, double x, int32_t baseline, uint32_t colour) {
  double pen = x;
  for (char32_t c : text) {
    const backend::freetype::GlyphImage& glyph = face_->glyph(c, kFontPx, false, false);
    const int32_t left = int32_t(std::lround(pen)) + glyph.left, top = baseline - glyph.top;
    for (int32_t row = 0; row < glyph.height; ++row) {
      const int32_t y = top + row;
      if (y < 0 || y >= height_) continue;
      for (int32_t column = 0; column < glyph.width; ++column) {
        const int32_t px = left + column;
        const uint8_t coverage = glyph.coverage[size_t(row) * size_t(glyph.width) + size_t(column)];
        if (px < 0 || px >= width_ || coverage == 0) continue;
        uint32_t& pixel = pixels_[size_t(y) * size_t(width_) + size_t(px)];
        pixel = mixed(pixel, colour, coverage);
      }
    }
    pen += advance(c);
  }
}

void ErrorBoxPicture::drawButton(ButtonLook look) {
  const ButtonColours colours = look == ButtonLook::Pressed ? kPressed : look == ButtonLook::Hovered ? kHovered : kNormal;
  fill(button_, colours.border);
  fill({button_.left + 1, button_.top + 1, button_.right - 1, button_.bottom - 1}, colours.fill);
  const std::u32string label = U"OK";
  double labelWidth = 0;
  for (char32_t c : label) labelWidth += advance(c);
  const backend::freetype::FaceMetrics& m = face_->metrics();
  const int32_t capHeight = int32_t(std::lround(m.ascender * 0.7 * kFontPx / m.unitsPerEm));
  drawText(label, button_.left + (kButtonWidth - labelWidth) / 2, button_.top + (kButtonHeight + capHeight) / 2, kText);
}

} // namespace kiln::system
