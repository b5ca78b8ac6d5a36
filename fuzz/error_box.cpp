// The text the fatal error's box of the game's own shows (a message naming the player's files, in
// any bytes) at any window size the box allows, from its smallest up, and the lines libdecor
// writes at a start: the box lays out well-formed text of a capped length and draws within its
// pixels, all of them opaque; no shown line reaches the window's edge, and the message's last
// line always shows; the title bar spans the top with its title left of its close button; the
// button lies inside the window below the text; and each part answers where it is drawn. Carried
// in a message as an asset's id and path are (a flag of the input's), the text turns nothing
// after it: the reason lies at the paragraph's own level, whole or cut. The fatal line of the message stays one line of a
// bounded length, the title-bar notice one line.
#include <fontconfig/fontconfig.h>
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "backend/wayland/TitleBarNotice.h"
#include "backend/pango/PangoBoxText.h"
#include "backend/pango/TextLayout.h"
#include "kiln/system/errorbox/ErrorBoxPicture.h"
#include "resources/EmbeddedResources.h"
#include "runtime/CarriedText.h"
#include "runtime/TopLevel.h"
#include "runtime/Utf16.h"

namespace {
using kiln::system::errorbox::ErrorBoxPicture;
using Part = ErrorBoxPicture::Part;

void check(bool holds) {
  if (!holds) std::abort();
}

bool centreIs(const ErrorBoxPicture& picture, const render::PixelClip& area, Part part) {
  return picture.partAt((area.left + area.right) / 2.0, (area.top + area.bottom) / 2.0) == part;
}

// What is laid out is well-formed and capped (in characters: one no font has is laid out again as
// the replacement glyph, which may take more bytes); every line within the margins, the last one
// ending the message, all of them above the button (one line shows even where none fits).
void checkTheText(const ErrorBoxPicture& picture) {
  const render::BoxTextLayout& text = picture._message();
  for (const render::BoxTextLayout* laidOut : {&text, &picture._title()})
    check(runtime::utf16::isWellFormedUtf8(laidOut->text()) &&
          runtime::utf16::codePoints(laidOut->text()).size() <= ErrorBoxPicture::kMostLaidOut + 1);
  const std::vector<render::BoxTextLayout::Line> lines = text.lines();
  check(!lines.empty());
  const int32_t textWidth = picture.frameWidth() - 2 * ErrorBoxPicture::kMargin;
  // Pango's line breaking may find no break in a line a few pixels too wide (bytes that are no
  // text between quotation marks): the margin takes it, the window's edge does not.
  for (const render::BoxTextLayout::Line& line : lines) check(line.width <= textWidth + ErrorBoxPicture::kMargin);
  check(lines.back().end == text.text().size());
  const int32_t textBottom = kiln::system::errorbox::kTitleBarHeight + ErrorBoxPicture::kMargin + text.height();
  check(textBottom <= picture._button().top || lines.size() == 1);
}

void checkTheParts(const ErrorBoxPicture& picture) {
  const int32_t width = picture.frameWidth(), height = picture.frameHeight();
  const kiln::system::errorbox::TitleBarParts& bar = picture._titleBar();
  check(bar.bar.left == 0 && bar.bar.top == 0 && bar.bar.right == width && bar.bar.bottom == kiln::system::errorbox::kTitleBarHeight);
  check(!bar.close.isEmpty() && bar.close.intersect(bar.bar) == bar.close);
  check(bar.titleX >= 0 && bar.titleX + picture._title().width() <= bar.close.left);
  check(bar.titleTop >= 0 && bar.titleTop + picture._title().height() <= bar.bar.bottom);
  const render::PixelClip& button = picture._button();
  check(!button.isEmpty() && button.left >= 0 && button.right <= width && button.bottom <= height &&
        button.top >= bar.bar.bottom);
  check(centreIs(picture, button, Part::Button) && centreIs(picture, bar.close, Part::Close));
  check(picture.partAt(bar.titleX, bar.bar.bottom / 2.0) == Part::TitleBar);
}

// The pixels are the box's, not the fuzzer's to steer by, and the row is this loop's own: a traced
// and shadow-checked load of each of up to three million was a fifth of an input's time.
__attribute__((no_sanitize("coverage", "address"))) bool everyPixelOpaque(const ErrorBoxPicture& picture) {
  const int32_t width = picture.frameWidth();
  std::vector<uint32_t> row(static_cast<size_t>(width));
  uint32_t* const pixels = row.data();
  uint32_t alpha = 0xFF000000;
  for (int32_t y = 0; y < picture.frameHeight(); ++y) {
    picture.writeRow(0, y, width, pixels);
    for (int32_t x = 0; x < width; ++x) alpha &= pixels[x];
  }
  return alpha == 0xFF000000;
}

// The window's size past the box's smallest and the looks of its buttons, as the input asks.
struct Asked {
  uint16_t width, height;
  uint8_t ok, close;
};

constexpr std::string_view kReason = "): file not found";

// The text as a message carries it, as an asset's id and its path, before the reason.
std::string carriedInAMessage(const std::string& text) {
  return "Cannot load the asset \"" + runtime::carried(text) + "\" (" + runtime::carried(text) + std::string(kReason);
}

std::unique_ptr<ErrorBoxPicture> drawTheBox(const Asked& asked, const std::string& message) {
  const std::string title = "Error";
  std::unique_ptr<ErrorBoxPicture> picture = ErrorBoxPicture::make(title, message, "", backend::pango::boxText());
  check(picture != nullptr);  // the font is the program's own
  int32_t minimumWidth = 0, minimumHeight = 0;
  picture->minimumSize(minimumWidth, minimumHeight);
  const int32_t width = minimumWidth + asked.width % 2000, height = minimumHeight + asked.height % 1200;
  const auto ok = static_cast<ErrorBoxPicture::ButtonLook>(asked.ok % 3);
  const auto close = static_cast<ErrorBoxPicture::ButtonLook>(asked.close % 3);
  picture->draw(width, height, ok, close);
  check(picture->frameWidth() == width && picture->frameHeight() == height);
  check(everyPixelOpaque(*picture));
  checkTheText(*picture);
  checkTheParts(*picture);
  return picture;
}

// After text carried from outside, whatever it holds, the reason is laid out at the paragraph's
// own level: left to right, inside no embedding.
void checkTheReasonAfterIt(const ErrorBoxPicture& picture) {
  const auto& text = dynamic_cast<const backend::pango::TextLayout&>(picture._message());
  const std::string& laidOut = text.text();
  check(laidOut.size() >= kReason.size() && laidOut.compare(laidOut.size() - kReason.size(), kReason.size(), kReason) == 0);
  for (size_t at = laidOut.size() - kReason.size(); at < laidOut.size(); ++at) check(text._levelAt(at) == 0);
}

// Cut before it is escaped, each byte kept taking at most four.
void writeTheLine(const std::string& message) {
  const std::string line = runtime::fatalLine(message);
  check(line.find('\n') == std::string::npos && line.size() <= 7 + 3 + 4 * runtime::mostFatalBytes);
}

void sayTheNotice(const std::string& written) {
  std::vector<std::string> lines;
  std::istringstream stream(written);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  const std::optional<std::string> notice = backend::wayland::noTitleBarNotice(lines);
  if (notice && notice->find('\n') != std::string::npos) std::abort();
}
} // namespace

