#include "kiln/system/errorbox/ErrorBoxPicture.h"

#include <algorithm>

#include "kiln/system/errorbox/BoxTextModule.h"
#include "runtime/CarriedText.h"
#include "runtime/Resource.h"
#include "runtime/TextCut.h"
#include "runtime/Utf16.h"

namespace kiln::system::errorbox {

namespace {
constexpr char kFont[] = "KILN_font___ASSET__corvexa_fonts_roundsans_ttf";
constexpr char kFamily[] = "Roundsans";
constexpr double kFontPx = 15;
constexpr int32_t kGap = 16, kButtonWidth = 88, kButtonHeight = 30;
// Enough for a line of the start, the line where the middle gives way, and the end's two lines.
constexpr int32_t kMinimumWidth = 240, kMinimumLines = 5;
// Left of the screen's usable height: a Wayland compositor tells no client where its panels are.
constexpr int32_t kScreenRoom = 64;
constexpr uint32_t kBackground = 0xFFF2F2F2, kText = 0xFF1E1E1E;
struct ButtonColours {
  uint32_t border, fill;
};
constexpr ButtonColours kNormal{0xFF0067C0, 0xFFE1E1E1}, kHovered{0xFF0067C0, 0xFFE5F1FB},
    kPressed{0xFF004E92, 0xFFCCE4F7};

void addOnce(std::vector<char32_t>& characters, char32_t c) {
  if (std::find(characters.begin(), characters.end(), c) == characters.end()) characters.push_back(c);
}

// The text as the box lays it out: a tab as a blank, no carriage returns, nothing after its last
// line (line ends there would each add a blank line and push the reason out), its other line ends
// as line separators (Pango gives way in the middle of one paragraph, and shows every paragraph's
// first line), NUL, which no font has, and a lone half of a surrogate pair as the replacement
// character; each piece carried from outside isolated, so that its direction controls turn
// nothing after it; well-formed, and capped: laid out whole, a message of many thousand
// characters without a break keeps Pango for seconds before the box shows, where a real one is a
// few lines.
std::string shownText(const std::string& text, std::vector<char32_t>& missing) {
  std::u16string shown;
  for (char16_t c : runtime::utf16::fromUtf8(text)) {
    if (c == u'\r') continue;
    if (c == u'\t') c = u' ';
    if (c == u'\n' || c == u'\u2029') c = u'\u2028';
    if (c == 0) {
      addOnce(missing, 0);
      c = u'\uFFFD';
    }
    shown += c;
  }
  while (!shown.empty() && (shown.back() == u'\u2028' || shown.back() == u' ')) shown.pop_back();
  const std::string isolated = runtime::withCarriedIsolated(runtime::utf16::toWellFormedUtf8(runtime::utf16::toUtf8(shown)));
  return runtime::cutInTheMiddle(isolated, ErrorBoxPicture::kMostLaidOut);
}

bool inside(const render::PixelClip& area, double x, double y) {
  return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}
} // namespace

ErrorBoxPicture::ErrorBoxPicture() = default;
ErrorBoxPicture::~ErrorBoxPicture() = default;

std::unique_ptr<ErrorBoxPicture> ErrorBoxPicture::make(const std::string& title, const std::string& message,
                                                       const std::string& language) {
  const render::BoxText* text = loadedBoxText();
  return text ? make(title, message, language, *text) : nullptr;
}

std::unique_ptr<ErrorBoxPicture> ErrorBoxPicture::make(const std::string& title, const std::string& message,
                                                       const std::string& language, const render::BoxText& text) {
  const std::shared_ptr<const runtime::Bytes> bytes = runtime::Resource::getBytes(kFont);
  if (!bytes) return nullptr;
  std::unique_ptr<ErrorBoxPicture> picture(new ErrorBoxPicture());
  const std::string titleShown = shownText(title, picture->missing_), messageShown = shownText(message, picture->missing_);
  const std::string label = "OK";
  // The marker where the middle gives way, and the glyph that stands for a missing one, are drawn too.
  picture->fonts_ = text.fonts(*bytes, kFamily, kFontPx, language, titleShown + messageShown + "\u2026\uFFFD" + label);
  if (!picture->fonts_) return nullptr;
  picture->canvas_ = text.canvas();
  picture->title_ = picture->fonts_->layout(titleShown);
  picture->message_ = picture->fonts_->layout(messageShown);
  picture->label_ = picture->fonts_->layout(label);
  for (const render::BoxTextLayout* laidOut : {picture->title_.get(), picture->message_.get()})
    for (const char32_t c : laidOut->missing()) addOnce(picture->missing_, c);
  picture->lineHeight_ = std::max(1, picture->label_->height());
  return picture;
}

std::vector<std::u32string> ErrorBoxPicture::_linesShown() const {
  std::vector<std::u32string> lines;
  for (const render::BoxTextLayout::Line& line : message_->lines())
    lines.push_back(runtime::utf16::codePoints(std::string_view(message_->text()).substr(line.start, line.end - line.start)));
  return lines;
}

int32_t ErrorBoxPicture::textHeightAt(int32_t width) const {
  message_->keepWithin(0);
  message_->wrapTo(width - 2 * kMargin);
  return message_->height();
}

int32_t ErrorBoxPicture::heightFor(int32_t textHeight) const {
  return kTitleBarHeight + 2 * kMargin + textHeight + kGap + kButtonHeight;
}

void ErrorBoxPicture::minimumSize(int32_t& width, int32_t& height) const {
  width = kMinimumWidth;
  height = heightFor(kMinimumLines * lineHeight_);
}

void ErrorBoxPicture::preferredSize(int32_t screenWidth, int32_t screenHeight, int32_t& width, int32_t& height) const {
  int32_t minimumWidth = 0, minimumHeight = 0;
  minimumSize(minimumWidth, minimumHeight);
  width = std::max(minimumWidth, std::min(kPreferredWidth, screenWidth));
  height = std::max(minimumHeight, std::min(heightFor(textHeightAt(width)), screenHeight - kScreenRoom));
}

void ErrorBoxPicture::draw(int32_t width, int32_t height, ButtonLook ok, ButtonLook close) {
  canvas_->reset(width, height, kBackground);
  width = canvas_->frameWidth();
  height = canvas_->frameHeight();
  titleBar_ = titleBarAt(width, title_->height());
  title_->endWithin(titleRoom(titleBar_));
  drawTitleBar(*canvas_, titleBar_, *title_, close);
  message_->wrapTo(width - 2 * kMargin);
  message_->keepWithin(std::max(1, height - heightFor(0)));
  canvas_->drawText(*message_, kMargin, kTitleBarHeight + kMargin, kText);
  button_ = {width - kMargin - kButtonWidth, height - kMargin - kButtonHeight, width - kMargin, height - kMargin};
  drawButton(ok);
}

ErrorBoxPicture::Part ErrorBoxPicture::partAt(double x, double y) const {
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
  canvas_->fill(button_, colours.border);
  canvas_->fill({button_.left + 1, button_.top + 1, button_.right - 1, button_.bottom - 1}, colours.fill);
  canvas_->drawText(*label_, button_.left + (kButtonWidth - label_->width()) / 2.0,
                    button_.top + (kButtonHeight - label_->height()) / 2.0, kText);
}

} // namespace kiln::system::errorbox
