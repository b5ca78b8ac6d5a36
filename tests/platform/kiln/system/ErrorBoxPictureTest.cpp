/*
 * Draws the error box into memory and checks its pixels, its wrapped lines and its button without
 * opening a window. The fixture registers the embedded resources, then drawn() makes a picture,
 * asks for its preferred size and draws it. The tests compare what the picture reports, through
 * _linesShown(), _button() and onButton(), with what rowsOf() reads back from it. Rectangles are
 * half open throughout: left and top belong to them, right and bottom do not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kiln/system/ErrorBoxPicture.h"
#include "resources/EmbeddedResources.h"

namespace {

using kiln::system::ErrorBoxPicture;
using Look = ErrorBoxPicture::ButtonLook;

// Any pixel outside the button that differs from this value counts as ink, so it must equal the
// colour the picture fills its background with.
constexpr uint32_t kBackground = 0xFFF2F2F2;

// Copies the picture row by row into one array without padding, so the pixel at (x, y) is at y *
// frameWidth + x. The tests index it that way.
std::vector<uint32_t> rowsOf(const ErrorBoxPicture& picture) {
  std::vector<uint32_t> pixels(size_t(picture.frameWidth()) * size_t(picture.frameHeight()));
  for (int32_t y = 0; y < picture.frameHeight(); ++y)
    picture.writeRow(0, y, picture.frameWidth(), pixels.data() + size_t(y) * size_t(picture.frameWidth()));
  return pixels;
}

// The rectangle around the pixels that are not background, outside the button.
render::PixelClip inkOutsideTheButton(const ErrorBoxPicture& picture) {
  const std::vector<uint32_t> pixels = rowsOf(picture);
  const render::PixelClip& button = picture._button();
  // Starts inside out, with left and top at their largest and right and bottom at 0, so that the
  // first ink pixel sets all four sides.
  render::PixelClip ink{picture.frameWidth(), picture.frameHeight(), 0, 0};
  for (int32_t y = 0; y < picture.frameHeight(); ++y)
    for (int32_t x = 0; x < picture.frameWidth(); ++x) {
      const bool onButton = x >= button.left && x < button.right && y >= button.top && y < button.bottom;
      if (onButton || pixels[size_t(y) * size_t(picture.frameWidth()) + size_t(x)] == kBackground) continue;
      // The + 1 keeps right and bottom exclusive: a single ink pixel at (20, 30) gives left 20,
      // top 30, right 21, bottom 31.
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
    }
  return ink;
}

// The characters of the lines, blanks left out (a break drops the blanks around it).
std::u32string inkOf(const std::vector<std::u32string>& lines) {
  std::u32string text;
  for (const std::u32string& line : lines)
    for (char32_t c : line)
      if (c != U' ') text += c;
  return text;
}

class ErrorBoxPictureTest : public testing::Test {
protected:
  void SetUp() override { resources::registerEmbeddedResources(); }

  // A width or height of 0 stands for the preferred one, each chosen separately. The result is
  // null when make gives no picture, so callers assert on it before use.
  std::unique_ptr<ErrorBoxPicture> drawn(const std::string& message, int32_t width = 0, int32_t height = 0,
                                         Look look = Look::Normal) {
    std::unique_ptr<ErrorBoxPicture> picture = ErrorBoxPicture::make(message);
    if (!picture) return nullptr;
    int32_t preferredWidth = 0, preferredHeight = 0;
    picture->preferredSize(preferredWidth, preferredHeight);
    picture->draw(width ? width : preferredWidth, height ? height : preferredHeight, look);
    return picture;
  }

  const std::string message = "Cannot load the asset \"assets/images/block.png\" (/home/player/games/ozmira/assets/"
                              "images/block.png): file not found";
};

// At the size it asks for, the whole message shows on wrapped lines within the margins, above the
// button, which sits at the bottom right; a wider window (a kiosk's full screen) takes fewer lines
// and keeps the button in its corner.
TEST_F(ErrorBoxPictureTest, TheMessageShowsWholeOnLinesWithinTheMarginsAboveTheButton) {
  // The first round takes the preferred size, the second a window of 960 by 540.
  for (const int32_t width : {0, 960}) {
    SCOPED_TRACE(width);
    const std::unique_ptr<ErrorBoxPicture> picture = drawn(message, width, width ? 540 : 0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(inkOf(picture->_linesShown()),
              U"Cannotloadtheasset\"assets/images/block.png\"(/home/player/games/ozmira/assets/images/block.png):"
              U"filenotfound");
    EXPECT_EQ(picture->_linesShown().size(), width ? 1u : 3u);
    const render::PixelClip ink = inkOutsideTheButton(*picture), button = picture->_button();
    EXPECT_GE(ink.left, 20);
    // Right is exclusive, so ink may reach up to the margin of 20 pixels but not into it.
    EXPECT_LE(ink.right, picture->frameWidth() - 20);
    EXPECT_GE(ink.top, 20);
    EXPECT_LT(ink.bottom, button.top);
    EXPECT_EQ(button.right, picture->frameWidth() - 20);
    EXPECT_EQ(button.bottom, picture->frameHeight() - 20);
  }
}

// A message too long for the tallest box shows what fits, its last line ending in "...".
TEST_F(ErrorBoxPictureTest, AMessageTooLongForTheBoxEndsInDotsAboveTheButton) {
  std::string longMessage;
  // Each line ends in its own break, so the text needs at least 100 lines at whatever width the
  // box takes.
  for (int i = 0; i < 100; ++i) longMessage += "line " + std::to_string(i) + "\n";
  const std::unique_ptr<ErrorBoxPicture> picture = drawn(longMessage);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->frameHeight(), ErrorBoxPicture::kMaxHeight);
  const std::vector<std::u32string>& lines = picture->_linesShown();
  // Stops here if too few lines are shown, because front(), back() and size() - 1 below need a
  // list that is not empty.
  ASSERT_GT(lines.size(), 5u);
  EXPECT_LT(lines.size(), 100u);
  EXPECT_EQ(lines.front(), U"line 0");
  const std::string number = std::to_string(lines.size() - 1);
  EXPECT_EQ(lines.back(), U"line " + std::u32string(number.begin(), number.end()) + U"...");
  EXPECT_LT(inkOutsideTheButton(*picture).bottom, picture->_button().top);
}

// The button answers where it is drawn, and its looks change nothing around it.
TEST_F(ErrorBoxPictureTest, TheButtonIsWhereItIsDrawnAndOnlyItChangesWithItsLook) {
  const std::unique_ptr<ErrorBoxPicture> normal = drawn(message), pressed = drawn(message, 0, 0, Look::Pressed),
                                         hovered = drawn(message, 0, 0, Look::Hovered);
  ASSERT_TRUE(normal && pressed && hovered);
  // This one rectangle serves as the mask for all three pictures, which works because the same
  // message at its preferred size gives them the same frame and button.
  const render::PixelClip button = normal->_button();
  EXPECT_TRUE(normal->onButton(button.left, button.top));
  // Positions can be fractions of a pixel: half a pixel inside the right and bottom edges still
  // hits, while the right edge itself misses.
  EXPECT_TRUE(normal->onButton(button.right - 0.5, button.bottom - 0.5));
  EXPECT_FALSE(normal->onButton(button.left - 0.5, button.top));
  EXPECT_FALSE(normal->onButton(button.right, button.bottom - 1));
  const std::vector<uint32_t> a = rowsOf(*normal);
  for (const ErrorBoxPicture* other : {pressed.get(), hovered.get()}) {
    const std::vector<uint32_t> b = rowsOf(*other);
    size_t differentInside = 0, differentOutside = 0;
    for (int32_t y = 0; y < normal->frameHeight(); ++y)
      for (int32_t x = 0; x < normal->frameWidth(); ++x) {
        const size_t i = size_t(y) * size_t(normal->frameWidth()) + size_t(x);
        const bool inside = x >= button.left && x < button.right && y >= button.top && y < button.bottom;
        if (a[i] != b[i]) ++(inside ? differentInside : differentOutside);
      }
    // A look must change a good part of the button, not just a few pixels, and nothing at all
    // outside it.
    EXPECT_GT(differentInside, 1000u);
    EXPECT_EQ(differentOutside, 0u);
  }
}

} // namespace
