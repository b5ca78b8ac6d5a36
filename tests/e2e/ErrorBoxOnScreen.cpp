/*
 * Makes game copies that fail at their start, finds the error box they show by its colours, and
 * compares it with a picture drawn afresh in the test's own process. checkEachBoxOnTheOutput runs
 * the whole path: boxCases prepares the games, boxOn locates the box, and boxDiffers reads the
 * message from the game's error output, redraws it at the size found and compares pixels.
 * boxButtons uses the same redraw to learn where to click. The redraw takes its language from the
 * test's process, not from the game's.
 */
#include "e2e/ErrorBoxOnScreen.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "backend/pango/PangoBoxText.h"
#include "e2e/GameProcess.h"
#include "kiln/system/errorbox/ErrorBoxPicture.h"
#include "resources/EmbeddedResources.h"
#include "runtime/UsersLocale.h"
#include "runtime/Utf16.h"

namespace e2e {

namespace fs = std::filesystem;
using kiln::system::errorbox::ErrorBoxPicture;

namespace {
const char* const kPicture = "assets/images/block.png";  // preloaded: the start cannot go on without it
const std::string kReplacement = "\xEF\xBF\xBD";
constexpr uint32_t kTitleBarColour = 0x2D3A4A, kFaceColour = 0xF2F2F2;

// Folders below `root` until its path is `length` characters long.
fs::path pathOfLength(const fs::path& root, size_t length) {
  fs::path path = root;
  // The 1 is for the separator, so a folder is added only while it can have at least one letter.
  // From a root of 40 characters to 290: left is 249, a folder of 200 gives 241, then left is 48
  // and the path ends at 290. A root already long enough comes back unchanged.
  for (int folder = 0; path.string().size() + 1 < length; ++folder) {
    const size_t left = length - path.string().size() - 1;
    path /= std::string(std::min<size_t>(left, 200), char('a' + folder % 26));
  }
  return path;
}

BoxCase gameIn(const std::string& what, const std::string& tag, const fs::path& folder, const std::string& name) {
  const fs::path program = copyOfTheGame(folder);
  // Removing a file that does not exist is no error, so kPicture has to match the copy's layout,
  // with assets beside the program; otherwise the game would start without a box.
  fs::remove(program.parent_path() / kPicture);
  return {what, tag, program, name};
}

// What follows "Error: " on the fatal line.
std::string fatalMessage(const std::string& errors) {
  const std::string mark = "Error: ";
  // The mark counts only at the start of a line, so "Error: " in the middle of another line is
  // passed over.
  size_t start = errors.rfind(mark, 0) == 0 ? 0 : errors.find("\n" + mark);
  if (start == std::string::npos) return "";
  start = errors.find(mark, start) + mark.size();
  // On a last line without a newline, find gives npos and substr stops at the end of the text.
  return errors.substr(start, errors.find('\n', start) - start);
}

std::unique_ptr<ErrorBoxPicture> drawn(const std::string& message, int32_t width, int32_t height) {
  resources::registerEmbeddedResources();
  std::unique_ptr<ErrorBoxPicture> picture = ErrorBoxPicture::make("Error", message, runtime::languageOfTheEnvironment(), backend::pango::boxText());
  if (picture) picture->draw(width, height, ErrorBoxPicture::ButtonLook::Normal, ErrorBoxPicture::ButtonLook::Normal);
  return picture;
}

// Whether the box's part on the screen differs from the picture (its buttons aside, which the
// pointer may light) anywhere but within one pointer's reach: weston draws its pointer into its
// output.
bool differs(const Picture& screen, const BoxPlace& place, const ErrorBoxPicture& picture) {
  constexpr int32_t kPointerReach = 32;
  const render::PixelClip close = picture._titleBar().close, button = picture._button();
  const auto on = [](const render::PixelClip& area, int32_t x, int32_t y) {
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
  };
  std::vector<uint32_t> row(size_t(picture.frameWidth()));
  // Starts inside out, so the first differing pixel sets all four edges. With no difference the
  // extents stay negative and the result is false; pixels at x 10 and x 50 alone span 41 and count
  // as different.
  render::PixelClip different{picture.frameWidth(), picture.frameHeight(), 0, 0};
  for (int32_t y = 0; y < picture.frameHeight() && place.top + y < screen.height; ++y) {
    picture.writeRow(0, y, picture.frameWidth(), row.data());
    for (int32_t x = 0; x < picture.frameWidth() && place.left + x < screen.width; ++x)
      if (!on(close, x, y) && !on(button, x, y) && screen.at(place.left + x, place.top + y) != (row[size_t(x)] & 0xFFFFFF))
        different = {std::min(different.left, x), std::min(different.top, y), std::max(different.right, x + 1),
                     std::max(different.bottom, y + 1)};
  }
  return different.right - different.left > kPointerReach || different.bottom - different.top > kPointerReach;
}

std::string replaced(std::string message, const std::string& name) {
  std::string tofu;
  for (size_t i = 0; i < runtime::utf16::codePoints(name).size(); ++i) tofu += kReplacement;
  // An empty name would be found at every position, hence the check. The search resumes at the
  // text just put in, which ends only because the name does not occur in it.
  for (size_t at = message.find(name); !name.empty() && at != std::string::npos; at = message.find(name, at))
    message.replace(at, name.size(), tofu);
  return message;
}
} // namespace

std::optional<BoxPlace> boxOn(const Picture& output) {
  BoxPlace bar{output.width, output.height, 0, 0};
  int32_t count = 0;
  for (int32_t y = 0; y < output.height; ++y)
    for (int32_t x = 0; x < output.width; ++x)
      if (output.at(x, y) == kTitleBarColour) {
        bar = {std::min(bar.left, x), std::min(bar.top, y), std::max(bar.right, x + 1), std::max(bar.bottom, y + 1)};
        ++count;
      }
  // With no pixel found both factors are negative and the area comes out positive, so count is
  // tested by itself below.
  const int32_t area = (bar.right - bar.left) * (bar.bottom - bar.top);
  // A fifth of the bar may be covered by its text, its button or a pointer: a bar of 100 x 30
  // needs 2400 pixels. The height must match exactly, so a single pixel of this colour above or
  // below the bar means no box.
  if (count == 0 || count < area * 8 / 10 || bar.bottom - bar.top != kiln::system::errorbox::kTitleBarHeight) return std::nullopt;
  // Down the face's margins on both sides: a pointer drawn over one of them leaves the other.
  int32_t bottom = bar.bottom;
  while (bottom < output.height &&
         (output.at(bar.left + 2, bottom) == kFaceColour || output.at(bar.right - 3, bottom) == kFaceColour))
    ++bottom;
  return BoxPlace{bar.left, bar.top, bar.right, bottom};
}

std::vector<BoxCase> boxCases(const fs::path& storage) {
  return {gameIn("a game folder 290 characters deep", "290", pathOfLength(storage / "long", 290), ""),
          gameIn("a game folder 1500 characters deep", "1500", pathOfLength(storage / "longer", 1500), ""),
          gameIn("a folder named in Greek", "greek", storage / "Παιχνίδι", "Παιχνίδι"),
          gameIn("a folder named in Cyrillic", "cyrillic", storage / "Игры", "Игры"),
          gameIn("a folder named in Hebrew", "hebrew", storage / "שלום", "שלום"),
          gameIn("a folder named in Arabic", "arabic", storage / "ألعاب", "ألعاب"),
          // Four letters: two could differ from their replacement glyphs within one pointer's reach.
          gameIn("a folder named in Chinese", "chinese", storage / "我的游戏", "我的游戏")};
}

std::string boxDiffers(const BoxCase& box, const Picture& screen, const BoxPlace& place, int32_t screenWidth,
                       int32_t screenHeight, const std::string& errors, const std::string& display) {
  // Saved before any check, so a failing case leaves its picture too; repeated looks at one case
  // use the same name.
  screen.save((GameProcess::pictureFolder() / (display + "-error-box-" + box.tag + ".png")).string());
  std::ostringstream wrong;
  const int32_t width = place.right - place.left, height = place.bottom - place.top;
  // Only the size is held against the screen's far edges: the X11 test passes a picture of the
  // window alone, placed at 0, 0, and checks the window's position itself.
  if (place.left < 0 || place.top < 0 || width > screenWidth || height > screenHeight)
    wrong << "the box (" << width << " x " << height << " at " << place.left << ", " << place.top
          << ") is not within the " << screenWidth << " x " << screenHeight << " screen; ";
  const std::string message = fatalMessage(errors);
  if (message.empty()) return wrong.str() + "the game wrote no fatal line";
  const std::unique_ptr<ErrorBoxPicture> expected = drawn(message, width, height);
  if (!expected) return wrong.str() + "the box's picture cannot be drawn here";
  if (differs(screen, place, *expected)) wrong << "it is not the box drawn for \"" << message << "\"; ";
  if (!box.name.empty()) {
    const std::unique_ptr<ErrorBoxPicture> tofu = drawn(replaced(message, box.name), width, height);
    // Where no font has the script, the game and the redraw could agree on replacement glyphs and
    // pass the comparison above; matching this second picture reveals it.
    if (tofu && !differs(screen, place, *tofu)) wrong << "the folder's name shows as replacement glyphs; ";
  }
  return wrong.str();
}

std::optional<BoxButtons> boxButtons(const std::string& errors, int32_t width, int32_t height) {
  const std::string message = fatalMessage(errors);
  const std::unique_ptr<ErrorBoxPicture> picture = message.empty() ? nullptr : drawn(message, width, height);
  if (!picture) return std::nullopt;
  // Places count from the box's own corner, so a caller adds the window's position before it moves
  // the pointer there.
  const auto place = [](const render::PixelClip& area) { return BoxPlace{area.left, area.top, area.right, area.bottom}; };
  return BoxButtons{place(picture->_button()), place(picture->_titleBar().close)};
}

void checkEachBoxOnTheOutput(const fs::path& storage, const std::vector<std::string>& environment,
                             const LookAtOutput& look, int32_t outputWidth, int32_t outputHeight,
                             const std::string& display,
                             const std::function<void(const Picture& output, const BoxPlace& box)>& answer) {
  for (const BoxCase& box : boxCases(storage)) {
    SCOPED_TRACE(box.what);
    GameProcess game(box.program, storage, {}, environment);
    const auto shows = [](const Picture& output) { return boxOn(output).has_value(); };
    std::optional<Picture> shown = look(game, shows);
    // A failed ASSERT returns from this function, so the remaining cases are not run.
    ASSERT_TRUE(shown && shows(*shown)) << game.errors();
    // A kiosk makes it full screen first, and a compositor may show an older frame (or its own
    // mapping effect) for a moment on a busy machine: looked at until it is the box drawn, or 10 s.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string wrong;
    do {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      shown = look(game, shows);
      ASSERT_TRUE(shown && shows(*shown)) << game.errors();
      // The box is located anew at each look, since its place and size may change between frames;
      // the ASSERT before it keeps boxOn's result from being empty here.
      wrong = boxDiffers(box, *shown, *boxOn(*shown), outputWidth, outputHeight, game.errors(), display);
    } while (!wrong.empty() && std::chrono::steady_clock::now() < end);
    EXPECT_EQ(wrong, "");
    // Runs even after a mismatch, so the box is still answered and the game's exit status is
    // checked as well.
    answer(*shown, *boxOn(*shown));
    EXPECT_EQ(game.waitForExit(std::chrono::seconds(10)), 255) << game.errors();
  }
}

} // namespace e2e