// The fonts fontconfig and Pango make once for the process are made before the inputs, out of the
// leak check's sight: the patterns they keep look lost (fontconfig links them by offsets) and
// would crowd the report of what an input loses. fontconfig's default configuration comes first,
// on this thread: Pango's font map would make it on a thread of its own, still reading every
// font's cache while the first inputs run, where the leak check would see it half made.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  resources::registerEmbeddedResources();
  const __lsan::ScopedDisabler unseen;
  check(FcInit() == FcTrue);
  const std::unique_ptr<ErrorBoxPicture> picture = ErrorBoxPicture::make("Error", "Error", "", backend::pango::boxText());
  check(picture != nullptr);
  picture->draw(ErrorBoxPicture::kPreferredWidth, 200, ErrorBoxPicture::ButtonLook::Normal,
                ErrorBoxPicture::ButtonLook::Normal);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::string text = input.text();
  Asked asked{};
  asked.width = input.take<uint16_t>();
  asked.height = input.take<uint16_t>();
  asked.ok = input.take<uint8_t>();
  asked.close = input.take<uint8_t>();
  const bool carried = input.flag();
  const std::string message = carried ? carriedInAMessage(text) : text;
  const std::unique_ptr<ErrorBoxPicture> picture = drawTheBox(asked, message);
  if (carried) checkTheReasonAfterIt(*picture);
  writeTheLine(message);
  sayTheNotice(input.rest());
  return 0;
}
