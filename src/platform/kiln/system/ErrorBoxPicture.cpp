/*
 * Lays out and draws the error box on a CPU canvas and tells which part lies under a point. make()
 * loads the font, converts the texts and fixes the line metrics; the size methods and draw() then
 * wrap the same message with the same measure, so a preferred height fits the lines it was
 * computed from unless the screen limits it. draw() also stores the title bar and button areas
 * that partAt() tests, so hit tests follow the last drawing.
 */
#include "kiln/system/ErrorBoxPicture.h"

#include <algorithm>
#include <cmath>

#include "backend/freetype/FontFace.h"
#include "kiln/system/BoxCanvas.h"
#include "kiln/system/FontChain.h"
#include "kiln/system/WrappedLines.h"
#include "runtime/Resource.h"
#include "runtime/Utf16.h"

namespace kiln::system {

namespace {
constexpr char kFont[] = "KILN_font___ASSET__corvexa_fonts_roundsans_ttf";
constexpr double kFontPx = 15;
constexpr int32_t kGap = 16, kButtonWidth = 88, kButtonHeight = 30;
// Enough for a line of the start, the marker where the middle gives way, and the end's two lines.
constexpr int32_t kMinimumWidth = 240, kMinimumLines = 5;
// Left of the screen's usable height: a Wayland compositor tells no client where its panels are.
constexpr int32_t kScreenRoom = 64;
constexpr uint32_t kBackground = 0xFFF2F2F2, kText = 0xFF1E1E1E;
struct ButtonColours {
  uint32_t border, fill;
};
constexpr ButtonColours kNormal{0xFF0067C0, 0xFFE1E1E1}, kHovered{0xFF0067C0, 0xFFE5F1FB},
    kPressed{0xFF004E92, 0xFFCCE4F7};

// The message as code points, a tab as a blank and no carriage returns.
std::u32string codePointsOf(const std::string& text) {
  // Line feeds are kept, so "a\r\nb" becomes "a\nb".
  std::u32string points;
  for (const char32_t c : runtime::utf16::codePoints(text))
    if (c != U'\r') points += c == U'\t' ? U' ' : c;
  return points;
}

// The right and bottom edges are outside: an area from 352 to 440 takes x = 439.9 but not 440, so
// areas that touch do not share a point.
bool inside(const render::PixelClip& area, double x, double y) {
  return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}
} // namespace

ErrorBoxPicture::ErrorBoxPicture() = default;
ErrorBoxPicture::~ErrorBoxPicture() = default;

std::unique_ptr<ErrorBoxPicture> ErrorBoxPicture::make(const std::string& title, const std::string& message) {
  std::shared_ptr<const runtime::Bytes> bytes = runtime::Resource::getBytes(kFont);
  if (!bytes) return nullptr;
  std::string reason;
  std::shared_ptr<backend::freetype::FontFace> face = backend::freetype::FontFace::fromBytes(std::move(bytes), &reason);
  // The units per em are a divisor in the metrics below, so a face without them is refused like an
  // unreadable one.
  if (!face || face->metrics().unitsPerEm <= 0) return nullptr;
  // Copied now, because the face is moved into the font chain below.
  const backend::freetype::FaceMetrics m = face->metrics();
  std::unique_ptr<ErrorBoxPicture> picture(new ErrorBoxPicture());
  picture->fonts_ = std::make_unique<FontChain>(std::move(face));
  // The canvas keeps a reference to the chain, so the chain is made first; being declared first,
  // it is also destroyed last.
  picture->canvas_ = std::make_unique<BoxCanvas>(*picture->fonts_, kFontPx);
  picture->title_ = codePointsOf(title);
  picture->message_ = codePointsOf(message);
  // Every character's font is found before the lines are measured: the faces it takes set their height.
  picture->canvas_->widthOf(picture->title_ + picture->message_ + U"\u2026OK");
  picture->ascent_ = picture->fonts_->ascent(kFontPx);
  picture->descent_ = picture->fonts_->descent(kFontPx);
  // The font's own line height, rounded up: 2400 units at 2048 per em and 15 px are 17.6, so 18.
  // Fallback faces can raise the result below, and the floor of 1 keeps linesThatFit() from
  // dividing by zero.
  const int32_t own = int32_t(std::ceil(std::max(m.ascender - m.descender, m.height) * kFontPx / m.unitsPerEm));
  picture->lineHeight_ = std::max({1, own, picture->ascent_ + picture->descent_});
  // Capital height is estimated as 0.7 of the ascender; drawButton() centres its label by it.
  picture->capHeight_ = int32_t(std::lround(m.ascender * 0.7 * kFontPx / m.unitsPerEm));
  return picture;
}

const std::vector<char32_t>& ErrorBoxPicture::missingCharacters() const { return fonts_->missing(); }

double ErrorBoxPicture::_widthOf(const std::u32string& text) const { return canvas_->widthOf(text); }

// Wraps to the width between the margins, 420 px for a box of 460. Characters are measured singly,
// which matches drawing, where a text's width is the sum of its advances.
std::vector<std::u32string> ErrorBoxPicture::linesAt(int32_t width) const {
  return wrapLines(message_, std::max(1, width - 2 * kMargin), [this](char32_t c) { return canvas_->widthOf({&c, 1}); });
}

std::vector<std::u32string> ErrorBoxPicture::linesThatFit(int32_t width, int32_t height) const {
  // heightFor(0) is what the box needs besides text: 32 + 2 * 20 + 16 + 30 = 118. At height 240
  // with 18 px lines, 122 / 18 leaves room for 6. At least one line is asked for, even when the
  // room is zero or negative.
  const int32_t room = (height - heightFor(0)) / lineHeight_;
  return keepingBothEnds(linesAt(width), size_t(std::max(1, room)), U"\u2026");
}

int32_t ErrorBoxPicture::heightFor(size_t lines) const {
  return kTitleBarHeight + 2 * kMargin + int32_t(lines) * lineHeight_ + kGap + kButtonHeight;
}

void ErrorBoxPicture::minimumSize(int32_t& width, int32_t& height) const {
  width = kMinimumWidth;
  height = heightFor(kMinimumLines);
}

void ErrorBoxPicture::preferredSize(int32_t screenWidth, int32_t screenHeight, int32_t& width, int32_t& height) const {
  int32_t minimumWidth = 0, minimumHeight = 0;
  minimumSize(minimumWidth, minimumHeight);
  // Width comes first, since the number of lines depends on it. The minimum is applied last and so
  // wins over a small screen. For ten 18 px lines on 1280 x 720, the width is 460 and the height
  // min(298, 656) = 298.
  width = std::max(minimumWidth, std::min(kPreferredWidth, screenWidth));
  height = std::max(minimumHeight, std::min(heightFor(linesAt(width).size()), screenHeight - kScreenRoom));
}

void ErrorBoxPicture::draw(int32_t width, int32_t height, ButtonLook ok, ButtonLook close) {
  canvas_->reset(width, height, kBackground);
  // Read back because the canvas raises a size below 1 to 1; the layout must use the size really
  // drawn.
  width = canvas_->frameWidth();
  height = canvas_->frameHeight();
  titleBar_ = titleBarAt(width, ascent_, descent_);
  drawTitleBar(*canvas_, titleBar_, title_, close);
  shown_ = linesThatFit(width, height);
  for (size_t i = 0; i < shown_.size(); ++i)
    canvas_->drawText(shown_[i], kMargin, kTitleBarHeight + kMargin + ascent_ + int32_t(i) * lineHeight_, kText);
  // Anchored to the bottom right corner: at 460 x 298 it spans 352 to 440 across and 248 to 278
  // down.
  button_ = {width - kMargin - kButtonWidth, height - kMargin - kButtonHeight, width - kMargin, height - kMargin};
  drawButton(ok);
}

ErrorBoxPicture::Part ErrorBoxPicture::partAt(double x, double y) const {
  // Tested before the bar, which contains the close button and would otherwise claim its points.
  if (inside(titleBar_.close, x, y)) return Part::Close;
  if (inside(titleBar_.bar, x, y)) return Part::TitleBar;
  return inside(button_, x, y) ? Part::Button : Part::None;
}

int32_t ErrorBoxPicture::frameWidth() const { return canvas_->frameWidth(); }
int32_t ErrorBoxPicture::frameHeight() const { return canvas_->frameHeight(); }

void ErrorBoxPicture::writeRow(int32_t x, int32_t y, int32_t count, uint32_t* out) const {
  canvas_->writeRow(x, y, count, out);
}

void ErrorBoxPicture::drawButton(ButtonLook look) {
  const ButtonColours colours = look == ButtonLook::Pressed ? kPressed : look == ButtonLook::Hovered ? kHovered : kNormal;
  // The whole area takes the border colour, then the fill covers all but a one-pixel edge.
  canvas_->fill(button_, colours.border);
  canvas_->fill({button_.left + 1, button_.top + 1, button_.right - 1, button_.bottom - 1}, colours.fill);
  const std::u32string label = U"OK";
  // Centred by the capitals, not the full line: with a capital height of 10 the baseline is (30 +
  // 10) / 2 = 20 below the top, leaving 10 px above and below the letters.
  canvas_->drawText(label, button_.left + (kButtonWidth - canvas_->widthOf(label)) / 2,
                    button_.top + (kButtonHeight + capHeight_) / 2, kText);
}

} // namespace kiln::system
